/*
 * Checks how load_pack_from_text turns JSON text into a Pack: what gets a default, what is dropped
 * in silence and what makes the whole load fail with an exact message. Most cases go through
 * document, which wraps the members under test in an object and supplies empty kinds and
 * relations, so that an error can only come from the members given. On top of it, load returns the
 * result, failure reduces it to a message, and only_input digs out the single input of a
 * one-procedure pack. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "pack/pack.h"

namespace qv::pack {
namespace {

// A small document around the given members; "kinds" and "relations" are
// present unless the members replace them.
std::string document(const std::string& members) {
  std::string text = "{" + members;
  // The search is for the name with both its quotes, at any depth of the text, so a "kind" member
  // does not count as "kinds". The comma depends on members because "{," would not be valid JSON.
  if (members.find("\"kinds\"") == std::string::npos) text += std::string(members.empty() ? "" : ",") + "\"kinds\": {}";
  // The comma can be unconditional here, since text holds at least one member by now. An empty
  // argument ends up as {"kinds": {},"relations": []}.
  if (members.find("\"relations\"") == std::string::npos) text += ",\"relations\": []";
  return text + "}";
}

TextResult<Pack> load(const std::string& members) { return load_pack_from_text(document(members)); }

// Gives "(loaded)" for a pack that loads, so a table of failures can also hold a row that must be
// accepted, as the last one in RelationSymbols does.
std::string failure(const std::string& members) {
  auto pack = load(members);
  return pack.ok() ? "(loaded)" : pack.error();
}

InputSpec only_input(const std::string& input_json) {
  auto pack = load(R"("procedures": [{"key": "p", "inputs": [)" + input_json + "]}]");
  // EXPECT rather than ASSERT, because ASSERT returns without a value and so works only in void
  // functions.
  EXPECT_TRUE(pack.ok()) << pack.error();
  return pack->procedures.at(0).inputs.at(0);
}

TEST(LoadPack, TopLevelRules) {
  auto minimal = load("");
  ASSERT_TRUE(minimal.ok()) << minimal.error();
  EXPECT_TRUE(minimal->procedures.empty());
  EXPECT_TRUE(minimal->labels.empty());
  EXPECT_TRUE(minimal->forms.empty());
  EXPECT_TRUE(minimal->terms.is_null());
  EXPECT_EQ(minimal->model, "");

  // These texts skip the document helper, which would add the very members whose absence is
  // tested. A member of the wrong type is reported like a missing one: kinds has to be an object
  // and relations an array.
  EXPECT_EQ(load_pack_from_text(R"({"relations": []})").error(), "no kinds");
  EXPECT_EQ(load_pack_from_text(R"({"kinds": [], "relations": []})").error(), "no kinds");
  EXPECT_EQ(load_pack_from_text(R"({"kinds": {}})").error(), "no relations");
  EXPECT_EQ(load_pack_from_text(R"({"kinds": {}, "relations": {}})").error(), "no relations");
  // Both members are missing from a root that is no object, and the message shows that kinds is
  // checked first.
  EXPECT_EQ(load_pack_from_text("[]").error(), "no kinds");

  // Optional members of the wrong type fall back instead of failing: the number 3 gives an empty
  // distribution and an object gives no procedures. The entries of forms are kept whatever their
  // type, hence a size of 2 below.
  auto texts = load(R"("model": "m", "distribution": 3, "version": "1", "terms": [1], "forms": [{"q": 1}, 2],
                       "procedures": {})");
  ASSERT_TRUE(texts.ok()) << texts.error();
  EXPECT_EQ(texts->model, "m");
  EXPECT_EQ(texts->distribution, "");
  EXPECT_EQ(texts->version, "1");
  EXPECT_TRUE(texts->terms.is_array());
  EXPECT_EQ(texts->forms.size(), 2u);
  EXPECT_TRUE(texts->procedures.empty());
}

TEST(LoadPack, SyntaxErrorsCarryTheirPosition) {
  auto broken = load_pack_from_text("{\"kinds\": {,}");
  ASSERT_FALSE(broken.ok());
  // Only the position part is compared, so the parser may word the rest of its message as it
  // likes.
  EXPECT_NE(broken.error().find(" at line 1 column "), std::string::npos) << broken.error();
}

TEST(LoadPack, KindDimensions) {
  // Exponents fill the base units from the first one on, and a short list leaves the rest at 0/1.
  // An entry that is not a string takes up no place: in b the 3 is skipped and "2" becomes the
  // second exponent. In c the eighth entry lands on units::kRad and the ninth, "x", is not read,
  // though the same text in first place fails below.
  auto pack = load(R"("kinds": {"a": {"dim": ["1", "1/2"], "unit": "m", "difference": true},
                               "b": {"dim": ["1", 3, "2"]},
                               "c": {"dim": ["0", "0", "0", "0", "0", "0", "0", "1", "x"]},
                               "d": 5})");
  ASSERT_TRUE(pack.ok()) << pack.error();
  const Kind& a = pack->kinds.at("a");
  EXPECT_EQ(a.dim.exps[0], (units::Ratio{1, 1}));
  EXPECT_EQ(a.dim.exps[1], (units::Ratio{1, 2}));
  for (int i = 2; i < units::kBaseCount; ++i) EXPECT_EQ(a.dim.exps[i], (units::Ratio{0, 1}));
  EXPECT_TRUE(a.difference);
  EXPECT_EQ(a.unit, "m");
  const Kind& b = pack->kinds.at("b");
  EXPECT_EQ(b.dim.exps[0], (units::Ratio{1, 1}));
  EXPECT_EQ(b.dim.exps[1], (units::Ratio{2, 1}));
  EXPECT_FALSE(b.difference);
  EXPECT_EQ(pack->kinds.at("c").dim.exps[units::kRad], (units::Ratio{1, 1}));
  // A kind that is not an object still gets an entry, with no dimension.
  EXPECT_TRUE(units::is_dimensionless(pack->kinds.at("d").dim));

  EXPECT_EQ(failure(R"("kinds": {"speed": {"dim": ["x"]}})"), "bad dimension of speed");
}

TEST(LoadPack, InputMembers) {
  InputSpec bare = only_input(R"({"symbol": "v"})");
  EXPECT_TRUE(bare.required);
  EXPECT_FALSE(bare.min || bare.max || bare.min_length || bare.max_length);

  // One JSON text for a bound and what should be left of it. The text is checked beside the value
  // because a bound keeps both: 1 and 1.0 are equal as numbers but stay "1" and "1.0".
  struct BoundCase {
    const char* json;
    bool present;
    double value;
    const char* text;
  };
  // A bound that is a string, null or too large for a double counts as absent. The twenty-digit
  // integer does not fit 64 bits but does fit a double, so it is kept as 1e20 and its text takes
  // the exponent form.
  const BoundCase bounds[] = {
      {"1", true, 1.0, "1"},          {"0.5", true, 0.5, "0.5"}, {"1.0", true, 1.0, "1.0"},
      {"-3", true, -3.0, "-3"},       {"1e2", true, 100.0, "100.0"}, {"\"1\"", false, 0, ""},
      {"1e999", false, 0, ""},        {"null", false, 0, ""},
      {"99999999999999999999", true, 1e20, "1e+20"},
  };
  for (const BoundCase& c : bounds) {
    InputSpec input = only_input(std::string(R"({"min": )") + c.json + R"(, "max": )" + c.json + "}");
    ASSERT_EQ(input.min.has_value(), c.present) << c.json;
    ASSERT_EQ(input.max.has_value(), c.present) << c.json;
    // Rows without a bound carry only fillers for value and text, and there is no bound to
    // dereference.
    if (!c.present) continue;
    EXPECT_EQ(input.min->value, c.value) << c.json;
    EXPECT_EQ(input.min->text, c.text) << c.json;
  }

  // A length has to be written as an integer from 0 to 2^64 - 1. So 3.0 is dropped although it is
  // whole, 18446744073709551615 is kept, and one more is dropped rather than wrapped or rounded.
  const std::pair<const char*, std::optional<std::uint64_t>> counts[] = {
      {"3", 3u}, {"3.0", std::nullopt}, {"-1", std::nullopt}, {"\"3\"", std::nullopt},
      {"18446744073709551615", 18446744073709551615u}, {"18446744073709551616", std::nullopt},
  };
  for (const auto& [json, expected] : counts) {
    InputSpec input = only_input(std::string(R"({"min_length": )") + json + R"(, "max_length": )" + json + "}");
    EXPECT_EQ(input.min_length, expected) << json;
    EXPECT_EQ(input.max_length, expected) << json;
  }

  InputSpec full = only_input(
      R"({"symbol": "drive", "kind": "number", "meaning": "m", "required": false, "type": "choice",
          "choices": ["rear", 1, "front"]})");
  EXPECT_FALSE(full.required);
  EXPECT_EQ(full.type, "choice");
  EXPECT_EQ(full.choices, (std::vector<std::string>{"rear", "front"}));
  // Only a JSON boolean can change required; a string leaves the default of true.
  EXPECT_TRUE(only_input(R"({"required": "no"})").required);
}

TEST(LoadPack, ProcedureMembers) {
  auto pack = load(R"("procedures": [7, {"key": "p", "native": true, "keywords": ["a", 2, "b"],
                                         "inputs": [3], "outputs": [{"symbol": "d", "expr": null}]}])");
  ASSERT_TRUE(pack.ok()) << pack.error();
  // The 7 keeps its place in the list, so the positions of later procedures match those in the
  // JSON.
  ASSERT_EQ(pack->procedures.size(), 2u);
  EXPECT_EQ(pack->procedures[0].key, "");  // not an object: a record of defaults
  EXPECT_FALSE(pack->procedures[0].native);
  const Procedure& p = pack->procedures[1];
  EXPECT_TRUE(p.native);
  EXPECT_EQ(p.keywords, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(p.inputs.size(), 1u);
  EXPECT_TRUE(p.inputs[0].required);
  // A null expr means no expression, whereas an empty object is an error in the failures below.
  EXPECT_FALSE(p.outputs.at(0).expr.has_value());

  // A formula node is an object whose key tells what it is: "s" a symbol, "n" a number, "+" a sum
  // over its list.
  auto with_formula = load(R"("procedures": [{"outputs": [{"expr": {"+": [{"s": "x"}, {"n": 1}]}}],
                                              "conditions": [{"text": "t", "diff": {"s": "x"}, "op": ">"}],
                                              "equations": [{"lhs": {"s": "y"}, "rhs": {"n": 2}}]}])");
  ASSERT_TRUE(with_formula.ok()) << with_formula.error();
  const Procedure& f = with_formula->procedures[0];
  EXPECT_EQ(f.outputs[0].expr->tag, ExprTag::Add);
  EXPECT_EQ(f.conditions[0].op, ">");
  EXPECT_EQ(f.conditions[0].diff.symbol, "x");
  EXPECT_EQ(f.equations[0].rhs.x, 2.0);

  // The expr of an output may be left out, but a condition needs its diff and an equation both
  // sides. The condition 1 is read as a record without members, so it fails for its missing diff.
  const std::pair<const char*, const char*> failures[] = {
      {R"("procedures": [{"outputs": [{"expr": {}}]}])", "unknown expression node"},
      {R"("procedures": [{"conditions": [{"text": "t"}]}])", "an expression node must be an object"},
      {R"("procedures": [{"conditions": [1]}])", "an expression node must be an object"},
      {R"("procedures": [{"equations": [{"lhs": {"n": 1}}]}])", "an expression node must be an object"},
  };
  for (const auto& [members, message] : failures) EXPECT_EQ(failure(members), message) << members;
}

TEST(LoadPack, Labels) {
  // Only a list of exactly two entries makes a label, so "three" and "text" vanish without an
  // error and two labels remain. "odd" has the right length and stays, with an empty role in place
  // of the 7.
  auto pack = load(R"("labels": {"initial speed": ["speed", "initial"], "three": ["a", "b", "c"],
                                 "text": "speed", "odd": ["speed", 7]})");
  ASSERT_TRUE(pack.ok()) << pack.error();
  EXPECT_EQ(pack->labels.size(), 2u);
  EXPECT_EQ(pack->labels.at("initial speed").kind, "speed");
  EXPECT_EQ(pack->labels.at("initial speed").role, "initial");
  EXPECT_EQ(pack->labels.at("odd").kind, "speed");
  EXPECT_EQ(pack->labels.at("odd").role, "");
}

// Builds a relation whose symbol x is the part under test. The forms and both residual lists are
// there because a relation without them does not load.
std::string relation(const std::string& symbol_json, const std::string& extra = "") {
  return R"("relations": [{"key": "rel", "order": ["x"], "symbols": {"x": )" + symbol_json +
         R"(, "unread": 5}, "forms": {}, "residual_terms": [], "residual_bounded": [])" + extra + "}]";
}

TEST(LoadPack, RelationSymbols) {
  auto pack = load(relation(R"({"kind": "length", "default": {"value": " 2.5 ", "unit": "m", "assumption": 3}})"));
  ASSERT_TRUE(pack.ok()) << pack.error();
  const Relation& r = pack->relations.at(0);
  EXPECT_EQ(r.key, "rel");
  // The names in order decide which symbols are read, so "unread" is neither kept nor checked,
  // although 5 is no symbol object.
  ASSERT_EQ(r.symbols.size(), 1u);
  EXPECT_EQ(r.symbols[0].name, "x");
  EXPECT_EQ(r.symbols[0].role, "plain");
  EXPECT_EQ(r.symbols[0].sign, "any");
  ASSERT_TRUE(r.symbols[0].default_value);
  EXPECT_EQ(r.symbols[0].default_value->value, 2.5);
  EXPECT_EQ(r.symbols[0].default_value->unit, "m");
  // The assumption 3 is not a string, so it is left unset while the rest of the default is kept.
  EXPECT_FALSE(r.symbols[0].default_value->assumption);

  struct ValueCase {
    const char* json;
    double value;
  };
  // Strings go through a float parser that takes a sign, an exponent and a missing digit on either
  // side of the point; beyond the range of a double they become infinity or zero. A bare JSON
  // number that overflows gives 0.0 instead.
  const ValueCase values[] = {
      {"3", 3.0}, {"1e999", 0.0}, {"\"-Infinity\"", -HUGE_VAL}, {"\"+1.5e3\"", 1500.0},
      {"\".5\"", 0.5}, {"\"5.\"", 5.0}, {"\"1e400\"", HUGE_VAL}, {"\"-1e-400\"", -0.0},
  };
  for (const ValueCase& c : values) {
    auto loaded = load(relation(std::string(R"({"default": {"value": )") + c.json + "}}"));
    ASSERT_TRUE(loaded.ok()) << c.json << ": " << loaded.error();
    EXPECT_EQ(loaded->relations[0].symbols[0].default_value->value, c.value) << c.json;
  }
  // Tested apart from the table because NaN compares unequal even to itself.
  auto nan = load(relation(R"({"default": {"value": "NaN"}})"));
  ASSERT_TRUE(nan.ok());
  EXPECT_TRUE(std::isnan(nan->relations[0].symbols[0].default_value->value));

  // Text that does not parse gives the parser's message, with a separate one for blanks. A value
  // that is missing or neither number nor text is reported under the key of the relation. A
  // default that is no object at all is ignored, so the last row loads.
  const std::pair<std::string, std::string> failures[] = {
      {relation(R"({"default": {"value": "abc"}})"), "invalid float literal"},
      {relation(R"({"default": {"value": "1e"}})"), "invalid float literal"},
      {relation(R"({"default": {"value": "  "}})"), "cannot parse float from empty string"},
      {relation(R"({"default": {"value": true}})"), "rel: bad default"},
      {relation(R"({"default": {}})"), "rel: bad default"},
      {relation(R"({"role": "r", "sign": "positive", "default": 4})"), "(loaded)"},
  };
  for (const auto& [members, message] : failures) EXPECT_EQ(failure(members), message) << members;
}

TEST(LoadPack, RelationStructure) {
  auto pack = load(R"("relations": [{"key": "k", "order": ["a"], "symbols": {"a": {}},
      "forms": {"a": [{"form": {"s": "b"}, "alt": {"n": 1}, "variants": [{"n": 2}], "terms": [], "bounded_terms": [{"n": 3}]},
                      {"form": {"n": 0}, "alt": 5, "variants": 5, "terms": [], "bounded_terms": []}]},
      "requires": ["q"], "dimensions_consistent": true, "residual_terms": [{"s": "a"}], "residual_bounded": []}])");
  ASSERT_TRUE(pack.ok()) << pack.error();
  const Relation& r = pack->relations.at(0);
  EXPECT_EQ(r.requirements, (std::vector<std::string>{"q"}));
  EXPECT_TRUE(r.dimensions_consistent);
  ASSERT_EQ(r.forms.at("a").size(), 2u);
  EXPECT_EQ(r.forms.at("a")[0].alt->x, 1.0);
  EXPECT_EQ(r.forms.at("a")[0].bounded_terms.size(), 1u);
  // Where alt is no object or variants no list, they count as absent; the second form passes 5 for
  // both.
  EXPECT_FALSE(r.forms.at("a")[1].alt);
  EXPECT_TRUE(r.forms.at("a")[1].variants.empty());
  EXPECT_EQ(r.residual_terms.size(), 1u);

  // The first rows add one member at a time and so fix the order of the checks: symbols, forms,
  // then the residual lists. Within a form, alt is read before terms, as the row with an empty alt
  // reports the expression and not the missing list. An alt that is an object must parse, unlike
  // the 5 above.
  const std::pair<std::string, std::string> failures[] = {
      {R"("relations": [{"forms": {}}])", "no symbols"},
      {R"("relations": [5])", "no symbols"},
      {R"("relations": [{"symbols": {}}])", "no forms"},
      {R"("relations": [{"symbols": {}, "forms": {"a": {}}}])", "bad forms"},
      {R"("relations": [{"symbols": {}, "forms": {}}])", "expected a list"},
      {R"("relations": [{"symbols": {}, "forms": {}, "residual_terms": [], "residual_bounded": 1}])", "expected a list"},
      {R"("relations": [{"symbols": {}, "forms": {"a": [{"terms": [], "bounded_terms": []}]}}])",
       "an expression node must be an object"},
      {R"("relations": [{"symbols": {}, "forms": {"a": [{"form": {"n": 1}, "bounded_terms": []}]}}])", "expected a list"},
      {R"("relations": [{"symbols": {}, "forms": {"a": [{"form": {"n": 1}, "alt": {}}]}}])", "unknown expression node"},
      {R"("relations": [{"key": "k", "order": ["b"], "symbols": {"a": {}}, "forms": {}}])",
       "k: symbol b of the order is not among the symbols"},
  };
  for (const auto& [members, message] : failures) EXPECT_EQ(failure(members), message) << members;
}

}  // namespace
}  // namespace qv::pack
