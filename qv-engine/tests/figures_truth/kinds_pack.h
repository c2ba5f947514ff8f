/*
 * Answers a small set of procedures with arithmetic simple enough to work out by hand, so that
 * figure tests can state exact captions, counts and labels. A test calls request, which solves
 * once through kinds_pack and kinds_runner and gathers the values, input specs and inputs into a
 * context beside a budget. Figure code handed that context and budget can solve again through the
 * same runner, and several procedures append what they received to the shared solve_log. A test
 * therefore reads from the log how often, and with which inputs, a figure solved.
 */
#pragma once
// Hand-made procedures for the figure-kind tests, each small enough that the
// answer at every sampled input is known, and a log of the texts they were
// solved with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/solve.h"
#include "figures/bool_text.h"
#include "figures/budget.h"
#include "figures/records.h"
#include "figures/values.h"
#include "native/native.h"
#include "pack/pack.h"

namespace qv::fig::test {

// Every text input value a procedure received, in order.
inline std::vector<std::string>& solve_log() {
  // One object serves every source file that includes this header, since the function is inline.
  // kt_roots logs its number as text, while kt_points, kt_vec and kt_shift log nothing, so an
  // empty log proves nothing for those three. Appending takes no lock, so solves must not run on
  // several threads at once.
  static std::vector<std::string> log;
  return log;
}

// Gives null both when the name is absent and when the value is not text. The pointer leads into
// the map, so it lasts only as long as that entry. The runner dereferences required inputs
// directly and tests only the optional ones.
inline const std::string* text_input(const std::map<std::string, InputValue>& inputs, const char* name) {
  auto it = inputs.find(name);
  return it == inputs.end() ? nullptr : std::get_if<std::string>(&it->second);
}

// Accepts a double or a 64-bit integer, so a whole number may arrive in either form. A missing
// name throws from at, and a value of another type throws from the last std::get.
inline double number_input(const std::map<std::string, InputValue>& inputs, const char* name) {
  const InputValue& v = inputs.at(name);
  if (const double* d = std::get_if<double>(&v)) return *d;
  return static_cast<double>(std::get<std::int64_t>(v));
}

// A formula with and, or, not and parentheses over the literals "1"/"0", or
// "true"/"false" when `words` is set; nothing for the other literals.
class LiteralFormula {
 public:
  // Splits the text into words and single parentheses: "(1 and 0)" becomes the five tokens (, 1,
  // and, 0, ). Parentheses need no spaces around them, so "not(1)" works too. The space is the
  // only separator; a tab would become part of a word.
  LiteralFormula(const std::string& text, bool words) : words_(words) {
    std::string word;
    // The test for an empty word keeps double spaces and neighbouring parentheses from adding
    // empty tokens.
    auto flush = [&] {
      if (!word.empty()) tokens_.push_back(word);
      word.clear();
    };
    for (char c : text) {
      if (c == '(' || c == ')') {
        flush();
        tokens_.push_back(std::string(1, c));
      } else if (c == ' ') {
        flush();
      } else {
        word.push_back(c);
      }
    }
    // The last word has no separator after it; without this flush "1 and 0" would lose its 0.
    flush();
  }

  // A formula counts only if every token was used: "1 0" reads the 1, stops with one token left
  // and gives nothing. The position is not reset, so call this once per object.
  std::optional<bool> value() {
    std::optional<bool> v = any();
    return at_ == tokens_.size() ? v : std::nullopt;
  }

