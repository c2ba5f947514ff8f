// What the embedded model document holds as a whole: its shape on the wire and
// the counts over all capabilities, read through the program's own reader.
// data/tools/model_figures.py prints the same figures from the sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "data/model_document.h"

namespace torvyn {
namespace {

// Counts UTF-8 characters rather than bytes by skipping continuation bytes, whose top two bits are
// 10. For "θ", bytes CE B8, the first masks to C0 and counts, the second masks to 80 and does not,
// giving 1.
std::size_t characters(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Starts inverted, so the first add sets both ends: 3 and then 1 gives low 1, high 3. With nothing
// added, low stays at SIZE_MAX and the equality checks on it fail.
struct Range {
  std::size_t low = SIZE_MAX;
  std::size_t high = 0;
  void add(std::size_t value) {
    low = std::min(low, value);
    high = std::max(high, value);
  }
};

const ModelDocument& document() { return model_document(0); }

// The raw JSON of the same table entry that document() returns in parsed form, so text and record
// checks speak of one document.
std::string_view wire_text() { return model_table()[0].document; }

// Tags of every node of a formula tree, nested lists of nodes and matrix rows included.
void count_tags(const qv::JsonValue& node, std::map<std::string, std::size_t>& tags) {
  const qv::JsonArray* items = node.as_array();
  if (!items || items->empty()) return;
  // Only a string in first place is a tag. In ["g", [["i", "v"]]] the inner list starts with an
  // array, so it adds no tag itself and is just walked through, giving one g and one i. Plain
  // strings reached by the loop return at once.
  if (const std::string* tag = items->front().as_string()) ++tags[*tag];
  for (const qv::JsonValue& argument : *items) count_tags(argument, tags);
}

struct Placeholders {
  std::map<std::string, std::size_t> by_prefix;
  std::size_t inputs_outside_example = 0;
};

bool name_char(char c, bool first) {
  return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (!first && c >= '0' && c <= '9');
}

// Finds templates of the form {prefix:name} and adds them to out, which keeps its totals from call
// to call. In "{out:d}" open is 0, colon 4 and close 6, so the prefix is the three characters from
// 1 and the name the one at 5.
void count_placeholders(std::string_view text, const CapData& cap, Placeholders& out) {
  // The search resumes just after the opening brace, not after the closing one. In "{a{in:v}" the
  // outer brace yields the unknown prefix "a{in", and the inner one is still found and counted.
  for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
    const std::size_t colon = text.find(':', open);
    const std::size_t close = text.find('}', open);
    // The first colon may lie beyond this brace pair. In "{a} {in:v}" the first brace has its
    // close at 2 and the colon at 7, so it is passed over and the second one is read.
    if (colon == std::string_view::npos || close == std::string_view::npos || close < colon) continue;
    const std::string prefix(text.substr(open + 1, colon - open - 1));
    const std::string_view name = text.substr(colon + 1, close - colon - 1);
    // The empty test comes first because name[0] needs at least one character.
    if (name.empty() || !name_char(name[0], true) ||
        !std::all_of(name.begin(), name.end(), [](char c) { return name_char(c, false); })) {
      continue;
    }
    if (prefix != "in" && prefix != "out" && prefix != "val" && prefix != "unit") continue;
    ++out.by_prefix[prefix];
    if (prefix == "in" && !cap.example.count(std::string(name))) ++out.inputs_outside_example;
  }
}

TEST(ModelFigures, WireTextIsOneCompactLineWithMembersInOrder) {
  const std::string_view text = wire_text();
  EXPECT_EQ(text.find('\\'), std::string_view::npos) << "escape sequence";
  EXPECT_EQ(text.find('\n'), std::string_view::npos);
  EXPECT_EQ(text.rfind(R"({"id":"transportation","dist":"transportation-torvyn","display":"Transportation",)"
                       R"("field":"Engineering","summary":")",
                       0),
            0u);
  // Each search string begins with the end of the member before it, such as the closing quote of
  // the summary, so it proves that the two members are neighbours as well as present.
  const std::size_t version = text.find(R"(","version":"1.0.3","topics":[{"name":"Braking and stopping")");
  const std::size_t caps = text.find(R"(]}],"caps":{"transport_braking_distance":{"name":)");
  const std::size_t explain = text.find(R"(},"explain":{"transport_braking_distance":{"short":")");
  EXPECT_NE(version, std::string_view::npos);
  EXPECT_LT(version, caps);
  // npos is the largest size_t, so the less-than check above would pass with caps missing. The
  // separate test against npos closes that gap.
  EXPECT_NE(caps, std::string_view::npos);
  EXPECT_LT(caps, explain);
  EXPECT_NE(explain, std::string_view::npos);
  EXPECT_EQ(text.substr(text.size() - 2), "}}");
}

TEST(ModelFigures, EveryRecordKeepsMemberOrderWithoutTarget) {
  const std::string_view text = wire_text();
  for (const auto& [key, cap] : document().caps) {
    SCOPED_TRACE(key);
    // The tail {"name": picks the record under caps, because the same key also appears under
    // explain.
    const std::size_t begin = text.find("\"" + key + "\":{\"name\":");
    ASSERT_NE(begin, std::string_view::npos);
    std::size_t at = begin;
    for (const char* member : {"kind", "purpose", "eq", "conditions", "outputs", "question", "math"}) {
      const std::size_t next = text.find(std::string("\"") + member + "\":", at);
      ASSERT_NE(next, std::string_view::npos) << member;
      at = next;
    }
    const std::size_t example = text.find("\"example\":{", at);
    const std::size_t cond_math = text.find("\"cond_math\":", at);
    ASSERT_NE(example, std::string_view::npos);
    // cond_math is optional. Without it the search above can run on into a later record, so its
    // position is compared only when this record has trees.
    if (!cap.cond_math.empty()) {
      EXPECT_LT(cond_math, example);
    }
    EXPECT_EQ(cap.kind, "procedure");
    EXPECT_FALSE(cap.target.has_value());
  }
}

// Per capability each count spans exactly its stated range; over the document
// the totals are the stated ones.
TEST(ModelFigures, CountsAndTheirRanges) {
  const ModelDocument& doc = document();
  ASSERT_EQ(doc.caps.size(), 77u);
  EXPECT_EQ(doc.explain.size(), 77u);
  Range runs, conditions, outputs, question, example;
  std::size_t flags[3] = {}, condition_total = 0, trees = 0, nulls = 0, without_trees = 0, output_total = 0,
              unitless = 0, example_total = 0;
  for (const auto& [key, cap] : doc.caps) {
    runs.add(cap.eq.size());
    conditions.add(cap.conditions.size());
    outputs.add(cap.outputs.size());
    question.add(characters(cap.question));
    example.add(cap.example.size());
    for (const EquationRun& run : cap.eq) {
      // Guards the index into flags, which has slots for 0 to 2.
      ASSERT_LE(run.flag, 2) << key;
      ++flags[run.flag];
    }
    for (const qv::JsonValue& condition : cap.conditions) EXPECT_TRUE(condition.is_string()) << key;
    condition_total += cap.conditions.size();
    // An empty cond_math counts here once per capability and adds nothing to nulls, which counts
    // missing trees inside a list. The totals fit: 105 trees and 28 nulls cover 133 of the 166
    // conditions, leaving 33 to the 21 capabilities without a list.
    if (cap.cond_math.empty()) ++without_trees;
    for (const auto& tree : cap.cond_math) ++(tree ? trees : nulls);
    output_total += cap.outputs.size();
    for (const Output& output : cap.outputs) unitless += output.unit.empty();
    example_total += cap.example.size();
  }
  EXPECT_EQ(runs.low, 1u);
  EXPECT_EQ(runs.high, 24u);
  EXPECT_EQ(flags[0], 336u);
  EXPECT_EQ(flags[1], 78u);
  EXPECT_EQ(conditions.low, 1u);
  EXPECT_EQ(conditions.high, 5u);
  EXPECT_EQ(condition_total, 166u);
  EXPECT_EQ(without_trees, 21u);
  EXPECT_EQ(trees, 105u);
  EXPECT_EQ(nulls, 28u);
  EXPECT_EQ(outputs.low, 1u);
  EXPECT_EQ(outputs.high, 6u);
  EXPECT_EQ(output_total, 217u);
  EXPECT_EQ(unitless, 71u);
  EXPECT_EQ(question.low, 54u);
  EXPECT_EQ(question.high, 215u);
  EXPECT_EQ(example.low, 1u);
  EXPECT_EQ(example.high, 8u);
  EXPECT_EQ(example_total, 268u);

  Range short_text, standard;
  for (const auto& [key, explain] : doc.explain) {
    ASSERT_TRUE(explain.short_text && explain.standard) << key;
    short_text.add(characters(*explain.short_text));
    standard.add(characters(*explain.standard));
  }
  EXPECT_EQ(short_text.low, 45u);
  EXPECT_EQ(short_text.high, 173u);
  EXPECT_EQ(standard.low, 308u);
  EXPECT_EQ(standard.high, 719u);
}

TEST(ModelFigures, UnitsAndFormulaTagsComeFromTheirSets) {
  const std::set<std::string> units = {"m",   "s",     "km/h", "N",     "m/s", "1/h",  "1/km",      "deg", "Hz",
                                       "min", "h",     "rad/s", "m/s^2", "km",  "rad*s^2/m", "W", ""};
  const std::set<std::string> example_units = {"", "km/h", "m/s", "m", "s", "min", "veh/h", "veh/km", "kW", "kN", "t", "deg"};
  const std::set<std::string> tags = {"i", "g", "o", "n", "_", "r", "f", "s", "p",
                                      "^", "L", "t", "d", "q", "^_", "a", "k", "m"};
  // Gathers tags over all capabilities and checks them once at the end. The check runs one way: a
  // tag outside the set fails, while a set entry that no formula uses does not.
  std::map<std::string, std::size_t> seen;
  for (const auto& [key, cap] : document().caps) {
    SCOPED_TRACE(key);
    for (const Output& output : cap.outputs) EXPECT_TRUE(units.count(output.unit)) << output.unit;
    // Worked examples are written in the units of their questions.
    for (const auto& [symbol, value] : cap.example) EXPECT_TRUE(example_units.count(value.unit)) << symbol << " " << value.unit;
    ASSERT_TRUE(cap.math.has_value());
    ASSERT_TRUE(cap.math->as_array() && !cap.math->as_array()->empty());
    EXPECT_EQ(*cap.math->as_array()->front().as_string(), "g");
    count_tags(*cap.math, seen);
    for (const auto& tree : cap.cond_math) {
      if (tree) count_tags(*tree, seen);
    }
  }
  for (const auto& [tag, count] : seen) EXPECT_TRUE(tags.count(tag)) << tag;
}

TEST(ModelFigures, ExplanationPlaceholders) {
  Placeholders placeholders;
  for (const auto& [key, explain] : document().explain) {
    ASSERT_TRUE(document().caps.count(key)) << key;
    const CapData& cap = document().caps.at(key);
    // value_or returns a temporary string that lives until the call ends. That is long enough,
    // because count_placeholders copies the prefix it stores and keeps no view.
    count_placeholders(explain.short_text.value_or(""), cap, placeholders);
    count_placeholders(explain.standard.value_or(""), cap, placeholders);
  }
  EXPECT_EQ(placeholders.by_prefix["in"], 195u);
  EXPECT_EQ(placeholders.by_prefix["out"], 359u);
  EXPECT_EQ(placeholders.by_prefix["val"], 35u);
  // operator[] creates a missing entry with count zero, so a prefix that never occurs compares
  // equal to 0.
  EXPECT_EQ(placeholders.by_prefix["unit"], 0u);
  // Inputs left at their defaults in the worked example: such a template
  // fills only once the user gives that input.
  EXPECT_EQ(placeholders.inputs_outside_example, 25u);
}

}  // namespace
}  // namespace torvyn
