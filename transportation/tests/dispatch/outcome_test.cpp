/*
 * Checks how procedure_outcome turns what a procedure returned into the runner's answer. A dict
 * becomes output records with a check value, a value error becomes a message for the user, and
 * other errors and successes that are not dicts end as not handled. The error tests go through
 * stderr_of_outcome, because some failures also write a debug line to stderr when QV_DEBUG is set.
 * A DebugVariable must therefore be alive before the call and until it returns. The last test
 * calls internal_error_line directly and needs neither.
 */
#include "procedures/outcome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "json/write.h"
#include "py/work_limit.h"

namespace transport {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The reference points into the given result, so callers keep that result in a named variable for
// as long as they read the outputs. In any other state the failure is recorded and a static empty
// value returned, which lets the test go on where std::get would throw.
const qv::NativeOutputs& expect_outputs(const qv::NativeResult& result) {
  static const qv::NativeOutputs none;
  EXPECT_TRUE(std::holds_alternative<qv::NativeOutputs>(result.state));
  if (!std::holds_alternative<qv::NativeOutputs>(result.state)) return none;
  return std::get<qv::NativeOutputs>(result.state);
}

std::string records_json(const qv::NativeOutputs& outputs) {
  std::string text;
  for (const qv::OutputRecord& record : outputs.records) text += record.name + "=" + qv::json_write(record.value) + ";";
  return text;
}

// Sets or clears QV_DEBUG for one test and restores "unset" afterwards.
class DebugVariable {
 public:
  // A null pointer clears the variable; any other pointer sets it, replacing a value already
  // there.
  explicit DebugVariable(const char* value) {
    if (value)
      setenv("QV_DEBUG", value, 1);
    else
      unsetenv("QV_DEBUG");
  }
  ~DebugVariable() { unsetenv("QV_DEBUG"); }
};

// Capturing starts just before the call and ends just after it, so the returned text is what this
// one outcome wrote. The outcome itself goes to out, letting a test check both.
std::string stderr_of_outcome(ValueResult result, qv::NativeResult& out) {
  testing::internal::CaptureStderr();
  out = procedure_outcome(std::move(result));
  return testing::internal::GetCapturedStderr();
}

// Records keep the order of the entries and are not sorted by name. A complex number becomes an
// object with re and im, and a whole float keeps its ".0" where an integer has none.
TEST(Outcome, DictEntriesBecomeRecordsInOrder) {
  PyValue dict = named({{"d", PyValue::floating(56.7)},
                        {"z", PyValue::complex(1.5, -2.0)},
                        {"list", qv::new_list_value({PyValue::floating(1.0), PyValue::floating(2.5)})},
                        {"case", qv::new_str_value("rear")},
                        {"n", PyValue::integer(3)},
                        {"flag", PyValue::boolean(true)},
                        {"none", PyValue::none()}});
  qv::NativeResult result = procedure_outcome(dict);
  const qv::NativeOutputs& outputs = expect_outputs(result);
  EXPECT_EQ(records_json(outputs),
            "d=56.7;z={\"re\":1.5,\"im\":-2.0};list=[1.0,2.5];case=\"rear\";n=3;flag=true;none=null;");
  // The None entry is written as null too, yet it does not make the check value infinite: only
  // non-finite numbers do.
  EXPECT_EQ(outputs.check, 0.0);
}

TEST(Outcome, EmptyDictGivesNoRecordsAndZeroCheck) {
  qv::NativeResult result = procedure_outcome(named({}));
  const qv::NativeOutputs& outputs = expect_outputs(result);
  EXPECT_TRUE(outputs.records.empty());
  EXPECT_EQ(outputs.check, 0.0);
}

TEST(Outcome, RecordNamesAreTheTextFormsOfTheKeys) {
  PyValue dict = qv::new_dict_value({{PyValue::integer(7), PyValue::floating(1.0)}});
  qv::NativeResult result = procedure_outcome(dict);
  EXPECT_EQ(records_json(expect_outputs(result)), "7=1.0;");
}

// A number JSON cannot hold is written as null: such a result must never be
// accepted as solved, so its check value is infinite.
TEST(Outcome, NonFiniteOutputsGiveAnInfiniteCheckValue) {
  struct Case {
    const char* what;
    PyValue value;
    bool finite;
  };
  // Non-finite numbers have to be found at depth too, as in a tuple inside a list. The huge
  // integer, 1 followed by 400 zeros, is beyond the double range but exact, so it counts as
  // finite.
  const Case cases[] = {
      {"NaN", PyValue::floating(kNaN), false},
      {"infinity", PyValue::floating(kInf), false},
      {"minus infinity", PyValue::floating(-kInf), false},
      {"complex with an infinite part", PyValue::complex(1.0, kInf), false},
      {"complex with a NaN part", PyValue::complex(kNaN, 0.0), false},
      {"nested list", qv::new_list_value({PyValue::floating(1.0), qv::new_tuple_value({PyValue::floating(kNaN)})}),
       false},
      {"dict value", named({{"x", PyValue::floating(kInf)}}), false},
      {"finite float", PyValue::floating(1e308), true},
      {"negative zero", PyValue::floating(-0.0), true},
      {"finite list", qv::new_list_value({PyValue::floating(1.0), qv::new_str_value("x")}), true},
      {"huge integer", qv::new_int_value(qv::BigInt("1" + std::string(400, '0'))), true},
  };
  for (const Case& c : cases) {
    // The value under test comes second, after an ordinary 1.0, so a check that looked only at the
    // first record would fail here.
    qv::NativeResult result = procedure_outcome(named({{"a", PyValue::floating(1.0)}, {"b", c.value}}));
    const qv::NativeOutputs& outputs = expect_outputs(result);
    EXPECT_EQ(outputs.records.size(), 2u) << c.what;
    if (c.finite) {
      EXPECT_EQ(outputs.check, 0.0) << c.what;
    } else {
      // Written as a negated comparison so that it would hold for a NaN check value as well as an
      // infinite one; neither is within the tolerance.
      EXPECT_FALSE(outputs.check <= 1e-9) << c.what;
    }
  }
}

TEST(Outcome, NonFiniteFloatIsWrittenAsNull) {
  qv::NativeResult result = procedure_outcome(named({{"d", PyValue::floating(kNaN)}}));
  EXPECT_EQ(records_json(expect_outputs(result)), "d=null;");
}

TEST(Outcome, ValueErrorBecomesTheMessageUnchanged) {
  // The variable is set so that the empty stderr below means something: a message meant for the
  // user is not logged as an internal error.
  DebugVariable debug("1");
  qv::NativeResult result;
  std::string written = stderr_of_outcome(PyError::value("the arrival flow must be below the saturation flow"), result);
  ASSERT_TRUE(std::holds_alternative<qv::NativeMessage>(result.state));
  EXPECT_EQ(std::get<qv::NativeMessage>(result.state).text, "the arrival flow must be below the saturation flow");
  EXPECT_EQ(written, "");
}

TEST(Outcome, SuccessThatIsNotADictIsNotHandledSilently) {
  DebugVariable debug("");
  for (PyValue value : {PyValue::none(), PyValue::floating(1.0), qv::new_list_value({}), qv::new_str_value("d")}) {
    qv::NativeResult result;
    EXPECT_EQ(stderr_of_outcome(value, result), "");
    EXPECT_TRUE(std::holds_alternative<qv::NativeNotHandled>(result.state));
  }
}

TEST(Outcome, OtherErrorsAreNotHandledAndWriteOneLineUnderQvDebug) {
  struct Case {
    PyError error;
    const char* line;
  };
  // An error that carries text shows it quoted, with inner quotes and backslashes escaped; the
  // others show only their kind. The index 4 does not appear in the line.
  const Case cases[] = {
      {qv::work_limit_error(), "internal error: Unsupported(\"work limit\")\n"},
      {PyError::zero_division(), "internal error: ZeroDivision\n"},
      {PyError::overflow(), "internal error: Overflow\n"},
      {PyError::index_error(4), "internal error: Index\n"},
      {PyError::type("object is not iterable"), "internal error: Type(\"object is not iterable\")\n"},
      {PyError::key("'x'"), "internal error: Key(\"'x'\")\n"},
      {PyError::other("a \"quoted\" \\ path"), "internal error: Other(\"a \\\"quoted\\\" \\\\ path\")\n"},
  };
  // The three settings give the same lines: what counts is that the variable is set, not what it
  // holds.
  for (const char* setting : {"", "1", "anything"}) {
    DebugVariable debug(setting);
    for (const Case& c : cases) {
      qv::NativeResult result;
      EXPECT_EQ(stderr_of_outcome(c.error, result), c.line) << setting;
      EXPECT_TRUE(std::holds_alternative<qv::NativeNotHandled>(result.state));
    }
  }
  DebugVariable unset(nullptr);
  for (const Case& c : cases) {
    qv::NativeResult result;
    EXPECT_EQ(stderr_of_outcome(c.error, result), "");
    EXPECT_TRUE(std::holds_alternative<qv::NativeNotHandled>(result.state));
  }
}

TEST(Outcome, DebugLineEscapesUnprintableCharacters) {
  struct Case {
    std::string message;
    const char* quoted;
  };
  const Case cases[] = {
      {"tab\there", "tab\\there"},
      {"cr\rlf\n", "cr\\rlf\\n"},
      {std::string("nul\0end", 7), "nul\\0end"},
      {"bell\x07", "bell\\u{7}"},
      {"escape\x1b[0m", "escape\\u{1b}[0m"},
      {"delete\x7f", "delete\\u{7f}"},
      {"combining e\xcc\x81", "combining e\\u{301}"},
      {"no-break\xc2\xa0space", "no-break\\u{a0}space"},
      {"line\xe2\x80\xa8sep", "line\\u{2028}sep"},
      {"caf\xc3\xa9 \xce\xbb \xe2\x82\xac \xf0\x9f\x9a\x97", "caf\xc3\xa9 \xce\xbb \xe2\x82\xac \xf0\x9f\x9a\x97"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(internal_error_line(PyError::type(c.message)),
              std::string("internal error: Type(\"") + c.quoted + "\")\n")
        << c.quoted;
  }
}

}  // namespace
}  // namespace transport