 private:
  // Lowest precedence: "or" joins whole results of all(), so "1 or 0 and 0" is read as 1 or (0 and
  // 0) and holds. The loop takes longer chains from left to right.
  std::optional<bool> any() {
    std::optional<bool> v = all();
    while (v && peek("or")) {
      ++at_;
      std::optional<bool> w = all();
      // The right side is parsed before the two are combined, so a bad operand spoils the formula
      // even where the left side already decides it: "1 or 7" gives nothing, not true.
      if (!w) return std::nullopt;
      v = *v || *w;
    }
    return v;
  }
  // Binds tighter than "or" because any() calls it for each operand, and looser than "not", which
  // one() handles itself.
  std::optional<bool> all() {
    std::optional<bool> v = one();
    while (v && peek("and")) {
      ++at_;
      std::optional<bool> w = one();
      if (!w) return std::nullopt;
      v = *v && *w;
    }
    return v;
  }
  // Reads one operand and moves past it. "not" recurses into one() rather than all(), so "not 0
  // and 0" means (not 0) and 0, which is false, and "not not 1" is allowed.
  std::optional<bool> one() {
    // Reached when an operand is missing at the end, as in "1 and" or an empty text.
    if (at_ >= tokens_.size()) return std::nullopt;
    const std::string t = tokens_[at_++];
    if (t == "not") {
      std::optional<bool> v = one();
      return v ? std::optional<bool>(!*v) : std::nullopt;
    }
    if (t == "(") {
      // Starts again at the lowest precedence inside the parentheses. A missing closing one
      // refuses the formula, and an unreadable inside is passed on as nothing.
      std::optional<bool> v = any();
      if (!peek(")")) return std::nullopt;
      ++at_;
      return v;
    }
    // Each mode refuses the other's literals: without `words_`, "true" is kept out by the test for
    // letters below, and with it "1" falls through because it is no letter.
    if (t == (words_ ? "true" : "1")) return true;
    if (t == (words_ ? "false" : "0")) return false;
    // A variable the user wrote counts as true; other literals are refused.
    if (std::isalpha(static_cast<unsigned char>(t[0])) && t != "true" && t != "false") return true;
    return std::nullopt;
  }
  bool peek(const char* t) const { return at_ < tokens_.size() && tokens_[at_] == t; }

