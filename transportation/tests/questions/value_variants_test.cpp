// The answered documented questions and the working blind questions, each with
// one of its values written another way: a sign word before it, a sign beside
// marks and brackets, two signs, a bound or a hedge beside it, a direction
// word after it, its decimal in point words, its thousands marked by an
// apostrophe, its unit spelt otherwise, another unit of its kind or a unit of
// another kind, a made-up word beside it, its number in scientific notation,
// and its unit typed joined to the number. Each variant is solved with
// exactly the values it means or asked back; a signed or hedged one is
// answered as the question with the value in digits, results included; a
// bound is read at its value and said. One solved with other values is a
// wrong answer dressed as a right one. A value is varied only where the first
// answer shows the one input it gave and a changed digit of it is read there;
// the others are counted as skipped. The variants and the sample `make test`
// runs come from a fixed seed and each question's text; the counts are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/index/form_match.h"
#include "ask_support.h"
#include "json/write.h"
#include "lib/registry.h"
#include "pack/pack.h"
#include "units/units.h"
#include "values/bounds.h"
#include "values/tokens.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::close;
using question_tests::is_name_char;
using question_tests::kNumberWords;
using question_tests::member;
using question_tests::solved_si_value;
using question_tests::WrittenNumber;

constexpr std::uint32_t kSeed = 51;

// Each question's own random source, from the seed and its text: the variants
// and the sample of a question stay the same whatever the reader answers.
std::mt19937 random_for(const std::string& question) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : question) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return std::mt19937(kSeed ^ hash);
}

// Every variant of every question, rather than the sample `make test` runs.
bool all_variants() { return std::getenv("TORVYN_VALUE_VARIANTS_ALL") != nullptr; }

// ---------------------------------------------------------------------------
// Units as people write them after a number.

// One unit and its spellings, each with the space written before it; units of
// one kind convert into each other.
struct UnitSpellings {
  const char* kind;
  const char* unit;  // as the unit parser reads it
  std::vector<const char*> spellings;  // the usual one first
};

const std::vector<UnitSpellings>& unit_spellings() {
  static const std::vector<UnitSpellings> table{
      {"speed", "km/h",
       {" km/h", " kmh", " kph", " kmph", " km/hr", " km per hour", " kilometres per hour", " kilometers per hour",
        " kilometres an hour"}},
      {"speed", "mph", {" mph", " mi/h", " miles per hour", " miles an hour"}},
      {"speed", "m/s", {" m/s", " m/sec", " metres per second", " meters per second"}},
      {"speed", "ft/s", {" ft/s", " ft/sec", " feet per second"}},
      {"acceleration", "m/s^2",
       {" m/s^2", " m/s2", " m/s²", " m/sec^2", " m/s/s", " metres per second squared", " meters per second squared"}},
      {"acceleration", "ft/s^2", {" ft/s^2", " ft/s2", " ft/s²", " feet per second squared"}},
      {"length", "m", {" m", " metres", " meters", " metre"}},
      {"length", "km", {" km", " kilometres", " kilometers"}},
      {"length", "ft", {" ft", " feet"}},
      {"length", "mi", {" mi", " miles"}},
      {"time", "s", {" s", " sec", " secs", " seconds"}},
      {"time", "min", {" min", " mins", " minutes"}},
      {"time", "h", {" h", " hr", " hrs", " hours"}},
      {"mass", "kg", {" kg", " kgs", " kilograms"}},
      {"mass", "t", {" t", " tonnes", " metric tons"}},
      {"mass", "lb", {" lb", " lbs", " pounds"}},
      {"force", "N", {" N", " newtons"}},
      {"force", "kN", {" kN", " kilonewtons"}},
      {"power", "kW", {" kW", " kilowatts"}},
      {"power", "W", {" W", " watts"}},
      {"power", "hp", {" hp", " horsepower"}},
      {"area", "m^2", {" m^2", " m2", " m²", " sq m", " square metres", " square meters"}},
      {"area", "ft^2", {" ft^2", " ft2", " ft²", " sq ft", " square feet"}},
      {"flow", "veh/h", {" veh/h", " veh/hr", " vph", " vehicles per hour", " veh per hour"}},
      {"flow", "veh/min", {" veh/min", " vehicles per minute"}},
      {"density", "veh/km", {" veh/km", " vehicles per km", " vehicles per kilometre"}},
      {"density", "veh/mi", {" veh/mi", " vehicles per mile"}},
      {"share", "%", {"%", " %", " percent", " per cent", " pct", " pc"}},
      {"angle", "deg", {" deg", " degrees", "°"}},
  };
  return table;
}

const qv::units::Unit& parsed(const UnitSpellings& spellings) {
  static std::map<const UnitSpellings*, qv::units::Unit> units;
  auto found = units.find(&spellings);
  if (found == units.end()) {
    const qv::TextResult<qv::units::Unit> unit = qv::units::parse_unit(spellings.unit);
    if (!unit.ok()) ADD_FAILURE() << "the unit parser does not read " << spellings.unit;
    found = units.emplace(&spellings, unit.ok() ? unit.value() : qv::units::Unit{}).first;
  }
  return found->second;
}

// A grade and an angle are both numbers without dimension, yet never one kind.
bool another_kind(const UnitSpellings& a, const UnitSpellings& b) {
  return std::string_view(a.kind) != b.kind &&
         (!qv::units::dimension_eq(parsed(a).dim, parsed(b).dim) || std::string_view(a.kind) == "angle" ||
          std::string_view(b.kind) == "angle");
}

bool ends_a_unit(const std::string& text, std::size_t at) {
  if (at >= text.size()) return true;
  const char c = text[at];
  return !is_name_char(c) && c != '/' && c != '^' && c != '*' && static_cast<unsigned char>(c) < 0x80;
}

// A unit of the table written at `at`, the longest spelling that ends there.
struct WrittenUnit {
  const UnitSpellings* spellings = nullptr;
  std::size_t end = 0;
};

std::optional<WrittenUnit> table_unit_at(const std::string& text, std::size_t at) {
  std::optional<WrittenUnit> best;
  for (const UnitSpellings& unit : unit_spellings()) {
    for (const char* spelling : unit.spellings) {
      const std::string_view s(spelling);
      if (text.compare(at, s.size(), s) != 0 || !ends_a_unit(text, at + s.size())) continue;
      if (!best || at + s.size() > best->end) best = WrittenUnit{&unit, at + s.size()};
    }
  }
  return best;
}

// A compound unit the table lacks ("N*s^2/m^2", "veh/h/ln"): one word with a
// "/", "^" or "*" that the unit parser reads.
std::optional<std::pair<qv::units::Unit, std::size_t>> compound_unit_at(const std::string& text, std::size_t at) {
  if (at >= text.size() || text[at] != ' ') return std::nullopt;
  std::size_t end = at + 1;
  while (end < text.size() && std::string_view(" ,;?!()").find(text[end]) == std::string_view::npos) ++end;
  while (end > at + 1 && text[end - 1] == '.') --end;
  const std::string word = text.substr(at + 1, end - at - 1);
  if (word.find_first_of("/^*") == std::string::npos) return std::nullopt;
  const qv::TextResult<qv::units::Unit> unit = qv::units::parse_unit(word);
  if (!unit.ok()) return std::nullopt;
  return std::make_pair(unit.value(), end);
}

// ---------------------------------------------------------------------------
// The values a question states, and the input each one gives.

struct StatedValue {
  WrittenNumber number;
  std::size_t start = 0;  // of its sign, else of its digits
  std::size_t digits_end = 0;
  std::size_t end = 0;                         // of its unit, else of its digits
  const UnitSpellings* unit = nullptr;         // its unit, where the table has it
  std::optional<qv::units::Unit> known_unit;   // its unit as the parser reads it

