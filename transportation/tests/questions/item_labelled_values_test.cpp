// Values named each by the item they are of (a mode, an alternative, a
// state) gather into the list input their shared name or their kind names,
// in the order written, whether the label stands before the value or after
// it and whatever plain words join them. Where the labels do not make one
// list, the values are not gathered.
#include <gtest/gtest.h>

#include <string>

#include "ask_support.h"

namespace transport::question_tests {
namespace {

constexpr const char* kLogit = "transport_logit_mode_shares";
constexpr const char* kElasticities = "transport_logit_elasticities";
constexpr const char* kBenefit = "transport_logsum_user_benefit";
constexpr const char* kNested = "transport_nested_logit";
constexpr const char* kFromAttributes = "transport_logit_from_attributes";

template <std::size_t N>
void expect_not_solved(const char* const (&questions)[N]) {
  for (const char* question : questions) {
    const qv::JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "inputs");
  }
}

TEST(ItemLabelledValues, ValuesNamedByTheirItemGatherIntoOneList) {
  const Solved cases[] = {
      // No mark between the entries: each label opens the next.
      {"mnl shares, utilities car -1.2 bus -0.8 rail -1.9", kLogit, R"({"V":[-1.2,-0.8,-1.9]})", "P"},
      {"Logit mode shares, V car -1.1 bus -1.9 rail -1.5", kLogit, R"({"V":[-1.1,-1.9,-1.5]})", "P"},
      // Plain words join a label to its value.
      {"Logit mode shares: the car has a utility of 0.2, the bus -0.5 and cycling -0.9", kLogit,
       R"({"V":[0.2,-0.5,-0.9]})", "P"},
      {"Logit mode shares if the model scores driving at -0.6, the bus at -1.1 and cycling at -1.5", kLogit,
       R"({"V":[-0.6,-1.1,-1.5]})", "P"},
      {"Logit mode shares when walking scores -1.5, driving -0.5 and the bus -1.0", kLogit,
       R"({"V":[-1.5,-0.5,-1]})", "P"},
      {"Multinomial logit mode shares: utilities car = -1.1, bus = -1.9, bike = -2.4", kLogit,
       R"({"V":[-1.1,-1.9,-2.4]})", "P"},
      {"Logit mode shares: car utility 0.5, bus utility -0.3, bicycle utility -1.1", kLogit,
       R"({"V":[0.5,-0.3,-1.1]})", "P"},
      // A spaced slash parts the entries as a comma does; the value's name may sit in brackets with it.
      {"logit mode shares, utilities: car -0.5 / bus -1.4 / walk -2.1", kLogit, R"({"V":[-0.5,-1.4,-2.1]})", "P"},
      {"Logit mode shares for car (V = -0.5), bus (V = -1.0) and rail (V = -0.9)", kLogit,
       R"({"V":[-0.5,-1,-0.9]})", "P"},
      // Labels after the values, one of two words.
      {"Logit mode shares with utilities of -0.6 for drive alone, -1.4 for carpool and -1.1 for transit", kLogit,
       R"({"V":[-0.6,-1.4,-1.1]})", "P"},
      // After a first label, the next may leave out its preposition.
      {"Logit shares with -0.7 as the car's utility, -1.2 the bus's and 0.4 for walking", kLogit,
       R"({"V":[-0.7,-1.2,0.4]})", "P"},
      // The item as the subscript of the input's symbol.
      {"Multinomial logit mode shares with V_car = 0.4, V_bus = -0.3 and V_bike = -1.1", kLogit,
       R"({"V":[0.4,-0.3,-1.1]})", "P"},
      // Two lists of the same items, each to the input its name names; the run's unit after its last value.
      {"Direct elasticities: utilities car -0.8, bus -1.2; costs car 3.0, bus 1.5; cost coefficient -0.3", kElasticities,
       R"({"V":[-0.8,-1.2],"x":[3,1.5],"beta":-0.3})", "direct"},
  };
  expect_solved(cases);
}

TEST(ItemLabelledValues, LabelsThatMakeNoOneListAreNotGathered) {
  const char* const questions[] = {
      // The same item twice.
      "Logit mode shares: utilities car -0.7, bus -1.2, car -1.5",
      // One value named by an item, the others by none: perhaps not the whole list.
      "Logit mode shares: car has a utility of -0.5, then -1.2 and -1.9",
      // Times named by their modes are no utilities.
      "Car takes 20 min, bus 30 min. What share will go by bus?",
  };
  expect_not_solved(questions);
}

TEST(ItemLabelledValues, TheStateAfterAChangeFollowsTheItemsOfTheStateBefore) {
  const Solved cases[] = {
      // Given again item by item, in another order, one item kept.
      {"User benefit per trip: utilities before car -0.4, bus -1.3. After the bus lane opens bus -0.9, car unchanged. "
       "Cost coefficient -0.25 per euro.",
       kBenefit, R"({"V0":[-0.4,-1.3],"V1":[-0.4,-0.9],"beta_cost":-0.25})", "dCS"},
      {"Before a bus lane opens the utilities are -1.0 for car and -1.8 for bus; afterwards the bus utility rises to "
       "-1.4 while car stays at -1.0. Cost coefficient -0.3. User benefit per trip?",
       kBenefit, R"({"V0":[-1,-1.8],"V1":[-1,-1.4],"beta_cost":-0.3})", "dCS"},
      // Two values after a word of the state are that state's list.
      {"User benefit per trip: utilities before -1.0 (car) and -1.6 (bus), afterwards -1.0 and -1.2, cost coefficient "
       "-0.4",
       kBenefit, R"({"V0":[-1,-1.6],"V1":[-1,-1.2],"beta_cost":-0.4})", "dCS"},
      {"user benefit per trip: V before -0.5, -1.1; after -0.5, -0.7; cost coefficient -0.4", kBenefit,
       R"({"V0":[-0.5,-1.1],"V1":[-0.5,-0.7],"beta_cost":-0.4})", "dCS"},
  };
  expect_solved(cases);
}

TEST(ItemLabelledValues, AStateNamedOnceNamesEachOfItsValues) {
  const Solved cases[] = {
      {"Shockwave speed? upstream 1500 veh/h, 25 veh/km; downstream 1700 veh/h, 45 veh/km", "transport_shockwave_speed",
       R"({"q1":"1500 veh/h","k1":"25 veh/km","q2":"1700 veh/h","k2":"45 veh/km"})", "u"},
      // Nothing between the two values of a state.
      {"shock spd: upstream 1400 veh/h 20 veh/km, downstream 600 veh/h 110 veh/km", "transport_shockwave_speed",
       R"({"q1":"1400 veh/h","k1":"20 veh/km","q2":"600 veh/h","k2":"110 veh/km"})", "u"},
      {"shockwave speed, downstream 600 veh/h 110 veh/km, upstream 1400 veh/h 20 veh/km", "transport_shockwave_speed",
       R"({"q1":"1400 veh/h","k1":"20 veh/km","q2":"600 veh/h","k2":"110 veh/km"})", "u"},
  };
  expect_solved(cases);
  // A value of the same kind right after is another state's, not this one's: no state is named twice.
  expect_not_solved({"shock spd: upstream 1400 veh/h 600 veh/h, 20 veh/km 110 veh/km",
                     "shock spd: 1400 veh/h 20 veh/km, 600 veh/h 110 veh/km"});
}

TEST(ItemLabelledValues, AnOrderTheWordsDoNotGiveIsAskedBack) {
  const char* const questions[] = {
      // No list of the items gives their order: the kept value may go first or last.
      "Logsum user benefit: bus utility goes from -2.0 to -1.6 while car stays at -1.5, cost coefficient -0.25",
      // An item given twice after the change with two values.
      "User benefit per trip: utilities before car -0.4, bus -1.3. After: bus -0.9, car unchanged, bus -1.0. Cost "
      "coefficient -0.25",
  };
  expect_not_solved(questions);
  // A coefficient per money unit written "per cent" may be per cent of money: asked back, naming it.
  const qv::JsonValue cent =
      ask("User benefit per trip: utilities before car -0.5, bus -1.4; after car -0.5, bus -1.1. Cost coefficient "
          "-0.02 per cent.");
  EXPECT_NE(member(cent, "outcome"), "SOLVED") << member(cent, "inputs");
  EXPECT_NE(member(cent, "message").find("per cent"), std::string::npos) << member(cent, "message");
}

TEST(ItemLabelledValues, AListNamedAfterForOrWithIsNotNamedByTheAskedResultBefore) {
  const Solved cases[] = {
      // "fare" of the asked elasticities is no name of the utilities.
      {"What are the direct and cross fare elasticities for utilities car -0.5, bus -1.1, train -0.9, fares 4.0, 2.5, "
       "3.0 and a fare coefficient of -0.25?",
       kElasticities, R"({"V":[-0.5,-1.1,-0.9],"x":[4,2.5,3],"beta":-0.25})", "direct"},
      {"Compute the direct and cross elasticities of the logit choice probabilities with respect to cost for three "
       "modes with utilities -1.2, -0.8 and -1.5, costs of 4, 2.5 and 6, and a cost coefficient of -0.3.",
       kElasticities, R"({"V":[-1.2,-0.8,-1.5],"x":[4,2.5,6],"beta":-0.3})", "direct"},
      // Words after "for" that name no input leave the list named by those before.
      {"Direct elasticities: utilities -1.2, -0.8 and -1.5, costs for the three modes 4, 2.5 and 6, cost coefficient "
       "-0.3",
       kElasticities, R"({"V":[-1.2,-0.8,-1.5],"x":[4,2.5,6],"beta":-0.3})", "direct"},
  };
  expect_solved(cases);
}

TEST(ItemLabelledValues, AWordThatIsOneInputsWholeNameNamesNoOtherList) {
  constexpr const char* kNested = "transport_nested_logit";
  const Solved cases[] = {
      // "nests" is the nests' own name; "nest parameters" is lambda's only in full.
      {"nested logit, utilities car -0.6, bus -1.1, rail -1.0, nests 1 2 2, lambdas 1 and 0.5, choice probabilities?",
       kNested, R"({"V":[-0.6,-1.1,-1],"nest":[1,2,2],"lam":[1,0.5]})", "P"},
      {"NL: V car -0.5, bus -1.2, rail -1.0; nests 1 2 2; lambda 1, 0.6. shares", kNested,
       R"({"V":[-0.5,-1.2,-1],"nest":[1,2,2],"lam":[1,0.6]})", "P"},
      {"Nested logit: utilities -0.5, -1.2, -1.0, nest parameters 1 and 0.6, nests 1, 2, 2. Choice probabilities?",
       kNested, R"({"V":[-0.5,-1.2,-1],"nest":[1,2,2],"lam":[1,0.6]})", "P"},
  };
  expect_solved(cases);
}

TEST(ItemLabelledValues, ASymbolOrNameBeforeItsListNamesIt) {
  const Solved cases[] = {
      {"MNL shares, V car -0.8, bus -1.6, rail -1.2", kLogit, R"({"V":[-0.8,-1.6,-1.2]})", "P"},
      {"mnl shares V = -1.2, -0.8, -1.5", kLogit, R"({"V":[-1.2,-0.8,-1.5]})", "P"},
      {"MNL shares, V: -1.2, -0.9, -2.0", kLogit, R"({"V":[-1.2,-0.9,-2]})", "P"},
      // The input's one-word name does as its symbol does.
      {"Three ways to get to work, with appeal scores (utilities) car -0.3, bus -1.0, cycling -1.4. What fraction of "
       "people pick each one?",
       kLogit, R"({"V":[-0.3,-1,-1.4]})", "P"},
      // Where the capability's name is said, its one list input holds a list
      // named by no word, or by its letter in the other case.
      {"mnl shares v = -1.2, -0.8, -1.5", kLogit, R"({"V":[-1.2,-0.8,-1.5]})", "P"},
      {"mnl shares -1.2, -0.8, -1.5", kLogit, R"({"V":[-1.2,-0.8,-1.5]})", "P"},
  };
  expect_solved(cases);
}

TEST(ItemLabelledValues, ZonePredictorsAreReadFromCountsOfItemsNamedInOrderOrFromOneList) {
  constexpr const char* kRegression = "transport_trip_generation_regression";
  const Solved cases[] = {
      {"Calculate the regression coefficients of trips on households and cars for zones with data [[200, 150], "
       "[350, 300], [120, 80], [500, 420], [280, 230]] and trips [820, 1450, 470, 2080, 1150], then forecast a zone "
       "with 400 households and 310 cars.",
       kRegression,
       R"({"X":[[200,150],[350,300],[120,80],[500,420],[280,230]],"y":[820,1450,470,2080,1150],"x_new":[400,310]})",
       "coef"},
      // A heading that names the capability leaves the result to the sentence that asks for it.
      {"Trip generation regression: zones with (households, cars) = (200,150), (350,300), (120,60), (500,420), "
       "(260,200) produce 800, 1400, 450, 2000, 1000 trips. Forecast trips for a zone with 300 households and 250 "
       "cars.",
       kRegression,
       R"({"X":[[200,150],[350,300],[120,60],[500,420],[260,200]],"y":[800,1400,450,2000,1000],"x_new":[300,250]})",
       "y_new"},
      {"Trip generation regression: zones with (households, cars) = (200,150), (350,300), (120,60), (500,420), "
       "(260,200) produce 800, 1400, 450, 2000, 1000 trips. Forecast trips for a zone with [300, 250].",
       kRegression,
       R"({"X":[[200,150],[350,300],[120,60],[500,420],[260,200]],"y":[800,1400,450,2000,1000],"x_new":[300,250]})",
       "y_new"},
  };
  expect_solved(cases);
  // One predictor: the list is the one column of the zones' rows.
  expect_solved({"Four zones have 120, 260, 310 and 450 households and produce 540, 1150, 1300 and 1980 trips. Using a "
                 "linear regression, what are the coefficients?",
                 kRegression, R"({"X":[[120],[260],[310],[450]],"y":[540,1150,1300,1980]})", "coef"});
  // The one value left counting the column's noun is the zone to forecast.
  expect_solved({"Five zones with 200, 350, 500, 650 and 800 households produce 420, 700, 980, 1300 and 1560 trips. "
                 "Fit a linear trip generation model and forecast the trips of a new zone with 450 households.",
                 kRegression,
                 R"({"X":[[200],[350],[500],[650],[800]],"y":[420,700,980,1300,1560],"x_new":[450]})", "y_new"});
  const char* const questions[] = {
      // Two values left counting the column's noun: which zone is asked is not told.
      "Zones with 120, 200, 310, 400 households produce 540, 880, 1320, 1700 trips. Forecast for a zone with 250 "
      "households and one with 300 households?",
      // Named earlier in the other order: which entry is which is not told.
      "Regress trips on cars and households: zones (200, 150), (350, 300), (120, 80), (500, 420), (280, 230) make "
      "820, 1450, 470, 2080, 1150 trips. Forecast the trips of a zone with 400 households and 310 cars.",
      // An item never named before.
      "Regress trips on households and cars: zones (200, 150), (350, 300), (120, 80), (500, 420), (280, 230) make "
      "820, 1450, 470, 2080, 1150 trips. Forecast the trips of a zone with 400 households and 310 bikes.",
  };
  expect_not_solved(questions);
}

}  // namespace
}  // namespace transport::question_tests

