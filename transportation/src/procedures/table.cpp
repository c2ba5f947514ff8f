/*
 * Links each procedure's key to its topic, its bound function and its inputs with their defaults,
 * and finds such a row by key. The table is built once, on first use, and does not change
 * afterwards. A hash index built over it holds pointers to its rows, and each thread also
 * remembers the row it found last. A lookup tries that remembered row, then the index, and gives
 * null for an unknown key. Both shortcuts rely on the rows staying at their addresses.
 */
#include "procedures/table.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "procedures/demand_choice/fifo_queue.h"
#include "procedures/demand_choice/logit.h"
#include "procedures/demand_choice/logit_measures.h"
#include "procedures/demand_choice/markov_queues.h"
#include "procedures/demand_choice/nested_logit.h"
#include "procedures/network/procedures.h"
#include "procedures/traffic/arrivals.h"
#include "procedures/traffic/clothoid.h"
#include "procedures/traffic/deterministic_queues.h"
#include "procedures/traffic/flow_models.h"
#include "procedures/traffic/headways.h"
#include "procedures/traffic/horizontal_curves.h"
#include "procedures/traffic/passing_sight.h"
#include "procedures/traffic/shockwave_reliability.h"
#include "procedures/traffic/signal_queues.h"
#include "procedures/traffic/signals.h"
#include "procedures/traffic/studies.h"
#include "procedures/traffic/vertical_curves.h"
#include "procedures/vehicle/bicycle.h"
#include "procedures/vehicle/braking.h"
#include "procedures/vehicle/dynamics.h"
#include "procedures/vehicle/performance.h"
#include "procedures/vehicle/railway.h"
#include "procedures/vehicle/resistance.h"
#include "procedures/vehicle/stopping.h"

