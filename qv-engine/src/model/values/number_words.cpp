#include "values/number_words.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>

#include "num/float_text.h"
#include "num/number_read.h"
#include "text/unicode.h"
#include "units/units.h"
#include "values/units_after.h"

namespace qv::ask {

std::optional<int> number_word_value(std::string_view word) {
  static constexpr std::array<std::string_view, 21> kWords{
      "zero",   "one",     "two",      "three",    "four",    "five",      "six",
      "seven",  "eight",   "nine",     "ten",      "eleven",  "twelve",    "thirteen",
      "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
  for (std::size_t k = 0; k < kWords.size(); ++k) {
    if (kWords[k] == word) return static_cast<int>(k);
  }
  if (word == "nought" || word == "naught") return 0;
  // "fifty", "twenty-five": the tens, alone or with a unit after a hyphen.
  static constexpr std::array<std::string_view, 8> kTens{"twenty", "thirty", "forty",   "fifty",
                                                         "sixty",  "seventy", "eighty", "ninety"};
  const std::size_t hyphen = word.find('-');
  const std::string_view tens = word.substr(0, hyphen);
  for (std::size_t k = 0; k < kTens.size(); ++k) {
    if (kTens[k] != tens) continue;
    const int value = static_cast<int>(20 + 10 * k);
    if (hyphen == std::string_view::npos) return value;
    const std::optional<int> unit = number_word_value(word.substr(hyphen + 1));
    if (unit && *unit >= 1 && *unit <= 9) return value + *unit;
  }
  return std::nullopt;
}

bool is_counted_thing(std::string_view lower) {
  static constexpr std::array<std::string_view, 26> kCountedThings{
      "veh",      "vehicle",  "vehicles",  "car",       "cars",       "truck",  "trucks", "bus",   "buses", "train", "trains",
      "trip",     "trips",    "arr",       "arrival",   "arrivals",  "customer",   "customers", "passenger", "passengers", "people", "pcu",
      "driver",   "drivers",  "person",    "persons"};
  return std::find(kCountedThings.begin(), kCountedThings.end(), lower) != kCountedThings.end();
}

bool divides_by_time(std::string_view lower) {
  return lower == "per" || lower == "a" || lower == "an" || lower == "each" || lower == "every";
}

namespace {

// The words a cardinal is built of, beyond the ones `number_word_value` reads alone.
std::optional<double> scale_word_value(std::string_view word) {
  if (word == "hundred") return 100.0;
  if (word == "thousand") return 1e3;
  if (word == "million") return 1e6;
  // "a dozen trucks", "two dozen": counted by twelves.
  if (word == "dozen") return 12.0;
  return std::nullopt;
}

bool is_number_part(std::string_view part) {
  return number_word_value(part) || scale_word_value(part) || part == "point" || part == "and";
}

// A word token all of whose hyphenated parts are words of a number ("twenty-five",
// "one-hundred-and-ten"); its parts, or none.
std::optional<std::vector<std::string>> number_parts(const Token& token) {
  if (token.kind != TokenKind::Word) return std::nullopt;
  if (token.lower.find('-') == std::string::npos) {
    if (!is_number_part(token.lower)) return std::nullopt;  // most words: no allocation
    return std::vector<std::string>{token.lower};
  }
  std::vector<std::string> parts = split_text(token.lower, '-');
  for (const std::string& part : parts) {
    if (!is_number_part(part)) return std::nullopt;
  }
  return parts;
}

std::string float_repr_integer(double whole) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", whole);
  return text;
}

// What the word before a part of a cardinal was.
enum class Place : std::uint8_t { Start, Units, Teens, Tens, TensAndUnits, Hundred, Scale, And };

// A cardinal in words ("three hundred fifty", "two thousand and five",
// "twenty five"), optionally with decimals after "point" one digit word each
// ("zero point zero one five"); none unless every word takes its place.
std::optional<double> cardinal_value(const std::vector<std::string>& parts) {
  double total = 0.0;
  double group = 0.0;
  double last_scale = 1e300;
  Place place = Place::Start;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const std::string& part = parts[k];
    const bool last = k + 1 == parts.size();
    if (part == "point") {
      // "point seven" has no whole part: it is 0.7.
      if ((place == Place::Start && k != 0) || place == Place::And || last) return std::nullopt;
      // Read as the digits would be, so that "three point four" is the 3.4 of "3.4".
      std::string digits = float_repr_integer(total + group) + ".";
      for (std::size_t d = k + 1; d < parts.size(); ++d) {
        const std::optional<int> digit = number_word_value(parts[d]);
        if (!digit || *digit > 9) return std::nullopt;
        digits += static_cast<char>('0' + *digit);
      }
      return read_decimal_text(digits);
    }
    if (part == "a") {
      if (k != 0 || last || !scale_word_value(parts[k + 1])) return std::nullopt;
      group = 1.0;
      place = Place::Units;
      continue;
    }
    if (part == "and") {
      if ((place != Place::Hundred && place != Place::Scale) || last) return std::nullopt;
      place = Place::And;
      continue;
    }
    if (const std::optional<double> scale = scale_word_value(part)) {
      if (*scale == 100.0) {
        // "eighteen hundred", "twenty-five hundred": hundreds counted past nine,
        // only as the first group ("two thousand fifteen hundred" is no one number)
        // and never from round tens ("twenty hundred").
        const bool counted_past_nine = (place == Place::Teens || place == Place::TensAndUnits) && total == 0.0 &&
                                       last_scale == 1e300;
        if (!counted_past_nine && (place != Place::Units || group < 1.0 || group > 9.0)) return std::nullopt;
        group *= 100.0;
        place = Place::Hundred;
        continue;
      }
      const bool after_number = place == Place::Units || place == Place::Teens || place == Place::Tens ||
                                place == Place::TensAndUnits || place == Place::Hundred;
      if (!after_number || group <= 0.0 || *scale >= last_scale) return std::nullopt;
      total += group * *scale;
      group = 0.0;
      last_scale = *scale;
      place = Place::Scale;
      continue;
    }
    const int value = *number_word_value(part);
    const bool opens_group = place == Place::Start || place == Place::Hundred || place == Place::Scale || place == Place::And;
    if (value == 0) {
      // "zero" is a whole number alone, or the whole part of a decimal.
      if (place != Place::Start || !(last || parts[k + 1] == "point")) return std::nullopt;
      place = Place::Units;
      continue;
    }
    if (value <= 9) {
      if (place == Place::Tens) {
        place = Place::TensAndUnits;
      } else if (opens_group) {
        place = Place::Units;
      } else {
        return std::nullopt;
      }
      group += value;
      continue;
    }
    if (!opens_group) return std::nullopt;
    group += value;
    place = value < 20 ? Place::Teens : (value % 10 == 0 ? Place::Tens : Place::TensAndUnits);
  }
  if (place == Place::And) return std::nullopt;
  return total + group;
}

// A number written in words from token i: its value (NaN when its words make
// no one number) and the tokens it takes. `compound` when it takes more than
// one word, so that it is a number wherever it stands.
struct WordedNumber {
  double value = 0.0;
  std::size_t tokens = 0;
  bool compound = false;
};

// "= point seven", "is point 7": a decimal without its zero, where a value is
// stated; elsewhere "point" is a place ("a point 40 m along the spiral").
bool opens_decimal(const TokenList& tokens, std::size_t i) {
  // A sign in words leads too: "minus point three" is -0.3.
  static constexpr std::array<std::string_view, 14> kLeads{"=",      ":",     "is",       "of",  "be",
                                                           "was",    "about", "approximately", "around", "minus",
                                                           "plus",   "negative", "positive", "neg"};
  if (tokens[i].lower != "point" || i == 0 || i + 1 >= tokens.size()) return false;
  if (std::find(kLeads.begin(), kLeads.end(), tokens[i - 1].lower) == kLeads.end()) return false;
  const Token& next = tokens[i + 1];
  return number_parts(next).has_value() || next.lower == "oh" || next.kind == TokenKind::Number;
}

// "point 7": digits as written after "point", or none.
std::optional<std::string> digits_after_point(const TokenList& tokens, std::size_t k) {
  if (k + 1 >= tokens.size() || tokens[k].lower != "point") return std::nullopt;
  const Token& digits = tokens[k + 1];
  if (digits.kind != TokenKind::Number || digits.unreadable || digits.text.empty()) return std::nullopt;
  if (!std::all_of(digits.text.begin(), digits.text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  return digits.text;
}

// "oh" is a zero only beside "point" ("oh point seven", "point oh five").
bool is_oh_zero(const TokenList& tokens, std::size_t k, const std::vector<std::string>& parts) {
  if (tokens[k].lower != "oh") return false;
  if (parts.empty()) return k + 1 < tokens.size() && tokens[k + 1].lower == "point";
  return std::find(parts.begin(), parts.end(), "point") != parts.end();
}

std::optional<WordedNumber> worded_number_at(const TokenList& tokens, std::size_t i) {
  if (tokens[i].lower == "half" && (words_at(tokens, i + 1, {"a"}) || words_at(tokens, i + 1, {"an"}))) {
    return WordedNumber{0.5, 2, false};
  }
  std::vector<std::string> parts;
  std::size_t k = i;
  if (tokens[i].lower == "a" && i + 1 < tokens.size() && scale_word_value(tokens[i + 1].lower)) {
    parts.push_back("a");
    ++k;
  }
  std::optional<std::string> decimal_digits;
  for (; k < tokens.size(); ++k) {
    if (is_oh_zero(tokens, k, parts)) {
      parts.push_back("zero");
      continue;
    }
    if ((!parts.empty() || opens_decimal(tokens, k)) && (decimal_digits = digits_after_point(tokens, k))) {
      k += 2;
      break;
    }
    std::optional<std::vector<std::string>> more = number_parts(tokens[k]);
    if (!more) break;
    // "and" and "point" join only when a number word follows them.
    const std::string& word = more->front();
    if (more->size() == 1 && (word == "and" || word == "point")) {
      if (k + 1 >= tokens.size() || !(number_parts(tokens[k + 1]) || is_oh_zero(tokens, k + 1, {"point"}))) break;
      if (parts.empty() && !(word == "point" && opens_decimal(tokens, k))) break;
      // "five and ten" are two numbers; "and" goes on a cardinal only after its scale word.
      if (word == "and" && !scale_word_value(parts.back())) break;
    }
    parts.insert(parts.end(), more->begin(), more->end());
  }
  if (decimal_digits) {
    // The whole part in words, if any, then the digits as written: "nought point 7" is 0.7.
    const std::optional<double> whole = parts.empty() ? std::optional<double>(0.0) : cardinal_value(parts);
    const std::optional<double> value =
        whole && parts.end() == std::find(parts.begin(), parts.end(), "point")
            ? read_decimal_text(float_repr_integer(*whole) + "." + *decimal_digits)
            : std::nullopt;
    return WordedNumber{value.value_or(std::numeric_limits<double>::quiet_NaN()), k - i, true};
  }
  if (parts.empty() || (parts.size() == 1 && parts.front() == "a")) return std::nullopt;
  const std::size_t taken = k - i;
  std::optional<double> value = cardinal_value(parts);
  // "one and a half seconds", "two and a quarter hours".
  std::size_t fraction_words = 0;
  if (value && words_at(tokens, k, {"and", "a", "half"})) {
    *value += 0.5;
    fraction_words = 3;
  } else if (value && words_at(tokens, k, {"and", "a", "quarter"})) {
    *value += 0.25;
    fraction_words = 3;
  }
  const bool compound = taken + fraction_words > 1 || parts.size() > 2 ||
                        std::any_of(parts.begin(), parts.end(), [](const std::string& p) { return !number_word_value(p); });
  if (!value && taken == 1 && !compound) return std::nullopt;
  return WordedNumber{value.value_or(std::numeric_limits<double>::quiet_NaN()), taken + fraction_words, compound};
}

bool is_clause_mark(const Token& token) {
  return token.text == "," || token.text == ";" || token.text == "." || token.text == "?" || token.text == "!";
}


// "minus one point two for the bus, minus two for walking": a signed number
// word after a value of its sentence is one more entry of the run. A run whose
// other entries are not read yet is left whole to the question's checks.
bool signs_an_entry_of_run(const TokenList& tokens, std::size_t i) {
  if (i == 0 || (tokens[i - 1].lower != "minus" && tokens[i - 1].lower != "negative")) return false;
  for (std::size_t k = i - 1; k-- > 0;) {
    if (tokens[k].text == "." || tokens[k].text == "?" || tokens[k].text == "!") return false;
    if (tokens[k].kind == TokenKind::Number) return true;
  }
  return false;
}

// A single number word is a value where a unit of measure or a percent sign
// follows it ("twenty minutes", "a four % upgrade"), where it is written as a
// named value ("n = three") or signed after a value ("..., minus two"), as an
// entry of a run of numbers ("sixty, 72, 55", "fifty-two 48 61"), as the first
// end of a range ("zero to 60"), after a link ("A-C twelve") or at the end of
// a clause ("B-D fifteen."). Elsewhere it may count ("two servers", "queue:
// one arrival every 30 s") or be an article ("one of").
bool single_word_is_value(const TokenList& tokens, std::size_t i, std::size_t last) {
  if (i > 0 && tokens[i - 1].text == "=") return true;
  if (signs_an_entry_of_run(tokens, i)) return true;
  const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), last);
  if (unit && (!units::is_dimensionless(unit->unit.dim) || unit->unit.scale != 1.0)) return true;
  // "40, 55, 45 and thirty veh": the last entry of a run joins it with "and" or "or".
  const bool joined =
      i >= 2 && tokens[i].lower != "one" && (tokens[i - 1].lower == "and" || tokens[i - 1].lower == "or");
  const bool number_before =
      i >= 2 && (tokens[i - 1].text == "," || joined) && tokens[i - 2].kind == TokenKind::Number;
  const bool number_after = last + 2 < tokens.size() && tokens[last + 1].text == "," &&
                            tokens[last + 2].kind == TokenKind::Number;
  // "speeds fifty-two 48 61": an entry of a run written with spaces alone.
  auto is_number = [&](std::size_t k) { return k < tokens.size() && tokens[k].kind == TokenKind::Number; };
  const bool in_spaced_run =
      (is_number(last + 1) && is_number(last + 2)) || (i >= 2 && is_number(i - 1) && is_number(i - 2));
  if (number_before || number_after || in_spaced_run) return true;
  // "from zero to 60 mph": the first end of a range, whose second end may be
  // in words before a unit too ("from twenty to eighty km/h", not "two to
  // three servers"); "A-C twelve (min)": a link's value.
  auto measure_in_words = [&](std::size_t k) {
    const std::optional<WordedNumber> worded = worded_number_at(tokens, k);
    if (!worded) return false;
    const std::optional<UnitReading> after = read_unit_after(tokens.data(), tokens.size(), k + worded->tokens - 1);
    return after && !units::is_dimensionless(after->unit.dim);
  };
  if (last + 2 < tokens.size() && tokens[last + 1].lower == "to" && (is_number(last + 2) || measure_in_words(last + 2))) {
    return true;
  }
  if (i > 0 && is_link_name(tokens[i - 1])) return true;
  // "about one a minute", "two per hour", "ninety cars an hour", "twenty
  // cars show up every hour": a count over a time is a rate; what is counted
  // and its verb may stand between them.
  // A span after the count ("two vehicles in a minute") is no rate's time.
  static constexpr std::array<std::string_view, 10> kNoVerbWords{"in", "within", "during", "over", "for",
                                                                "and", "or",     "at",     "to",   "of"};
  std::size_t per = last + 1;
  if (per < tokens.size() && is_counted_thing(tokens[per].lower)) {
    constexpr std::size_t kMostVerbWords = 2;
    const std::size_t counted = ++per;
    while (per < counted + kMostVerbWords && per + 1 < tokens.size() && tokens[per].kind == TokenKind::Word &&
           !divides_by_time(tokens[per].lower) && !units::parse_unit(tokens[per].text).ok() &&
           std::find(kNoVerbWords.begin(), kNoVerbWords.end(), tokens[per].lower) == kNoVerbWords.end()) {
      ++per;
    }
    if (!(per + 1 < tokens.size() && divides_by_time(tokens[per].lower))) per = counted;
  }
  if (per + 1 < tokens.size() && divides_by_time(tokens[per].lower) && tokens[per + 1].kind == TokenKind::Word) {
    static const units::Dimension kFrequency = units::parse_unit("1/s").value().dim;
    const TextResult<units::Unit> rate = units::parse_unit("1/" + tokens[per + 1].lower);
    if (rate.ok() && units::dimension_eq(rate.value().dim, kFrequency)) return true;
  }
  return tokens[i].lower != "one" && (last + 1 == tokens.size() || is_clause_mark(tokens[last + 1]));
}

// "two-second", "five-minute", "two-and-a-half-second": a hyphenated word whose
// leading pieces make a number and whose other pieces are a unit, as the
// tokens its digits make ("2-second": the number, "-", the unit's word).
std::optional<TokenList> number_led_unit(const Token& token) {
  if (token.kind != TokenKind::Word || token.lower.find('-') == std::string::npos) return std::nullopt;
  const std::vector<std::string> pieces = split_text(token.lower, '-');
  const std::vector<std::string> typed = split_text(token.text, '-');
  if (typed.size() != pieces.size()) return std::nullopt;
  std::size_t end = 0;
  while (end < pieces.size() && is_number_part(pieces[end])) ++end;
  std::size_t number_end = end;
  std::size_t rest = end;
  double fraction = 0.0;
  if (end >= 2 && pieces[end - 1] == "and" && end + 2 < pieces.size() && pieces[end] == "a" &&
      (pieces[end + 1] == "half" || pieces[end + 1] == "quarter")) {
    number_end = end - 1;
    fraction = pieces[end + 1] == "half" ? 0.5 : 0.25;
    rest = end + 2;
  }
  if (number_end == 0 || rest >= pieces.size()) return std::nullopt;
  const std::optional<double> whole =
      cardinal_value(std::vector<std::string>(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(number_end)));
  if (!whole) return std::nullopt;
  std::string word = typed[rest];
  for (std::size_t k = rest + 1; k < typed.size(); ++k) word += "-" + typed[k];
  TokenList split(3);
  split[0].kind = TokenKind::Number;
  split[0].number = *whole + fraction;
  split[0].text = complex_part_text(split[0].number);
  split[0].lower = split[0].text;
  split[0].space_before = token.space_before;
  split[0].line_before = token.line_before;
  split[1].text = split[1].lower = "-";
  split[2].kind = TokenKind::Word;
  split[2].text = word;
  split[2].lower = utf8_lower(word);
  const std::optional<UnitReading> unit = read_unit_after(split.data(), split.size(), 0);
  if (!unit || units::is_dimensionless(unit->unit.dim)) return std::nullopt;
  return split;
}

// What arrives on a road, counted: a vehicle of any kind, or an arrival.
bool arriving_vehicle(std::string_view lower) {
  return is_counted_thing(lower) && lower != "trip" && lower != "trips" && lower != "customer" &&
         lower != "customers" && lower != "passenger" && lower != "passengers" && lower != "people";
}

// "no car", "no vehicles at all", "not a single car", "not one truck", "none
// arrive", "nobody turns up": a count of zero of what arrives, as "0 cars" is.
// The words before the noun (or the verb) that say it; 0 elsewhere ("no
// waiting", "nobody waits").
std::size_t zero_count_at(const TokenList& tokens, std::size_t i) {
  auto is_counted = [&](std::size_t k) { return k < tokens.size() && arriving_vehicle(tokens[k].lower); };
  const std::string& w = tokens[i].lower;
  if (w == "no" && is_counted(i + 1)) return 1;
  if (w == "not" && words_at(tokens, i + 1, {"a", "single"}) && is_counted(i + 3)) return 3;
  if (w == "not" && words_at(tokens, i + 1, {"one"}) && is_counted(i + 2)) return 2;
  static constexpr std::array<std::string_view, 8> kArriving{"arrive", "arrives", "come",   "comes",
                                                             "pass",   "passes",  "appear", "appears"};
  // "turns up", "shows up": arriving in two words.
  static constexpr std::array<std::string_view, 4> kArrivingBeforeUp{"turn", "turns", "show", "shows"};
  const bool arrive_after =
      i + 1 < tokens.size() &&
      (std::find(kArriving.begin(), kArriving.end(), tokens[i + 1].lower) != kArriving.end() ||
       (std::find(kArrivingBeforeUp.begin(), kArrivingBeforeUp.end(), tokens[i + 1].lower) != kArrivingBeforeUp.end() &&
        words_at(tokens, i + 2, {"up"})));
  if ((w == "none" || w == "nobody") && arrive_after) return 1;
  return 0;
}

constexpr std::size_t kMostWordsBeforeSpan = 3;

// "no car comes for 20 s": the words after a count of zero give how long no
// car comes, a gap as much as a count; the words are left as written, for the
// question to say which it asks.
bool lasts_for_a_time(const TokenList& tokens, std::size_t after) {
  static const units::Dimension kTime = units::parse_unit("s").value().dim;
  for (std::size_t k = after; k < tokens.size() && k < after + kMostWordsBeforeSpan; ++k) {
    if (tokens[k].kind != TokenKind::Word) return false;
    if (tokens[k].lower != "for" || k + 1 >= tokens.size()) continue;
    // "for the next 10 s", "for the following 10 s": the span from now on.
    std::size_t first = k + 1;
    if (words_at(tokens, first, {"the", "next"}) || words_at(tokens, first, {"the", "following"})) first += 2;
    if (first >= tokens.size()) return false;
    // The time may still be in words here ("for twenty s"): they are read after this.
    std::size_t last = first;
    if (tokens[first].kind != TokenKind::Number) {
      const std::optional<WordedNumber> worded = worded_number_at(tokens, first);
      if (!worded) continue;
      last = first - 1 + worded->tokens;
    }
    const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), last);
    return unit && units::dimension_eq(unit->unit.dim, kTime);
  }
  return false;
}

