// The unit grammar: product := factor (("*" | "/") factor)*;
// factor := ("1" | "(" product ")" | word) [exponent].
#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

#include "pymath/kernels.h"
#include "text/text_util.h"
#include "text/utf8.h"
#include "units/unit_lexer.h"
#include "units/unit_table.h"
#include "units/units.h"

namespace qv::units {
namespace {

TextFailure not_a_unit(std::string_view caller_text) {
  return text_failure("not a unit: " + std::string(caller_text));
}

Unit unit_from_entry(const UnitEntry& entry, double prefix) {
  Unit u;
  // Table exponents are whole numbers, so n/1 is already reduced.
  for (int i = 0; i < kBaseCount; ++i) u.dim.exps[i] = Ratio{entry.exps[i], 1};
  u.scale = prefix * entry.scale;
  return u;
}

// A prefix is the word's first character; the rest must be a prefixable symbol.
std::optional<Unit> prefixed_unit(std::string_view word) {
  // Decoded first because a prefix such as the micro sign takes two bytes in UTF-8; first.size()
  // below then cuts the word at the right byte.
  std::u32string chars = utf8_decode_all(word);
  if (chars.size() < 2) return std::nullopt;
  std::string first = utf8_encode_all(std::u32string_view(chars).substr(0, 1));
  auto prefix = prefix_scale(first);
  if (!prefix) return std::nullopt;
  auto entry = unit_symbol(word.substr(first.size()));
  // "km" passes because "m" is prefixable, while "kkg" fails because "kg" is not.
  if (!entry || !entry->prefixable) return std::nullopt;
  return unit_from_entry(*entry, *prefix);
}

TextResult<Unit> resolve_word(const std::string& word) {
  // The order matters: whole symbols win, then special spellings, and splitting off a prefix comes
  // last. "kg" is therefore found as its own row and never split into "k" and "g".
  if (auto entry = unit_symbol(word)) return unit_from_entry(*entry, 1.0);
  if (auto special = special_unit(word)) return *special;
  if (auto prefixed = prefixed_unit(word)) return *prefixed;
  return text_failure("unknown unit: " + word);
}

// The text of an exponent token without "^", brackets and spaces.
std::string exponent_text(const std::string& token) {
  std::string_view body = std::string_view(token).substr(1);
  auto strip = [](char c) { return c == ' ' || c == '(' || c == ')'; };
  while (!body.empty() && strip(body.front())) body.remove_prefix(1);
  while (!body.empty() && strip(body.back())) body.remove_suffix(1);
  std::string out;
  // "^( -1 / 2 )" has become "-1 / 2" by now and leaves as "-1/2". Other kinds of white space stay
  // in and are trimmed by parse_rational.
  for (char c : body) {
    if (c != ' ') out += c;
  }
  return out;
}

TextResult<Unit> apply_exponent(Unit base, const std::string& token, std::string_view caller_text) {
  auto exponent = parse_rational(exponent_text(token));
  if (!exponent) return not_a_unit(caller_text);
  // Scaling and raising to a power have no meaning for a unit with a shifted zero, so "degC^2" is
  // refused, and so is "degC^1".
  if (base.offset != 0.0) return text_failure("an offset unit cannot be raised to a power");
  // The pair comes reduced and with a positive denominator from parse_rational, so it can become a
  // Ratio without make_ratio.
  auto dim = dimension_scale(base.dim, Ratio{exponent->first, exponent->second});
  if (!dim) return not_a_unit(caller_text);
  // Only the scale goes through floating point; the dimension stays exact. For "km^2" the exponent
  // of the metre becomes 2 and the scale is 1000 raised to 2.
  double power = static_cast<double>(exponent->first) / static_cast<double>(exponent->second);
  return Unit{*dim, float_pow(base.scale, power), 0.0};
}

TextResult<Unit> combine(const Unit& left, const Unit& right, bool divide, std::string_view caller_text) {
  // "degC" is accepted alone because a single factor never gets here; "degC/m" and even "degC*1"
  // are refused.
  if (left.offset != 0.0 || right.offset != 0.0) {
    return text_failure("an offset unit cannot be combined with another unit");
  }
  auto dim = divide ? dimension_sub(left.dim, right.dim) : dimension_add(left.dim, right.dim);
  if (!dim) return not_a_unit(caller_text);
  // For "km/h" the scale is 1000 / 3600, about 0.278, and the second's exponent is 0 - 1 = -1.
  return Unit{*dim, divide ? left.scale / right.scale : left.scale * right.scale, 0.0};
}

}  // namespace

// Reads one factor and leaves position on the first token it did not use. It calls
// parse_unit_product for a bracket, which calls back here, so both must share the same position.
TextResult<Unit> parse_unit_factor(const std::vector<std::string>& tokens, std::size_t& position,
                                   std::string_view caller_text) {
  if (position >= tokens.size()) return not_a_unit(caller_text);
  const std::string& token = tokens[position++];

  TextResult<Unit> factor = Unit{};
  if (token == "1") {
    factor = Unit{};
  } else if (token == "(") {
    factor = parse_unit_product(tokens, position, caller_text);
    if (!factor) return factor;
    // The inner product stops at the first token that cannot continue it, and that has to be the
    // closing bracket. "(m*s" runs out of tokens and is refused here, while "()" already fails
    // inside, where a factor is expected.
    if (position >= tokens.size() || tokens[position] != ")") return text_failure("unbalanced parenthesis");
    ++position;
  } else {
    char first = token.front();
    // "%" is not in this list because it is a symbol in the unit table and resolve_word finds it.
    if (first == ')' || first == '*' || first == '/' || first == '^') return not_a_unit(caller_text);
    factor = resolve_word(token);
    if (!factor) return factor;
  }

  // The exponent is applied before the caller multiplies or divides, so "m/s^2" divides by s^2.
  // One exponent is taken per factor: in "m^2^3" the "^3" is left over and parse_unit_text refuses
  // the text.
  if (position < tokens.size() && tokens[position].front() == '^') {
    const std::string& exponent = tokens[position++];
    return apply_exponent(factor.value(), exponent, caller_text);
  }
  return factor;
}

TextResult<Unit> parse_unit_product(const std::vector<std::string>& tokens, std::size_t& position,
                                    std::string_view caller_text) {
  TextResult<Unit> product = parse_unit_factor(tokens, position, caller_text);
  if (!product) return product;
  // Works from left to right, so "J/kg/K" is (J/kg)/K. Factors need an operator between them: "N
  // m" stops after "N" with a token left over.
  while (position < tokens.size() && (tokens[position] == "*" || tokens[position] == "/")) {
    bool divide = tokens[position] == "/";
    ++position;
    TextResult<Unit> next = parse_unit_factor(tokens, position, caller_text);
    if (!next) return next;
    product = combine(product.value(), next.value(), divide, caller_text);
    if (!product) return product;
  }
  return product;
}

namespace {

TextResult<Unit> parse_unit_text(std::string_view text) {
  std::u32string normalised = normalise_unit_text(text);
  // Counts characters after normalising, before the grammar runs. The limit also bounds how deeply
  // brackets can nest, and so the recursion.
  if (normalised.empty() || normalised.size() > kMaxUnitChars) return text_failure("empty or oversized unit");
  // A whole spelling with a digit in it ("ms2"), which the grammar would split.
  if (std::optional<Unit> special = special_unit(utf8_encode_all(normalised))) return *special;
  auto tokens = tokenize_unit_text(normalised);
  if (!tokens) return not_a_unit(text);
  std::size_t position = 0;
  TextResult<Unit> unit = parse_unit_product(*tokens, position, text);
  // A product may end early without an error, as "m)" does at the bracket, so success also
  // requires that no token remains.
  if (unit && position != tokens->size()) return not_a_unit(text);
  return unit;
}

// Requests give the same few unit texts again and again (a figure re-solves
// one request hundreds of times), so each thread keeps what it has read.
// Bounded: emptied when full; texts longer than any unit are not kept.
constexpr std::size_t kRememberedUnits = 256;
// A UTF-8 character takes at most four bytes, so a text of kMaxUnitChars characters still fits.
constexpr std::size_t kLongestRememberedText = 4 * kMaxUnitChars;

}  // namespace

namespace {

// The texts asked for last, each with what parse_unit made of it; replaced
// in turn, so a request's own few units stay.
constexpr std::size_t kRecentUnits = 8;
constexpr std::size_t kRecentTextBytes = 24;

// One remembered answer, which may be a refusal: unit has a meaning only while is_unit is true.
struct RecentUnit {
  std::array<char, kRecentTextBytes> text{};
  std::size_t size = 0;
  bool is_unit = false;
  Unit unit;