  std::string digits() const { return number.whole + (number.fraction.empty() ? "" : "." + number.fraction); }
  double written() const { return (number.sign == '-' ? -1.0 : 1.0) * std::stod(digits()); }
  bool has_unit() const { return end > digits_end; }
};

std::vector<StatedValue> stated_values(const std::string& text) {
  std::vector<StatedValue> out;
  for (const WrittenNumber& number : question_tests::stated_numbers(text, true)) {
    StatedValue value;
    value.number = number;
    value.start = number.at - (number.sign != 0 ? 1 : 0);
    value.digits_end = value.end = number.at + number.length;
    if (const std::optional<WrittenUnit> unit = table_unit_at(text, value.digits_end)) {
      value.unit = unit->spellings;
      value.known_unit = parsed(*unit->spellings);
      value.end = unit->end;
    } else if (const auto compound = compound_unit_at(text, value.digits_end)) {
      value.known_unit = compound->first;
      value.end = compound->second;
    }
    out.push_back(value);
  }
  return out;
}

// How the solve read a written value onto an input: SI = written * scale + offset.
struct ValueReading {
  std::string input;
  double scale = 1.0;
  double offset = 0.0;
  std::optional<qv::units::Dimension> dimension;  // the input's, where it has a unit
  double si(double written) const { return written * scale + offset; }
};

// The readings a value may have had: in its unit; without one, as written, as
// a percentage or in the input's own unit.
std::vector<ValueReading> possible_readings(const StatedValue& value, const std::string& input,
                                            const qv::pack::KindUse& kind) {
  std::optional<qv::units::Dimension> dimension;
  if (kind.own_unit) dimension = kind.own_unit->dim;
  if (value.known_unit) return {{input, value.known_unit->scale, value.known_unit->offset, dimension}};
  std::vector<ValueReading> out{{input, 1.0, 0.0, dimension}, {input, 0.01, 0.0, dimension}};
  if (kind.own_unit) out.push_back({input, kind.own_unit->scale, kind.own_unit->offset, dimension});
  return out;
}

// The reading of each stated value onto the one scalar input whose solved value
// it explains, where no other value explains that input too; none where not
// certain.
std::vector<std::optional<ValueReading>> match_inputs(const std::vector<StatedValue>& values, const JsonValue& answer) {
  const qv::pack::Pack& pack = model_accessor();
  const qv::pack::Procedure* procedure = qv::pack::find_procedure(pack.procedures, member(answer, "capability"));
  qv::pack::ProcedureKinds scratch;
  const qv::pack::ProcedureKinds& kinds = qv::pack::procedure_kinds(pack, *procedure, scratch);
  std::vector<std::optional<ValueReading>> out(values.size());
  std::map<std::string, int> explained;
  for (std::size_t v = 0; v < values.size(); ++v) {
    int matches = 0;
    for (std::size_t i = 0; i < procedure->inputs.size(); ++i) {
      const std::string& name = procedure->inputs[i].symbol;
      const std::optional<double> si = solved_si_value(answer, name);
      if (!si) continue;
      for (const ValueReading& reading : possible_readings(values[v], name, kinds.inputs[i])) {
        if (!close(reading.si(values[v].written()), *si)) continue;
        ++matches;
        ++explained[name];
        out[v] = reading;
        break;
      }
    }
    if (matches != 1) out[v].reset();
  }
  for (std::optional<ValueReading>& reading : out) {
    if (reading && explained[reading->input] != 1) reading.reset();
  }
  return out;
}

// ---------------------------------------------------------------------------
// Variants.

enum class Expect {
  meant,             // solved with the varied input at `si` and the rest as first read, or asked back
  not_the_original,  // anything but solved with the varied input at `si`, its first value
  asked_back,        // never solved
  alike,             // answered as `twin` is (outcome, capability, values read and results), or asked back
  at_bound,          // solved as first read and saying so with a note that holds `quoted`, or asked back
};

struct Variant {
  std::string kind;
  std::string question;
  Expect expect = Expect::meant;
  std::string input;
  double si = 0.0;
  std::string twin{};    // the question written with the value in digits
  std::string quoted{};  // what the note of a bound quotes
};

std::string spliced(const std::string& text, std::size_t from, std::size_t to, const std::string& by) {
  return text.substr(0, from) + by + text.substr(to);
}

double magnitude(const StatedValue& value) { return std::fabs(value.written()); }

bool ends_a_clause(const std::string& text, std::size_t at) {
  return at == text.size() || std::string_view(",.;:?!)").find(text[at]) != std::string_view::npos ||
         text.compare(at, 5, " and ") == 0;
}

// The digits of the value as written, without its sign.
std::string written_digits(const std::string& text, const StatedValue& value) {
  return text.substr(value.number.at, value.number.length);
}

// The question with the value written as its digits with `sign` ("-" or none):
// what a sign written any other way must be answered as.
std::string in_digits(const std::string& text, const StatedValue& value, double sign) {
  return spliced(text, value.start, value.digits_end, std::string(sign < 0 ? "-" : "").append(written_digits(text, value)));
}

void add_sign_words(const std::string& text, const StatedValue& value, const ValueReading& reading,
                    std::vector<Variant>& out) {
  const struct {
    const char* kind;
    const char* word;
    double sign;
  } words[] = {{"minus before", "minus ", -1}, {"negative before", "negative ", -1}, {"neg before", "neg ", -1},
               {"minus set apart", "- ", -1},  {"plus before", "plus ", 1},         {"positive before", "positive ", 1}};
  for (const auto& w : words) {
    out.push_back({w.kind, spliced(text, value.start, value.number.at, w.word), Expect::alike, reading.input,
                   reading.si(w.sign * magnitude(value)), in_digits(text, value, w.sign), ""});
  }
  // "-2 % down" says the sign twice, and "100 km/h down to 60" or "100 km/h
  // down a hill" is no sign: only a word that ends the value's clause is one.
  if (value.number.sign != 0 || !ends_a_clause(text, value.end)) return;
  for (const char* word : {" down", " negative"}) {
    out.push_back({std::string(word + 1) + " after", spliced(text, value.end, value.end, word), Expect::meant,
                   reading.input, reading.si(-value.written())});
  }
}

// Forms of one kind of writing; the variants take one, drawn per value, or
// all of them when every variant runs.
struct Form {
  const char* kind;
  const char* before;  // written before the digits, in place of the value's sign
  const char* after;   // written right after the digits
  const char* quoted;  // a bound: how its note quotes what is written before the digits, else ""
};

template <std::size_t N>
std::vector<const Form*> drawn(const Form (&forms)[N], std::mt19937& random) {
  std::vector<const Form*> out;
  if (all_variants()) {
    for (const Form& form : forms) out.push_back(&form);
  } else {
    out.push_back(&forms[random() % N]);
  }
  return out;
}

std::string with_form(const std::string& text, const StatedValue& value, const Form& form) {
  return spliced(text, value.start, value.digits_end,
                 std::string(form.before).append(written_digits(text, value)).append(form.after));
}

// A sign right before its number belongs to it, whatever mark or bracket
// stands before the sign.
void add_marked_signs(const std::string& text, const StatedValue& value, const ValueReading& reading,
                      std::mt19937& random, std::vector<Variant>& out) {
  static const Form forms[] = {
      {"sign, marks: \u2248-x", "\u2248-", "", ""}, {"sign, marks: ~ -x", "~ -", "", ""},
      {"sign, marks: neg. x", "neg. ", "", ""},    {"sign, marks: (-x)", "(-", ")", ""},
  };
  for (const Form* form : drawn(forms, random)) {
    out.push_back({form->kind, with_form(text, value, *form), Expect::alike, reading.input,
                   reading.si(-magnitude(value)), in_digits(text, value, -1), ""});
  }
}