  bool words_;
  std::vector<std::string> tokens_;
  // Index of the next unread token. It only moves forward, and equals the token count once
  // everything is read.
  std::size_t at_ = 0;
};

// A fixed object with one boolean and one integer member, the same whatever the formulas say.
inline JsonValue witness() {
  JsonObject members;
  members.set("a", JsonValue::boolean(true));
  members.set("b", JsonValue::from_int(0));
  return JsonValue::object(std::move(members));
}

// Picks the branch by key and writes either outputs or a refusal message into `result`. A key
// without a branch leaves `result` untouched. Required inputs are read without a test, so they
// must be present before this is called.
inline void kinds_runner(NativeResult& result, std::string_view key, const std::map<std::string, InputValue>& inputs) {
  auto answer = [&](std::vector<OutputRecord> records) { result = NativeResult::outputs(std::move(records), 0.0); };
  auto refuse = [&](const char* why) { result = NativeResult::message(why); };
  if (key == "kt_assign") {
    // The number of true values of an assignment list.
    const std::string& bits = *text_input(inputs, "bits");
    // Logged before parsing, so a refused text is recorded as well.
    solve_log().push_back(bits);
    auto list = parse_assignments(bits);
    if (!list) return refuse("bits must be assignments");
    int count = 0;
    for (const Assignment& a : *list) {
      // The positions are offsets into `bits`, with value_end one past the last character, hence
      // the subtraction for the length.
      const std::string v = bits.substr(a.value_start, a.value_end - a.value_start);
      // Only these five spellings add one. Any other value in a parsed list, "True" included, adds
      // nothing and causes no refusal.
      count += (v == "1" || v == "t" || v == "T" || v == "true" || v == "TRUE") ? 1 : 0;
    }
    return answer({{"count", JsonValue::from_int(count)}});
  }
  if (key == "kt_formula" || key == "kt_formula_words") {
    // p, and q when given, must both hold.
    const bool words = key == "kt_formula_words";
    const std::string& p = *text_input(inputs, "p");
    solve_log().push_back(p);
    std::optional<bool> v = LiteralFormula(p, words).value();
    if (const std::string* q = text_input(inputs, "q")) {
      solve_log().push_back(*q);
      std::optional<bool> w = LiteralFormula(*q, words).value();
      // Both formulas are read and logged before they are combined, so a solve with q leaves two
      // log entries. If either is unreadable the result is empty and refused below; p = "1" with q
      // = "0" is a proper answer of false.
      v = v && w ? std::optional<bool>(*v && *w) : std::nullopt;
    }
    if (!v) return refuse("p must be a formula of literals");
    return answer({{"ok", JsonValue::boolean(*v)}, {"witness", witness()}});
  }
  if (key == "kt_cross") {
    // Upper-case letters of p1 count once, of p2 ten times.
    const std::string& p1 = *text_input(inputs, "p1");
    const std::string& p2 = *text_input(inputs, "p2");
    // Both texts go into one entry, so here the log size equals the number of solves.
    solve_log().push_back(p1 + "|" + p2);
    if (p1.find('X') != std::string::npos) return refuse("no X");
    auto uppers = [](const std::string& t) {
      return static_cast<double>(std::count_if(t.begin(), t.end(), [](char c) { return std::isupper(c) != 0; }));
    };
    // The factor ten keeps the two inputs apart in one number: "Aa" and "BB" give 1 + 10 x 2 = 21.
    return answer({{"prob", JsonValue::from_double(uppers(p1) + 10 * uppers(p2))}});
  }
  if (key == "kt_word") {
    // The byte lengths of the words, the second ten times; 5 for every word starting with F.
    const std::string& word = *text_input(inputs, "word");
    const std::string* second = text_input(inputs, "second");
    solve_log().push_back(second != nullptr ? word + "|" + *second : word);
    // A constant answer for a whole family of words: each non-empty prefix of such a word also
    // starts with F and scores 5, which makes a flat series.
    if (word.starts_with("F")) return answer({{"score", JsonValue::from_int(5)}});
    // size() counts bytes, not letters: "abcdef" with "xyz" gives 6 + 10 x 3 = 36, and a letter
    // that takes two bytes in UTF-8 counts twice.
    const double score = static_cast<double>(word.size() + 10 * (second != nullptr ? second->size() : 0));
    return answer({{"score", JsonValue::from_double(score)}});
  }
  if (key == "kt_roots") {
    // The roots of s^2 + 2s + k, and the larger magnitude as "radius".
    const double k = number_input(inputs, "k");
    solve_log().push_back(std::to_string(k));
    // Completing the square gives (s + 1)^2 = 1 - k, so the sign of d decides between real and
    // complex roots.
    const double d = 1.0 - k;
    auto root = [](double re, double im) {
      JsonObject z;
      z.set("re", JsonValue::from_double(re));
      z.set("im", JsonValue::from_double(im));
      return JsonValue::object(std::move(z));
    };
    // The absolute value lets one square root serve both cases, as a real offset from -1 or as an
    // imaginary part. For k = 2, d is -1 and this is 1, giving -1 + 1i and -1 - 1i.
    const double s = std::sqrt(std::fabs(d));
    std::vector<OutputRecord> out;
    if (d >= 0) {
      // The root at -1 - s lies farther from zero, so the radius is 1 + s: k = 0 gives roots 0 and
      // -2 and radius 2. With k = 1 both roots are -1.
      out = {{"r1", root(-1 + s, 0)}, {"r2", root(-1 - s, 0)}, {"radius", JsonValue::from_double(1 + s)}};
    } else {
      // The magnitude of either root is sqrt(1 + s^2), and s^2 is k - 1 here, which leaves
      // sqrt(k).
      out = {{"r1", root(-1, s)}, {"r2", root(-1, -s)}, {"radius", JsonValue::from_double(std::sqrt(k))}};
    }
    return answer(std::move(out));
  }
  if (key == "kt_points") {
    // A cluster number per row (by the first column) and three fixed centres.
    const auto& rows = std::get<InputMatrix>(inputs.at("X"));
    JsonArray cluster;
    // The limits belong to the upper group: 0 gives cluster 1 and 10 gives cluster 2. Only the
    // first column is read, so no row may be empty.
    for (const InputVector& row : rows) cluster.push_back(JsonValue::from_int(row[0] < 0 ? 0 : row[0] < 10 ? 1 : 2));
    JsonArray centres;
    // The centres (0, 0), (5, 5) and (20, 20) ignore the data, so their number is known in
    // advance.
    for (double c : {0.0, 5.0, 20.0}) {
      centres.push_back(JsonValue::array({JsonValue::from_double(c), JsonValue::from_double(c)}));
    }
    return answer(
        {{"cluster", JsonValue::array(std::move(cluster))}, {"centres", JsonValue::array(std::move(centres))}});
  }
  if (key == "kt_vec") {
    // The answer is (3, 4) for all inputs, which is why they can all be optional.
    return answer({{"v", JsonValue::array({JsonValue::from_int(3), JsonValue::from_int(4)})}});
  }
  if (key == "kt_shift") {
    // Every letter three places on; "echo" has one letter more than the input.
    std::string plain = *text_input(inputs, "plain");
    std::string cipher = plain;
    for (char& c : cipher) {
      // The remainder wraps the end of the alphabet: X is 23, and 23 + 3 = 26 becomes 0, or A. A
      // shifted capital is still a capital, so the next test cannot shift it twice. Other
      // characters stay, which keeps the length equal.
      if (std::isupper(static_cast<unsigned char>(c))) c = static_cast<char>('A' + (c - 'A' + 3) % 26);
      if (std::islower(static_cast<unsigned char>(c))) c = static_cast<char>('a' + (c - 'a' + 3) % 26);
    }
    return answer({{"length", JsonValue::from_int(static_cast<std::int64_t>(plain.size()))},
                   {"echo", JsonValue::text(plain + "x")},
                   {"cipher", JsonValue::text(cipher)}});
  }
}

// The kind is "number" even for text and matrices; `type` tells those apart. Callers change `kind`
// or `required` afterwards where they need to.
inline pack::InputSpec input_spec(std::string symbol, std::string type, std::string meaning = "") {
  pack::InputSpec spec;
  spec.symbol = std::move(symbol);
  spec.kind = "number";
  spec.meaning = std::move(meaning);
  spec.type = std::move(type);
  return spec;
}

// The symbols given here must match those kinds_runner reads and writes for the same key, and
// `primary` must be one of the outputs, since request passes it on as the main name.
inline pack::Procedure kinds_procedure(std::string key, std::vector<pack::InputSpec> inputs,
                                       std::vector<std::pair<std::string, std::string>> outputs, std::string primary) {
  pack::Procedure p;
  p.key = std::move(key);
  p.name = "Figure kind demo";
  p.primary = std::move(primary);
  p.inputs = std::move(inputs);
  for (auto& [symbol, meaning] : outputs) {
    pack::OutputSpec out;
    out.symbol = symbol;
    out.kind = "number";
    out.meaning = meaning;
    p.outputs.push_back(std::move(out));
  }
  p.native = true;
  return p;
}

// Built on the first call and then shared, so references to it stay valid between calls and no
// test can change it for another.
inline const pack::Pack& kinds_pack() {
  static const pack::Pack pack = [] {
    pack::Pack p;
    p.model = "demo";
    p.native_runner = &kinds_runner;
    p.procedures.push_back(kinds_procedure("kt_assign", {input_spec("bits", "text", "Switch states")},
                                           {{"count", "Number of switches on"}}, "count"));
    // Both keys get the same inputs and outputs, because the runner treats them alike except for
    // the literals. q is optional, so text_input may give null for it.
    for (const char* key : {"kt_formula", "kt_formula_words"}) {
      pack::InputSpec q = input_spec("q", "text", "Second rule");
      q.required = false;
      p.procedures.push_back(
          kinds_procedure(key, {input_spec("p", "text", "Rule"), q}, {{"ok", "Rule holds"}, {"witness", ""}}, "ok"));
    }
    // The letter-shift tests reach the cipher as values[2], which is its place in this list; a new
    // output before it would move it.
    p.procedures.push_back(kinds_procedure("kt_shift", {input_spec("plain", "text", "Message")},
                                           {{"length", ""}, {"echo", ""}, {"cipher", "Coded message"}}, "cipher"));
    p.procedures.push_back(kinds_procedure(
        "kt_cross", {input_spec("p1", "text", "First parent"), input_spec("p2", "text", "Second parent")},
        {{"prob", "Dominant letters (count)"}}, "prob"));
    pack::InputSpec second = input_spec("second", "text", "Second word");
    second.required = false;
    p.procedures.push_back(kinds_procedure("kt_word", {input_spec("word", "text", "Word"), second},
                                           {{"score", "Word score (points)"}}, "score"));
    p.procedures.push_back(kinds_procedure("kt_roots", {input_spec("k", "number", "Gain")},
                                           {{"r1", "First root"}, {"r2", "Second root"}, {"radius", "Spectral radius"}},
                                           "r1"));
    auto optional_input = [](std::string symbol, std::string type, std::string kind = "number") {
      pack::InputSpec spec = input_spec(std::move(symbol), std::move(type));
      spec.kind = std::move(kind);
      spec.required = false;
      return spec;
    };
    // The runner reads only X. The optional inputs exist for the plane figure, which shows q as a
    // star, w and b as a line and C as squares.
    p.procedures.push_back(
        kinds_procedure("kt_points",
                        {input_spec("X", "matrix", "Data"), optional_input("q", "vector"),
                         optional_input("w", "vector"), optional_input("b", "number"), optional_input("C", "matrix")},
                        {{"cluster", "Cluster of each row"}, {"centres", "Cluster centres"}}, "cluster"));
    // u and z share the answer's kind "length", while a keeps "number", so that tests can check
    // that vectors of another unit are left out.
    std::vector<pack::InputSpec> vec_inputs{optional_input("u", "vector", "length"), optional_input("a", "vector"),
                                            optional_input("z", "vector", "length")};
    for (const char* extra : {"u2", "u3", "u4", "u5"}) vec_inputs.push_back(optional_input(extra, "vector", "length"));
    pack::Procedure vec = kinds_procedure("kt_vec", vec_inputs, {{"v", "Resultant"}}, "v");
    // kinds_procedure gives every output the kind "number", so it is replaced here before the
    // procedure is added.
    vec.outputs[0].kind = "length";
    p.procedures.push_back(std::move(vec));
    p.kinds["length"] = pack::Kind{"length", "m", {}, false};
    return p;
  }();
  return pack;
}

// Numbers, vectors and matrices are passed as raw text too, so solving also covers turning them
// into typed values.
inline std::vector<NamedInput> texts(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  std::vector<NamedInput> out;
  for (const auto& [name, text] : pairs) out.emplace_back(name, raw_text(text));
  return out;
}

// A solved request's context and a fresh budget over the kinds pack; the
// caller keeps `inputs` alive while the context is used.
struct Request {
  FigureContext context;
  FigureBudget budget;
};

// A failed solve is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
// value; the test then goes on with whatever the response holds.
inline Request request(std::string_view key, const std::vector<NamedInput>& inputs,
                       std::optional<std::uint64_t> evaluations = std::nullopt) {
  Request r{{}, make_figure_budget(kinds_pack(), key, std::nullopt, evaluations, std::nullopt)};
  SolveResponse response = solve(kinds_pack(), key, inputs);
  EXPECT_EQ(response.outcome, "SOLVED") << response.message;
  const pack::Procedure* procedure = pack::find_procedure(kinds_pack().procedures, key);
  r.context.main_name = procedure != nullptr ? procedure->primary : "";
  // Only a numeric first value becomes a series: the length from kt_shift does, the cluster list
  // from kt_points does not. The test for empty protects the access to the first element.
  if (!response.values.empty() && response.values[0].value.is_number()) {
    r.context.series.push_back(ValueRef::whole(response.values[0].name));
  }
  r.context.values = gather_figure_values(kinds_pack(), key, response);
  r.context.input_specs = figure_input_specs(kinds_pack(), key);
  r.context.inputs = inputs;
  install_prior_cost(r.budget, 0);
  // This has to follow the solve above. Otherwise the log for "crossing" would begin with the full
  // word, and every count of a figure's own solves would be one too high.
  solve_log().clear();
  return r;
}

}  // namespace qv::fig::test