// "at all" after a count of zero says it again.
bool at_all_after(const TokenList& tokens, std::size_t k) { return words_at(tokens, k, {"at", "all"}); }

// "in a whole minute", "in a given hour": one plain word between the article
// and the unit of a span, which says nothing of its length.
bool word_before_span_unit(const TokenList& tokens, std::size_t k) {
  static const units::Dimension kTime = units::parse_unit("s").value().dim;
  if (k + 1 >= tokens.size() || tokens[k].kind != TokenKind::Word || !tokens[k].space_before) return false;
  const std::string& w = tokens[k].lower;
  if (!std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; })) return false;
  if (number_word_value(w) || spelled_unit_symbol(w) || units::parse_unit(tokens[k].text).ok()) return false;
  const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), k);
  return unit && unit->used == 1 && units::dimension_eq(unit->unit.dim, kTime);
}

// "in a minute", "within the next hour", "over the following minute": one
// unit of time a span is written as, without a number; not a count's time
// ("500 cars in an hour"). The position of the
// word that stands for the 1 ("a", "an", "next", "following"), or none.
std::optional<std::size_t> one_time_span_at(const TokenList& tokens, std::size_t i) {
  static const units::Dimension kTime = units::parse_unit("s").value().dim;
  static constexpr std::array<std::string_view, 4> kSpanWords{"in", "within", "during", "over"};
  constexpr std::size_t kCountReach = 3;
  if (std::find(kSpanWords.begin(), kSpanWords.end(), tokens[i].lower) == kSpanWords.end()) return std::nullopt;
  std::size_t one = i + 1;
  if (words_at(tokens, one, {"the", "next"}) || words_at(tokens, one, {"the", "following"})) {
    // "no car comes in the next minute": the next span is a span after any count.
    ++one;
  } else if (words_at(tokens, one, {"a"}) || words_at(tokens, one, {"an"})) {
    // "500 cars in an hour" is a rate, read as one elsewhere; a zero count
    // ("no car in a minute") or a span marked as one ("8 in a given minute")
    // is none.
    const bool marked_span = word_before_span_unit(tokens, one + 1);
    for (std::size_t k = i; k > 0 && i - k < kCountReach && !marked_span; --k) {
      if (tokens[k - 1].kind == TokenKind::Number && tokens[k - 1].number != 0.0) return std::nullopt;
    }
  } else {
    return std::nullopt;
  }
  const std::size_t unit_before = one + (word_before_span_unit(tokens, one + 1) ? 1 : 0);
  const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), unit_before);
  if (!unit || unit->used != 1 || !units::dimension_eq(unit->unit.dim, kTime)) return std::nullopt;
  return one;
}