namespace transport {

// Builds the value that stands in for an absent input, anew on each call. `fallback` selects which
// one of the typed fields is read; the others are ignored, so a field set without its matching
// `fallback` has no effect.
PyValue ProcedureInput::make_default() const {
  switch (fallback) {
    case InputDefault::Float: return PyValue::floating(float_value);
    case InputDefault::Int: return PyValue::integer(int_value);
    case InputDefault::Bool: return PyValue::boolean(bool_value);
    case InputDefault::Str: return qv::new_str_value(str_value);
    // A required input has no default, yet it ends in the same None as an input whose default is
    // None. The result alone cannot tell the two apart; a caller that must refuse a missing input
    // has to look at `fallback`.
    case InputDefault::None:
    case InputDefault::Required: break;
  }
  return PyValue::none();
}

namespace {

// Sets the symbol alone, so `fallback` keeps the initial value that ProcedureInput itself gives
// it. The helpers below start from this and override it.
ProcedureInput need(std::string_view symbol) {
  ProcedureInput input;
  input.symbol = symbol;
  return input;
}

// Records which kind of default applies but not its value. The typed helpers below set the
// matching field right after; a None default needs no field, which is why or_none can call this
// directly.
ProcedureInput optional(std::string_view symbol, InputDefault fallback) {
  ProcedureInput input = need(symbol);
  input.fallback = fallback;
  return input;
}
// Pairs the Float kind with its field, so the two cannot disagree: or_float("rho", 1.2) later
// makes make_default return Float 1.2.
ProcedureInput or_float(std::string_view symbol, double value) {
  ProcedureInput input = optional(symbol, InputDefault::Float);
  input.float_value = value;
  return input;
}
// For a default that must reach the procedure as an Int: the server count `c` of the FIFO queue
// simulation is Int 1, where or_float would hand over Float 1.0.
ProcedureInput or_int(std::string_view symbol, std::int64_t value) {
  ProcedureInput input = optional(symbol, InputDefault::Int);
  input.int_value = value;
  return input;
}
// Used for the `directed` flag of the two road network procedures, which is false when absent.
ProcedureInput or_bool(std::string_view symbol, bool value) {
  ProcedureInput input = optional(symbol, InputDefault::Bool);
  input.bool_value = value;
  return input;
}
// Used where an input picks a variant by name, such as "harders" for `model` or "rear" for
// `drive`. The text becomes a runtime Str only when make_default is called.
ProcedureInput or_str(std::string_view symbol, std::string_view value) {
  ProcedureInput input = optional(symbol, InputDefault::Str);
  input.str_value = value;
  return input;
}
// The procedure itself decides what an absent value means.
ProcedureInput or_none(std::string_view symbol) { return optional(symbol, InputDefault::None); }

// Gathers one table row. The binding and the inputs are written separately, so a change to a
// procedure's parameters has to be repeated in its input list, in the same order.
ProcedureRow row(std::string_view key, std::string_view topic, ProcedureBinding procedure,
                 std::vector<ProcedureInput> inputs) {
  // The key and topic passed in below are string literals, which last for the whole program, so
  // rows may refer to their text at any time. The input vector is moved, not copied a second time.
  return {key, topic, procedure, std::move(inputs)};
}

// One row per procedure, in byte order of key; inputs in call order. A
// default of a number input is always a Float, a whole one included.
std::vector<ProcedureRow> build_table() {
  // In each row the inputs with a default come after the required ones. A default belongs to its
  // row, not to its symbol: `f_r` is 0.015 for acceleration under power, 0.01 for braking with air
  // resistance, 0.012 for coasting down and 0.0 for traction-limited acceleration. Likewise `e` is
  // required for the safe curve speed but falls back to 0.0 for the rollover threshold. Changing
  // one row therefore leaves the others as they are. The braced list is copied into the vector, a
  // cost paid once because the table is built once.
  std::vector<ProcedureRow> rows{
      row("transport_acceleration_distance", "vehicle performance", bind_procedure<transport_acceleration_distance>(),
          {need("v1"), need("v2"), need("a")}),
      row("transport_acceleration_under_power", "vehicle performance",
          bind_procedure<transport_acceleration_under_power>(),
          {need("m"), need("P"), need("v1"), need("v2"), need("C_D"), need("A"), or_float("rho", 1.2),
           or_float("f_r", 0.015), or_float("G", 0.0), or_float("eta", 1.0), or_float("gamma", 1.0)}),
      row("transport_all_or_nothing_assignment", "travel demand",
          bind_procedure<transport_all_or_nothing_assignment>(),
          {need("network"), need("od")}),
      row("transport_bottleneck_queue", "traffic flow", bind_procedure<transport_bottleneck_queue>(),
          {need("lam"), need("mu"), need("mu_r"), need("t_r")}),
      row("transport_braking_distance", "braking and stopping", bind_procedure<transport_braking_distance>(),
          {need("v"), need("a")}),
      row("transport_braking_weight_transfer", "vehicle dynamics", bind_procedure<transport_braking_weight_transfer>(),
          {need("m"), need("a"), need("h"), need("L"), need("l_f")}),
      row("transport_braking_with_air_resistance", "braking and stopping",
          bind_procedure<transport_braking_with_air_resistance>(),
          {need("m"), need("v1"), need("mu"), need("C_D"), need("A"), or_float("rho", 1.2), or_float("f_r", 0.01),
           or_float("G", 0.0), or_float("eta", 1.0), or_float("gamma", 1.04), or_float("v2", 0.0)}),
      row("transport_clothoid_coordinates", "highway geometry", bind_procedure<transport_clothoid_coordinates>(),
          {need("R"), need("L_s"), or_none("s")}),
      row("transport_coast_down", "vehicle performance", bind_procedure<transport_coast_down>(),
          {need("m"), need("v1"), need("v2"), need("C_D"), need("A"), or_float("rho", 1.2), or_float("f_r", 0.012),
           or_float("G", 0.0), or_float("gamma", 1.0)}),
      row("transport_crest_curve_length", "highway geometry", bind_procedure<transport_crest_curve_length>(),
          {need("g1"), need("g2"), need("S"), or_float("h1", 1.08), or_float("h2", 0.6)}),
      row("transport_crest_curve_sight_distance", "highway geometry",
          bind_procedure<transport_crest_curve_sight_distance>(),
          {need("g1"), need("g2"), need("L"), or_float("h1", 1.08), or_float("h2", 0.6)}),
      row("transport_curve_safe_speed", "highway geometry", bind_procedure<transport_curve_safe_speed>(),
          {need("R"), need("e"), need("f")}),
      row("transport_erlang_b_blocking", "queueing", bind_procedure<transport_erlang_b_blocking>(),
          {need("lam"), need("mu"), need("c")}),
      row("transport_fastest_route", "route planning", bind_procedure<transport_fastest_route>(),
          {need("roads"), need("speeds"), need("origin"), need("destination"), or_bool("directed", false)}),
      row("transport_fifo_queue_simulation", "queueing", bind_procedure<transport_fifo_queue_simulation>(),
          {need("arrivals"), need("service"), or_int("c", 1)}),
      row("transport_furness_balancing", "travel demand", bind_procedure<transport_furness_balancing>(),
          {need("base"), need("O"), need("D")}),
      row("transport_gap_acceptance_capacity", "unsignalized intersections",
          bind_procedure<transport_gap_acceptance_capacity>(),
          {need("q"), need("t_c"), need("t_f"), or_str("model", "harders")}),
      row("transport_gravity_model", "travel demand", bind_procedure<transport_gravity_model>(),
          {need("O"), need("D"), need("costs"), need("beta"), or_str("deterrence", "exponential")}),
      row("transport_greenberg_capacity", "traffic flow", bind_procedure<transport_greenberg_capacity>(),
          {need("v0"), need("kj")}),
      row("transport_greenberg_fit", "traffic flow", bind_procedure<transport_greenberg_fit>(),
          {need("speeds"), need("densities")}),
      row("transport_greenshields_capacity", "traffic flow", bind_procedure<transport_greenshields_capacity>(),
          {need("vf"), need("kj")}),
      row("transport_greenshields_fit", "traffic flow", bind_procedure<transport_greenshields_fit>(),
          {need("speeds"), need("densities")}),
      row("transport_greenshields_shockwave", "traffic flow", bind_procedure<transport_greenshields_shockwave>(),
          {need("vf"), need("kj"), need("k1"), need("k2")}),
      row("transport_greenshields_speed_at_flow", "traffic flow",
          bind_procedure<transport_greenshields_speed_at_flow>(),
          {need("vf"), need("kj"), need("q")}),
      row("transport_headway_probability", "traffic flow", bind_procedure<transport_headway_probability>(),
          {need("q"), need("h"), or_float("tau", 0.0)}),
      row("transport_horizontal_sight_offset", "highway geometry", bind_procedure<transport_horizontal_sight_offset>(),
          {need("R"), need("S")}),
      row("transport_impact_speed", "braking and stopping", bind_procedure<transport_impact_speed>(),
          {need("v"), need("D"), need("t_r"), need("f"), or_float("G", 0.0)}),
      row("transport_interval_queue", "traffic flow", bind_procedure<transport_interval_queue>(),
          {need("arrivals"), need("capacity")}),
      row("transport_lateral_load_transfer", "vehicle dynamics", bind_procedure<transport_lateral_load_transfer>(),
          {need("m"), need("a_y"), need("h"), need("t_w")}),
      row("transport_logit_elasticities", "mode choice", bind_procedure<transport_logit_elasticities>(),
          {need("V"), need("x"), need("beta")}),
      row("transport_logit_from_attributes", "mode choice", bind_procedure<transport_logit_from_attributes>(),
          {need("X"), need("beta"), or_none("asc")}),
      row("transport_logit_mode_shares", "mode choice", bind_procedure<transport_logit_mode_shares>(), {need("V")}),
      row("transport_logsum_user_benefit", "mode choice", bind_procedure<transport_logsum_user_benefit>(),
          {need("V0"), need("V1"), need("beta_cost")}),
      row("transport_md1_queue", "queueing", bind_procedure<transport_md1_queue>(), {need("lam"), need("mu")}),
      row("transport_minimum_curve_radius", "highway geometry", bind_procedure<transport_minimum_curve_radius>(),
          {need("v"), need("e"), need("f")}),
      row("transport_mm1_queue", "queueing", bind_procedure<transport_mm1_queue>(), {need("lam"), need("mu")}),
      row("transport_mmc_queue", "queueing", bind_procedure<transport_mmc_queue>(),
          {need("lam"), need("mu"), need("c")}),
      row("transport_nested_logit", "mode choice", bind_procedure<transport_nested_logit>(),
          {need("V"), need("nest"), need("lam")}),
      row("transport_overtaking_manoeuvre", "vehicle performance", bind_procedure<transport_overtaking_manoeuvre>(),
          {need("v"), need("a"), need("s")}),
      row("transport_passing_sight_distance", "highway geometry", bind_procedure<transport_passing_sight_distance>(),
          {need("v"), need("m_diff"), need("a"), need("t1"), need("t2"), need("d3")}),
      row("transport_poisson_arrivals", "traffic flow", bind_procedure<transport_poisson_arrivals>(),
          {need("q"), need("t"), need("n")}),
      row("transport_quarter_car_frequencies", "vehicle dynamics", bind_procedure<transport_quarter_car_frequencies>(),
          {need("m_s"), need("m_u"), need("k_s"), need("k_t")}),
      row("transport_quarter_car_transmissibility", "vehicle dynamics",
          bind_procedure<transport_quarter_car_transmissibility>(),
          {need("m_s"), need("m_u"), need("k_s"), need("c_s"), need("k_t"), need("f")}),
      row("transport_rail_station_headway", "railway operations", bind_procedure<transport_rail_station_headway>(),
          {need("v"), need("a"), need("b"), need("L_t"), need("t_d"), or_float("s_m", 0.0)}),
      row("transport_rollover_threshold", "vehicle dynamics", bind_procedure<transport_rollover_threshold>(),
          {need("t_w"), need("h"), need("R"), or_float("e", 0.0)}),
      row("transport_safe_following_gap", "vehicle performance", bind_procedure<transport_safe_following_gap>(),
          {need("v"), need("t_r"), need("a_l"), need("a_f")}),
      row("transport_sag_curve_headlight", "highway geometry", bind_procedure<transport_sag_curve_headlight>(),
          {need("g1"), need("g2"), need("S")}),
      row("transport_shockwave_speed", "traffic flow", bind_procedure<transport_shockwave_speed>(),
          {need("q1"), need("k1"), need("q2"), need("k2")}),
      row("transport_side_friction_demand", "highway geometry", bind_procedure<transport_side_friction_demand>(),
          {need("v"), need("R"), need("e")}),
      row("transport_sight_distance_from_offset", "highway geometry",
          bind_procedure<transport_sight_distance_from_offset>(),
          {need("R"), need("M")}),
      row("transport_signal_green_splits", "traffic signals", bind_procedure<transport_signal_green_splits>(),
          {need("C"), need("L"), need("y")}),
      row("transport_signal_queue_shockwave", "traffic signals", bind_procedure<transport_signal_queue_shockwave>(),
          {need("q_a"), need("k_a"), need("k_j"), need("q_s"), need("k_s"), need("r")}),
      row("transport_signal_queue_uniform_delay", "traffic signals",
          bind_procedure<transport_signal_queue_uniform_delay>(), {need("lam"), need("s"), need("r"), need("g")}),
      row("transport_simplified_curve_formula", "highway geometry",
          bind_procedure<transport_simplified_curve_formula>(),
          {need("e"), need("f"), or_none("v"), or_none("R")}),
      row("transport_skid_speed", "braking and stopping", bind_procedure<transport_skid_speed>(),
          {need("d"), need("f"), or_float("G", 0.0)}),
      row("transport_speed_reduction_distance", "braking and stopping",
          bind_procedure<transport_speed_reduction_distance>(),
          {need("v1"), need("v2"), need("f"), or_float("G", 0.0)}),
      row("transport_spot_speed_percentiles", "traffic studies", bind_procedure<transport_spot_speed_percentiles>(),
          {need("speeds")}),
      row("transport_steady_state_cornering", "vehicle dynamics", bind_procedure<transport_steady_state_cornering>(),
          {need("m"), need("L"), need("l_f"), need("C_f"), need("C_r"), need("u"), need("delta")}),
      row("transport_steer_angle_for_radius", "vehicle dynamics", bind_procedure<transport_steer_angle_for_radius>(),
          {need("m"), need("L"), need("l_f"), need("C_f"), need("C_r"), need("u"), need("R")}),
      row("transport_stopping_sight_distance", "braking and stopping",
          bind_procedure<transport_stopping_sight_distance>(),
          {need("v"), need("t_r"), or_none("f"), or_none("a"), or_float("G", 0.0)}),
      row("transport_superelevation_required", "highway geometry", bind_procedure<transport_superelevation_required>(),
          {need("v"), need("R"), need("f")}),
      row("transport_time_and_space_mean_speed", "traffic studies",
          bind_procedure<transport_time_and_space_mean_speed>(),
          {need("speeds")}),
      row("transport_top_speed", "vehicle performance", bind_procedure<transport_top_speed>(),
          {need("m"), need("P"), need("C_D"), need("A"), or_float("rho", 1.2), or_float("f_r", 0.015),
           or_float("G", 0.0), or_float("eta", 1.0)}),
      row("transport_traction_limited_acceleration", "vehicle performance",
          bind_procedure<transport_traction_limited_acceleration>(),
          {need("m"), need("L"), need("l_f"), need("h"), need("mu"), or_float("f_r", 0.0), or_str("drive", "rear")}),
      row("transport_train_acceleration", "railway operations", bind_procedure<transport_train_acceleration>(),
          {need("m"), need("v1"), need("v2"), need("F_max"), need("P"), need("A"), need("B"), need("C"),
           or_float("G", 0.0), or_float("gamma", 1.08)}),
      row("transport_train_braking_distance", "railway operations", bind_procedure<transport_train_braking_distance>(),
          {need("m"), need("v1"), need("F_b"), need("A"), need("B"), need("C"), or_float("G", 0.0),
           or_float("gamma", 1.06), or_float("v2", 0.0)}),
      row("transport_train_running_time", "railway operations", bind_procedure<transport_train_running_time>(),
          {need("D"), need("v_max"), need("a"), need("b")}),
      row("transport_travel_time_reliability", "traffic flow", bind_procedure<transport_travel_time_reliability>(),
          {need("times"), need("t_free")}),
      row("transport_travel_time_skim", "route planning", bind_procedure<transport_travel_time_skim>(),
          {need("roads"), need("speeds"), or_bool("directed", false)}),
      row("transport_trip_generation_regression", "travel demand",
          bind_procedure<transport_trip_generation_regression>(),
          {need("X"), need("y"), or_none("x_new")}),
      row("transport_understeer_gradient", "vehicle dynamics", bind_procedure<transport_understeer_gradient>(),
          {need("m"), need("L"), need("l_f"), need("C_f"), need("C_r")}),
      row("transport_underwood_capacity", "traffic flow", bind_procedure<transport_underwood_capacity>(),
          {need("vf"), need("k0")}),
      row("transport_underwood_fit", "traffic flow", bind_procedure<transport_underwood_fit>(),
          {need("speeds"), need("densities")}),
      row("transport_vehicle_resistance", "vehicle performance", bind_procedure<transport_vehicle_resistance>(),
          {need("m"), need("v"), need("C_D"), need("A"), or_float("rho", 1.2), or_float("f_r", 0.015),
           or_float("G", 0.0)}),
      row("transport_webster_optimum_cycle", "traffic signals", bind_procedure<transport_webster_optimum_cycle>(),
          {need("L"), need("y")}),
      row("transport_yaw_natural_frequency", "vehicle dynamics", bind_procedure<transport_yaw_natural_frequency>(),
          {need("m"), need("Iz"), need("L"), need("l_f"), need("C_f"), need("C_r"), need("u")}),
      row("transport_yellow_change_interval", "traffic signals", bind_procedure<transport_yellow_change_interval>(),
          {need("v"), need("t_r"), need("a"), or_float("G", 0.0)}),
  };
  return rows;
}

}  // namespace

// Gives a view of the single shared table. The view stays valid until the program ends, as the
// vector behind it is const and never grows.
std::span<const ProcedureRow> procedure_table() {
  // A local static is initialised on the first call, and the language makes other threads wait
  // until that is finished. No caller can see a half-built table, and no order between static
  // objects of different files matters.
  static const std::vector<ProcedureRow> table = build_table();
  return table;
}

namespace {

// Keys share the "transport_" prefix and differ in what follows: the length
// and two 8-byte words taken past the prefix and at the end tell them apart
// in a few instructions, where a hash of every byte costs as much as the
// rest of a dispatch's bookkeeping. The key is then compared in full.
std::uint64_t key_hash(std::string_view key) {
  // The multiplier is odd, so multiplying by it modulo 2^64 maps different values to different
  // values and loses nothing.
  constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;
  // The length goes in first, so keys that share both sampled words but differ in length still
  // start from different values.
  std::uint64_t h = key.size() * kMix;
  // A key shorter than 8 bytes cannot fill a word; without this test the reads below would leave
  // its bounds, and size() - 8 would wrap round to a huge offset.
  if (key.size() >= 8) {
    // The length of "transport_", so the word read there starts at the first letter that can
    // differ between table keys.
    constexpr std::size_t kPastPrefix = 10;
    std::uint64_t tail = 0;
    std::uint64_t middle = 0;
    // Copying with memcpy allows a read from any address, aligned or not. The word's value depends
    // on the machine's byte order, which does no harm because hashes are used only inside the
    // running process.
    std::memcpy(&tail, key.data() + key.size() - 8, 8);
    // The offset is capped so that the word ends within the key. For the 19 bytes of
    // "transport_mm1_queue" it is min(10, 11) = 10, giving "mm1_queu" while the tail is
    // "m1_queue". For a 12-byte key it is 4, and both words are the same. In a 40-byte key, bytes
    // 18 to 31 are not read at all, so two keys can share a hash; the full comparison in the
    // lookup settles that.
    std::memcpy(&middle, key.data() + std::min(kPastPrefix, key.size() - 8), 8);
    h ^= tail;
    // The multiplication binds tighter than ^, so `middle` joins after the tail has been mixed.
    // Joined directly, two equal words, as in any key of 8 to 18 bytes that repeats them, would
    // cancel each other out.
    h = (h ^ (h >> 29)) * kMix ^ middle;
  } else {
    // Short keys are mixed byte by byte. The cast keeps bytes above 127 from being sign-extended
    // where char is signed, which would make the hash differ between platforms.
    for (char c : key) h = (h ^ static_cast<unsigned char>(c)) * kMix;
  }
  // The index uses only the lowest bits of the hash, and a product's low bits do not depend on the
  // higher bits of its factors. Shifting the upper half down before and after the multiplication
  // lets the whole word influence the slot.
  h = (h ^ (h >> 32)) * kMix;
  return h ^ (h >> 29);
}

// Open addressing with linear probing, at most a quarter full.
class RowIndex {
 public:
  // Stores the address of each row, not a copy, so the rows passed in must outlive the index and
  // must not move. Nothing is added or removed after construction.
  explicit RowIndex(std::span<const ProcedureRow> rows) {
    // The size starts at a power of two and only doubles, so it stays one. For 100 rows at least
    // 400 slots are wanted, and 64 grows through 128 and 256 to 512.
    std::size_t size = 64;
    while (size < rows.size() * 4) size *= 2;
    // A null slot means free while filling and ends the search while looking up.
    slots_.assign(size, nullptr);
    // With a power of two as size, & mask_ equals the remainder: for 512 slots the mask is 511,
    // and the slot after 511 is (511 + 1) & 511 = 0, so probing wraps round to the start.
    mask_ = size - 1;
    // The reference matters: a loop variable held by value would leave every slot pointing at a
    // temporary copy.
    for (const ProcedureRow& row : rows) {
      // Filling does not compare keys. If two rows had the same key, the later one would land
      // further along the probe path and find would keep returning the earlier one.
      std::size_t at = key_hash(row.key) & mask_;
      while (slots_[at] != nullptr) at = (at + 1) & mask_;
      slots_[at] = &row;
    }
  }