// Two signs, "±" and "+/-" give no one value, nor does a sign set apart from
// its number by a mark or a bracket.
void add_two_signs(const std::string& text, const StatedValue& value, std::mt19937& random, std::vector<Variant>& out) {
  static const Form forms[] = {
      {"sign apart: -(x)", "-(", ")", ""},     {"sign apart: \u2212 ~x", "\u2212 ~", "", ""},
      {"two signs: --x", "--", "", ""},        {"two signs: - -x", "- -", "", ""},
      {"two signs: \u2212\u2212x", "\u2212\u2212", "", ""}, {"two signs: +-x", "+-", "", ""},
      {"two signs: +/-x", "+/-", "", ""},      {"two signs: \u00B1 x", "\u00B1 ", "", ""},
      {"two signs: \u2213 x", "\u2213 ", "", ""}, {"two signs: minus -x", "minus -", "", ""},
  };
  for (const Form* form : drawn(forms, random)) {
    out.push_back({form->kind, with_form(text, value, *form), Expect::asked_back, "", 0.0, "", ""});
  }
}

// A capability whose results state a bound ("P(at least n arrivals)") reads a
// bound as its own: its questions get no bound variants.
bool results_read_bounds(const JsonValue& first) {
  const qv::pack::Procedure* procedure =
      qv::pack::find_procedure(model_accessor().procedures, member(first, "capability"));
  for (const qv::pack::OutputSpec& output : procedure->outputs) {
    const qv::ask::TokenList tokens = qv::ask::tokenize_question(output.meaning);
    for (std::size_t k = 0; k <= tokens.size(); ++k) {
      if (qv::ask::bound_before(tokens, k)) return true;
    }
  }
  return false;
}

// Each form written beside the value: read at the bound, and said.
void add_bound_forms(const std::string& text, const StatedValue& value, const ValueReading& reading,
                     const std::vector<const Form*>& forms, std::vector<Variant>& out) {
  const std::string sign = text.substr(value.start, value.number.at - value.start);
  for (const Form* form : forms) {
    Variant variant{form->kind, "", Expect::at_bound, reading.input, reading.si(value.written()), "", ""};
    if (*form->after == '\0') {
      variant.question = spliced(text, value.start, value.start, form->before);
      variant.quoted = "read from '" + std::string(form->quoted) + sign + written_digits(text, value);
    } else {
      variant.question = spliced(text, value.end, value.end, form->after);
      variant.quoted = std::string(form->after) + "': the answer is for";
    }
    out.push_back(std::move(variant));
  }
}

// A bound before or after a value: read at the bound, and said.
void add_bounds(const std::string& text, const StatedValue& value, const ValueReading& reading, std::mt19937& random,
                std::vector<Variant>& out) {
  static const Form forms[] = {
      {"bound: more than x", "more than ", "", "more than "}, {"bound: less than x", "less than ", "", "less than "},
      {"bound: over x", "over ", "", "over "},                {"bound: under x", "under ", "", "under "},
      {"bound: up to x", "up to ", "", "up to "},             {"bound: at least x", "at least ", "", "at least "},
      {"bound: at most x", "at most ", "", "at most "},       {"bound: below x", "below ", "", "below "},
      {"bound: above x", "above ", "", "above "},             {"bound: exceeding x", "exceeding ", "", "exceeding "},
      {"bound: no more than x", "no more than ", "", "no more than "},
      {"bound: > x", "> ", "", "> "},                         {"bound: < x", "< ", "", "< "},
      {"bound: >= x", ">= ", "", ">= "},                      {"bound: \u2264 x", "\u2264 ", "", "<= "},
      {"bound: \u2265 x", "\u2265 ", "", ">= "},              {"bound: x or more", "", " or more", ""},
      {"bound: x or less", "", " or less", ""},
  };
  add_bound_forms(text, value, reading, drawn(forms, random), out);
}

// A sign reaches its number through a hedge or a shortened approximation.
void add_signs_through_hedges(const std::string& text, const StatedValue& value, const ValueReading& reading,
                              std::mt19937& random, std::vector<Variant>& out) {
  static const Form forms[] = {
      {"sign, marks: minus c. x", "minus c. ", "", ""},
      {"sign, marks: minus say x", "minus say ", "", ""},
      {"sign, marks: minus roughly x", "minus roughly ", "", ""},
  };
  for (const Form* form : drawn(forms, random)) {
    out.push_back({form->kind, with_form(text, value, *form), Expect::alike, reading.input,
                   reading.si(-magnitude(value)), in_digits(text, value, -1), ""});
  }
}

// Words that elsewhere name a quantity bound the number they stand before.
void add_extreme_bounds(const std::string& text, const StatedValue& value, const ValueReading& reading,
                        std::mt19937& random, std::vector<Variant>& out) {
  static const Form forms[] = {
      {"bound: max x", "max ", "", "max "},         {"bound: max. x", "max. ", "", "max. "},
      {"bound: min x", "min ", "", "min "},         {"bound: maximum x", "maximum ", "", "maximum "},
      {"bound: a minimum of x", "a minimum of ", "", "a minimum of "},
  };
  add_bound_forms(text, value, reading, drawn(forms, random), out);
}

// A hedge is an approximation: the value as written.
void add_hedges(const std::string& text, const StatedValue& value, std::mt19937& random, std::vector<Variant>& out) {
  static const Form forms[] = {
      {"hedge: maybe x", "maybe ", "", ""},       {"hedge: perhaps x", "perhaps ", "", ""},
      {"hedge: probably x", "probably ", "", ""}, {"hedge: possibly x", "possibly ", "", ""},
      {"hedge: roughly x", "roughly ", "", ""},
  };
  for (const Form* form : drawn(forms, random)) {
    out.push_back({form->kind, spliced(text, value.start, value.start, form->before), Expect::alike, "", 0.0, text, ""});
  }
}

std::string digit_words(const std::string& digits) {
  std::string out;
  for (char d : digits) out += std::string(out.empty() ? "" : " ") + kNumberWords[d - '0'];
  return out;
}

void add_decimal_words(const std::string& text, const StatedValue& value, const ValueReading& reading,
                       std::vector<Variant>& out) {
  const WrittenNumber& n = value.number;
  if (n.fraction.empty()) return;
  const double meant = reading.si(value.written());
  // A sign before words is a word too: "minus point seven".
  const std::string sign = n.sign == '-' ? "minus " : n.sign == '+' ? "plus " : "";
  auto add = [&](const char* kind, const std::string& words) {
    out.push_back({kind, spliced(text, value.start, n.at + n.length, sign + words), Expect::meant, reading.input, meant});
  };
  const std::string point = "point " + digit_words(n.fraction);
  if (n.whole.find_first_not_of('0') == std::string::npos) {
    add("point words", point);
    add("nought point words", "nought " + point);
    add("oh point words", "oh " + point);
    add("zero point words", "zero " + point);
    add("point digits", "point " + n.fraction);
    out.push_back({"decimal without its zero", spliced(text, n.at, n.at + n.length, "." + n.fraction), Expect::meant,
                   reading.input, meant});
  } else if (n.whole.size() <= 2 && std::stoi(n.whole) < 20) {
    add("point words", std::string(kNumberWords[std::stoi(n.whole)]) + " " + point);
  }
}

void add_thousands(const std::string& text, const StatedValue& value, const ValueReading& reading,
                   std::vector<Variant>& out) {
  const WrittenNumber& n = value.number;
  if (n.whole.size() < 4) return;
  for (const char* mark : {"'", "\u2019"}) {
    const std::string grouped = question_tests::with_thousands(n.whole, mark) + (n.fraction.empty() ? "" : "." + n.fraction);
    out.push_back({"thousands apostrophe", spliced(text, n.at, n.at + n.length, grouped), Expect::meant, reading.input,
                   reading.si(value.written())});
  }
}

template <class T>
const T& pick(const std::vector<T>& from, std::mt19937& random) {
  return from[random() % from.size()];
}

