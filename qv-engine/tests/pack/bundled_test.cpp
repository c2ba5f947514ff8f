/*
 * Checks the bundled model document against facts written out by hand, partly through the Pack
 * that load_pack returns and partly through the raw JSON text, where the order and presence of
 * members can be seen. bundled() loads the pack once and the tests share that constant object; a
 * failed load ends the process. procedure_table holds the expected inputs that the loaded records
 * are compared with. Many numbers are exact counts, so adding a label, kind, term or record to the
 * document means changing them here too. The last tests cover find_procedure and the stop on
 * invalid data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "data/distribution_document.h"
#include "json/read.h"
#include "pack/pack.h"
#include "units/units.h"

namespace qv::pack {
namespace {

struct ExpectedInput {
  const char* symbol;
  bool required;
};

// Every procedure key of the model with its inputs in call order and whether
// each is required: the record in the document must agree with it.
const std::map<std::string, std::vector<ExpectedInput>>& procedure_table() {
  // Built on the first call and kept for the rest of the run. The order inside a row matters,
  // because inputs are compared by index; the order of the rows does not, because the map sorts
  // them. A second row with the same key would be dropped silently, and the size check in TopLevel
  // would then come out one short.
  static const std::map<std::string, std::vector<ExpectedInput>> table = {
    {"transport_acceleration_distance", {{"v1", true}, {"v2", true}, {"a", true}}},
    {"transport_acceleration_under_power", {{"m", true}, {"P", true}, {"v1", true}, {"v2", true}, {"C_D", true}, {"A", true}, {"rho", false}, {"f_r", false}, {"G", false}, {"eta", false}, {"gamma", false}}},
    {"transport_all_or_nothing_assignment", {{"network", true}, {"od", true}}},
    {"transport_bottleneck_queue", {{"lam", true}, {"mu", true}, {"mu_r", true}, {"t_r", true}}},
    {"transport_braking_distance", {{"v", true}, {"a", true}}},
    {"transport_braking_weight_transfer", {{"m", true}, {"a", true}, {"h", true}, {"L", true}, {"l_f", true}}},
    {"transport_braking_with_air_resistance", {{"m", true}, {"v1", true}, {"mu", true}, {"C_D", true}, {"A", true}, {"rho", false}, {"f_r", false}, {"G", false}, {"eta", false}, {"gamma", false}, {"v2", false}}},
    {"transport_clothoid_coordinates", {{"R", true}, {"L_s", true}, {"s", false}}},
    {"transport_coast_down", {{"m", true}, {"v1", true}, {"v2", true}, {"C_D", true}, {"A", true}, {"rho", false}, {"f_r", false}, {"G", false}, {"gamma", false}}},
    {"transport_crest_curve_length", {{"g1", true}, {"g2", true}, {"S", true}, {"h1", false}, {"h2", false}}},
    {"transport_crest_curve_sight_distance", {{"g1", true}, {"g2", true}, {"L", true}, {"h1", false}, {"h2", false}}},
    {"transport_curve_safe_speed", {{"R", true}, {"e", true}, {"f", true}}},
    {"transport_erlang_b_blocking", {{"lam", true}, {"mu", true}, {"c", true}}},
    {"transport_fastest_route", {{"roads", true}, {"speeds", true}, {"origin", true}, {"destination", true}, {"directed", false}}},
    {"transport_fifo_queue_simulation", {{"arrivals", true}, {"service", true}, {"c", false}}},
    {"transport_furness_balancing", {{"base", true}, {"O", true}, {"D", true}}},
    {"transport_gap_acceptance_capacity", {{"q", true}, {"t_c", true}, {"t_f", true}, {"model", false}}},
    {"transport_gravity_model", {{"O", true}, {"D", true}, {"costs", true}, {"beta", true}, {"deterrence", false}}},
    {"transport_greenberg_capacity", {{"v0", true}, {"kj", true}}},
    {"transport_greenberg_fit", {{"speeds", true}, {"densities", true}}},
    {"transport_greenshields_capacity", {{"vf", true}, {"kj", true}}},
    {"transport_greenshields_fit", {{"speeds", true}, {"densities", true}}},
    {"transport_greenshields_shockwave", {{"vf", true}, {"kj", true}, {"k1", true}, {"k2", true}}},
    {"transport_greenshields_speed_at_flow", {{"vf", true}, {"kj", true}, {"q", true}}},
    {"transport_headway_probability", {{"q", true}, {"h", true}, {"tau", false}}},
    {"transport_horizontal_sight_offset", {{"R", true}, {"S", true}}},
    {"transport_impact_speed", {{"v", true}, {"D", true}, {"t_r", true}, {"f", true}, {"G", false}}},
    {"transport_interval_queue", {{"arrivals", true}, {"capacity", true}}},
    {"transport_lateral_load_transfer", {{"m", true}, {"a_y", true}, {"h", true}, {"t_w", true}}},
    {"transport_logit_elasticities", {{"V", true}, {"x", true}, {"beta", true}}},
    {"transport_logit_from_attributes", {{"X", true}, {"beta", true}, {"asc", false}}},
    {"transport_logit_mode_shares", {{"V", true}}},
    {"transport_logsum_user_benefit", {{"V0", true}, {"V1", true}, {"beta_cost", true}}},
    {"transport_md1_queue", {{"lam", true}, {"mu", true}}},
    {"transport_minimum_curve_radius", {{"v", true}, {"e", true}, {"f", true}}},
    {"transport_mm1_queue", {{"lam", true}, {"mu", true}}},
    {"transport_mmc_queue", {{"lam", true}, {"mu", true}, {"c", true}}},
    {"transport_nested_logit", {{"V", true}, {"nest", true}, {"lam", true}}},
    {"transport_overtaking_manoeuvre", {{"v", true}, {"a", true}, {"s", true}}},
    {"transport_passing_sight_distance", {{"v", true}, {"m_diff", true}, {"a", true}, {"t1", true}, {"t2", true}, {"d3", true}}},
    {"transport_poisson_arrivals", {{"q", true}, {"t", true}, {"n", true}}},
    {"transport_quarter_car_frequencies", {{"m_s", true}, {"m_u", true}, {"k_s", true}, {"k_t", true}}},
    {"transport_quarter_car_transmissibility", {{"m_s", true}, {"m_u", true}, {"k_s", true}, {"c_s", true}, {"k_t", true}, {"f", true}}},
    {"transport_rail_station_headway", {{"v", true}, {"a", true}, {"b", true}, {"L_t", true}, {"t_d", true}, {"s_m", false}}},
    {"transport_rollover_threshold", {{"t_w", true}, {"h", true}, {"R", true}, {"e", false}}},
    {"transport_safe_following_gap", {{"v", true}, {"t_r", true}, {"a_l", true}, {"a_f", true}}},
    {"transport_sag_curve_headlight", {{"g1", true}, {"g2", true}, {"S", true}}},
    {"transport_shockwave_speed", {{"q1", true}, {"k1", true}, {"q2", true}, {"k2", true}}},
    {"transport_side_friction_demand", {{"v", true}, {"R", true}, {"e", true}}},
    {"transport_sight_distance_from_offset", {{"R", true}, {"M", true}}},
    {"transport_signal_green_splits", {{"C", true}, {"L", true}, {"y", true}}},
    {"transport_signal_queue_shockwave", {{"q_a", true}, {"k_a", true}, {"k_j", true}, {"q_s", true}, {"k_s", true}, {"r", true}}},
    {"transport_signal_queue_uniform_delay", {{"lam", true}, {"s", true}, {"r", true}, {"g", true}}},
    {"transport_simplified_curve_formula", {{"e", true}, {"f", true}, {"v", false}, {"R", false}}},
    {"transport_skid_speed", {{"d", true}, {"f", true}, {"G", false}}},
    {"transport_speed_reduction_distance", {{"v1", true}, {"v2", true}, {"f", true}, {"G", false}}},
    {"transport_spot_speed_percentiles", {{"speeds", true}}},
    {"transport_steady_state_cornering", {{"m", true}, {"L", true}, {"l_f", true}, {"C_f", true}, {"C_r", true}, {"u", true}, {"delta", true}}},
    {"transport_steer_angle_for_radius", {{"m", true}, {"L", true}, {"l_f", true}, {"C_f", true}, {"C_r", true}, {"u", true}, {"R", true}}},
    {"transport_stopping_sight_distance", {{"v", true}, {"t_r", true}, {"f", false}, {"a", false}, {"G", false}}},
    {"transport_superelevation_required", {{"v", true}, {"R", true}, {"f", true}}},
    {"transport_time_and_space_mean_speed", {{"speeds", true}}},
    {"transport_top_speed", {{"m", true}, {"P", true}, {"C_D", true}, {"A", true}, {"rho", false}, {"f_r", false}, {"G", false}, {"eta", false}}},
    {"transport_traction_limited_acceleration", {{"m", true}, {"L", true}, {"l_f", true}, {"h", true}, {"mu", true}, {"f_r", false}, {"drive", false}}},
    {"transport_train_acceleration", {{"m", true}, {"v1", true}, {"v2", true}, {"F_max", true}, {"P", true}, {"A", true}, {"B", true}, {"C", true}, {"G", false}, {"gamma", false}}},
    {"transport_train_braking_distance", {{"m", true}, {"v1", true}, {"F_b", true}, {"A", true}, {"B", true}, {"C", true}, {"G", false}, {"gamma", false}, {"v2", false}}},
    {"transport_train_running_time", {{"D", true}, {"v_max", true}, {"a", true}, {"b", true}}},
    {"transport_travel_time_reliability", {{"times", true}, {"t_free", true}}},
    {"transport_travel_time_skim", {{"roads", true}, {"speeds", true}, {"directed", false}}},
    {"transport_trip_generation_regression", {{"X", true}, {"y", true}, {"x_new", false}}},
    {"transport_understeer_gradient", {{"m", true}, {"L", true}, {"l_f", true}, {"C_f", true}, {"C_r", true}}},
    {"transport_underwood_capacity", {{"vf", true}, {"k0", true}}},
    {"transport_underwood_fit", {{"speeds", true}, {"densities", true}}},
    {"transport_vehicle_resistance", {{"m", true}, {"v", true}, {"C_D", true}, {"A", true}, {"rho", false}, {"f_r", false}, {"G", false}}},
    {"transport_webster_optimum_cycle", {{"L", true}, {"y", true}}},
    {"transport_yaw_natural_frequency", {{"m", true}, {"Iz", true}, {"L", true}, {"l_f", true}, {"C_f", true}, {"C_r", true}, {"u", true}}},
    {"transport_yellow_change_interval", {{"v", true}, {"t_r", true}, {"a", true}, {"G", false}}},
  };
  return table;
}

// The records this document carries so far.
const std::set<std::string> kAuthoredKeys = {
    "transport_braking_distance",        "transport_speed_reduction_distance", "transport_skid_speed",
    "transport_stopping_sight_distance", "transport_impact_speed",             "transport_braking_with_air_resistance",
    "transport_coast_down",
    "transport_acceleration_distance",   "transport_overtaking_manoeuvre",      "transport_vehicle_resistance",
    "transport_top_speed",               "transport_traction_limited_acceleration",
    "transport_acceleration_under_power", "transport_safe_following_gap",       "transport_train_running_time",
    "transport_rail_station_headway",    "transport_train_braking_distance",   "transport_train_acceleration",
    "transport_greenshields_fit", "transport_greenberg_fit", "transport_underwood_fit",
    "transport_greenshields_speed_at_flow", "transport_greenshields_shockwave", "transport_greenshields_capacity",
    "transport_greenberg_capacity", "transport_underwood_capacity",
    "transport_superelevation_required", "transport_side_friction_demand", "transport_simplified_curve_formula",
    "transport_sight_distance_from_offset", "transport_minimum_curve_radius", "transport_curve_safe_speed",
    "transport_horizontal_sight_offset", "transport_clothoid_coordinates",
};

// The pack is loaded on the first call and not again, so references and pointers into it stay
// valid from test to test.
const Pack& bundled() {
  static const Pack pack = [] {
    auto loaded = load_pack();
    // This call ends the process, so the line below is reached only with a loaded pack.
    if (!loaded) stop_on_invalid_bundled_data(loaded.error());
    return std::move(loaded).value();
  }();
  return pack;
}

TEST(BundledDocument, TopLevel) {
  const Pack& pack = bundled();
  EXPECT_EQ(pack.model, "transportation");
  EXPECT_EQ(pack.distribution, "transportation-torvyn");
  EXPECT_EQ(pack.version, "1.0.3");
  EXPECT_TRUE(pack.relations.empty());
  // Loading leaves the runner unset, although ProceduresMatchTheProcedureTable expects the records
  // to be marked native.
  EXPECT_TRUE(pack.native_runner == nullptr);
  EXPECT_TRUE(pack.terms.is_object());
  // This counts the rows of the table above, not the records of the pack; InputsAndOutputsAddUp
  // expects the same number there.
  EXPECT_EQ(procedure_table().size(), 77u);
}

// Members that later work fills must already be there, with their shapes.
TEST(BundledDocument, HoldsEveryMember) {
  // The raw text is read here because an empty list in the pack would not show whether the member
  // is empty or absent.
  JsonReadResult parsed = json_read(data::distribution_document_text());
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  const JsonValue& document = parsed.value;
  const std::pair<const char*, JsonKind> members[] = {
      {"distribution", JsonKind::String}, {"model", JsonKind::String},  {"version", JsonKind::String},
      {"kinds", JsonKind::Object},        {"labels", JsonKind::Object}, {"procedures", JsonKind::Array},
      {"relations", JsonKind::Array},     {"skipped", JsonKind::Array}, {"forms", JsonKind::Array},
      {"terms", JsonKind::Object},
  };
  for (const auto& [name, kind] : members) {
    const JsonValue* member = document.find(name);
    // ASSERT_NE leaves the test at a missing member, before the next line would dereference null.
    ASSERT_NE(member, nullptr) << name;
    EXPECT_EQ(member->kind(), kind) << name;
  }
  // Both members are known to exist by now, since the loop above ends the test otherwise.
  EXPECT_EQ(document.find("relations")->size(), 0u);
  EXPECT_EQ(document.find("skipped")->size(), 0u);
}

// The document lists its members in the order the loader reads them.
TEST(BundledDocument, MembersStandInReadingOrder) {
  JsonReadResult parsed = json_read(data::distribution_document_text());
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  std::vector<std::string> names;
  // Names are collected in the order the parsed object yields them. Comparing the whole vector
  // catches a moved member as well as an added or a missing one.
  for (const auto& member : *parsed.value.as_object()) names.push_back(member.first);
  EXPECT_EQ(names, (std::vector<std::string>{"kinds", "relations", "procedures", "labels", "model", "distribution",
                                             "version", "terms", "forms", "skipped"}));
}

// A label phrase is compared word by word with the asked words, which are
// lower case and split at hyphens: a phrase must be written the same way.
TEST(BundledDocument, LabelsNameKindsAndRoles) {
  const Pack& pack = bundled();
  ASSERT_EQ(pack.labels.size(), 322u);
  // The sets count distinct kinds and roles, while plain counts labels: "how long" and "how many
  // hours" add one kind and one role between them, but two to plain.
  std::set<std::string> kinds, roles;
  std::size_t plain = 0;
  for (const auto& [phrase, target] : pack.labels) {
    kinds.insert(target.kind);
    roles.insert(target.role);
    if (target.role == "plain") ++plain;
    EXPECT_TRUE(pack.kinds.count(target.kind)) << phrase << ": " << target.kind;
    EXPECT_FALSE(phrase.empty());
    EXPECT_EQ(phrase.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789 "), std::string::npos) << phrase;
    // Words must be joined by exactly one space, since a space at either end or a double one would
    // leave an empty word when the phrase is split at its spaces.
    EXPECT_TRUE(phrase.front() != ' ' && phrase.back() != ' ' && phrase.find("  ") == std::string::npos) << phrase;
    // Roles are identifiers, not phrases: underscores are allowed, but spaces and digits are not.
    EXPECT_EQ(target.role.find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string::npos) << target.role;
  }
  // Labels reach 45 of the 73 kinds, so 28 kinds cannot be named by any label phrase.
  EXPECT_EQ(kinds.size(), 45u);
  EXPECT_EQ(roles.size(), 72u);
  EXPECT_EQ(plain, 93u);

  // These pin choices that the words alone leave open: "how long" asks for a time and not a
  // length, "how far" gives a length in the role of a distance, and a bare "speed" gets the role
  // plain.
  const std::tuple<const char*, const char*, const char*> examples[] = {
      {"initial speed", "speed", "initial"},
      {"acceleration due to gravity", "acceleration", "gravity"},
      {"absolute pressure", "pressure", "absolute"},
      {"how far", "length", "distance"},
      {"how long", "time", "plain"},
      {"speed", "speed", "plain"},
      {"how many hours", "time", "plain"},
  };
  for (const auto& [phrase, kind, role] : examples) {
    auto found = pack.labels.find(phrase);
    // The iterator must be checked before the lines below read through it.
    ASSERT_NE(found, pack.labels.end()) << phrase;
    EXPECT_EQ(found->second.kind, kind) << phrase;
    EXPECT_EQ(found->second.role, role) << phrase;
  }
  // "peak" qualifies a speed without naming one of its own.
  EXPECT_FALSE(pack.labels.count("peak speed"));
  EXPECT_FALSE(pack.labels.count("peak"));
}

// Returns the items of one list in the terms. The pointers lead into the shared pack, so they
// outlive the call. An absent member, or one that is not an array, gives an empty list, which a
// loop passes over in silence; the exact lengths in TermsListsHaveTheirLengths catch that case.
std::vector<const JsonValue*> terms_list(const char* name) {
  std::vector<const JsonValue*> items;
  const JsonValue* list = bundled().terms.find(name);
  if (list == nullptr || !list->is_array()) return items;
  for (const JsonValue& item : *list->as_array()) items.push_back(&item);
  return items;
}

// Items that are not strings are left out, so a length check on the result also checks the types:
// 84 entries with one number among them would give 83.
std::vector<std::string> terms_texts(const char* name) {
  std::vector<std::string> texts;
  for (const JsonValue* item : terms_list(name)) {
    if (const std::string* text = item->as_string()) texts.push_back(*text);
  }
  return texts;
}

// Gives an empty string both for an absent member and for one that is not a string, so a caller
// that needs the text has to check for emptiness itself.
std::string member_text_of(const JsonValue& object, const char* name) {
  const JsonValue* member = object.find(name);
  const std::string* text = member ? member->as_string() : nullptr;
  return text ? *text : std::string();
}

TEST(BundledDocument, TermsListsHaveTheirLengths) {
  const JsonValue& terms = bundled().terms;
  ASSERT_TRUE(terms.is_object());
  std::vector<std::string> keys;
  // The keys are compared in document order, which is not quite alphabetical: "sloping_ways"
  // stands before "sign".
  for (const auto& member : *terms.as_object()) keys.push_back(member.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"another_thing", "arrival_subjects", "asked_quantities", "bounds", "contrasting_words",
                                            "context", "implied", "kind_tags", "not_known",
                                            "quantities_of_no_capability", "refine", "role_default_tags",
                                            "sloping_ways", "sign", "unsupported"}));
  // For these nested lists it is enough that they hold something; their lengths are not fixed,
  // unlike those further down.
  for (const char* words : {"marks", "parts", "road_users_as_a_whole"}) {
    EXPECT_FALSE(member_text_list(*terms.find("another_thing"), words).empty()) << words;
  }
  for (const char* words : {"said", "meant", "read_as_value"}) {
    EXPECT_FALSE(member_text_list(*terms.find("bounds"), words).empty()) << words;
  }
  EXPECT_EQ(terms.find("another_thing")->find("road_user_kinds")->size(), 6u);
  EXPECT_EQ(terms_texts("arrival_subjects").size(), 84u);
  EXPECT_EQ(terms_list("contrasting_words").size(), 21u);
  EXPECT_EQ(terms_list("asked_quantities").size(), 4u);
  // Each kind of quantity a question word asks says how it is asked and what makes a result one of it.
  for (const JsonValue* quantity : terms_list("asked_quantities")) {
    EXPECT_FALSE(member_text_list(*quantity, "asked_by").empty()) << member_text_of(*quantity, "quantity");
    // Exactly one of the two must be given. With a unit the right side is false, so the meaning
    // words must be empty; without one it is true, so there must be some. Having both, or neither,
    // makes the sides equal and fails.
    EXPECT_NE(member_text_list(*quantity, "meaning_words").empty(), quantity->find("unit") == nullptr)
        << member_text_of(*quantity, "quantity");
  }
  EXPECT_EQ(terms_list("quantities_of_no_capability").size(), 1u);
  EXPECT_EQ(terms_list("context").size(), 493u);
  EXPECT_EQ(terms_list("implied").size(), 27u);
  // kind_tags is an object, so its size is read directly; terms_list would return an empty list
  // for it.
  EXPECT_EQ(terms.find("kind_tags")->size(), 6u);
  EXPECT_EQ(terms_texts("refine").size(), 46u);
  EXPECT_EQ(terms_texts("role_default_tags").size(), 16u);
  EXPECT_EQ(terms_texts("sloping_ways").size(), 18u);
  // The whole list is compared, order included. "decelerat" is cut short on purpose of matching:
  // it is the shared beginning of "decelerates" and "decelerating", so it should not be completed
  // to a full word.
  EXPECT_EQ(terms_texts("sign"), (std::vector<std::string>{"brakes at", "decelerat", "slow down at", "slow down by",
                                                           "slowing down at", "slows down at", "slows down by"}));
  // terms_list would give a length of 0 for an absent member as well, so the type is asserted
  // first and the size is taken from the member itself.
  ASSERT_TRUE(terms.find("unsupported")->is_array());
  EXPECT_EQ(terms.find("unsupported")->size(), 0u);
  const std::vector<std::string> refine = terms_texts("refine");
  // A set drops repeats, so equal sizes mean that no refine phrase is listed twice.
  EXPECT_EQ(std::set<std::string>(refine.begin(), refine.end()).size(), refine.size());
  for (const char* phrase : {"maximum height", "time constant"}) {
    EXPECT_NE(std::find(refine.begin(), refine.end(), phrase), refine.end()) << phrase;
  }
}

// Every tag that can note a role default is one the context can state, and
// every kind tag names a kind of the model.
TEST(BundledDocument, TermsTagsAgree) {
  // tags holds the distinct tags, entries the (phrase, tag) pairs. One phrase may therefore carry
  // several tags, as long as no pair is repeated.
  std::set<std::string> tags;
  std::set<std::pair<std::string, std::string>> entries;
  for (const JsonValue* entry : terms_list("context")) {
    const std::string phrase = member_text_of(*entry, "phrase");
    const std::string tag = member_text_of(*entry, "tag");
    EXPECT_FALSE(phrase.empty() || tag.empty());
    EXPECT_EQ(phrase.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789 "), std::string::npos) << phrase;
    // emplace reports false in second when the pair is already there, which makes insertion and
    // duplicate check one step.
    EXPECT_TRUE(entries.emplace(phrase, tag).second) << phrase << " for " << tag << " twice";
    tags.insert(tag);
  }
  // The 493 context entries share these 57 tags, so a misspelt tag would show up here as a 58th.
  EXPECT_EQ(tags.size(), 57u);
  EXPECT_TRUE(entries.count({"moon", "non_earth"}));
  // A default tag that no context entry carries could not be stated by any phrase, so each one
  // must be among the collected tags.
  for (const std::string& tag : terms_texts("role_default_tags")) EXPECT_TRUE(tags.count(tag)) << tag;
  EXPECT_TRUE(tags.count("inclined"));

  const JsonValue& kind_tags = *bundled().terms.find("kind_tags");
  ASSERT_TRUE(kind_tags.is_object());
  // The key must be a kind of the model. The tag need only be a string here; it is not looked up
  // among the context tags.
  for (const auto& [kind, tag] : *kind_tags.as_object()) {
    EXPECT_TRUE(bundled().kinds.count(kind)) << kind;
    EXPECT_TRUE(tag.is_string()) << kind;
  }
  EXPECT_EQ(member_text_of(kind_tags, "force"), "force_stated");
}

// An implied value must be read in its own unit as a quantity of its kind,
// and fill a (kind, role) the labels can name.
TEST(BundledDocument, ImpliedValuesFitTheirKinds) {
  const Pack& pack = bundled();
  // Collects the pairs the labels point at. Several phrases may share one pair, as "how long" and
  // "how many hours" share (time, plain).
  std::set<std::pair<std::string, std::string>> labelled;
  for (const auto& [phrase, target] : pack.labels) labelled.emplace(target.kind, target.role);
  for (const JsonValue* entry : terms_list("implied")) {
    const std::string phrase = member_text_of(*entry, "phrase");
    const std::string kind = member_text_of(*entry, "kind");
    // This has to be an ASSERT, because kinds.at() below throws for an unknown kind.
    ASSERT_TRUE(pack.kinds.count(kind)) << phrase;
    EXPECT_TRUE(labelled.count({kind, member_text_of(*entry, "role")})) << phrase;
    auto unit = units::parse_unit(member_text_of(*entry, "unit"));
    ASSERT_TRUE(unit.ok()) << phrase << ": " << unit.error();
    // Only the dimensions have to agree, not the units: an implied speed could be given in km/h
    // although the kind itself uses m/s.
    EXPECT_TRUE(units::dimension_eq(unit->dim, pack.kinds.at(kind).dim)) << phrase;
    const JsonValue* value = entry->find("value");
    // The value must be present and readable as a number; zero is a proper value, so presence is
    // tested and not truth.
    ASSERT_TRUE(value != nullptr && value->as_double().has_value()) << phrase;
  }
  const std::vector<const JsonValue*> implied = terms_list("implied");
  // front() below needs at least one entry.
  ASSERT_FALSE(implied.empty());
  // The first entry is checked in full, and its place with it: "from rest" stands for an initial
  // speed of 0 m/s, so another entry put before it fails these lines.
  const JsonValue& from_rest = *implied.front();
  EXPECT_EQ(member_text_of(from_rest, "phrase"), "from rest");
  EXPECT_EQ(member_text_of(from_rest, "kind"), "speed");
  EXPECT_EQ(member_text_of(from_rest, "role"), "initial");
  EXPECT_EQ(member_text_of(from_rest, "unit"), "m/s");
  // as_double() gives an optional, and an empty optional is not equal to 0.0, so a value that is
  // not a number fails here instead of passing as zero.
  EXPECT_EQ(from_rest.find("value")->as_double(), 0.0);
}

TEST(BundledDocument, KindsAgreeWithTheirUnits) {
  const Pack& pack = bundled();
  ASSERT_EQ(pack.kinds.size(), 73u);
  for (const auto& [name, kind] : pack.kinds) {
    // The name is held twice, as the map key and inside the kind, and the two must not drift
    // apart.
    EXPECT_EQ(kind.name, name);
    auto unit = units::parse_unit(kind.unit);
    // A unit that failed to parse has no dimension to read, so the loop cannot go on past this
    // line.
    ASSERT_TRUE(unit.ok()) << name << ": " << unit.error();
    EXPECT_TRUE(units::dimension_eq(unit->dim, kind.dim)) << name << " in " << kind.unit;
    // The comparison works both ways: the flag must be set for temperature_difference and clear
    // for the other 72 kinds.
    EXPECT_EQ(kind.difference, name == "temperature_difference") << name;
  }
  // The dimension check above would accept m/s for speed_kmh just as well, since both are speeds;
  // only comparing the text fixes the scale.
  EXPECT_EQ(pack.kinds.at("speed_kmh").unit, "km/h");
  EXPECT_EQ(pack.kinds.at("angle_deg").unit, "deg");
  EXPECT_EQ(pack.kinds.at("understeer_gradient").unit, "rad*s^2/m");
}

// The walk goes from the pack to the table, so a table row without a record is not noticed by the
// loop itself. The key list after the loop and the matching counts of 77 in other tests cover that
// direction.
TEST(BundledDocument, ProceduresMatchTheProcedureTable) {
  const Pack& pack = bundled();
  std::set<std::string> present;
  for (const Procedure& procedure : pack.procedures) {
    present.insert(procedure.key);
    auto row = procedure_table().find(procedure.key);
    // Both this and the size check below guard what follows: the row is read through the iterator,
    // and its entries are indexed by the procedure's input count.
    ASSERT_NE(row, procedure_table().end()) << procedure.key;
    ASSERT_EQ(procedure.inputs.size(), row->second.size()) << procedure.key;
    for (std::size_t i = 0; i < procedure.inputs.size(); ++i) {
      // Comparing by index makes call order part of the check: two swapped inputs fail even when
      // both are present.
      EXPECT_EQ(procedure.inputs[i].symbol, row->second[i].symbol) << procedure.key << " input " << i;
      EXPECT_EQ(procedure.inputs[i].required, row->second[i].required) << procedure.key << " input " << i;
    }
    EXPECT_TRUE(procedure.native) << procedure.key;
    // A native record brings no conditions or equations, and the output loop below likewise allows
    // no expression.
    EXPECT_TRUE(procedure.conditions.empty() && procedure.equations.empty()) << procedure.key;
    EXPECT_EQ(procedure.templates.size(), 2u) << procedure.key;
    // There may be more questions than the two templates, as the braking distance record has five,
    // but the first question must repeat the first template.
    ASSERT_GE(procedure.questions.size(), 2u) << procedure.key;
    EXPECT_EQ(procedure.templates[0], procedure.questions[0]) << procedure.key;
    ASSERT_FALSE(procedure.outputs.empty()) << procedure.key;
    // The primary result has to come first among the outputs, so a new output belongs after it.
    EXPECT_EQ(procedure.outputs[0].symbol, procedure.primary) << procedure.key;
    for (const InputSpec& input : procedure.inputs) {
      // "number" has to be let through by name, because it is deliberately no entry of pack.kinds;
      // KindNamesAreTheModelsOwn checks that it stays out.
      EXPECT_TRUE(input.kind == "number" || pack.kinds.count(input.kind)) << procedure.key << " " << input.kind;
    }
    for (const OutputSpec& output : procedure.outputs) {
      EXPECT_FALSE(output.expr.has_value()) << procedure.key;
      // A text output ("understeer" or "oversteer") has the unitless kind "text".
      EXPECT_TRUE(output.kind == "number" || output.kind == "text" || pack.kinds.count(output.kind))
          << procedure.key << " " << output.kind;
    }
  }
  // The loop above sees only records that exist, so the listed keys are looked up here to find one
  // that has gone missing.
  for (const std::string& key : kAuthoredKeys) EXPECT_TRUE(present.count(key)) << key;
  // Records stand in the order of their keys.
  for (std::size_t i = 1; i < pack.procedures.size(); ++i) {
    // Strictly less also rules out two records with the same key, not only a wrong order.
    EXPECT_LT(pack.procedures[i - 1].key, pack.procedures[i].key);
  }
}

TEST(BundledDocument, KindNamesAreTheModelsOwn) {
  const std::set<std::string> names = {
      "acceleration", "amount", "angle", "angle_deg", "angular_acceleration", "angular_frequency", "angular_momentum",
      "area", "capacitance", "charge", "cornering_stiffness", "coulomb_constant", "current", "damping",
      "damping_ratio", "davis_b", "davis_c", "density", "drag_coefficient", "efficiency", "electric_field", "energy",
      "expansion_coefficient", "flow_rate", "force", "frequency", "friction_coefficient", "gas_constant", "grade",
      "gravitational_constant", "impulse", "inductance", "intensity", "latent_heat", "length", "length_km",
      "magnetic_field", "magnetic_flux", "magnification", "mass", "moment_of_inertia", "momentum", "permeability",
      "permittivity", "planck_constant", "power", "pressure", "refractive_index", "resistance", "resistivity",
      "service_frequency", "specific_heat", "speed", "speed_kmh", "spring_constant", "superelevation_rate",
      "temperature", "temperature_difference", "time", "time_min", "torque", "traffic_density", "traffic_flow",
      "turn_density", "understeer_gradient", "understeer_gradient_deg_per_g", "vehicle_density", "vehicle_flow",
      "vehicle_hours", "vehicle_seconds", "voltage", "volume", "yaw_rate"};
  // The names are gathered into a set and compared as a whole, so both an unexpected kind and a
  // missing one fail.
  std::set<std::string> present;
  for (const auto& [name, kind] : bundled().kinds) present.insert(name);
  EXPECT_EQ(present, names);
  // Inputs and outputs use "number" for a value without a kind, so a kind of that name would make
  // the two indistinguishable.
  EXPECT_FALSE(present.count("number"));
  // Several of these units are not the SI ones, and a dimension check cannot tell 1/h from 1/s, a
  // factor of 3600, so the unit text itself is compared.
  const std::pair<const char*, const char*> units[] = {
      {"speed", "m/s"},           {"time_min", "min"},        {"vehicle_hours", "h"},
      {"service_frequency", "1/h"}, {"traffic_flow", "1/h"},  {"traffic_density", "1/km"},
      {"length_km", "km"},        {"angle", "rad"},           {"temperature_difference", "K"}};
  for (const auto& [name, unit] : units) EXPECT_EQ(bundled().kinds.at(name).unit, unit) << name;
}

// The counts over all records: input types, optional inputs, bounds and outputs.
TEST(BundledDocument, InputsAndOutputsAddUp) {
  const Pack& pack = bundled();
  // Keys ascend strictly, so 77 records have 77 different keys. Each must have a row in
  // procedure_table, which has 77 rows itself, so taken together the tests leave no row without a
  // record.
  ASSERT_EQ(pack.procedures.size(), 77u);
  std::map<std::string, std::size_t> types;
  std::size_t inputs = 0, optional = 0, outputs = 0;
  std::vector<std::string> lower_bounded;
  for (const Procedure& procedure : pack.procedures) {
    outputs += procedure.outputs.size();
    for (const InputSpec& input : procedure.inputs) {
      ++inputs;
      // operator[] starts an unseen type at zero, so a new or misspelt type appears as an extra
      // entry in the comparison below.
      ++types[input.type];
      if (!input.required) ++optional;
      // Builds entries such as "transport_poisson_arrivals.n:integer". They are added in record
      // order, so the expected list below follows the order of the keys.
      if (input.min) lower_bounded.push_back(procedure.key + "." + input.symbol + ":" + input.type);
      EXPECT_FALSE(input.max.has_value()) << procedure.key << " " << input.symbol;
      EXPECT_FALSE(input.max_length.has_value()) << procedure.key << " " << input.symbol;
      const bool list = input.type == "vector" || input.type == "matrix" || input.type == "edges";
      // A minimum length has a meaning only for inputs that hold several items, so it is allowed
      // on these three types alone.
      if (input.min_length) {
        EXPECT_TRUE(list) << procedure.key << " " << input.symbol;
      }
      // This holds in both directions: a choice input must offer at least one choice, and an input
      // of another type must offer none.
      EXPECT_EQ(input.choices.empty(), input.type != "choice") << procedure.key << " " << input.symbol;
    }
  }
  EXPECT_EQ(inputs, 311u);
  // The counts add up to the 311 inputs above: 259 + 33 + 4 + 4 + 4 + 3 + 2 + 2. A new input
  // therefore changes both checks.
  EXPECT_EQ(types, (std::map<std::string, std::size_t>{{"number", 259}, {"vector", 33}, {"edges", 4}, {"integer", 4},
                                                       {"matrix", 4}, {"choice", 3}, {"text", 2}, {"boolean", 2}}));
  // These are the 53 inputs marked false in procedure_table, so making one required or optional
  // there changes this number as well.
  EXPECT_EQ(optional, 53u);
  // The four entries are also the four inputs counted as integer above, so a further integer input
  // without a lower bound would change the type count but not this list.
  EXPECT_EQ(lower_bounded, (std::vector<std::string>{"transport_erlang_b_blocking.c:integer",
                                                     "transport_fifo_queue_simulation.c:integer",
                                                     "transport_mmc_queue.c:integer",
                                                     "transport_poisson_arrivals.n:integer"}));
  EXPECT_EQ(outputs, 217u);
}

// Reads one record closely, down to its wording, where the other tests look at shapes and counts.
// Any rewording of this record in the document has to be repeated here.
TEST(BundledDocument, BrakingDistanceRecord) {
  const Procedure* procedure = find_procedure(bundled().procedures, "transport_braking_distance");
  ASSERT_NE(procedure, nullptr);
  EXPECT_EQ(procedure->name, "Braking distance from speed and deceleration");
  EXPECT_EQ(procedure->topic, "braking and stopping");
  EXPECT_EQ(procedure->method, "d = v^2 / (2a), t = v / a");
  EXPECT_EQ(procedure->inputs[1].kind, "acceleration");
  // The input is a magnitude: with a negative value, d = v^2 / (2a) would give a negative
  // distance.
  EXPECT_EQ(procedure->inputs[1].meaning, "deceleration (magnitude)");
  EXPECT_EQ(procedure->inputs[1].type, "number");
  ASSERT_EQ(procedure->outputs.size(), 2u);
  EXPECT_EQ(procedure->outputs[1].meaning, "braking time (time to stop; s)");
  EXPECT_EQ(procedure->questions.size(), 5u);
  // Only the text is compared; nothing is solved. By the method above the example gives d =
  // 27.7778^2 / 6.8, about 113.5 m, and t = 27.7778 / 3.4, about 8.17 s.
  EXPECT_EQ(procedure->structured_example,
            "solve('transport_braking_distance', v='27.7778 m/s', a='3.4 m/s^2')");
}

TEST(FindProcedure, ExactKeysOnly) {
  const auto& procedures = bundled().procedures;
  EXPECT_NE(find_procedure(procedures, "transport_skid_speed"), nullptr);
  // Each near miss changes one thing: a capital letter, a space in front, a space behind, and a
  // key cut short. None may be trimmed, folded or completed into a match.
  EXPECT_EQ(find_procedure(procedures, "Transport_skid_speed"), nullptr);
  EXPECT_EQ(find_procedure(procedures, " transport_skid_speed"), nullptr);
  EXPECT_EQ(find_procedure(procedures, "transport_skid_speed "), nullptr);
  EXPECT_EQ(find_procedure(procedures, "transport_skid"), nullptr);
  // The key was found in another list a few lines up, so a remembered find must not be returned
  // for an empty list.
  EXPECT_EQ(find_procedure({}, "transport_skid_speed"), nullptr);
}

// Lookups remember the last find; lists that share keys at other positions,
// and keys asked in turn, must still each get their own first match.
TEST(FindProcedure, RepeatedAndAlternatingLookupsAcrossLists) {
  const std::vector<Procedure>& procedures = bundled().procedures;
  // With three records or more, the first, the second and the last are different ones, which the
  // lookups below depend on.
  ASSERT_GE(procedures.size(), 3u);
  std::vector<Procedure> reversed(procedures.rbegin(), procedures.rend());
  // The key of procedures[1] stands at index 1 in procedures, but at 0 and 2 here, while index 1
  // holds the other key. A position remembered from one list is thus wrong in the other, and index
  // 2 would match the key without being the first match.
  std::vector<Procedure> twins = {procedures[1], procedures[0], procedures[1]};
  // From the second round on, the lookups start with whatever the round before left remembered.
  for (int round = 0; round < 3; ++round) {
    // The braced list copies the records, so wanted.key is a separate string from the one in the
    // list, and a lookup must compare text and not addresses.
    for (const Procedure& wanted : {procedures[0], procedures[1], procedures.back()}) {
      EXPECT_EQ(find_procedure(procedures, wanted.key)->key, wanted.key);
      EXPECT_EQ(find_procedure(reversed, wanted.key)->key, wanted.key);
      // Compares the returned pointers: asking twice in a row must give the same record, not
      // merely an equal one.
      EXPECT_EQ(find_procedure(procedures, wanted.key), find_procedure(procedures, wanted.key));
    }
    // The addresses are compared because twins[0] and twins[2] are equal copies; checking the key
    // alone could not tell them apart.
    EXPECT_EQ(find_procedure(twins, procedures[1].key), &twins[0]);
    EXPECT_EQ(find_procedure(twins, procedures[0].key), &twins[1]);
    // A miss between hits must give null and must not disturb the lookups that follow.
    EXPECT_EQ(find_procedure(twins, "transport_skid"), nullptr);
    // The same key stands at index 0 in reversed and at index 76 in procedures, so these two lines
    // move between the extreme positions.
    EXPECT_EQ(find_procedure(reversed, procedures.back().key), &reversed.front());
    EXPECT_EQ(find_procedure(procedures, procedures.back().key), &procedures.back());
  }
}

// EXPECT_DEATH runs the call in a child process and matches its error output against a regular
// expression. The pattern is escaped twice, for C++ and for the expression, so four backslashes in
// the source match one in the output. The expected text thus shows each inner quote with a
// backslash before it, and the newline as a backslash and an n, which keeps the message on one
// line.
TEST(StopOnInvalidBundledData, QuotesTheLoaderText) {
  EXPECT_DEATH(stop_on_invalid_bundled_data("bad \"x\"\n"),
               "the bundled model data is valid: \"bad \\\\\"x\\\\\"\\\\n\"");
}

}  // namespace
}  // namespace qv::pack
