// The written procedures on their worked examples: the procedure function
// alone, through the native dispatcher and through the whole solve, beside
// the braking-distance steps in plain doubles. The closing note sets the ns
// per call beside CPython running the same steps (bench/python/*_procedures.py,
// timed with timeit in the same run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "engine/solve.h"
#include "lib/registry.h"
#include "num/decimal_round.h"
#include "procedures/dispatch.h"
#include "procedures/vehicle/braking.h"

namespace {

// One procedure with a single case in two forms. BM_NativeDispatch reads inputs, BM_Solve reads
// request, and the closing note joins their times with the CPython ones by key, so a key has to be
// spelled the same in the procedure table and in the scripts' output.
struct WorkedExample {
  const char* key;
  transport::NativeInputs inputs;  // SI values, as the dispatcher receives them
  std::vector<qv::NamedInput> request;  // the same, as a request writes them
};

// Wraps the texts as raw inputs in the order given, with no parsing here. Reading numbers and
// units is therefore left to the solve that BM_Solve times.
std::vector<qv::NamedInput> texts(std::initializer_list<std::pair<const char*, const char*>> items) {
  std::vector<qv::NamedInput> request;
  for (const auto& [name, text] : items) request.emplace_back(name, qv::raw_text(text));
  return request;
}

// Turns the literal triples into edge records and keeps their order. An edge is stored once, as
// written: a case that wants both directions lists both, as the all-or-nothing network does with
// A-B 5 and B-A 5.
qv::InputEdges edges(std::initializer_list<std::tuple<const char*, const char*, double>> items) {
  qv::InputEdges out;
  for (const auto& [u, v, weight] : items) out.push_back({u, v, weight});
  return out;
}

// Shared by the fastest-route and travel-time-skim cases. It has seven roads, and both cases give
// seven speeds beside it. Their request texts spell out the same roads by hand, so a change to a
// road here must be repeated in both texts, and a road added or removed needs a speed added or
// removed too.
qv::InputEdges example_roads() {
  return edges({{"A", "B", 4}, {"A", "C", 2.5}, {"B", "C", 1.2}, {"B", "D", 5}, {"C", "D", 8}, {"C", "E", 10},
                {"D", "E", 2}});
}

// Returns one table for the whole run. The benchmarks registered in main keep pointers to its
// elements, which stay valid because the vector is static and const: it is built on the first call
// and nothing can make it reallocate afterwards.
const std::vector<WorkedExample>& worked_examples() {
  // The two forms of an entry must describe the same case, or dispatch and solve times would be
  // compared on different work. Where the request uses another unit, the input holds the converted
  // number: an arrival rate of "400 1/h" is 400 / 3600 = 0.1111 per second, and "0.5 1/h" is 0.5 /
  // 3600 = 0.000138889. Counts such as c are written as std::int64_t, so that they are stored as
  // integers and not as doubles.
  static const std::vector<WorkedExample> examples{
      {"transport_braking_distance",
       {{"v", 27.7778}, {"a", 3.4}},
       texts({{"v", "27.7778 m/s"}, {"a", "3.4 m/s^2"}})},
      {"transport_speed_reduction_distance",
       {{"v1", 25.0}, {"v2", 11.1111}, {"f", 0.4}, {"G", 0.03}},
       texts({{"v1", "25 m/s"}, {"v2", "11.1111 m/s"}, {"f", "0.4 1"}, {"G", "0.03 1"}})},
      {"transport_skid_speed", {{"d", 30.0}, {"f", 0.6}}, texts({{"d", "30 m"}, {"f", "0.6 1"}})},
      {"transport_stopping_sight_distance",
       {{"v", 27.7778}, {"t_r", 2.5}, {"a", 3.4}},
       texts({{"v", "27.7778 m/s"}, {"t_r", "2.5 s"}, {"a", "3.4 m/s^2"}})},
      {"transport_impact_speed",
       {{"v", 25.0}, {"D", 60.0}, {"t_r", 1.0}, {"f", 0.6}},
       texts({{"v", "25 m/s"}, {"D", "60 m"}, {"t_r", "1 s"}, {"f", "0.6 1"}})},
      {"transport_braking_with_air_resistance",
       {{"m", 1500.0}, {"v1", 33.3333}, {"mu", 0.7}, {"C_D", 0.35}, {"A", 2.2}, {"f_r", 0.012}, {"eta", 0.95}},
       texts({{"m", "1500 kg"}, {"v1", "33.3333 m/s"}, {"mu", "0.7 1"}, {"C_D", "0.35 1"}, {"A", "2.2 m^2"},
              {"f_r", "0.012"}, {"eta", "0.95 1"}})},
      {"transport_coast_down",
       {{"m", 1400.0}, {"v1", 27.7778}, {"v2", 16.6667}, {"C_D", 0.32}, {"A", 2.2}},
       texts({{"m", "1400 kg"}, {"v1", "27.7778 m/s"}, {"v2", "16.6667 m/s"}, {"C_D", "0.32 1"}, {"A", "2.2 m^2"}})},
      // Vehicle dynamics.
      {"transport_understeer_gradient",
       {{"m", 1500.0}, {"L", 2.7}, {"l_f", 1.2}, {"C_f", 90000.0}, {"C_r", 85000.0}},
       texts({{"m", "1500 kg"}, {"L", "2.7 m"}, {"l_f", "1.2 m"}, {"C_f", "90000 N/rad"}, {"C_r", "85000 N/rad"}})},
      {"transport_steer_angle_for_radius",
       {{"m", 1500.0}, {"L", 2.7}, {"l_f", 1.2}, {"C_f", 90000.0}, {"C_r", 85000.0}, {"u", 20.0}, {"R", 150.0}},
       texts({{"m", "1500 kg"}, {"L", "2.7 m"}, {"l_f", "1.2 m"}, {"C_f", "90000 N/rad"}, {"C_r", "85000 N/rad"},
              {"u", "20 m/s"}, {"R", "150 m"}})},
      {"transport_steady_state_cornering",
       {{"m", 1500.0}, {"L", 2.7}, {"l_f", 1.2}, {"C_f", 90000.0}, {"C_r", 85000.0}, {"u", 20.0}, {"delta", 0.0349066}},
       texts({{"m", "1500 kg"}, {"L", "2.7 m"}, {"l_f", "1.2 m"}, {"C_f", "90000 N/rad"}, {"C_r", "85000 N/rad"},
              {"u", "20 m/s"}, {"delta", "0.0349066 rad"}})},
      {"transport_yaw_natural_frequency",
       {{"m", 1500.0}, {"Iz", 2500.0}, {"L", 2.7}, {"l_f", 1.2}, {"C_f", 90000.0}, {"C_r", 85000.0}, {"u", 20.0}},
       texts({{"m", "1500 kg"}, {"Iz", "2500 kg*m^2"}, {"L", "2.7 m"}, {"l_f", "1.2 m"}, {"C_f", "90000 N/rad"},
              {"C_r", "85000 N/rad"}, {"u", "20 m/s"}})},
      {"transport_braking_weight_transfer",
       {{"m", 1500.0}, {"a", 7.0}, {"h", 0.55}, {"L", 2.7}, {"l_f", 1.2}},
       texts({{"m", "1500 kg"}, {"a", "7 m/s^2"}, {"h", "0.55 m"}, {"L", "2.7 m"}, {"l_f", "1.2 m"}})},
      {"transport_lateral_load_transfer",
       {{"m", 1500.0}, {"a_y", 0.6}, {"h", 0.55}, {"t_w", 1.55}},
       texts({{"m", "1500 kg"}, {"a_y", "0.6 m/s^2"}, {"h", "0.55 m"}, {"t_w", "1.55 m"}})},
      {"transport_rollover_threshold",
       {{"t_w", 1.55}, {"h", 0.6}, {"R", 100.0}},
       texts({{"t_w", "1.55 m"}, {"h", "0.6 m"}, {"R", "100 m"}})},
      {"transport_quarter_car_transmissibility",
       {{"m_s", 400.0}, {"m_u", 45.0}, {"k_s", 25000.0}, {"c_s", 1800.0}, {"k_t", 200000.0}, {"f", 1.2}},
       texts({{"m_s", "400 kg"}, {"m_u", "45 kg"}, {"k_s", "25000 N/m"}, {"c_s", "1800 kg/s"}, {"k_t", "200000 N/m"},
              {"f", "1.2 Hz"}})},
      {"transport_quarter_car_frequencies",
       {{"m_s", 400.0}, {"m_u", 45.0}, {"k_s", 25000.0}, {"k_t", 200000.0}},
       texts({{"m_s", "400 kg"}, {"m_u", "45 kg"}, {"k_s", "25000 N/m"}, {"k_t", "200000 N/m"}})},
      // Vehicle performance and railway operations.
      {"transport_acceleration_distance",
       {{"v1", 11.1111}, {"v2", 27.7778}, {"a", 1.2}},
       texts({{"v1", "11.1111 m/s"}, {"v2", "27.7778 m/s"}, {"a", "1.2 m/s^2"}})},
      {"transport_overtaking_manoeuvre",
       {{"v", 19.4444}, {"a", 1.5}, {"s", 60.0}},
       texts({{"v", "19.4444 m/s"}, {"a", "1.5 m/s^2"}, {"s", "60 m"}})},
      {"transport_vehicle_resistance",
       {{"m", 1500.0}, {"v", 27.7778}, {"C_D", 0.3}, {"A", 2.2}},
       texts({{"m", "1500 kg"}, {"v", "27.7778 m/s"}, {"C_D", "0.3 1"}, {"A", "2.2 m^2"}})},
      {"transport_top_speed",
       {{"m", 1500.0}, {"P", 100000.0}, {"C_D", 0.3}, {"A", 2.2}},
       texts({{"m", "1500 kg"}, {"P", "100000 W"}, {"C_D", "0.3 1"}, {"A", "2.2 m^2"}})},
      {"transport_traction_limited_acceleration",
       {{"m", 1500.0},
        {"L", 2.7},
        {"l_f", 1.1},
        {"h", 0.55},
        {"mu", 0.8},
        {"f_r", 0.012},
        {"drive", std::string("rear")}},
       texts({{"m", "1500 kg"}, {"L", "2.7 m"}, {"l_f", "1.1 m"}, {"h", "0.55 m"}, {"mu", "0.8 1"}, {"f_r", "0.012"},
              {"drive", "rear"}})},
      {"transport_acceleration_under_power",
       {{"m", 1500.0}, {"P", 75000.0}, {"v1", 5.55556}, {"v2", 27.7778}, {"C_D", 0.32}, {"A", 2.2}},
       texts({{"m", "1500 kg"}, {"P", "75000 W"}, {"v1", "5.55556 m/s"}, {"v2", "27.7778 m/s"}, {"C_D", "0.32 1"},
              {"A", "2.2 m^2"}})},
      {"transport_safe_following_gap",
       {{"v", 27.7778}, {"t_r", 1.0}, {"a_l", 8.0}, {"a_f", 6.0}},
       texts({{"v", "27.7778 m/s"}, {"t_r", "1 s"}, {"a_l", "8 m/s^2"}, {"a_f", "6 m/s^2"}})},
      {"transport_train_running_time",
       {{"D", 1500.0}, {"v_max", 22.2222}, {"a", 1.0}, {"b", 1.2}},
       texts({{"D", "1500 m"}, {"v_max", "22.2222 m/s"}, {"a", "1 m/s^2"}, {"b", "1.2 m/s^2"}})},
      {"transport_rail_station_headway",
       {{"v", 22.2222}, {"a", 1.0}, {"b", 1.1}, {"L_t", 150.0}, {"t_d", 30.0}, {"s_m", 50.0}},
       texts({{"v", "22.2222 m/s"}, {"a", "1 m/s^2"}, {"b", "1.1 m/s^2"}, {"L_t", "150 m"}, {"t_d", "30 s"},
              {"s_m", "50 m"}})},
      {"transport_train_braking_distance",
       {{"m", 400000.0}, {"v1", 33.3333}, {"F_b", 320000.0}, {"A", 6000.0}, {"B", 180.0}, {"C", 10.368}},
       texts({{"m", "400000 kg"}, {"v1", "33.3333 m/s"}, {"F_b", "320000 N"}, {"A", "6000 N"}, {"B", "180 N*s/m"},
              {"C", "10.368 N*s^2/m^2"}})},
      {"transport_train_acceleration",
       {{"m", 400000.0}, {"v1", 0.0}, {"v2", 27.7778}, {"F_max", 150000.0}, {"P", 4000000.0}, {"A", 6000.0},
        {"B", 180.0}, {"C", 10.368}},
       texts({{"m", "400000 kg"}, {"v1", "0 m/s"}, {"v2", "27.7778 m/s"}, {"F_max", "150000 N"}, {"P", "4000000 W"},
              {"A", "6000 N"}, {"B", "180 N*s/m"}, {"C", "10.368 N*s^2/m^2"}})},
      // Queueing and mode choice.
      {"transport_mm1_queue",
       {{"lam", 0.1111111111111111}, {"mu", 0.1388888888888889}},
       texts({{"lam", "400 1/h"}, {"mu", "500 1/h"}})},
      {"transport_md1_queue",
       {{"lam", 0.1111111111111111}, {"mu", 0.1388888888888889}},
       texts({{"lam", "400 1/h"}, {"mu", "500 1/h"}})},
      {"transport_mmc_queue",
       {{"lam", 0.4166666666666667}, {"mu", 0.1111111111111111}, {"c", std::int64_t{5}}},
       texts({{"lam", "1500 1/h"}, {"mu", "400 1/h"}, {"c", "5"}})},
      {"transport_erlang_b_blocking",
       {{"lam", 0.016666666666666666}, {"mu", 0.0001388888888888889}, {"c", std::int64_t{120}}},
       texts({{"lam", "60 1/h"}, {"mu", "0.5 1/h"}, {"c", "120"}})},
      {"transport_fifo_queue_simulation",
       {{"arrivals", qv::InputVector{0, 5, 7, 12, 14, 20, 21}}, {"service", qv::InputVector{8, 6, 9, 4, 7, 5, 6}}},
       texts({{"arrivals", "0, 5, 7, 12, 14, 20, 21"}, {"service", "8, 6, 9, 4, 7, 5, 6"}})},
      {"transport_logit_mode_shares", {{"V", qv::InputVector{-1.2, -0.8, -2.1}}}, texts({{"V", "-1.2, -0.8, -2.1"}})},
      {"transport_logit_from_attributes",
       {{"X", qv::InputMatrix{{30, 2.5}, {45, 1.5}, {60, 0.8}}},
        {"beta", qv::InputVector{-0.05, -0.4}},
        {"asc", qv::InputVector{0, -0.5, -1.0}}},
       texts({{"X", "30 2.5; 45 1.5; 60 0.8"}, {"beta", "-0.05, -0.4"}, {"asc", "0, -0.5, -1.0"}})},
      {"transport_logit_elasticities",
       {{"V", qv::InputVector{-1.2, -0.8, -2.1}}, {"x", qv::InputVector{30, 45, 20}}, {"beta", -0.04}},
       texts({{"V", "-1.2, -0.8, -2.1"}, {"x", "30, 45, 20"}, {"beta", "-0.04"}})},
      {"transport_logsum_user_benefit",
       {{"V0", qv::InputVector{-1.2, -0.8, -2.1}}, {"V1", qv::InputVector{-1.2, -0.5, -1.6}}, {"beta_cost", -0.25}},
       texts({{"V0", "-1.2, -0.8, -2.1"}, {"V1", "-1.2, -0.5, -1.6"}, {"beta_cost", "-0.25"}})},
      {"transport_nested_logit",
       {{"V", qv::InputVector{-0.5, -1.2, -1.0}},
        {"nest", qv::InputVector{1, 2, 2}},
        {"lam", qv::InputVector{1.0, 0.5}}},
       texts({{"V", "-0.5, -1.2, -1.0"}, {"nest", "1, 2, 2"}, {"lam", "1.0, 0.5"}})},
      // Traffic signals, vertical curves and passing sight distance.
      {"transport_yellow_change_interval",
       {{"v", 13.8889}, {"t_r", 1.0}, {"a", 3.05}},
       texts({{"v", "13.8889 m/s"}, {"t_r", "1 s"}, {"a", "3.05 m/s^2"}})},
      {"transport_webster_optimum_cycle",
       {{"L", 12.0}, {"y", qv::InputVector{0.3, 0.25, 0.15}}},
       texts({{"L", "12 s"}, {"y", "0.3, 0.25, 0.15"}})},
      {"transport_signal_green_splits",
       {{"C", 90.0}, {"L", 10.0}, {"y", qv::InputVector{0.3, 0.25, 0.15}}},
       texts({{"C", "90 s"}, {"L", "10 s"}, {"y", "0.3, 0.25, 0.15"}})},
      {"transport_signal_queue_uniform_delay",
       {{"lam", 0.166667}, {"s", 0.5}, {"r", 40.0}, {"g", 30.0}},
       texts({{"lam", "0.166667 1/s"}, {"s", "0.5 1/s"}, {"r", "40 s"}, {"g", "30 s"}})},
      {"transport_signal_queue_shockwave",
       {{"q_a", 0.277778}, {"k_a", 0.02}, {"k_j", 0.14}, {"q_s", 0.5}, {"k_s", 0.05}, {"r", 40.0}},
       texts({{"q_a", "0.277778 1/s"}, {"k_a", "0.02 1/m"}, {"k_j", "0.14 1/m"}, {"q_s", "0.5 1/s"},
              {"k_s", "0.05 1/m"}, {"r", "40 s"}})},
      {"transport_sag_curve_headlight",
       {{"g1", -0.03}, {"g2", 0.02}, {"S", 185.0}},
       texts({{"g1", "-0.03 1"}, {"g2", "0.02 1"}, {"S", "185 m"}})},
      {"transport_crest_curve_sight_distance",
       {{"g1", 0.03}, {"g2", -0.02}, {"L", 300.0}},
       texts({{"g1", "0.03 1"}, {"g2", "-0.02 1"}, {"L", "300 m"}})},
      {"transport_crest_curve_length",
       {{"g1", 0.03}, {"g2", -0.02}, {"S", 185.0}},
       texts({{"g1", "0.03 1"}, {"g2", "-0.02 1"}, {"S", "185 m"}})},
      {"transport_passing_sight_distance",
       {{"v", 25.0}, {"m_diff", 4.16667}, {"a", 0.64}, {"t1", 4.3}, {"t2", 10.4}, {"d3", 60.0}},
       texts({{"v", "25 m/s"}, {"m_diff", "4.16667 m/s"}, {"a", "0.64 m/s^2"}, {"t1", "4.3 s"}, {"t2", "10.4 s"},
              {"d3", "60 m"}})},
      // Traffic flow, traffic studies, gap acceptance and horizontal curves: the
      // requests give SI numbers without units, which the kinds' units read.
      {"transport_bottleneck_queue",
       {{"lam", 0.8888888888888888}, {"mu", 1.1111111111111112}, {"mu_r", 0.5}, {"t_r", 1800.0}},
       texts({{"lam", "0.8888888888888888"}, {"mu", "1.1111111111111112"}, {"mu_r", "0.5"}, {"t_r", "1800.0"}})},
      {"transport_clothoid_coordinates", {{"R", 300.0}, {"L_s", 80.0}}, texts({{"R", "300.0"}, {"L_s", "80.0"}})},
      {"transport_curve_safe_speed",
       {{"R", 300.0}, {"e", 0.06}, {"f", 0.12}},
       texts({{"R", "300.0"}, {"e", "0.06"}, {"f", "0.12"}})},
      {"transport_gap_acceptance_capacity",
       {{"q", 0.2222222222222222}, {"t_c", 6.5}, {"t_f", 3.3}},
       texts({{"q", "0.2222222222222222"}, {"t_c", "6.5"}, {"t_f", "3.3"}})},
      {"transport_greenberg_capacity",
       {{"v0", 8.333333333333334}, {"kj", 0.14}},
       texts({{"v0", "8.333333333333334"}, {"kj", "0.14"}})},
      {"transport_greenberg_fit",
       {{"speeds", qv::InputVector{82, 70, 58, 47, 33, 21}}, {"densities", qv::InputVector{18, 32, 46, 60, 78, 95}}},
       texts({{"speeds", "82, 70, 58, 47, 33, 21"}, {"densities", "18, 32, 46, 60, 78, 95"}})},
      {"transport_greenshields_capacity",
       {{"vf", 27.77777777777778}, {"kj", 0.12}},
       texts({{"vf", "27.77777777777778"}, {"kj", "0.12"}})},
      {"transport_greenshields_fit",
       {{"speeds", qv::InputVector{82, 70, 58, 47, 33, 21}}, {"densities", qv::InputVector{18, 32, 46, 60, 78, 95}}},
       texts({{"speeds", "82, 70, 58, 47, 33, 21"}, {"densities", "18, 32, 46, 60, 78, 95"}})},
      {"transport_greenshields_shockwave",
       {{"vf", 25.0}, {"kj", 0.13}, {"k1", 0.03}, {"k2", 0.09}},
       texts({{"vf", "25.0"}, {"kj", "0.13"}, {"k1", "0.03"}, {"k2", "0.09"}})},
      {"transport_greenshields_speed_at_flow",
       {{"vf", 27.77777777777778}, {"kj", 0.12}, {"q", 0.5555555555555556}},
       texts({{"vf", "27.77777777777778"}, {"kj", "0.12"}, {"q", "0.5555555555555556"}})},
      {"transport_headway_probability",
       {{"q", 0.16666666666666666}, {"h", 8.0}},
       texts({{"q", "0.16666666666666666"}, {"h", "8.0"}})},
      {"transport_horizontal_sight_offset", {{"R", 300.0}, {"S", 160.0}}, texts({{"R", "300.0"}, {"S", "160.0"}})},
      {"transport_interval_queue",
       {{"arrivals", qv::InputVector{90, 120, 140, 110, 80, 60}}, {"capacity", qv::InputVector{100}}},
       texts({{"arrivals", "90, 120, 140, 110, 80, 60"}, {"capacity", "100"}})},
      {"transport_minimum_curve_radius",
       {{"v", 27.77777777777778}, {"e", 0.08}, {"f", 0.12}},
       texts({{"v", "27.77777777777778"}, {"e", "0.08"}, {"f", "0.12"}})},
      {"transport_poisson_arrivals",
       {{"q", 0.1}, {"t", 30.0}, {"n", std::int64_t{2}}},
       texts({{"q", "0.1"}, {"t", "30.0"}, {"n", "2"}})},
      {"transport_shockwave_speed",
       {{"q1", 0.5}, {"k1", 0.025}, {"q2", 0.3333333333333333}, {"k2", 0.08}},
       texts({{"q1", "0.5"}, {"k1", "0.025"}, {"q2", "0.3333333333333333"}, {"k2", "0.08"}})},
      {"transport_side_friction_demand",
       {{"v", 25.0}, {"R", 250.0}, {"e", 0.06}},
       texts({{"v", "25.0"}, {"R", "250.0"}, {"e", "0.06"}})},
      {"transport_sight_distance_from_offset", {{"R", 300.0}, {"M", 9.0}}, texts({{"R", "300.0"}, {"M", "9.0"}})},
      {"transport_simplified_curve_formula",
       {{"e", 0.0006}, {"f", 0.12}, {"v", 27.77777777777778}},
       texts({{"e", "0.0006"}, {"f", "0.12"}, {"v", "27.77777777777778"}})},
      {"transport_spot_speed_percentiles",
       {{"speeds", qv::InputVector{52, 61, 48, 70, 55, 63, 58, 66, 49, 72}}},
       texts({{"speeds", "52, 61, 48, 70, 55, 63, 58, 66, 49, 72"}})},
      {"transport_superelevation_required",
       {{"v", 27.77777777777778}, {"R", 450.0}, {"f", 0.12}},
       texts({{"v", "27.77777777777778"}, {"R", "450.0"}, {"f", "0.12"}})},
      {"transport_time_and_space_mean_speed",
       {{"speeds", qv::InputVector{52, 61, 48, 70, 55, 63}}},
       texts({{"speeds", "52, 61, 48, 70, 55, 63"}})},
      {"transport_travel_time_reliability",
       {{"times", qv::InputVector{22, 25, 24, 30, 27, 23, 35, 26, 24, 28}}, {"t_free", 18.0}},
       texts({{"times", "22, 25, 24, 30, 27, 23, 35, 26, 24, 28"}, {"t_free", "18.0"}})},
      {"transport_underwood_capacity",
       {{"vf", 27.77777777777778}, {"k0", 0.05}},
       texts({{"vf", "27.77777777777778"}, {"k0", "0.05"}})},
      {"transport_underwood_fit",
       {{"speeds", qv::InputVector{82, 70, 58, 47, 33, 21}}, {"densities", qv::InputVector{18, 32, 46, 60, 78, 95}}},
       texts({{"speeds", "82, 70, 58, 47, 33, 21"}, {"densities", "18, 32, 46, 60, 78, 95"}})},
      // Route planning and travel demand.
      {"transport_all_or_nothing_assignment",
       {{"network", edges({{"A", "B", 5}, {"B", "A", 5}, {"A", "C", 3}, {"C", "A", 3}, {"B", "D", 4}, {"D", "B", 4},
                           {"C", "D", 7}, {"D", "C", 7}, {"B", "C", 1}, {"C", "B", 1}})},
        {"od", edges({{"A", "D", 800}, {"C", "B", 200}, {"D", "A", 300}})}},
       texts({{"network", "A-B 5, B-A 5, A-C 3, C-A 3, B-D 4, D-B 4, C-D 7, D-C 7, B-C 1, C-B 1"},
              {"od", "A-D 800, C-B 200, D-A 300"}})},
      {"transport_fastest_route",
       {{"roads", example_roads()},
        {"speeds", qv::InputVector{60, 50, 40, 80, 100, 90, 50}},
        {"origin", std::string("A")},
        {"destination", std::string("E")}},
       texts({{"roads", "A-B 4, A-C 2.5, B-C 1.2, B-D 5, C-D 8, C-E 10, D-E 2"},
              {"speeds", "60, 50, 40, 80, 100, 90, 50"},
              {"origin", "A"},
              {"destination", "E"}})},
      {"transport_furness_balancing",
       {{"base", qv::InputMatrix{{100, 200, 150}, {300, 100, 250}, {50, 150, 200}}},
        {"O", qv::InputVector{600, 800, 500}},
        {"D", qv::InputVector{550, 600, 750}}},
       texts({{"base", "100 200 150; 300 100 250; 50 150 200"}, {"O", "600, 800, 500"}, {"D", "550, 600, 750"}})},
      {"transport_gravity_model",
       {{"O", qv::InputVector{1000, 1500, 800}},
        {"D", qv::InputVector{1200, 900, 1200}},
        {"costs", qv::InputMatrix{{5, 12, 20}, {10, 6, 15}, {18, 14, 7}}},
        {"beta", 0.1}},
       texts({{"O", "1000, 1500, 800"}, {"D", "1200, 900, 1200"}, {"costs", "5 12 20; 10 6 15; 18 14 7"},
              {"beta", "0.1"}})},
      {"transport_travel_time_skim",
       {{"roads", example_roads()}, {"speeds", qv::InputVector{60, 50, 40, 80, 100, 90, 50}}},
       texts({{"roads", "A-B 4, A-C 2.5, B-C 1.2, B-D 5, C-D 8, C-E 10, D-E 2"},
              {"speeds", "60, 50, 40, 80, 100, 90, 50"}})},
      {"transport_trip_generation_regression",
       {{"X", qv::InputMatrix{{120, 300}, {250, 420}, {400, 380}, {180, 600}, {520, 700}, {300, 250}, {450, 520}}},
        {"y", qv::InputVector{1450, 2300, 3100, 2050, 4200, 2200, 3600}},
        {"x_new", qv::InputVector{350, 500}}},
       texts({{"X", "120 300; 250 420; 400 380; 180 600; 520 700; 300 250; 450 520"},
              {"y", "1450, 2300, 3100, 2050, 4200, 2200, 3600"},
              {"x_new", "350, 500"}})},
  };
  return examples;
}

// Times the dispatcher on values that are already typed, so no text is read and no unit converted.
// The layout of the inputs is prepared once, before the loop, and stays out of the figure. The
// example is taken by pointer and must outlive the run.
void BM_NativeDispatch(benchmark::State& state, const WorkedExample* example) {
  // The inputs as the solve pipeline hands them over: in place, in symbol order.
  std::vector<qv::NativeInput> laid_out;
  // The binding has to be a reference: the stored address then points into the example's own
  // inputs. With a copied element it would point at a loop variable that is gone after the pass.
  for (const auto& [symbol, value] : example->inputs) laid_out.push_back({symbol, &value});
  // The span covers laid_out as it stands now, so the vector must be complete at this point. A
  // later push_back could move its storage and leave the span pointing at freed memory.
  const qv::NativeInputView inputs(std::span<const qv::NativeInput>(laid_out.data(), laid_out.size()));
  qv::NativeResult first;
  // An untimed trial call. If it yields anything other than outputs, the benchmark is marked as
  // failed instead of timing an early exit, which would look like a very fast procedure.
  // RecordingReporter leaves such runs out, so the closing note shows nan for them.
  transport::native_dispatch(first, example->key, inputs);
  if (!std::holds_alternative<qv::NativeOutputs>(first.state)) {
    state.SkipWithError("the worked example is not computed");
    return;
  }
  for (auto _ : state) {
    // A fresh result for each pass keeps the passes alike: none starts with outputs left by the
    // one before. Constructing and destroying the result is therefore part of the measured time.
    qv::NativeResult result;
    transport::native_dispatch(result, example->key, inputs);
    benchmark::DoNotOptimize(result);
  }
}

// Times the whole path from request texts to response for the same case that BM_NativeDispatch
// runs on typed values. The difference between the two is what the closing note reports as
// solve/dispatch.
void BM_Solve(benchmark::State& state, const WorkedExample* example) {
  const qv::pack::Pack& pack = transport::model_accessor();
  // Solves once outside the timing and goes on only for the outcome "SOLVED". A request that is
  // refused or misread would otherwise record the time of its error path. This first call also
  // takes on any work that is done just once, so it doesn't fall into the loop.
  if (qv::solve(pack, example->key, example->request).outcome != "SOLVED") {
    state.SkipWithError("the worked example is not solved");
    return;
  }
  for (auto _ : state) {
    // The response is created and destroyed in each pass, so releasing its contents is counted
    // along with the solve.
    qv::SolveResponse response = qv::solve(pack, example->key, example->request);
    benchmark::DoNotOptimize(response);
  }
}

// The procedure function alone, on runtime values.
void BM_BrakingDistanceFunction(benchmark::State& state) {
  for (auto _ : state) {
    // Both runtime values are made inside the loop, so wrapping two doubles counts towards the
    // function's time. The plain-doubles variant below has no such step.
    auto result = transport::transport_braking_distance(qv::PyValue::floating(27.7778), qv::PyValue::floating(3.4));
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_BrakingDistanceFunction);

// The same steps in plain doubles: the checks, the formula and the rounding
// to 12 significant digits, as the runtime does it.
double round_12_digits(double x) { return qv::round_to_significant_digits(x, 12) + 0.0; }

// Returns false and leaves d and t untouched when an input is rejected; otherwise it sets both.
// For v = 27.7778 and a = 3.4, v * v is 771.60617284, which divided by 6.8 and rounded gives d =
// 113.471496006, and v / a gives t = 8.16994117647. The 0.0 that round_12_digits adds turns a
// negative zero into a plain zero and changes no other value.
bool plain_braking_distance(double v, double a, double& d, double& t) {
  // The finiteness tests are needed beside the sign tests: a NaN compares false with everything,
  // so "v <= 0" alone would let it through, and positive infinity would pass as well. Rejecting a
  // <= 0 also keeps both divisions below away from a zero divisor.
  if (!std::isfinite(v) || !std::isfinite(a) || v <= 0 || a <= 0) return false;
  d = round_12_digits((v * v) / (2 * a));
  t = round_12_digits(v / a);
  return true;
}

void BM_BrakingDistancePlainDoubles(benchmark::State& state) {
  double v = 27.7778;
  double a = 3.4;
  for (auto _ : state) {
    // Marks v and a as possibly changed in each pass. Without this the compiler could see two
    // constants, work out the answer while compiling and leave an almost empty loop to time.
    benchmark::DoNotOptimize(v);
    benchmark::DoNotOptimize(a);
    double d = 0.0;
    double t = 0.0;
    bool ok = plain_braking_distance(v, a, d, t);
    // The flag and both results are kept alive separately. If one were left out, the compiler
    // could drop the steps that lead only to it, such as the division and rounding behind t.
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(d);
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_BrakingDistancePlainDoubles);

// The formula alone, without checks or rounding.
void BM_BrakingDistanceFormulaOnly(benchmark::State& state) {
  double v = 27.7778;
  double a = 3.4;
  for (auto _ : state) {
    // The same barriers as in the plain-doubles benchmark, so the two differ just by the checks
    // and the rounding. They matter even more here, where the whole body is a few multiplications
    // and two divisions.
    benchmark::DoNotOptimize(v);
    benchmark::DoNotOptimize(a);
    double d = (v * v) / (2 * a);
    double t = v / a;
    benchmark::DoNotOptimize(d);
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_BrakingDistanceFormulaOnly);

// Doubles as procedures report them: 4096 values spread log-uniformly over
// 1e-6 .. 1e9, either sign, with the noise of arithmetic in their last bits.
const std::vector<double>& typical_results() {
  static const std::vector<double> values = [] {
    // A fixed seed repeats the same sequence, so both rounding benchmarks work on identical
    // values.
    std::mt19937_64 random(20261212);
    std::uniform_real_distribution<double> decade(-6.0, 9.0);
    std::vector<double> out;
    // The exponent is drawn, not the value, so each decade gets about the same share: an exponent
    // of 2.5 gives about 316. A uniform draw up to 1e9 would put some nine tenths of the values
    // above 1e8 and hardly test small ones. Even positions are positive and odd ones negative.
    for (int i = 0; i < 4096; ++i) out.push_back((i % 2 == 0 ? 1.0 : -1.0) * std::pow(10.0, decade(random)));
    return out;
  }();
  return values;
}

// Rounding to 12 significant digits, ns per value.
void BM_RoundTwelveDigits(benchmark::State& state) {
  const std::vector<double>& values = typical_results();
  std::size_t i = 0;
  for (auto _ : state) {
    // The index is used first and then advanced, and the mask maps 4096 back to 0. This relies on
    // typical_results() holding exactly 4096 values, a power of two; another size needs another
    // mask here and in the text variant below.
    double rounded = qv::round_to_significant_digits(values[i++ & 4095], 12);
    benchmark::DoNotOptimize(rounded);
  }
}
BENCHMARK(BM_RoundTwelveDigits);

// The same through the general-format text and back, for comparison.
void BM_RoundTwelveDigitsThroughText(benchmark::State& state) {
  const std::vector<double>& values = typical_results();
  std::size_t i = 0;
  for (auto _ : state) {
    const double x = values[i++ & 4095];
    // Long enough for the longest text at this precision: a sign, twelve digits, a point and an
    // exponent such as e+308 take 19 characters.
    char text[32];
    std::to_chars_result written = std::to_chars(text, text + sizeof text, x, std::chars_format::general, 12);
    // Starts from x because from_chars leaves its target unchanged when it can't parse, so the
    // variable holds a defined value either way.
    double rounded = x;
    // The end of the text comes from written.ptr, since to_chars writes no terminating null.
    std::from_chars(text, written.ptr, rounded);
    benchmark::DoNotOptimize(rounded);
  }
}
BENCHMARK(BM_RoundTwelveDigitsThroughText);

// Keeps the time per iteration of every run, by benchmark name.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  // With --benchmark_repetitions each benchmark keeps its fastest
  // repetition: the one least slowed by other work on a shared machine.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Drops three kinds of entries: failed runs, such as those stopped by SkipWithError; runs
      // without iterations, which have no time per call; and aggregates. With repetitions the
      // library also reports mean, median and standard deviation, and a small deviation taken for
      // a time would win the minimum below.
      if (run.error_occurred || run.iterations == 0 || run.run_type != Run::RT_Iteration) continue;
      // The adjusted time is per iteration but in the unit the benchmark was set to, so it is
      // scaled to nanoseconds before it is stored: 2.5 in microseconds becomes 2500. Otherwise
      // figures in different units could end up in one ratio.
      const double ns = run.GetAdjustedRealTime() * unit_to_ns(run.time_unit);
      // try_emplace stores the time if the name is new and otherwise leaves the entry as it is.
      // The second part of the result tells which happened, so a repeated name goes on to the
      // minimum: 120 followed by 110 keeps 110, and a later 130 changes nothing.
      const auto [kept, first] = ns_per_call.try_emplace(run.benchmark_name(), ns);
      if (!first) kept->second = std::min(kept->second, ns);
    }
    // Recording comes on top of the normal output. Without this call the usual console lines would
    // be missing, because this reporter takes the place of the default one.
    ConsoleReporter::ReportRuns(runs);
  }
  // Read by main after the runs and passed to the closing note. The keys are full benchmark names,
  // for example "BM_Solve/transport_skid_speed".
  std::map<std::string, double> ns_per_call;

 private:
  // Gives the number of nanoseconds in one unit. Nanoseconds leave the switch and reach the final
  // return of 1.0. There is no default label, so a compiler with switch warnings on can point out
  // a unit that isn't handled.
  static double unit_to_ns(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond: return 1e9;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kMicrosecond: return 1e3;
      case benchmark::kNanosecond: break;
    }
    return 1.0;
  }
};