// "people stay an hour", "each takes about a minute", "I need a second to
// react": "a" or "an" before a unit of time is one of it, a length of time,
// where no count stands before it in its clause ("10 cars turn up an hour",
// "4 a minute" and "once an hour" are rates) and no noun after it ("a second
// car" orders).
std::optional<std::size_t> one_time_length_at(const TokenList& tokens, std::size_t i) {
  static const units::Dimension kTime = units::parse_unit("s").value().dim;
  static constexpr std::array<std::string_view, 6> kRateLeads{"per", "each", "every", "once", "twice", "times"};
  static constexpr std::array<std::string_view, 14> kAfterLength{"to",     "and",  "or",    "on",    "in",
                                                                 "at",     "for",  "of",    "before", "after",
                                                                 "until",  "while", "then", "each"};
  if (tokens[i].lower != "a" && tokens[i].lower != "an") return std::nullopt;
  const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), i);
  if (!unit || unit->used != 1 || !units::dimension_eq(unit->unit.dim, kTime)) return std::nullopt;
  const std::size_t after = i + 2;
  if (after < tokens.size() && tokens[after].kind == TokenKind::Word &&
      std::find(kAfterLength.begin(), kAfterLength.end(), tokens[after].lower) == kAfterLength.end()) {
    return std::nullopt;
  }
  if (i > 0 && std::find(kRateLeads.begin(), kRateLeads.end(), tokens[i - 1].lower) != kRateLeads.end()) {
    return std::nullopt;
  }
  for (std::size_t k = i; k > 0; --k) {
    const Token& before = tokens[k - 1];
    if (is_clause_mark(before) || before.lower == "and") break;
    // "each one stays an hour": "one" there is no count.
    if (before.kind == TokenKind::Number || (number_word_value(before.lower) && before.lower != "one")) return std::nullopt;
    if (before.line_before) break;
  }
  return i;
}

