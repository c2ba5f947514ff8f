/*
 * Checks whether a question fits the result chosen to answer it: the unit it asks for must have
 * the result's dimension, and a bound it puts on a number must be one that the result's meaning
 * states. Both checks look up the output the reading targets, compare it with the question's
 * tokens, and return a sentence about the first mismatch, or nullopt when there is none or nothing
 * to compare. The bound check turns the meaning and the question alike into Bound values, so that
 * differently worded phrases can be compared.
 */
#include "ask/result_checks.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "ask/reader_sets.h"
#include "ask/reader_words.h"
#include "units/units.h"

namespace qv::ask {

namespace {

// Strict and loose bounds stay apart because they give different results for a count: "above 3"
// starts at 4, "at least 3" at 3. Exactly belongs to neither side.
enum class Bound { Exactly, AtLeast, Above, AtMost, Below };

struct BoundPhrase {
  // Words fill the array from the front: words_at compares only the first phrase_length entries,
  // so an empty word before a filled one would break the match.
  std::array<std::string_view, 3> words;  // empty words unused
  Bound bound;
};

// Phrases written before a value, longest first.
constexpr BoundPhrase kBefore[] = {
    {{"no", "more", "than"}, Bound::AtMost},     {{"not", "more", "than"}, Bound::AtMost},
    {{"no", "longer", "than"}, Bound::AtMost},   {{"not", "longer", "than"}, Bound::AtMost},
    {{"no", "less", "than"}, Bound::AtLeast},    {{"not", "less", "than"}, Bound::AtLeast},
    {{"no", "fewer", "than"}, Bound::AtLeast},   {{"no", "shorter", "than"}, Bound::AtLeast},
    {{"more", "than", ""}, Bound::Above},        {{"greater", "than", ""}, Bound::Above},
    {{"longer", "than", ""}, Bound::Above},      {{"larger", "than", ""}, Bound::Above},
    {{"higher", "than", ""}, Bound::Above},      {{"at", "least", ""}, Bound::AtLeast},
    {{"less", "than", ""}, Bound::Below},        {{"fewer", "than", ""}, Bound::Below},
    {{"shorter", "than", ""}, Bound::Below},     {{"smaller", "than", ""}, Bound::Below},
    {{"lower", "than", ""}, Bound::Below},       {{"at", "most", ""}, Bound::AtMost},
    {{"up", "to", ""}, Bound::AtMost},           {{"over", "", ""}, Bound::Above},
    {{"above", "", ""}, Bound::Above},           {{"exceeding", "", ""}, Bound::Above},
    {{"exceeds", "", ""}, Bound::Above},         {{"exceed", "", ""}, Bound::Above},
    {{"under", "", ""}, Bound::Below},           {{"below", "", ""}, Bound::Below},
    {{"exactly", "", ""}, Bound::Exactly},
};

// Phrases written after a value ("3 or more", "4 s or longer").
constexpr BoundPhrase kAfter[] = {
    {{"or", "more", ""}, Bound::AtLeast},   {{"or", "greater", ""}, Bound::AtLeast},
    {{"or", "longer", ""}, Bound::AtLeast}, {{"or", "above", ""}, Bound::AtLeast},
    {{"or", "over", ""}, Bound::AtLeast},   {{"and", "over", ""}, Bound::AtLeast},
    {{"or", "fewer", ""}, Bound::AtMost},   {{"or", "less", ""}, Bound::AtMost},
    {{"or", "shorter", ""}, Bound::AtMost}, {{"or", "below", ""}, Bound::AtMost},
    {{"or", "under", ""}, Bound::AtMost},
};

std::size_t phrase_length(const BoundPhrase& phrase) {
  return static_cast<std::size_t>(std::count_if(phrase.words.begin(), phrase.words.end(),
                                                [](std::string_view w) { return !w.empty(); }));
}

bool words_at(const TokenList& tokens, std::size_t from, const BoundPhrase& phrase) {
  const std::size_t n = phrase_length(phrase);
  if (from + n > tokens.size()) return false;
  for (std::size_t k = 0; k < n; ++k) {
    if (tokens[from + k].kind != TokenKind::Word || tokens[from + k].lower != phrase.words[k]) return false;
  }
  return true;
}

// ">", ">=", "≥", "<", "<=", "≤" written right before position `at`.
std::optional<Bound> sign_before(const TokenList& tokens, std::size_t at) {
  if (at == 0 || tokens[at - 1].kind != TokenKind::Symbol) return std::nullopt;
  const std::string& last = tokens[at - 1].text;
  // The sign may arrive as two symbols: for ">", "=", "3" with `at` on the 3, the "=" makes the
  // code look one token further back and the result is AtLeast. In "x = 3" the token before "=" is
  // a word, so no bound is found.
  const bool equal = last == "=" && at >= 2 && tokens[at - 2].kind == TokenKind::Symbol;
  const std::string& sign = equal ? tokens[at - 2].text : last;
  if (sign == ">" || sign == "≥") return equal || sign == "≥" ? Bound::AtLeast : Bound::Above;
  if (sign == "<" || sign == "≤") return equal || sign == "≤" ? Bound::AtMost : Bound::Below;
  if (sign == ">=") return Bound::AtLeast;
  if (sign == "<=") return Bound::AtMost;
  return std::nullopt;
}

std::optional<Bound> bound_before(const TokenList& tokens, std::size_t at) {
  // The first match wins, so the table's order matters: before the 3 of "no more than 3", a "more
  // than" entry tried earlier would give Above instead of AtMost.
  for (const BoundPhrase& phrase : kBefore) {
    const std::size_t n = phrase_length(phrase);
    // Testing at >= n first keeps the unsigned at - n from wrapping near the start of the tokens.
    if (at >= n && words_at(tokens, at - n, phrase)) return phrase.bound;
  }
  return sign_before(tokens, at);
}

// After the value, its unit and at most one word ("3 arrivals or more").
std::optional<Bound> bound_after(const TokenList& tokens, std::size_t from) {
  for (std::size_t skip = 0; skip <= 1; ++skip) {
    const std::size_t at = from + skip;
    // The second pass steps over one token, and only if it is a word; a number or a mark there
    // ends the search, so a phrase beyond it is not tied to this value.
    if (skip == 1 && (at - 1 >= tokens.size() || tokens[at - 1].kind != TokenKind::Word)) break;
    for (const BoundPhrase& phrase : kAfter) {
      if (words_at(tokens, at, phrase)) return phrase.bound;
    }
  }
  return std::nullopt;
}

// The bounds a result's meaning states ("P(at least n arrivals)").
std::vector<Bound> bounds_of_meaning(const std::string& meaning) {
  const TokenList tokens = tokenize_question(meaning);
  std::vector<Bound> bounds;
  // Runs one past the last token, so that a phrase closing the meaning is found too. No number is
  // needed after the phrase, since a meaning may name its value by a letter.
  for (std::size_t i = 0; i <= tokens.size(); ++i) {
    std::optional<Bound> bound = bound_before(tokens, i);
    if (bound && std::find(bounds.begin(), bounds.end(), *bound) == bounds.end()) bounds.push_back(*bound);
  }
  return bounds;
}

bool is_lower(Bound b) { return b == Bound::AtLeast || b == Bound::Above; }
bool is_upper(Bound b) { return b == Bound::AtMost || b == Bound::Below; }

// For a measured value (with a unit) a strict and a loose bound of one side
// are the same result; for a count they differ by one.
bool agrees(Bound asked, Bound stated, bool measured) {
  if (asked == stated) return true;
  // Exactly is on neither side, so it agrees only with itself, measured or not.
  return measured && ((is_lower(asked) && is_lower(stated)) || (is_upper(asked) && is_upper(stated)));
}

// The pointer refers into procedure.outputs and must not outlive it. Null means that the reading
// has no target or that no output bears its symbol; both checks then pass.
const pack::OutputSpec* target_output(const pack::Procedure& procedure, const Reading& reading) {
  if (!reading.target) return nullptr;
  const auto output = std::find_if(procedure.outputs.begin(), procedure.outputs.end(),
                                   [&](const pack::OutputSpec& o) { return o.symbol == *reading.target; });
  return output == procedure.outputs.end() ? nullptr : &*output;
}

// The unit written after "in" at `at` ("in metres", "in km/h"), by its
// dimension: a unit spelled as a word, or a run of symbols joined by "/" or
// "^" ("veh/h", "m/s^2"). A short word alone ("in m", "in a") is left alone.
std::optional<std::pair<std::string, units::Dimension>> unit_after_in(const TokenList& tokens, std::size_t at) {
  if (at + 1 >= tokens.size() || tokens[at].lower != "in" || tokens[at + 1].kind != TokenKind::Word) return std::nullopt;
  // Straight after a number, "in" can be the inch ("12 in wide"), so it is not taken as the
  // preposition.
  if (at > 0 && tokens[at - 1].kind == TokenKind::Number) return std::nullopt;
  std::string run = tokens[at + 1].text;
  std::optional<std::pair<std::string, units::Dimension>> found;
  if (const std::optional<units::Dimension> dim = unit_word_dimension(tokens[at + 1].lower)) {
    found = std::make_pair(tokens[at + 1].text, *dim);
  }
  bool joined = false;
  for (std::size_t k = at + 2; k < tokens.size() && !tokens[k].space_before; ++k) {
    if (tokens[k].kind == TokenKind::List) break;
    run += tokens[k].text;
    joined |= tokens[k].text == "/" || tokens[k].text == "^";
    if (!joined) continue;
    const TextResult<units::Unit> unit = units::parse_unit(run);
    // Each longer run that parses replaces the one before, and one that does not parse leaves the
    // last good unit in place.
    if (unit.ok()) found = std::make_pair(run, unit.value().dim);
  }
  return found;
}

// "travel times in minutes: 22, 25, ...": a unit that values follow in its
// clause is the unit of those values, not of the asked result.
bool values_follow(const TokenList& tokens, std::size_t from) {
  for (std::size_t k = from; k < tokens.size(); ++k) {
    const Token& token = tokens[k];
    if (token.kind == TokenKind::Number || token.kind == TokenKind::List) return true;
    // A colon is not among these marks, so the scan goes on past "minutes:" to the values behind
    // it.
    if (token.kind == TokenKind::Symbol && (token.text == "," || token.text == ";" || token.text == "." ||
                                            token.text == "?" || token.text == "!")) {
      return false;
    }
  }
  return false;
}

}  // namespace

std::optional<std::string> asked_unit_not_of_result(const pack::Pack& pack, const pack::Procedure& procedure,
                                                    const Reading& reading, const TokenList& tokens) {
  const pack::OutputSpec* output = target_output(procedure, reading);
  if (output == nullptr) return std::nullopt;
  // A plain number ("number", a count or a share) has no dimension.
  const auto kind = pack.kinds.find(output->kind);
  // Without a listed kind there is no dimension to compare, except for "number", which gets the
  // empty one below.
  if (kind == pack.kinds.end() && output->kind != "number") return std::nullopt;
  const units::Dimension dim = kind == pack.kinds.end() ? units::Dimension{} : kind->second.dim;
  const TokenList asked = leading_asked_clause(tokens);
  for (std::size_t i = 0; i < asked.size(); ++i) {
    const auto unit = unit_after_in(asked, i);
    if (!unit || units::is_dimensionless(unit->second) || values_follow(asked, i + 2)) continue;
    // Only dimensions are compared, not scale: a time result passes for "in minutes" and for "in
    // hours", but not for "in metres".
    if (!units::dimension_eq(unit->second, dim)) {
      return "the question asks for the result in " + unit->first + ", and '" + output->meaning +
             "' is not measured in it";
    }
  }
  return std::nullopt;
}

std::optional<std::string> bound_not_of_result(const pack::Procedure& procedure, const Reading& reading,
                                               const TokenList& tokens) {
  const pack::OutputSpec* output = target_output(procedure, reading);
  if (output == nullptr) return std::nullopt;
  const std::vector<Bound> stated = bounds_of_meaning(output->meaning);
  // Results that bound nothing, or bound both ways ("S < L or S > L"), are not checked.
  const bool lower = std::any_of(stated.begin(), stated.end(), is_lower);
  const bool upper = std::any_of(stated.begin(), stated.end(), is_upper);
  // A meaning that states only Exactly is neither lower nor upper, so it is still checked.
  if (stated.empty() || (lower && upper)) return std::nullopt;
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (tokens[p].kind != TokenKind::Number) continue;
    const std::optional<UnitReading> unit = read_stated_unit(tokens, p);
    // Skips the unit's tokens, so that in "4 s or longer" the search for a phrase starts at "or".
    const std::size_t after = p + 1 + (unit ? unit->used : 0);
    std::optional<Bound> asked = bound_before(tokens, p);
    if (!asked) asked = bound_after(tokens, after);
    // A number without a bound is a plain given and says nothing against the result.
    if (!asked) continue;
    const bool measured = unit && !units::is_dimensionless(unit->unit.dim);
    // One agreeing bound is enough. With a meaning of "at least n", a plain "more than 3" is
    // refused because Above and AtLeast differ for a count, while "longer than 4 s" is accepted
    // because seconds are measured.
    if (std::none_of(stated.begin(), stated.end(), [&](Bound b) { return agrees(*asked, b, measured); })) {
      return "the question bounds " + tokens[p].text + " in a way the result '" + output->meaning + "' does not";
    }
  }
  return std::nullopt;
}

}  // namespace qv::ask