// ns per call of each CPython function, keyed like the worked examples.
std::map<std::string, double> time_cpython() {
  // Collects the output of the scripts in one map. A script that is absent or can't be started
  // contributes nothing and doesn't stop the others; its procedures then show nan in the closing
  // note.
  std::map<std::string, double> ns;
  for (const char* name : {"braking_procedures.py", "dynamics_procedures.py", "performance_procedures.py",
                           "signals_procedures.py", "queue_choice_procedures.py", "flow_geometry_procedures.py",
                           "network_procedures.py"}) {
    // The directory comes from a macro that the build has to define as a string.
    const std::filesystem::path script = std::filesystem::path(TORVYN_BENCH_PYTHON_DIR) / name;
    if (!std::filesystem::exists(script)) continue;
    // The single quotes keep a path with spaces together as one argument for the shell that popen
    // starts.
    const std::string command = "python3 '" + script.string() + "' 100000";
    // The deleter calls pclose, which waits for the child to end. As the pointer goes out of scope
    // at the end of each pass, one script has finished before the next starts, and they don't slow
    // each other down while timing. A null pointer from a failed popen is not passed to the
    // deleter.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) continue;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
      std::istringstream fields(line);
      std::string key;
      double value = 0.0;
      // Accepts a key, a tab and a number, so a line "name\t812.5" stores 812.5 under name. Other
      // lines are ignored: without a tab, getline takes the whole line as the key and the number
      // can't be read. If a key appears twice, the later line wins.
      if (std::getline(fields, key, '\t') && fields >> value) ns[key] = value;
    }
  }
  return ns;
}