  bool holds(std::string_view asked) const {
    // Sizes must agree first, because a shorter text leaves the tail of an earlier, longer one in
    // the array.
    if (size != asked.size()) return false;
    for (std::size_t i = 0; i < size; ++i) {
      if (text[i] != asked[i]) return false;
    }
    return true;
  }
};

struct RecentUnits {
  std::array<RecentUnit, kRecentUnits> entries;
  std::size_t used = 0;
  std::size_t next = 0;  // the entry replaced next once all are used
};

}  // namespace

// Gives the unit of a text, or null if it is refused, without copying it. The pointer refers to
// storage of the calling thread that later calls reuse: a new text may overwrite the entry, so
// take what is needed before asking again. A hit does not postpone an entry's replacement.
const Unit* remembered_unit(std::string_view text) {
  thread_local RecentUnits recent;
  for (std::size_t i = 0; i < recent.used; ++i) {
    const RecentUnit& entry = recent.entries[i];
    if (entry.holds(text)) return entry.is_unit ? &entry.unit : nullptr;
  }
  TextResult<Unit> parsed = parse_unit(text);
  // These bytes would not fit in an entry. The text still gains from parse_unit's own memory, but
  // all long texts share one result, so the next one overwrites it.
  if (text.size() > kRecentTextBytes) {
    thread_local Unit long_text_unit;
    if (!parsed) return nullptr;
    long_text_unit = parsed.value();
    return &long_text_unit;
  }
  // The first eight texts fill slots 0 to 7. The ninth takes slot 0 and moves next to 1, and after
  // slot 7 it wraps round to 0.
  std::size_t slot = recent.used;
  if (recent.used < kRecentUnits) {
    ++recent.used;
  } else {
    slot = recent.next;
    recent.next = (recent.next + 1) % kRecentUnits;
  }
  RecentUnit& entry = recent.entries[slot];
  std::copy(text.begin(), text.end(), entry.text.begin());
  entry.size = text.size();
  entry.is_unit = parsed.ok();
  if (entry.is_unit) entry.unit = parsed.value();
  return entry.is_unit ? &entry.unit : nullptr;
}

TextResult<Unit> parse_unit(std::string_view text) {
  if (text.size() > kLongestRememberedText) return parse_unit_text(text);
  thread_local std::unordered_map<std::string, TextResult<Unit>, TextHash, std::equal_to<>> remembered;
  // The transparent hash and comparison let a string_view be looked up without building a
  // std::string. Refusals are stored too, so a bad text is parsed once while it is kept.
  if (auto found = remembered.find(text); found != remembered.end()) return found->second;
  // Clearing is harmless to callers because results are returned by value, so no reference into
  // the map gets out.
  if (remembered.size() >= kRememberedUnits) remembered.clear();
  return remembered.emplace(std::string(text), parse_unit_text(text)).first->second;
}

}  // namespace qv::units