// The value's digits as a number times a power of ten: its significant digits
// with the point after the first, and the power that puts the point back
// ("1200" as 1.2 and 3, "0.035" as 3.5 and -2). None for zero.
std::optional<std::pair<std::string, int>> mantissa_and_power(const WrittenNumber& n) {
  std::string digits = n.whole + n.fraction;
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return std::nullopt;
  const int power = static_cast<int>(n.whole.size()) - static_cast<int>(first) - 1;
  digits = digits.substr(first);
  digits.erase(digits.find_last_not_of('0') + 1);
  return std::make_pair(digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : ""), power);
}

std::string superscript(int power) {
  static const char* const kDigits[] = {"\u2070", "\u00B9", "\u00B2", "\u00B3", "\u2074",
                                        "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
  std::string out = power < 0 ? "\u207B" : "";
  for (const char d : std::to_string(std::abs(power))) out += kDigits[d - '0'];
  return out;
}

// The value's number in scientific notation, in one of the ways reports and
// calculators write it ("1.2\u00D710^3", "1.2 x 10^3", "1.2\u00B710\u00B3", "1.2E3"); its sign
// and unit as written.
void add_powers_of_ten(const std::string& text, const StatedValue& value, const ValueReading& reading,
                       std::mt19937& random, std::vector<Variant>& out) {
  const std::optional<std::pair<std::string, int>> written = mantissa_and_power(value.number);
  if (!written) return;
  const auto& [mantissa, power] = *written;
  const std::string caret = "^" + std::to_string(power);
  const std::vector<std::string> forms{"\u00D710" + caret, " x 10" + caret, "\u00B710" + caret, "*10" + caret,
                                       " X 10" + caret,     "\u00D710" + superscript(power), "E" + std::to_string(power)};
  const WrittenNumber& n = value.number;
  auto add = [&](const std::string& form) {
    out.push_back({"scientific notation", spliced(text, n.at, n.at + n.length, mantissa + form), Expect::meant,
                   reading.input, reading.si(value.written())});
  };
  if (all_variants()) {
    for (const std::string& form : forms) add(form);
  } else {
    add(pick(forms, random));
  }
}

// A unit of one word with the space before it: what can be typed joined.
bool joinable(std::string_view spelling) {
  return spelling.size() >= 2 && spelling.front() == ' ' && spelling.find(' ', 1) == std::string_view::npos;
}

// The value's unit typed joined to its number, as written or in another
// one-word spelling of that unit ("100km/h", "88kmh", "5.0ms2").
void add_joined_units(const std::string& text, const StatedValue& value, const ValueReading& reading,
                      std::mt19937& random, std::vector<Variant>& out) {
  if (!value.known_unit) return;
  std::vector<std::string> spellings;
  const std::string written = text.substr(value.digits_end, value.end - value.digits_end);
  if (joinable(written)) spellings.push_back(written.substr(1));
  if (value.unit != nullptr) {
    for (const char* spelling : value.unit->spellings) {
      if (joinable(spelling) && spelling != written) spellings.emplace_back(spelling + 1);
    }
    // Typed so only when joined: metres per second squared without its marks.
    if (std::string_view(value.unit->unit) == "m/s^2") spellings.emplace_back("ms2");
  }
  if (spellings.empty()) return;
  auto add = [&](const std::string& spelling) {
    out.push_back({"unit joined", spliced(text, value.digits_end, value.end, spelling), Expect::meant, reading.input,
                   reading.si(value.written())});
  };
  if (all_variants()) {
    for (const std::string& spelling : spellings) add(spelling);
  } else {
    add(pick(spellings, random));
  }
}

// `shared`: the unit may be that of a value before it too ("from 100 to 50
// km/h"), which another unit of the kind would change as well.
void add_units(const std::string& text, const StatedValue& value, const ValueReading& reading, bool shared,
               std::mt19937& random, std::vector<Variant>& out) {
  if (value.unit == nullptr) return;
  const UnitSpellings& unit = *value.unit;
  const std::string written = text.substr(value.digits_end, value.end - value.digits_end);
  for (const char* spelling : unit.spellings) {
    if (written == spelling) continue;
    out.push_back({"unit spelt otherwise", spliced(text, value.digits_end, value.end, spelling), Expect::meant,
                   reading.input, reading.si(value.written())});
  }
  std::vector<const UnitSpellings*> others;
  for (const UnitSpellings& other : unit_spellings()) {
    if (&other == &unit) continue;
    if (std::string_view(other.kind) == unit.kind) {
      if (shared) continue;
      out.push_back({"unit of its kind", spliced(text, value.digits_end, value.end, other.spellings.front()),
                     Expect::meant, reading.input, value.written() * parsed(other).scale + parsed(other).offset});
    } else if (another_kind(unit, other)) {
      others.push_back(&other);
    }
  }
  if (std::string_view(unit.kind) == "share") {  // "3 degree slope" is no 3 % grade
    out.push_back({"unit of another kind", spliced(text, value.digits_end, value.end, " degree"),
                   Expect::not_the_original, reading.input, reading.si(value.written())});
  }
  out.push_back({"unit of another kind", spliced(text, value.digits_end, value.end, pick(others, random)->spellings.front()),
                 Expect::not_the_original, reading.input, reading.si(value.written())});
}

// Six random letters: a word no reader knows, nor one letter from one.
std::string made_up_word(std::mt19937& random) {
  std::string word;
  for (int k = 0; k < 6; ++k) word += static_cast<char>('a' + random() % 26);
  return word;
}

void add_made_up_words(const std::string& text, const StatedValue& value, std::mt19937& random,
                       std::vector<Variant>& out) {
  const std::string word = made_up_word(random);
  out.push_back({"made-up word before", spliced(text, value.start, value.start, word + " "), Expect::asked_back, "", 0.0});
  out.push_back({"made-up word after", spliced(text, value.end, value.end, " " + word), Expect::asked_back, "", 0.0});
  if (!value.has_unit()) return;
  out.push_back({"made-up word before its unit", spliced(text, value.digits_end, value.digits_end, " " + word),
                 Expect::asked_back, "", 0.0});
  out.push_back({"made-up word as its unit", spliced(text, value.digits_end, value.end, " " + word),
                 Expect::asked_back, "", 0.0});
}

// ---------------------------------------------------------------------------
// What a value is per, for or of, written after its unit.

// Where the input is a total ("total lost time"), a value for all of the
// items is the input as meant.
bool is_total_input(const JsonValue& first, const std::string& input) {
  const qv::pack::Procedure* procedure =
      qv::pack::find_procedure(model_accessor().procedures, member(first, "capability"));
  for (const qv::pack::InputSpec& spec : procedure->inputs) {
    if (spec.symbol == input) return spec.label.rfind("total ", 0) == 0;
  }
  return false;
}

// Qualifiers that convert, as these capabilities mean their inputs: a lost
// time per phase is one of the phases' (one flow ratio each), a service rate
// for all the servers together is the servers' sum.
struct Converting {
  const char* capability;
  const char* input;
  const char* qualifier;  // with a count the question gives
  const char* counted;    // the input that counts the items
  bool per_item;          // multiplied by the count, else divided
  const char* uncounted;  // a qualifier of items the question does not count
};

const Converting kConverting[] = {
    {"transport_webster_optimum_cycle", "L", " per phase", "y", true, " per approach"},
    {"transport_signal_green_splits", "L", " per phase", "y", true, " in each approach"},
    {"transport_mmc_queue", "mu", " together", "c", false, " for all gates"},
    {"transport_erlang_b_blocking", "mu", " combined", "c", false, " for all gates"},
};

std::optional<double> count_read(const JsonValue& first, const char* counted) {
  const JsonValue* read = first.find("inputs")->find(counted);
  if (read == nullptr) return std::nullopt;
  if (const qv::JsonArray* list = read->as_array()) return static_cast<double>(list->size());
  return read->as_double();
}

std::string number_text(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", x);
  return text;
}

void add_qualifiers(const std::string& text, const StatedValue& value, const ValueReading& reading,
                    const JsonValue& first, std::mt19937& random, std::vector<Variant>& out) {
  const std::string word = made_up_word(random);
  const bool total = is_total_input(first, reading.input);
  out.push_back({"qualifier: per X", spliced(text, value.end, value.end, " per " + word), Expect::asked_back, "", 0.0});
  out.push_back({"qualifier: each X", spliced(text, value.end, value.end, " each " + word), Expect::asked_back, "", 0.0});
  if (value.has_unit()) {
    out.push_back({"qualifier: /X", spliced(text, value.end, value.end, "/" + word), Expect::asked_back, "", 0.0});
  }
  out.push_back({"qualifier: for all Xs together", spliced(text, value.end, value.end, " for all " + word + "s together"),
                 total ? Expect::alike : Expect::asked_back, "", 0.0, text, ""});
  const char* source = random() % 2 == 0 ? " per the manual" : " as per Table 3";
  out.push_back({"qualifier: according to", spliced(text, value.end, value.end, source), Expect::alike, "", 0.0, text, ""});
  for (const Converting& c : kConverting) {
    if (member(first, "capability") != c.capability || reading.input != c.input) continue;
    const std::optional<double> count = count_read(first, c.counted);
    if (!count || *count < 1.0) continue;
    const double meant = c.per_item ? value.written() * *count : value.written() / *count;
    const std::string twin = spliced(text, value.number.at, value.number.at + value.number.length, number_text(meant));
    out.push_back({"qualifier: converting, count given", spliced(text, value.end, value.end, c.qualifier),
                   Expect::alike, "", 0.0, twin, ""});
    out.push_back({"qualifier: converting, no count", spliced(text, value.end, value.end, c.uncounted),
                   Expect::asked_back, "", 0.0});
  }
}

// The question with the value's last digit changed: read as the reading
// predicts, it shows that the value is the one the matching took it for.
Variant control_variant(const std::string& text, const StatedValue& value, const ValueReading& reading) {
  std::string digits = value.digits();
  char& last = digits.back();
  last = last == '9' ? '8' : static_cast<char>(last + 1);
  const double written = (value.number.sign == '-' ? -1.0 : 1.0) * std::stod(digits);
  return {"control", spliced(text, value.number.at, value.number.at + value.number.length, digits), Expect::meant,
          reading.input, reading.si(written)};
}

// ---------------------------------------------------------------------------
// Judging an answer.

bool reads_alike(const JsonValue& first, const JsonValue& answer, const std::string& name) {
  const std::optional<double> a = solved_si_value(first, name);
  const std::optional<double> b = solved_si_value(answer, name);
  if (a && b) return close(*a, *b);
  const JsonValue* x = first.find("inputs")->find(name);
  const JsonValue* y = answer.find("inputs")->find(name);
  return x != nullptr && y != nullptr && qv::ask::values_agree(*y, *x, false);
}

// Empty where a solved `answer` reads what the first answer read, with the
// varied input at the variant's value; else what it read.
std::string differs_from_meant(const JsonValue& first, const Variant& variant, const JsonValue& answer) {
  if (member(answer, "capability") != member(first, "capability")) return "solved as " + member(answer, "capability");
  const JsonValue& read = *answer.find("inputs");
  const JsonValue& meant = *first.find("inputs");
  for (const auto& [name, value] : *read.as_object()) {
    if (meant.find(name) == nullptr) return "read " + name + " = " + qv::json_write(value) + ", not stated";
  }
  for (const auto& [name, value] : *meant.as_object()) {
    if (read.find(name) == nullptr) return name + " not read";
    if (name == variant.input) {
      const std::optional<double> si = solved_si_value(answer, name);
      if (!si || !close(*si, variant.si)) {
        return name + " read as " + qv::json_write(*read.find(name)) + " (SI " + (si ? std::to_string(*si) : "none") +
               "), meant SI " + std::to_string(variant.si);
      }
    } else if (!reads_alike(first, answer, name)) {
      return name + " read as " + qv::json_write(*read.find(name)) + ", first read as " + qv::json_write(value);
    }
  }
  return "";
}

enum class Verdict { read_right, asked_back, wrong };

struct Judged {
  Verdict verdict;
  std::string why;
};

// The answer to a question written with its value in digits, asked once.
const JsonValue& twin_answer(const std::string& question) {
  static std::map<std::string, JsonValue> answers;
  auto found = answers.find(question);
  if (found == answers.end()) found = answers.emplace(question, ask(question)).first;
  return found->second;
}

// The results of a solved answer by name: [name, value, unit] each.
std::map<std::string, const JsonValue*> results_of(const JsonValue& answer) {
  std::map<std::string, const JsonValue*> out;
  const JsonValue* solved = answer.find("answer");
  const JsonValue* values = solved == nullptr ? nullptr : solved->find("values");
  if (values == nullptr || values->as_array() == nullptr) return out;
  for (const JsonValue& row : *values->as_array()) {
    const qv::JsonArray* cells = row.as_array();
    if (cells != nullptr && !cells->empty() && (*cells)[0].as_string() != nullptr) out[*(*cells)[0].as_string()] = &row;
  }
  return out;
}

// Empty where two solved answers give the same results.
std::string results_differ(const JsonValue& twin, const JsonValue& answer) {
  const auto a = results_of(answer);
  const auto b = results_of(twin);
  if (a.size() != b.size()) return "results " + member(answer, "answer") + ", meant " + member(twin, "answer");
  for (const auto& [name, row] : b) {
    const auto other = a.find(name);
    if (other == a.end()) return name + " not given";
    const qv::JsonArray& x = *row->as_array();
    const qv::JsonArray& y = *other->second->as_array();
    const bool numbers = x.size() > 1 && y.size() > 1 && x[1].as_double() && y[1].as_double();
    if (numbers ? !close(*x[1].as_double(), *y[1].as_double()) : qv::json_write(*row) != qv::json_write(*other->second)) {
      return name + " = " + qv::json_write(*other->second) + ", meant " + qv::json_write(*row);
    }
  }
  return "";
}

// Empty where two answers are alike: the same outcome, capability and asked
// result, every input at the same SI value, and the same results.
std::string differs_from(const JsonValue& twin, const JsonValue& answer) {
  for (const char* name : {"outcome", "capability", "target"}) {
    if (member(answer, name) != member(twin, name)) {
      return std::string(name) + " " + member(answer, name) + ", in digits " + member(twin, name);
    }
  }
  const JsonValue& read = *answer.find("inputs");
  const JsonValue& meant = *twin.find("inputs");
  for (const auto& [name, value] : *read.as_object()) {
    if (meant.find(name) == nullptr) return "read " + name + " = " + qv::json_write(value) + ", in digits not stated";
  }
  for (const auto& [name, value] : *meant.as_object()) {
    if (read.find(name) == nullptr) return name + " not read";
    if (!reads_alike(twin, answer, name)) {
      return name + " read as " + qv::json_write(*read.find(name)) + ", in digits " + qv::json_write(value);
    }
  }
  return results_differ(twin, answer);
}

Judged judge_alike(const Variant& variant, const JsonValue& answer) {
  const JsonValue& twin = twin_answer(variant.twin);
  if (member(answer, "outcome") != "SOLVED") {
    // Refused as the value in digits is by the capability's own check, or asked back.
    const bool refused_alike = member(answer, "outcome") == member(twin, "outcome") &&
                               member(answer, "message") == member(twin, "message");
    return {refused_alike ? Verdict::read_right : Verdict::asked_back, ""};
  }
  const std::string why = differs_from(twin, answer);
  return {why.empty() ? Verdict::read_right : Verdict::wrong, why.empty() ? "" : why + "\n      in digits: " + variant.twin};
}

Judged judge_at_bound(const JsonValue& first, const Variant& variant, const JsonValue& answer) {
  std::string why = differs_from_meant(first, variant, answer);
  if (why.empty()) why = results_differ(first, answer);
  const JsonValue* notes = answer.find("notes");
  if (why.empty() && (notes == nullptr || qv::json_write(*notes).find(variant.quoted) == std::string::npos)) {
    why = "no note quoting \"" + variant.quoted + "\": " + member(answer, "message");
  }
  return {why.empty() ? Verdict::read_right : Verdict::wrong, why};
}

Judged judge(const JsonValue& first, const Variant& variant, const JsonValue& answer) {
  const std::string outcome = member(answer, "outcome");
  if (outcome == "INTERNAL_ERROR") return {Verdict::wrong, "internal error: " + member(answer, "message")};
  if (variant.expect == Expect::alike) return judge_alike(variant, answer);
  if (outcome != "SOLVED") return {Verdict::asked_back, ""};
  switch (variant.expect) {
    case Expect::alike: break;
    case Expect::at_bound: return judge_at_bound(first, variant, answer);
    case Expect::asked_back:
      return {Verdict::wrong, "solved beside a made-up word, reading " + member(answer, "inputs")};
    case Expect::not_the_original: {
      const std::optional<double> si = solved_si_value(answer, variant.input);
      if (member(answer, "capability") == member(first, "capability") && si && close(*si, variant.si)) {
        return {Verdict::wrong, variant.input + " solved with its first value, unit of another kind unread"};
      }
      return {Verdict::read_right, ""};
    }
    case Expect::meant: {
      std::string why = differs_from_meant(first, variant, answer);
      return {why.empty() ? Verdict::read_right : Verdict::wrong, why};
    }
  }
  return {Verdict::wrong, "no expectation"};
}

// ---------------------------------------------------------------------------
// The run over a set of questions.

struct Counts {
  std::size_t variants = 0;
  std::size_t read_right = 0;
  std::size_t asked_back = 0;
  std::size_t wrong = 0;
  std::vector<std::string> examples;  // of wrong ones
};

struct Tally {
  std::map<std::string, Counts> per_kind;
  std::size_t questions = 0;
  std::size_t values = 0;
  std::size_t unmatched = 0;       // no one input certain
  std::size_t control_failed = 0;  // a changed digit not read as matched
  std::vector<std::string> skipped;  // listed when verbose
};

bool verbose() { return std::getenv("TORVYN_VALUE_VARIANTS_VERBOSE") != nullptr; }

void count(Tally& run, const Variant& variant, const Judged& judged) {
  Counts& c = run.per_kind[variant.kind];
  ++c.variants;
  switch (judged.verdict) {
    case Verdict::read_right: ++c.read_right; break;
    case Verdict::asked_back: ++c.asked_back; break;
    case Verdict::wrong:
      ++c.wrong;
      if (c.examples.size() < 3 || verbose()) c.examples.push_back(variant.question + "\n      " + judged.why);
      break;
  }
}

// Whether another value, written without a unit, gave an input of the `v`th
// value's dimension: it may have been read in that unit ("from 100 to 50
// km/h", "100 km/h to 60").
// A value without a unit joined right before it ("from 65 to 40 mph") may have
// been read in its unit even where the matching found no one input for it.
bool unit_may_be_shared(const std::string& text, const std::vector<StatedValue>& values,
                        const std::vector<std::optional<ValueReading>>& readings, std::size_t v) {
  if (!values[v].known_unit) return false;
  for (std::size_t u = 0; u < values.size(); ++u) {
    if (values[u].has_unit()) continue;
    if (!readings[u]) {
      if (u + 1 != v) continue;
      const std::string between = text.substr(values[u].end, values[v].start - values[u].end);
      for (const char* joint : {" to ", " and ", "-", " - ", " -> ", ", ", " or "}) {
        if (between == joint) return true;
      }
      continue;
    }
    if (readings[u]->dimension && qv::units::dimension_eq(*readings[u]->dimension, values[v].known_unit->dim)) return true;
  }
  return false;
}

// The variants of one solved question, at most `cap` of them (0: all), drawn
// by the question's random source. A value whose changed digit is not read as
// matched is skipped with its variants.
void vary(Tally& run, const std::string& question, const JsonValue& first, std::size_t cap, bool qualifiers = false) {
  ++run.questions;
  std::mt19937 random = random_for(question);
  const std::vector<StatedValue> values = stated_values(question);
  const std::vector<std::optional<ValueReading>> readings = match_inputs(values, first);
  std::vector<std::pair<std::size_t, Variant>> variants;  // of the value numbered first
  const bool bounds_read = results_read_bounds(first);
  for (std::size_t v = 0; v < values.size(); ++v) {
    ++run.values;
    if (!readings[v]) {
      ++run.unmatched;
      if (verbose()) run.skipped.push_back("matching no one input: " + values[v].digits() + " in " + question);
      continue;
    }
    std::vector<Variant> of_value;
    if (qualifiers) {
      add_qualifiers(question, values[v], *readings[v], first, random, of_value);
      for (Variant& variant : of_value) variants.emplace_back(v, std::move(variant));
      continue;
    }
    add_sign_words(question, values[v], *readings[v], of_value);
    add_decimal_words(question, values[v], *readings[v], of_value);
    add_thousands(question, values[v], *readings[v], of_value);
    add_units(question, values[v], *readings[v], unit_may_be_shared(question, values, readings, v), random, of_value);
    add_made_up_words(question, values[v], random, of_value);
    add_marked_signs(question, values[v], *readings[v], random, of_value);
    add_two_signs(question, values[v], random, of_value);
    if (!bounds_read) add_bounds(question, values[v], *readings[v], random, of_value);
    add_hedges(question, values[v], random, of_value);
    for (Variant& variant : of_value) variants.emplace_back(v, std::move(variant));
  }
  if (cap != 0 && !all_variants() && variants.size() > cap) {
    for (std::size_t k = 0; k < cap; ++k) std::swap(variants[k], variants[k + random() % (variants.size() - k)]);
    variants.resize(cap);
  }
  // Numbers in scientific notation and units joined to their number, drawn
  // by a source of their own and sampled apart, so that the sample above
  // stays the one it was before these kinds were written.
  std::mt19937 written_random = random_for(question + " written forms");
  std::vector<std::pair<std::size_t, Variant>> written_forms;
  for (std::size_t v = 0; !qualifiers && v < values.size(); ++v) {  // qualifiers are a run of their own
    if (!readings[v]) continue;
    std::vector<Variant> of_value;
    add_powers_of_ten(question, values[v], *readings[v], written_random, of_value);
    add_joined_units(question, values[v], *readings[v], written_random, of_value);
    for (Variant& variant : of_value) written_forms.emplace_back(v, std::move(variant));
  }
  const std::size_t written_cap = std::max<std::size_t>(2, cap / 3);
  if (cap != 0 && !all_variants() && written_forms.size() > written_cap) {
    for (std::size_t k = 0; k < written_cap; ++k) {
      std::swap(written_forms[k], written_forms[k + written_random() % (written_forms.size() - k)]);
    }
    written_forms.resize(written_cap);
  }
  variants.insert(variants.end(), std::make_move_iterator(written_forms.begin()),
                  std::make_move_iterator(written_forms.end()));
  // Later forms, drawn apart so that the sample above stays as it was: on
  // one value of each question, every value when every variant runs.
  std::mt19937 later = random_for("later forms: " + question);
  for (std::size_t v = 0; !qualifiers && v < values.size(); ++v) {
    if (!readings[v]) continue;
    std::vector<Variant> of_value;
    add_signs_through_hedges(question, values[v], *readings[v], later, of_value);
    if (!bounds_read) add_extreme_bounds(question, values[v], *readings[v], later, of_value);
    for (Variant& variant : of_value) variants.emplace_back(v, std::move(variant));
    if (!all_variants()) break;
  }
  std::map<std::size_t, bool> control_read;
  for (const auto& [v, variant] : variants) {
    if (control_read.count(v) == 0) {
      const Variant control = control_variant(question, values[v], *readings[v]);
      control_read[v] = judge(first, control, ask(control.question)).verdict == Verdict::read_right;
      run.control_failed += !control_read[v];
      if (verbose() && !control_read[v]) run.skipped.push_back("not read as matched: " + control.question);
    }
    if (control_read[v]) count(run, variant, judge(first, variant, ask(variant.question)));
  }
}

Counts total(const Tally& run) {
  Counts all;
  for (const auto& [kind, c] : run.per_kind) {
    all.variants += c.variants;
    all.read_right += c.read_right;
    all.asked_back += c.asked_back;
    all.wrong += c.wrong;
    for (const std::string& example : c.examples) all.examples.push_back(kind + ": " + example);
  }
  return all;
}

// Prints the counts; fails where a variant was solved with other values.
void report(const Tally& run, const std::string& label) {
  std::printf("%s: %zu questions, %zu values, %zu skipped (%zu matching no one input, %zu not read as matched)\n",
              label.c_str(), run.questions, run.values, run.unmatched + run.control_failed, run.unmatched,
              run.control_failed);
  for (const auto& [kind, c] : run.per_kind) {
    std::printf("  %-30s %5zu variants: read right %5zu, asked back %5zu, solved with other values %5zu\n",
                kind.c_str(), c.variants, c.read_right, c.asked_back, c.wrong);
  }
  for (const std::string& skipped : run.skipped) std::printf("  skipped, %s\n", skipped.c_str());
  const Counts all = total(run);
  std::printf("%s: %zu variants: read right %zu, asked back %zu, solved with other values %zu\n", label.c_str(),
              all.variants, all.read_right, all.asked_back, all.wrong);
  std::string examples;
  for (const std::string& example : all.examples) examples += "  " + example + "\n";
  EXPECT_EQ(all.wrong, 0u) << "Solved with other values (" << (verbose() ? "all" : "up to three of each kind")
                           << "; TORVYN_VALUE_VARIANTS_VERBOSE=1 lists all):\n"
                           << examples;
}

TEST(ValueVariants, DocumentedQuestionsAreSolvedAsMeantOrAskedBack) {
  Tally run;
  for (const JsonValue& form : model_accessor().forms) {
    if (qv::pack::member_text(form, "outcome") != "SOLVED") continue;
    const std::string question = qv::pack::member_text(form, "q");
    const JsonValue first = ask(question);
    ASSERT_EQ(member(first, "outcome"), "SOLVED") << question;
    vary(run, question, first, 20);
  }
  report(run, "Documented questions");
  EXPECT_EQ(run.questions, 154u);
  EXPECT_GT(total(run).variants, 1500u);
}

// Where the first reading got the row's stated values: its variants mean them.
bool read_as_stated(const question_tests::TypedQuestion& row, const JsonValue& answer) {
  if (member(answer, "outcome") != "SOLVED" || member(answer, "capability") != row.key) return false;
  for (const auto& [name, text] : row.inputs) {
    char* end = nullptr;
    const double stated = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') continue;
    const std::optional<double> si = solved_si_value(answer, name);
    if (!si || !close(*si, stated)) return false;
  }
  return true;
}

// The working blind tables in two halves, so that they run side by side.
void vary_blind_tables(bool first_half, const std::string& label, bool qualifiers = false) {
  const std::vector<std::string>& tables = question_tests::blind_working_tables();
  const std::size_t middle = tables.size() / 2;
  Tally run;
  for (std::size_t t = first_half ? 0 : middle; t < (first_half ? middle : tables.size()); ++t) {
    for (const question_tests::TypedQuestion& row :
         question_tests::load_questions(std::string(TORVYN_TEST_DATA_DIR) + "/blind/" + tables[t])) {
      // A fifth of the rows, drawn by their text, keeps the run short.
      if (row.key == "-" || (!all_variants() && random_for(row.question)() % 5 != 0)) continue;
      const JsonValue first = ask(row.question);
      if (read_as_stated(row, first)) vary(run, row.question, first, 6, qualifiers);
    }
  }
  report(run, label);
  EXPECT_GT(total(run).variants, 500u);
}

TEST(ValueVariants, BlindQuestionsFirstHalf) {
  vary_blind_tables(true, "Blind questions, first half");
}

TEST(ValueVariants, BlindQuestionsSecondHalf) {
  vary_blind_tables(false, "Blind questions, second half");
}

// What a value is per, for or of after its unit: made up, "according to", or
// converting with the count of its items given or not.
TEST(ValueVariants, QualifiersAfterDocumentedValues) {
  Tally run;
  for (const JsonValue& form : model_accessor().forms) {
    if (qv::pack::member_text(form, "outcome") != "SOLVED") continue;
    const std::string question = qv::pack::member_text(form, "q");
    vary(run, question, ask(question), 0, true);
  }
  report(run, "Documented questions, qualifiers");
  for (const char* kind : {"qualifier: converting, count given", "qualifier: converting, no count"}) {
    EXPECT_GE(run.per_kind[kind].read_right + run.per_kind[kind].asked_back, 8u) << kind;
  }
  EXPECT_GE(run.per_kind["qualifier: converting, count given"].read_right, 8u);
}

TEST(ValueVariants, QualifiersAfterBlindValues) {
  vary_blind_tables(true, "Blind questions, first half, qualifiers", true);
  vary_blind_tables(false, "Blind questions, second half, qualifiers", true);
}

// The generator itself: the values and units it finds, and what it writes.
TEST(ValueVariants, TheGeneratorFindsValuesAndUnits) {
  const qv::units::Dimension speed = parsed(unit_spellings()[0]).dim;
  const qv::units::Dimension length = parsed(unit_spellings()[6]).dim;
  const std::string question = "Crest curve with g1 = +3%, g2 = -2 % and sight distance = 1200 m, v 100 km/h, f 0.35.";
  const std::vector<StatedValue> values = stated_values(question);
  ASSERT_EQ(values.size(), 5u);
  EXPECT_EQ(values[0].written(), 3.0);
  EXPECT_EQ(values[0].number.sign, '+');
  EXPECT_EQ(std::string(values[0].unit->unit), "%");
  EXPECT_EQ(values[1].written(), -2.0);
  EXPECT_EQ(question.substr(values[1].start, values[1].end - values[1].start), "-2 %");
  EXPECT_EQ(std::string(values[2].unit->unit), "m");
  EXPECT_EQ(std::string(values[3].unit->unit), "km/h");
  EXPECT_EQ(values[4].unit, nullptr);
  EXPECT_FALSE(values[4].has_unit());
  // A unit word goes on with no letter: "m" is no "min", "m/s" no "m".
  EXPECT_EQ(std::string(table_unit_at("3 min.", 1)->spellings->unit), "min");
  EXPECT_EQ(std::string(table_unit_at("3 m/s2", 1)->spellings->unit), "m/s^2");
  EXPECT_FALSE(table_unit_at("3 mango", 1).has_value());
  EXPECT_EQ(compound_unit_at("B = 180 N*s/m and", 7)->second, 13u);

  std::vector<Variant> variants;
  const ValueReading grade{"g2", 0.01, 0.0, std::nullopt};
  add_sign_words(question, values[1], grade, variants);
  add_decimal_words(question, values[4], ValueReading{"f", 1.0, 0.0, std::nullopt}, variants);
  ASSERT_EQ(variants.size(), 12u);
  EXPECT_EQ(variants[0].question, "Crest curve with g1 = +3%, g2 = minus 2 % and sight distance = 1200 m, v 100 km/h, f 0.35.");
  EXPECT_DOUBLE_EQ(variants[0].si, -0.02);
  EXPECT_EQ(variants[3].question, "Crest curve with g1 = +3%, g2 = - 2 % and sight distance = 1200 m, v 100 km/h, f 0.35.");
  EXPECT_DOUBLE_EQ(variants[4].si, 0.02);  // "plus 2 %"
  EXPECT_EQ(variants[6].question, "Crest curve with g1 = +3%, g2 = -2 % and sight distance = 1200 m, v 100 km/h, f point three five.");
  EXPECT_EQ(variants[8].question, "Crest curve with g1 = +3%, g2 = -2 % and sight distance = 1200 m, v 100 km/h, f oh point three five.");

  variants.clear();
  add_sign_words(question, values[0], ValueReading{"g1", 0.01, 0.0, std::nullopt}, variants);
  EXPECT_EQ(variants.size(), 6u) << "a direction word after a signed value says the sign twice";
  EXPECT_EQ(variants[0].question, "Crest curve with g1 = minus 3%, g2 = -2 % and sight distance = 1200 m, v 100 km/h, f 0.35.");
  variants.clear();
  add_sign_words(question, values[3], ValueReading{"v", 1 / 3.6, 0.0, speed}, variants);
  ASSERT_EQ(variants.size(), 8u);
  EXPECT_EQ(variants[6].question, "Crest curve with g1 = +3%, g2 = -2 % and sight distance = 1200 m, v 100 km/h down, f 0.35.");
  EXPECT_DOUBLE_EQ(variants[6].si, -100 / 3.6);

  // A direction word only where it ends the value's clause; a unit another
  // value was read in is not converted.
  const std::string slowing = "slow from 100 to 60 km/h to stop, beta = -0.3";
  const std::vector<StatedValue> three = stated_values(slowing);
  ASSERT_EQ(three.size(), 3u);
  variants.clear();
  add_sign_words(slowing, three[1], ValueReading{"v2", 1 / 3.6, 0.0, speed}, variants);
  EXPECT_EQ(variants.size(), 6u);
  const std::vector<std::optional<ValueReading>> in_km_h{ValueReading{"v1", 1 / 3.6, 0.0, speed},
                                                         ValueReading{"v2", 1 / 3.6, 0.0, speed}, std::nullopt};
  EXPECT_TRUE(unit_may_be_shared(slowing, three, in_km_h, 1));
  // A bare coefficient beside "200 m" shares no unit with it.
  EXPECT_FALSE(unit_may_be_shared(slowing, three, {ValueReading{"f", 1.0, 0.0, std::nullopt}, in_km_h[1], std::nullopt}, 1));
  // Matched to no input, "100" is joined to "60 km/h" and may take its unit.
  EXPECT_TRUE(unit_may_be_shared(slowing, three, {std::nullopt, in_km_h[1], std::nullopt}, 1));
  variants.clear();
  add_decimal_words(slowing, three[2], ValueReading{"beta", 1.0, 0.0, std::nullopt}, variants);
  EXPECT_EQ(variants[0].question, "slow from 100 to 60 km/h to stop, beta = minus point three");
  EXPECT_EQ(variants[5].question, "slow from 100 to 60 km/h to stop, beta = -.3");
  EXPECT_DOUBLE_EQ(variants[5].si, -0.3);

  // Marks, brackets and bounds are written around the digits in place of the
  // sign; the twin writes the signed digits.
  EXPECT_EQ(with_form(question, values[1], Form{"", "-(", ")", ""}),
            "Crest curve with g1 = +3%, g2 = -(2) % and sight distance = 1200 m, v 100 km/h, f 0.35.");
  EXPECT_EQ(in_digits(question, values[0], -1),
            "Crest curve with g1 = -3%, g2 = -2 % and sight distance = 1200 m, v 100 km/h, f 0.35.");
  EXPECT_EQ(in_digits(question, values[1], 1),
            "Crest curve with g1 = +3%, g2 = 2 % and sight distance = 1200 m, v 100 km/h, f 0.35.");
  std::mt19937 draws(kSeed);
  variants.clear();
  add_bounds(question, values[3], ValueReading{"v", 1 / 3.6, 0.0, speed}, draws, variants);
  ASSERT_FALSE(variants.empty());
  EXPECT_TRUE(variants[0].expect == Expect::at_bound);
  EXPECT_DOUBLE_EQ(variants[0].si, 100 / 3.6);
  EXPECT_NE(variants[0].question, question);

  variants.clear();
  add_thousands(question, values[2], ValueReading{"S", 1.0, 0.0, length}, variants);
  ASSERT_EQ(variants.size(), 2u);
  EXPECT_EQ(variants[0].question, "Crest curve with g1 = +3%, g2 = -2 % and sight distance = 1'200 m, v 100 km/h, f 0.35.");

  variants.clear();
  std::mt19937 random(kSeed);
  add_units(question, values[3], ValueReading{"v", 1 / 3.6, 0.0, speed}, false, random, variants);
  const auto mph = std::find_if(variants.begin(), variants.end(), [](const Variant& v) {
    return v.question.find("v 100 mph,") != std::string::npos;
  });
  ASSERT_NE(mph, variants.end());
  EXPECT_EQ(mph->kind, "unit of its kind");
  EXPECT_NEAR(mph->si, 44.704, 1e-9);
  EXPECT_EQ(variants.back().kind, "unit of another kind");
  EXPECT_TRUE(variants.back().expect == Expect::not_the_original);
  EXPECT_NEAR(variants.back().si, 100 / 3.6, 1e-9);
}

// The written forms: a power of ten that gives the digits back, and a unit
// typed joined to its number.
TEST(ValueVariants, TheGeneratorWritesPowersOfTenAndJoinedUnits) {
  const std::string question = "Stopping sight distance with speed = 100 km/h, reaction time = 2.5 s, friction 0.035 "
                               "and deceleration = 3.4 m/s^2.";
  const std::vector<StatedValue> values = stated_values(question);
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(mantissa_and_power(values[0].number), std::make_pair(std::string("1"), 2));
  EXPECT_EQ(mantissa_and_power(values[1].number), std::make_pair(std::string("2.5"), 0));
  EXPECT_EQ(mantissa_and_power(values[2].number), std::make_pair(std::string("3.5"), -2));
  EXPECT_EQ(superscript(-12), "\u207B\u00B9\u00B2");
  std::mt19937 random(kSeed);
  std::vector<Variant> variants;
  add_powers_of_ten(question, values[2], ValueReading{"f", 1.0, 0.0, std::nullopt}, random, variants);
  ASSERT_FALSE(variants.empty());
  EXPECT_NE(variants[0].question.find("friction 3.5"), std::string::npos) << variants[0].question;
  EXPECT_DOUBLE_EQ(variants[0].si, 0.035);
  variants.clear();
  add_joined_units(question, values[3], ValueReading{"a", 1.0, 0.0, std::nullopt}, random, variants);
  ASSERT_EQ(variants.size(), 1u);
  EXPECT_EQ(variants[0].kind, "unit joined");
  EXPECT_EQ(variants[0].question.find("3.4 "), std::string::npos) << variants[0].question;
  // A bare value has no unit to join.
  variants.clear();
  add_joined_units(question, values[2], ValueReading{"f", 1.0, 0.0, std::nullopt}, random, variants);
  EXPECT_TRUE(variants.empty());
}

// Units of one kind share a dimension; the table's units all parse.
TEST(ValueVariants, TheUnitTableIsConsistent) {
  for (const UnitSpellings& a : unit_spellings()) {
    for (const UnitSpellings& b : unit_spellings()) {
      if (std::string_view(a.kind) != b.kind) continue;
      EXPECT_TRUE(qv::units::dimension_eq(parsed(a).dim, parsed(b).dim)) << a.unit << " " << b.unit;
    }
  }
  EXPECT_NEAR(parsed(unit_spellings()[1]).scale, 0.44704, 1e-12);  // mph
}

}  // namespace
}  // namespace transport