// Joins the two sets of times by procedure key and prints one row per worked example, then the
// summaries. It must run after the benchmarks, since it has no other source for the engine's
// figures.
void print_closing_note(const std::map<std::string, double>& engine) {
  // The scripts run at this point, when the engine's benchmarks are done, so the two sides don't
  // compete for the processor.
  const std::map<std::string, double> cpython = time_cpython();
  auto find = [](const std::map<std::string, double>& m, const std::string& key) {
    auto it = m.find(key);
    // A missing time becomes NaN instead of an error. It carries through the divisions below, so a
    // row prints nan where a figure is absent, for instance when a benchmark filter left the
    // procedure out.
    return it == m.end() ? NAN : it->second;
  };
  double log_ratio_sum = 0.0;
  int ratios = 0;
  int below_four = 0;
  double log_solve_sum = 0.0;
  int solve_ratios = 0;
  std::printf("\n%-40s %12s %12s %12s %10s\n", "ns per call", "dispatch", "solve", "CPython", "CPython/dispatch");
  for (const WorkedExample& example : worked_examples()) {
    // The prefixes here and on the next line must match the names main registers; with a different
    // spelling the lookup finds nothing and the column turns into nan.
    const double dispatch = find(engine, std::string("BM_NativeDispatch/") + example.key);
    const double solve = find(engine, std::string("BM_Solve/") + example.key);
    const double python = find(cpython, example.key);
    // The row is printed before the ratios are tested, so a procedure with a missing time still
    // appears in the table though it doesn't enter the means.
    std::printf("%-40s %12.1f %12.1f %12.1f %10.1fx\n", example.key, dispatch, solve, python, python / dispatch);
    // Keeps NaN, infinity and zero out of the sum. A single one of them would spoil the mean, as
    // the logarithm of zero is minus infinity.
    if (std::isfinite(python / dispatch) && python / dispatch > 0) {
      // Summing logarithms and taking exp of their average gives the geometric mean, which suits
      // ratios: for 2 and 8 it is 4, where the arithmetic mean would be 5. One very large ratio
      // thus can't dominate the figure.
      log_ratio_sum += std::log(python / dispatch);
      ++ratios;
      // Strictly below, so a ratio of exactly 4 is not counted.
      if (python / dispatch < 4.0) ++below_four;
    }
    // Counted apart from the CPython ratios because it needs engine times alone. Without any
    // script output this mean can still cover every procedure that ran, and the two counts may
    // differ.
    if (std::isfinite(solve / dispatch) && solve / dispatch > 0) {
      log_solve_sum += std::log(solve / dispatch);
      ++solve_ratios;
    }
  }
  // With no usable ratio the mean prints as nan, and the count of 0 beside it tells why.
  std::printf("geometric mean of CPython/dispatch over %d procedures: %.2fx (%d below 4x)\n", ratios,
              ratios == 0 ? NAN : std::exp(log_ratio_sum / ratios), below_four);
  std::printf("geometric mean of solve/dispatch over %d procedures: %.2fx\n", solve_ratios,
              solve_ratios == 0 ? NAN : std::exp(log_solve_sum / solve_ratios));
  // These names repeat the function names given to BENCHMARK, so renaming a benchmark means
  // changing its string here as well.
  const double function = find(engine, "BM_BrakingDistanceFunction");
  const double braking_dispatch = find(engine, "BM_NativeDispatch/transport_braking_distance");
  const double braking_solve = find(engine, "BM_Solve/transport_braking_distance");
  // Each ratio shows what one layer adds: the dispatcher over the bare function, then the solve
  // over the dispatcher. A value of 1.50x would mean half as much time again.
  std::printf("braking distance: dispatch/function %.2fx, solve/dispatch %.2fx\n", braking_dispatch / function,
              braking_solve / braking_dispatch);
  const double plain = find(engine, "BM_BrakingDistancePlainDoubles");
  const double formula = find(engine, "BM_BrakingDistanceFormulaOnly");
  std::printf("rounding to 12 significant digits: %.1f ns per value (through text %.1f ns)\n",
              find(engine, "BM_RoundTwelveDigits"), find(engine, "BM_RoundTwelveDigitsThroughText"));
  // The last figure looks up "braking_distance_plain", which is no worked example but a key that a
  // script has to print itself; without it the figure is nan.
  std::printf("braking distance: procedure function %.1f ns, plain doubles with checks and rounding %.1f ns "
              "(function/plain %.2fx), formula alone %.1f ns; CPython %.1f ns (CPython/function %.1fx), "
              "CPython formula alone %.1f ns\n",
              function, plain, function / plain, formula, find(cpython, "transport_braking_distance"),
              find(cpython, "transport_braking_distance") / function, find(cpython, "braking_distance_plain"));
}

}  // namespace

int main(int argc, char** argv) {
  // The loop variable must be a reference, because its address is handed to the benchmarks and
  // used long after the loop. The address of a copy would be dangling by the time they run.
  for (const WorkedExample& example : worked_examples()) {
    // Registered at run time because the names are built from the table, so a new worked example
    // gets both benchmarks without further code. The extra argument is passed on to the benchmark
    // function as its second parameter. This has to happen before the run starts.
    benchmark::RegisterBenchmark((std::string("BM_NativeDispatch/") + example.key).c_str(), BM_NativeDispatch,
                                 &example);
    benchmark::RegisterBenchmark((std::string("BM_Solve/") + example.key).c_str(), BM_Solve, &example);
  }
  // Takes the library's own flags out of argv, so what remains on the next line is unknown to it.
  // A mistyped flag then ends the program with status 1 before anything is timed.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RecordingReporter reporter;
  // The reporter lives on main's stack and is still needed after the run, as the next line reads
  // the times it has gathered.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print_closing_note(reporter.ns_per_call);
  benchmark::Shutdown();
  return 0;
}