// "and a half", "and a quarter" at `k`: the fraction, or none.
std::optional<double> said_fraction_at(const TokenList& tokens, std::size_t k) {
  if (words_at(tokens, k, {"and", "a", "half"})) return 0.5;
  if (words_at(tokens, k, {"and", "a", "quarter"})) return 0.25;
  return std::nullopt;
}

// A unit of measure written as one word, not a count of things ("cars").
bool is_unit_noun(const Token& token) {
  return token.kind == TokenKind::Word && spelled_unit_symbol(token.lower) && !is_counted_thing(token.lower);
}

// A fraction said with a count in digits or after its unit noun belongs to the
// count: "a second and a half", "two minutes and a quarter", "1 and a half
// seconds". The fraction and the position of its words, or none where no one
// unit noun stands beside them, the count is of things ("two cars and a
// half"), or the fraction opens a value of its own ("3 seconds and a quarter
// mile").
std::optional<std::pair<double, std::size_t>> fraction_of_count(const TokenList& tokens, std::size_t i) {
  const Token& count = tokens[i];
  if (count.kind != TokenKind::Number || count.unreadable || i + 4 >= tokens.size()) return std::nullopt;
  if (const std::optional<double> before_noun = said_fraction_at(tokens, i + 1); before_noun && is_unit_noun(tokens[i + 4])) {
    return std::pair{*before_noun, i + 1};
  }
  if (!is_unit_noun(tokens[i + 1])) return std::nullopt;
  const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), i);
  const std::optional<double> fraction = said_fraction_at(tokens, i + 2);
  if (!unit || unit->used != 1 || !fraction || read_unit_after(tokens.data(), tokens.size(), i + 4)) return std::nullopt;
  return std::pair{*fraction, i + 2};
}

