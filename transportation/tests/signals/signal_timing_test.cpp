// Fixed-time signal timing: yellow change interval, Webster's optimum cycle
// and green splits, through the native dispatcher and, where the dispatcher
// cannot make the value (a Tuple of ratios), by a direct call.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <variant>

#include "../dynamics/procedure_cases.h"
#include "json/write.h"
#include "native/boundary.h"
#include "procedures/traffic/signals.h"

namespace transport::testing {
namespace {

// Several rows give two bad inputs at once, so that the message shows which check runs first.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The two procedures that take flow ratios report a NaN entry differently: Webster's cycle by its
// range message, the green splits by a finiteness message.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A speed in km/h as the SI value the solve pipeline hands on.
double kmh(double value) { return value / 3.6; }

// The ratios are a vector and so are added apart from the scalar inputs. The map comes in by
// value, which lets a call to numbers be passed straight in. An emplace leaves an existing entry
// alone, so the scalars must not already hold a y.
NativeInputs ratios(NativeInputs inputs, qv::InputVector y) {
  inputs.emplace("y", std::move(y));
  return inputs;
}

// Y = t_r + v / (2 (a + g G)) and x_c = v Y. The first row gives 1 + 13.8889 / 6.1 = 3.27687 s and
// 13.8889 x 3.27687 = 45.512 m, so a grade left out counts as level.
TEST(YellowChangeInterval, Cases) {
  // The grade of -0.32 is chosen to turn the denominator negative: 3.05 - 9.80665 x 0.32 = -0.088.
  // The last rows pin the order of the checks: v and a are tested for finiteness, then for sign,
  // and after that comes t_r, so a NaN reaction time beside a = 0 is reported as the bad
  // deceleration.
  const ProcedureCase cases[] = {
      solved("50 km/h on the level, grade left out", numbers({{"v", 13.88888888888889}, {"t_r", 1}, {"a", 3.05}}),
             {{"Y", "3.27686703097"}, {"x_c", "45.5120420967"}}, 16),
      solved("60 km/h down a 2 % grade", numbers({{"v", kmh(60)}, {"t_r", 1}, {"a", 3.05}, {"G", -0.02}}),
             {{"Y", "3.92008316397"}, {"x_c", "65.3347193995"}}),
      solved("80 km/h up a 3 % grade", numbers({{"v", kmh(80)}, {"t_r", 1.5}, {"a", 3.0}, {"G", 0.03}}),
             {{"Y", "4.87282916283"}, {"x_c", "108.285092507"}}),
      solved("no reaction time", numbers({{"v", kmh(60)}, {"t_r", 0}, {"a", 3.05}}),
             {{"Y", "2.73224043716"}, {"x_c", "45.5373406193"}}),
      refused("a downgrade steeper than the braking", numbers({{"v", kmh(60)}, {"t_r", 1}, {"a", 3.05}, {"G", -0.32}}),
              "a + g G must be positive"),
      refused("standing still", numbers({{"v", 0}, {"t_r", 1}, {"a", 3.05}}), "v must be positive"),
      refused("negative reaction time", numbers({{"v", 15}, {"t_r", -1}, {"a", 3.05}}), "t_r must not be negative"),
      refused("both infinite: the first named", numbers({{"v", kInfinity}, {"t_r", 1}, {"a", kInfinity}}),
              "v must be a finite number"),
      refused("finiteness of all before any sign", numbers({{"v", -1}, {"t_r", 1}, {"a", kInfinity}}),
              "a must be a finite number"),
      refused("speed and deceleration before the reaction time", numbers({{"v", 15}, {"t_r", kNaN}, {"a", 0}}),
              "a must be positive"),
      refused("NaN grade", numbers({{"v", 15}, {"t_r", 1}, {"a", 3.05}, {"G", kNaN}}), "G must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_yellow_change_interval", c);
}

// With L = 12 and Y = 0.7 the first row gives C0 = (1.5 x 12 + 5) / (1 - 0.7) = 76.667 s, C_min =
// 12 / 0.3 = 40 s and green_total = C0 - L = 64.667 s.
TEST(WebsterOptimumCycle, Cases) {
  // Both times divide by 1 - Y and grow steeply near capacity: at Y = 0.949 the divisor is 0.051
  // and C0 is already 29 / 0.051 = 568.6 s. The limit of 0.95 therefore refuses a sum well before
  // the division fails at 1.
  const ProcedureCase cases[] = {
      solved("three phases", ratios(numbers({{"L", 12}}), {0.3, 0.25, 0.15}),
             {{"C0", "76.6666666667"}, {"Y", "0.7"}, {"C_min", "40.0"}, {"green_total", "64.6666666667"}}, 20),
      solved("ratios that a plain float sum would not add to 0.85", ratios(numbers({{"L", 10}}), {0.35, 0.3, 0.2}),
             {{"C0", "133.333333333"}, {"Y", "0.85"}, {"C_min", "66.6666666667"}, {"green_total", "123.333333333"}}),
      solved("just below 0.95", ratios(numbers({{"L", 16}}), {0.5, 0.449}),
             {{"C0", "568.62745098"}, {"Y", "0.949"}, {"C_min", "313.725490196"}, {"green_total", "552.62745098"}}),
      refused("at 0.95 and above", ratios(numbers({{"L", 12}}), {0.5, 0.5}),
              "the sum of the critical flow ratios must be below 0.95 (the intersection is near or over capacity)"),
      refused("one phase", ratios(numbers({{"L", 12}}), {0.6}), "give the critical flow ratio of at least two phases"),
      refused("a ratio of 1", ratios(numbers({{"L", 12}}), {0.3, 1.0}), "each flow ratio must lie between 0 and 1"),
      refused("a ratio of 0", ratios(numbers({{"L", 12}}), {0.0, 0.3}), "each flow ratio must lie between 0 and 1"),
      refused("a NaN ratio", ratios(numbers({{"L", 12}}), {0.3, kNaN}), "each flow ratio must lie between 0 and 1"),
      refused("an infinite ratio", ratios(numbers({{"L", 12}}), {kInfinity, 0.3}),
              "each flow ratio must lie between 0 and 1"),
      refused("no lost time", ratios(numbers({{"L", 0}}), {0.3, 0.25}), "L must be positive"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_webster_optimum_cycle", c);
}

// The error text of a direct call, or the compact JSON of its Dict.
std::string outcome_text(const ValueResult& result) {
  // The error has to be returned first, because a failed result holds no value to convert. Giving
  // both outcomes as text lets one expected string per row cover either.
  if (!result) return result.error().message;
  return qv::json_write(qv::value_to_json(result.value()));
}

// The Tuple of three Floats must give the same figures as the three-phase row sent through the
// dispatcher. The text entry "0.2" would lie in range as a number, so its refusal rests on its
// kind. A value that is not a Tuple gets the same message as too few phases.
TEST(WebsterOptimumCycle, ReadsTuplesAndRefusesOtherShapesAndKinds) {
  const PyValue twelve = PyValue::floating(12.0);
  // Builds the argument item by item, so that one Tuple can mix kinds, which a vector of doubles
  // cannot hold.
  auto tuple = [](std::initializer_list<PyValue> items) { return qv::new_tuple_value(qv::ValueVec(items)); };
  const std::string phases = "give the critical flow ratio of at least two phases";
  const std::string range = "each flow ratio must lie between 0 and 1";
  const struct {
    const char* label;
    PyValue y;
    std::string expected;
  } cases[] = {
      {"a Tuple of Floats", tuple({PyValue::floating(0.3), PyValue::floating(0.25), PyValue::floating(0.15)}),
       R"({"C0":76.6666666667,"Y":0.7,"C_min":40.0,"green_total":64.6666666667})"},
      {"a Bool entry", tuple({PyValue::floating(0.3), PyValue::boolean(true)}), range},
      {"an Int entry", tuple({PyValue::floating(0.3), PyValue::integer(0)}), range},
      {"a text entry", tuple({PyValue::floating(0.3), qv::new_str_value("0.2")}), range},
      {"a one-item Tuple", tuple({PyValue::floating(0.3)}), phases},
      {"a single number", PyValue::floating(0.3), phases},
      {"nothing", PyValue::none(), phases},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The lost time stays at a valid 12 s in each row, so a refusal can come from y alone.
    EXPECT_EQ(outcome_text(transport_webster_optimum_cycle(twelve, c.y)), c.expected);
  }
}

// Green splits return a List: each case compares the outputs as JSON text.
struct SplitsCase {
  // Shown by the trace when a row fails, since the rows share one loop and one assertion line.
  const char* label;
  // The whole cycle in seconds; C - L is the green that the phases share.
  double C;
  double L;
  // One ratio per critical phase, in the order in which the greens come back. It may be empty,
  // which is a case of its own.
  qv::InputVector y;
  std::string expected;  // the outputs as compact JSON, or the message
};

// Each phase gets g = (C - L) y / Y and X_c = Y C / (C - L). In the first row 80 x 0.3 / 0.7 =
// 34.2857 s and 0.7 x 90 / 80 = 0.7875; without lost time the fraction is 1 and X_c equals Y.
TEST(SignalGreenSplits, Cases) {
  // Some refusals break two rules to fix their order: a lone ratio of 0 is reported for its sign
  // and not for the count, and a lone 0.3 with C = L for the count and not for the cycle. A cycle
  // equal to the lost time must be refused, as X_c would divide by zero.
  const SplitsCase cases[] = {
      {"80 s of green shared 3 : 2.5 : 1.5", 90, 10, {0.3, 0.25, 0.15},
       R"({"g":[34.2857142857,28.5714285714,17.1428571429],"X_c":0.7875})"},
      {"no lost time: X_c is Y", 90, 0, {0.3, 0.25, 0.15},
       R"({"g":[38.5714285714,32.1428571429,19.2857142857],"X_c":0.7})"},
      {"near capacity", 120, 16, {0.35, 0.3, 0.2},
       R"({"g":[42.8235294118,36.7058823529,24.4705882353],"X_c":0.980769230769})"},
      {"over capacity", 90, 10, {0.6, 0.5}, "the critical flow ratios add up to 1 or more: no cycle can serve them"},
      {"exactly at capacity", 90, 10, {0.5, 0.5}, "the critical flow ratios add up to 1 or more: no cycle can serve them"},
      {"cycle equal to the lost time", 10, 10, {0.3, 0.25}, "the cycle must be longer than the lost time"},
      {"one phase, before the cycle test", 10, 10, {0.3}, "give the flow ratio of at least two critical phases"},
      {"a zero ratio, before the count", 90, 10, {0.0}, "every entry of y must be positive"},
      {"a NaN ratio", 90, 10, {0.3, kNaN}, "y must hold finite numbers"},
      {"no ratios", 90, 10, {}, "y must be a list of numbers"},
      {"negative lost time", 90, -1, {0.3, 0.25}, "L must not be negative"},
      {"zero cycle", 0, 10, {0.3, 0.25}, "C must be positive"},
  };
  for (const SplitsCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Declared inside the loop, so that a row the dispatcher leaves unhandled cannot pass on the
    // outcome of the row before.
    qv::NativeResult result;
    native_dispatch(result, "transport_signal_green_splits", ratios(numbers({{"C", c.C}, {"L", c.L}}), c.y));
    // A message is compared even where outputs were expected: the texts then differ and the
    // failure shows the refusal itself.
    if (const auto* message = std::get_if<qv::NativeMessage>(&result.state)) {
      EXPECT_EQ(message->text, c.expected);
      continue;
    }
    const auto* outputs = std::get_if<qv::NativeOutputs>(&result.state);
    // Neither a message nor outputs means that the dispatcher did not take the key. The assertion
    // ends the whole test here, which also keeps the null pointer from being read below.
    ASSERT_NE(outputs, nullptr) << "not handled";
    EXPECT_EQ(outputs->check, 0.0);
    qv::JsonObject object;
    // The records are added in the order they were returned. The comparison is on text, so g must
    // come before X_c as well as hold the right numbers.
    for (const qv::OutputRecord& record : outputs->records) object.set(record.name, record.value);
    EXPECT_EQ(qv::json_write(qv::JsonValue::object(std::move(object))), c.expected);
  }
}

}  // namespace
}  // namespace transport::testing