namespace transport::question_tests {
namespace {

TEST(ItemLabelledValues, ItemsPutInNumberedGroupsInWordsAreTheGroupList) {
  const Solved cases[] = {
      // Groups named in the order opposite to the items', each group's parameter named by its number.
      {"Nested logit probabilities: utilities taxi -0.3, tram -1.4, ferry -0.9. Tram and ferry share nest 2 with "
       "lambda 0.4, and taxi sits alone in nest 1 with lambda 1.",
       kNested, R"({"V":[-0.3,-1.4,-0.9],"nest":[1,2,2],"lam":[1,0.4]})", "P"},
      // The group's parameter in brackets after its number, or named after its value.
      {"Nested logit: walk V=-0.2, cycle V=-0.7, scooter V=-1.3; walk alone in nest 1 (lambda 1), cycle and scooter "
       "in nest 2 with lambda 0.7. Probabilities?",
       kNested, R"({"V":[-0.2,-0.7,-1.3],"nest":[1,2,2],"lam":[1,0.7]})", "P"},
      // Four items, two per group; the groups' parameters as a list of their own.
      {"Nested logit choice probabilities: utilities walk -0.6, cycle -0.9, ferry -1.5, tram -1.1. Walk and cycle form "
       "nest 1; ferry and tram form nest 2; nest parameters 0.7 and 0.3.",
       kNested, R"({"V":[-0.6,-0.9,-1.5,-1.1],"nest":[1,1,2,2],"lam":[0.7,0.3]})", "P"},
      // The parameter's own name between the group and its value is no joining word.
      {"Nested logit: utilities taxi -0.5, tram -1.2, ferry -1.0; taxi alone in nest 1 with a dissimilarity parameter "
       "of 1.0, tram and ferry in nest 2 with a dissimilarity parameter of 0.5. Choice probabilities?",
       kNested, R"({"V":[-0.5,-1.2,-1],"nest":[1,2,2],"lam":[1,0.5]})", "P"},
  };
  expect_solved(cases);
}

TEST(ItemLabelledValues, ItemsNamedBeforeTheirValuesArePutInNumberedGroups) {
  const Solved cases[] = {
      // The items named as a run before the values, the groups after them; a
      // group's items "together" say nothing of its number, and the nest words
      // name the nested model where "nested" is not written.
      {"With taxi, tram and ferry utilities of -0.3, -1.4 and -0.9, taxi alone in nest 1 with lambda 1 and tram and "
       "ferry together in nest 2 with lambda 0.4, what share does each get?",
       kNested, R"({"V":[-0.3,-1.4,-0.9],"nest":[1,2,2],"lam":[1,0.4]})", "P"},
      {"With utilities taxi -0.3, tram -1.4 and ferry -0.9, taxi alone in nest 1 with lambda 1 and tram and ferry "
       "together in nest 2 with lambda 0.4, what share does each get?",
       kNested, R"({"V":[-0.3,-1.4,-0.9],"nest":[1,2,2],"lam":[1,0.4]})", "P"},
      {"Nested logit probabilities for taxi, tram and ferry with utilities -0.3, -1.4 and -0.9, where tram and ferry "
       "form nest 2 with lambda 0.4 and taxi is alone in nest 1 with lambda 1.",
       kNested, R"({"V":[-0.3,-1.4,-0.9],"nest":[1,2,2],"lam":[1,0.4]})", "P"},
  };
  expect_solved(cases);
}

TEST(ItemLabelledValues, ItemsNamedBeforeValuesOfAnotherCountPutNoneInGroups) {
  const char* const questions[] = {
      // Two items named for three values: which value is whose is not said.
      "Nested logit probabilities for taxi and tram with utilities -0.3, -1.4 and -0.9, where tram and ferry form "
      "nest 2 with lambda 0.4 and taxi is alone in nest 1 with lambda 1.",
      // A group without its parameter.
      "With utilities taxi -0.3, tram -1.4 and ferry -0.9, taxi alone in nest 1 and tram and ferry together in nest 2 "
      "with lambda 0.4, what share does each get?",
      // An item named twice.
      "Nested logit probabilities for taxi, tram and taxi with utilities -0.3, -1.4 and -0.9, where tram forms nest 2 "
      "with lambda 0.4 and taxi is alone in nest 1 with lambda 1.",
  };
  expect_not_solved(questions);
}

TEST(ItemLabelledValues, GroupsTheWordsDoNotGiveEachItemOnceAreNotRead) {
  const char* const questions[] = {
      // One item left out of every group.
      "Nested logit: taxi V=-0.3, tram V=-1.4, ferry V=-0.9; taxi alone in nest 1 (lambda 1), tram in nest 2 with "
      "lambda 0.4. Probabilities?",
      // One item put in two groups.
      "Nested logit: taxi V=-0.3, tram V=-1.4, ferry V=-0.9; taxi and tram in nest 1 (lambda 1), tram and ferry in "
      "nest 2 with lambda 0.4. Probabilities?",
      // Groups with no number: which is first is not said.
      "Nested logit: taxi V=-0.3, tram V=-1.4, ferry V=-0.9; taxi is alone, tram and ferry share a transit nest with "
      "lambda 0.4. Probabilities?",
  };
  expect_not_solved(questions);
}

}  // namespace
TEST(ItemLabelledValues, AttributesOfTheItemsAreTheMatrixTheirCoefficientsTellColumnByColumn) {
  const Solved cases[] = {
      // One list an attribute, each named by its word, in the items' order.
      {"What mode shares come out for car and bus with times of 20 and 35 min, costs of 4 and 2, and coefficients "
       "of -0.05 per min and -0.3 per unit cost?",
       kFromAttributes, R"({"X":[[20,4],[35,2]],"beta":[-0.05,-0.3]})", "P"},
      // Coefficients written in another order than the lists: each goes with the column its unit or word tells.
      {"Car and bus with times of 20 and 35 min and costs of 4 and 2 euros; coefficients -0.3 per dollar and -0.05 "
       "per min. Mode shares?",
       kFromAttributes, R"({"X":[[4,20],[2,35]],"beta":[-0.3,-0.05]})", "P"},
      // The values grouped item by item: in brackets, joined by "and", with a verb or a mark.
      {"What mode shares come out for car (25 min, cost 4), bus (40 min, cost 2) and bike (35 min, cost 0) with "
       "coefficients of -0.05 per minute and -0.3 per unit of cost?",
       kFromAttributes, R"({"X":[[25,4],[40,2],[35,0]],"beta":[-0.05,-0.3]})", "P"},
      {"Car 25 min and $6, bus 40 min and $2; coefficients -0.03 per minute and -0.2 per dollar. Mode shares?",
       kFromAttributes, R"({"X":[[25,6],[40,2]],"beta":[-0.03,-0.2]})", "P"},
      {"For the commute, car takes 20 min and costs 5, bus takes 35 min and costs 2. The coefficients are -0.05 per "
       "minute and -0.3 per unit of cost. What mode shares does the logit model give?",
       kFromAttributes, R"({"X":[[20,5],[35,2]],"beta":[-0.05,-0.3]})", "P"},
      // Coefficients named by the attribute's word; a column in minutes is a time by the model's kinds.
      {"MNL mode shares: car has time 25 min and cost 6, bus has time 40 min and cost 2; coefficients cost -0.2, "
       "time -0.03; ASC car 0.5, bus 0",
       kFromAttributes, R"({"X":[[6,25],[2,40]],"beta":[-0.2,-0.03],"asc":[0.5,0]})", "P"},
      {"Car and bus have in-vehicle times of 20 and 35 min and costs of 4 and 2 euros respectively. The time "
       "coefficient is -0.05 per min and the cost coefficient is -0.3 per euro. Compute the mode shares.",
       kFromAttributes, R"({"X":[[20,4],[35,2]],"beta":[-0.05,-0.3]})", "P"},
      {"mode choice hw: car 20 min 5 €, bus 35 min 2 €, bike 40 min 0 €. coefs time -0.05, cost -0.4. ASC 0, -0.5, "
       "-1.0. shares?",
       kFromAttributes, R"({"X":[[20,5],[35,2],[40,0]],"beta":[-0.05,-0.4],"asc":[0,-0.5,-1]})", "P"},
      // The coefficients' word heading them after a colon; their symbol with the attribute as its subscript.
      {"Logit from attributes: car (25 min, 4 $), bus (40 min, 2 $). Coefficients: cost -0.3, time -0.05. Shares?",
       kFromAttributes, R"({"X":[[4,25],[2,40]],"beta":[-0.3,-0.05]})", "P"},
      {"Logit from attributes: car takes 20 min and costs 5, bus takes 35 min and costs 2. beta_cost -0.3, beta_time "
       "-0.05. shares?",
       kFromAttributes, R"({"X":[[5,20],[2,35]],"beta":[-0.3,-0.05]})", "P"},
  };
  expect_solved(cases);
}

TEST(ItemLabelledValues, AttributesTheCoefficientsDoNotTellApartAreNotRead) {
  const char* const questions[] = {
      // Three attribute lists and two coefficients.
      "Car and bus: times of 20 and 35 min, fares 4 and 2 euros, walking 5 and 8 min; coefficients -0.05 per min "
      "and -0.3 per euro. Mode shares?",
      // Lists of two and three items.
      "Car and bus: times of 20 and 35 min and 30 min, fares 4 and 2 euros; coefficients -0.05 per min and -0.3 per "
      "euro. Mode shares?",
      // A coefficient per hour of times in minutes.
      "Logit from attributes: times of 20 and 35 min, costs of 4 and 2, coefficients of -0.05 per h and -0.3 per "
      "unit cost. Mode shares?",
      // Items with as many values as there are coefficients, written in another order.
      "Car (25 min, cost 4), bus (cost 2, 40 min); coefficients -0.05 per minute and -0.3 per unit of cost. Shares?",
      // One item with fewer values than the other.
      "Car (25 min, cost 4), bus (40 min); coefficients -0.05 per minute and -0.3 per unit of cost. Shares?",
  };
  expect_not_solved(questions);
}

}  // namespace transport::question_tests