// Each count with its said fraction, taken whole ("1.5", "second").
void fold_fractions_of_counts(TokenList& tokens) {
  constexpr std::ptrdiff_t kFractionWords = 3;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::optional<std::pair<double, std::size_t>> fraction = fraction_of_count(tokens, i);
    if (!fraction) continue;
    Token& count = tokens[i];
    count.number += fraction->first;
    count.text = complex_part_text(count.number);
    count.lower = utf8_lower(count.text);
    const auto words = tokens.begin() + static_cast<std::ptrdiff_t>(fraction->second);
    tokens.erase(words, words + kFractionWords);
  }
}

}  // namespace

TokenList with_number_words_read(TokenList tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word) continue;
    if (std::optional<TokenList> split = number_led_unit(tokens[i])) {
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i));
      tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i), split->begin(), split->end());
      continue;
    }
    if (const std::size_t zero_words = zero_count_at(tokens, i); zero_words != 0 && !lasts_for_a_time(tokens, i + zero_words + 1)) {
      // The word after the zero says what it counts, compared as vehicles
      // whatever kind it names ("no car") or as arrivals ("none arrive"), and
      // written as typed; "at all" after it says the zero again and goes.
      const std::size_t noun = i + zero_words;
      if (tokens[i].lower == "none" || tokens[i].lower == "nobody") {
        tokens[noun].lower = "arrivals";
      } else {
        if (at_all_after(tokens, noun + 1)) {
          tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(noun) + 1,
                       tokens.begin() + static_cast<std::ptrdiff_t>(noun) + 3);
        }
        tokens[noun].lower = "vehicles";
      }
      Token& zero = tokens[i];
      zero.kind = TokenKind::Number;
      zero.number = 0.0;
      zero.text = zero.lower = "0";
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1, tokens.begin() + static_cast<std::ptrdiff_t>(noun));
      continue;
    }
    std::optional<std::size_t> one = one_time_span_at(tokens, i);
    if (one && word_before_span_unit(tokens, *one + 1)) {
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(*one) + 1);
    }
    if (!one) one = one_time_length_at(tokens, i);
    if (one) {
      Token& number = tokens[*one];
      number.kind = TokenKind::Number;
      number.number = 1.0;
      number.text = number.lower = "1";
      continue;
    }
    const std::optional<WordedNumber> worded = worded_number_at(tokens, i);
    if (!worded) continue;
    const std::size_t last = i + worded->tokens - 1;
    if (!worded->compound && !single_word_is_value(tokens, i, last)) continue;
    Token& number = tokens[i];
    number.kind = TokenKind::Number;
    number.number = worded->value;
    if (std::isnan(worded->value)) {
      // The words as written, for the question that asks for them in digits.
      for (std::size_t k = i + 1; k <= last; ++k) number.text += " " + tokens[k].text;
      number.unreadable = true;
    } else {
      number.text = complex_part_text(worded->value);  // "1.5", "110"
    }
    number.lower = utf8_lower(number.text);
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1, tokens.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  }
  fold_fractions_of_counts(tokens);
  return tokens;
}

}  // namespace qv::ask