  // Follows the same path from the key's home slot that the constructor took, so it meets a stored
  // row before any free slot. The loop needs no end condition: at least three quarters of the
  // slots are null, so an unknown key soon reaches one.
  const ProcedureRow* find(std::string_view key) const {
    for (std::size_t at = key_hash(key) & mask_;; at = (at + 1) & mask_) {
      const ProcedureRow* row = slots_[at];
      // The null test must come first, as it guards the access to row->key. It also supplies the
      // answer for an unknown key, since the null pointer itself is returned.
      if (row == nullptr || row->key == key) return row;
    }
  }

 private:
  // Points into the table and owns no rows.
  std::vector<const ProcedureRow*> slots_;
  // One less than the slot count; it has to change together with the size of `slots_`.
  std::size_t mask_ = 0;
};

}  // namespace

// Returns null when no row has this key; otherwise the pointer stays valid for the rest of the
// program. The first call builds the index, and with it the table. Later calls take no lock of
// their own: the index is only read, and the remembered row belongs to one thread.
const ProcedureRow* find_procedure_row(std::string_view key) {
  // Every dispatch looks its row up first, and figures dispatch one
  // procedure many times in a row: the thread's last row is tried first.
  static const RowIndex index(procedure_table());
  // One pointer per thread, so threads running different procedures neither race on it nor push
  // out each other's row.
  thread_local const ProcedureRow* last = nullptr;
  // The whole key is compared, so a remembered row is never returned for a different procedure. A
  // match skips both the hash and the probing.
  if (last != nullptr && last->key == key) return last;
  const ProcedureRow* row = index.find(key);
  // A miss leaves the remembered row in place. Storing the null would be harmless to correctness,
  // but the next call for the previous procedure would have to go through the index again.
  if (row != nullptr) last = row;
  return row;
}

}  // namespace transport
