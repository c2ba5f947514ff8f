// Values written in structures: the links of a network in prose or in
// brackets, and observations written as pairs ("75@15, 60@35").
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "ask/index/form_reader.h"
#include "ask/index/index.h"
#include "ask/reader/reader_sets.h"
#include "ask/reader/reader_steps.h"
#include "ask/words/reader_words.h"
#include "text/text_util.h"
#include "text/unicode.h"
#include "values/bounds.h"
#include "values/number_words.h"
#include "values/value_reader.h"

namespace qv::ask {

namespace {

constexpr std::size_t kFewestProseLinks = 2;
constexpr std::size_t kNameWordsReach = 4;
constexpr std::size_t kUnitNoteReach = 8;

struct LinkValue {
  double number = 0.0;
  std::optional<UnitReading> unit;
};

struct Link {
  std::string from;
  std::string to;
  LinkValue value;
  std::optional<LinkValue> speed;
  bool stopped = false;  // the value reader stopped its value: the run is in doubt
  bool value_first = false;  // "800 trips from A to D"
};

struct LinkRun {
  std::size_t first = 0;  // the first token of the run, or its bracket list
  std::size_t end = 0;    // one past the last token
  std::vector<Link> links;
  std::vector<std::string> words;  // the count nouns written after values ("500 trips")
  bool complete = true;            // false when some link has a speed and another none
  std::string doubt;               // why a bracketed run's values read no one value
  bool journey = false;            // one link written value first beside a network
};

bool is_plain_name(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

bool is_whole_number(const Token& token) {
  return token.kind == TokenKind::Number && token.text.find_first_not_of("0123456789") == std::string::npos;
}

using LinkName = std::pair<std::pair<std::string, std::string>, std::size_t>;

bool is_capitalised(const Token& token) { return token.text.front() >= 'A' && token.text.front() <= 'Z'; }

// A place written as a name of its own: a word of letters and digits that is
// no stop word unless written with a capital ("A", "Home", "Z3").
bool is_place_word(const Token& token) {
  return token.kind == TokenKind::Word && is_plain_name(token.text) &&
         (is_capitalised(token) || !is_stop_word(token.lower));
}

// "Home to Mall": two places written with capitals, joined by "to"; "from A
// to D": any two places after "from". Lower-case words joined by "to" are
// prose ("speed to stop"), not a link.
std::optional<LinkName> link_written_to_at(const TokenList& tokens, std::size_t p) {
  const bool from = tokens[p].lower == "from";
  const std::size_t first = p + (from ? 1 : 0);
  if (first + 2 >= tokens.size() || tokens[first + 1].lower != "to") return std::nullopt;
  const Token& a = tokens[first];
  const Token& b = tokens[first + 2];
  if (!is_place_word(a) || !is_place_word(b) || a.text == b.text) return std::nullopt;
  if (!from && !ends_link_written_to(tokens, first + 2)) return std::nullopt;
  return std::make_pair(std::make_pair(a.text, b.text), first + 3);
}

// "A-B", "Home-Mall" (one word), "1-2" (two numbers and a dash, unspaced),
// "Home to Mall" or "from A to D": the two places and the token after the name.
std::optional<LinkName> link_name_at(const TokenList& tokens, std::size_t p) {
  if (p >= tokens.size()) return std::nullopt;  // a run that ends with its separator
  if (std::optional<LinkName> written = link_written_to_at(tokens, p)) return written;
  const Token& token = tokens[p];
  if (token.kind == TokenKind::Word) {
    const std::size_t dash = token.text.find('-');
    if (dash == std::string::npos) return std::nullopt;
    const std::string from = token.text.substr(0, dash);
    const std::string to = token.text.substr(dash + 1);
    if (!is_plain_name(from) || !is_plain_name(to) || from == to) return std::nullopt;
    return std::make_pair(std::make_pair(from, to), p + 1);
  }
  if (p + 2 < tokens.size() && is_whole_number(token) && tokens[p + 1].text == "-" && !tokens[p + 1].space_before &&
      is_whole_number(tokens[p + 2]) && !tokens[p + 2].space_before && token.text != tokens[p + 2].text) {
    return std::make_pair(std::make_pair(token.text, tokens[p + 2].text), p + 3);
  }
  return std::nullopt;
}

// A number and the unit written after it; `at` moves past both.
std::optional<LinkValue> value_at(const TokenList& tokens, std::size_t& at) {
  if (at >= tokens.size() || tokens[at].kind != TokenKind::Number || !std::isfinite(tokens[at].number)) {
    return std::nullopt;
  }
  LinkValue value{tokens[at].number, read_stated_unit(tokens, at)};
  at += 1 + (value.unit ? value.unit->used : 0);
  return value;
}

bool is_speed(const LinkValue& value) {
  static const units::Dimension kSpeed = units::parse_unit("m/s").value().dim;
  return value.unit && units::dimension_eq(value.unit->unit.dim, kSpeed);
}

// "at 60 km/h", "@ 80", "(50 km/h)", or "60 km/h" straight after the link's
// value: the speed written with a link.
std::optional<LinkValue> speed_at(const TokenList& tokens, std::size_t& at) {
  if (at >= tokens.size()) return std::nullopt;
  std::size_t k = at;
  if (tokens[k].kind == TokenKind::Number) {
    std::optional<LinkValue> speed = value_at(tokens, k);
    if (!speed || !is_speed(*speed)) return std::nullopt;
    at = k;
    return speed;
  }
  const bool bracket = tokens[k].text == "(";
  if (!bracket && tokens[k].lower != "at" && tokens[k].text != "@") return std::nullopt;
  ++k;
  std::optional<LinkValue> speed = value_at(tokens, k);
  if (!speed) return std::nullopt;
  // "P-R 25 km at 80, 60 and 100 km/h": a list of every link's speed, not the last link's.
  if (!bracket && k + 1 < tokens.size() && tokens[k].text == "," && tokens[k + 1].kind == TokenKind::Number &&
      !link_name_at(tokens, k + 1)) {
    return std::nullopt;
  }
  if (bracket) {
    if (k >= tokens.size() || tokens[k].text != ")") return std::nullopt;
    ++k;
  }
  at = k;
  return speed;
}

bool is_plain_word(const Token& token) {
  return token.kind == TokenKind::Word && token.text.find('-') == std::string::npos;
}

// Words that join a link to its value as a verb does ("A-B is 10 km",
// "B-C takes 7 min").
bool is_link_verb(const Token& token) {
  return token.lower == "of" || token.lower == "is" || token.lower == "are" || token.lower == "takes" ||
         token.lower == "take";
}

// Where a link's value would begin: after its name, an optional "of" or
// verb and a mark that parts a name from its value ("A-C: 3", "A-C = 3",
// "A-C → 3").
std::size_t link_value_start(const TokenList& tokens, std::size_t after_name) {
  std::size_t k = after_name;
  if (k < tokens.size() && is_link_verb(tokens[k])) ++k;
  return k + separator_mark_at(tokens, k);
}

// "A-B (5 min)", "A-B (4 km, 30 km/h)": a value written in brackets after
// the link, with its speed after a comma; `at` moves past the closing bracket.
std::optional<LinkValue> bracketed_value_at(const TokenList& tokens, std::size_t& at, std::optional<LinkValue>& speed) {
  if (at >= tokens.size() || tokens[at].text != "(") return std::nullopt;
  std::size_t k = at + 1;
  std::optional<LinkValue> value = value_at(tokens, k);
  if (!value || k >= tokens.size()) return std::nullopt;
  std::optional<LinkValue> written_speed;
  if (tokens[k].text == ",") {
    ++k;
    written_speed = value_at(tokens, k);
    if (!written_speed || !is_speed(*written_speed) || k >= tokens.size()) return std::nullopt;
  }
  if (tokens[k].text != ")") return std::nullopt;
  at = k + 1;
  if (written_speed) speed = written_speed;
  return value;
}

// A count noun written after a value ("500 trips"), kept among the run's words.
void take_count_noun(const TokenList& tokens, std::size_t& k, const std::optional<UnitReading>& unit,
                     std::vector<std::string>& words) {
  if (!unit && k < tokens.size() && is_plain_word(tokens[k]) && tokens[k].lower != "at" && tokens[k].lower != "and" &&
      tokens[k].lower != "from" && !is_stop_word(tokens[k].lower)) {
    words.push_back(normalize_word(tokens[k].lower));
    ++k;
  }
}

// "800 trips from A to D", "300 from B to D", "1200 trips A to C": a value
// written before the link it is of, which then names it with "from", or after
// a count noun as two capitalised places joined by "to".
std::optional<Link> value_first_link_at(const TokenList& tokens, std::size_t& at, std::vector<std::string>& words) {
  std::size_t k = at;
  const bool stopped = k < tokens.size() && tokens[k].kind == TokenKind::Number && tokens[k].stopped;
  std::optional<LinkValue> value = value_at(tokens, k);
  if (!value) return std::nullopt;
  std::vector<std::string> nouns;
  take_count_noun(tokens, k, value->unit, nouns);
  // "500 trips go from A to C": one verb may stand before "from".
  if (k + 1 < tokens.size() && tokens[k + 1].lower == "from" && is_plain_word(tokens[k]) &&
      !is_capitalised(tokens[k])) {
    ++k;
  }
  const bool counted = !nouns.empty() && k < tokens.size() && tokens[k].lower != "from";
  if (k >= tokens.size() || (tokens[k].lower != "from" && !counted)) return std::nullopt;
  const std::optional<LinkName> name = link_written_to_at(tokens, k);
  if (!name) return std::nullopt;
  words.insert(words.end(), nouns.begin(), nouns.end());
  at = name->second;
  return Link{name->first.first, name->first.second, *value, std::nullopt, stopped, true};
}

// One link from `at`: its name, an optional "of" or separator, its value with
// its unit, a count noun ("500 trips") and its speed.
std::optional<Link> link_at(const TokenList& tokens, std::size_t& at, std::vector<std::string>& words) {
  if (std::optional<Link> link = value_first_link_at(tokens, at, words)) return link;
  const auto name = link_name_at(tokens, at);
  if (!name) return std::nullopt;
  std::size_t k = name->second;
  std::optional<LinkValue> bracketed_speed;
  if (std::optional<LinkValue> value = bracketed_value_at(tokens, k, bracketed_speed)) {
    if (!bracketed_speed) bracketed_speed = speed_at(tokens, k);
    Link link{name->first.first, name->first.second, *value, bracketed_speed, false};
    at = k;
    return link;
  }
  k = link_value_start(tokens, name->second);
  // "A-C about 3", "A-C ~ 3": the value as written.
  if (k < tokens.size() && is_approximation(tokens[k])) ++k;
  const bool stopped = k < tokens.size() && tokens[k].kind == TokenKind::Number && tokens[k].stopped;
  std::optional<LinkValue> value = value_at(tokens, k);
  if (!value) return std::nullopt;
  take_count_noun(tokens, k, value->unit, words);
  Link link{name->first.first, name->first.second, *value, speed_at(tokens, k), stopped};
  at = k;
  return link;
}

// "B-C below 8", "B-C < 8", "B-C >= 8": a word, or a mark that is no
// separator, between a link and its value that the link does not take; the
// doubt that names it, or none.
std::optional<std::string> word_before_link_value(const TokenList& tokens, std::size_t at) {
  const auto name = link_name_at(tokens, at);
  if (!name) return std::nullopt;
  const std::size_t k = link_value_start(tokens, name->second);
  std::size_t number = k + 1;
  // ">=", "<=": one mark written with two signs.
  if (number < tokens.size() && tokens[k].kind == TokenKind::Symbol && tokens[number].text == "=" &&
      !tokens[number].space_before) {
    ++number;
  }
  // A number the value reader stopped has its doubt already.
  if (number >= tokens.size() || tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::List ||
      tokens[number].kind != TokenKind::Number || tokens[number].unreadable) {
    return std::nullopt;
  }
  // "from Home to Office: Home-Mall 5 km": the journey asked before the links.
  if (link_name_at(tokens, k)) return std::nullopt;
  const std::string link = name->first.first + "-" + name->first.second;
  if (tokens[k].kind == TokenKind::Symbol) {
    // A bracket or a separator ends the run; a bound keeps the link from its value.
    const std::optional<BoundWords> bound = bound_before(tokens, number);
    if (!bound || bound->length != number - k) return std::nullopt;
    return "the mark '" + written_tokens(tokens, k, number) + "' between the link " + link + " and " +
           tokens[number].text + " is not one this reader reads there: write the link with its value alone";
  }
  return "the word '" + tokens[k].text + "' between the link " + link + " and " + tokens[number].text +
         " is not one this reader reads there: write the link with its value alone";
}

// Links separated by commas, semicolons or "and", from `at`. A link of the
// run that a word keeps from its value gives the run its doubt.
LinkRun link_run_at(const TokenList& tokens, std::size_t at) {
  LinkRun run;
  run.first = at;
  std::size_t k = at;
  while (true) {
    std::size_t next = k;
    std::optional<Link> link = link_at(tokens, next, run.words);
    if (!link) {
      // A mark that keeps the first link from its value ("A-C < 3") is as
      // plain as one that keeps a later link; a word there may open prose.
      const auto name = link_name_at(tokens, k);
      const bool mark = name && name->second < tokens.size() && tokens[name->second].kind == TokenKind::Symbol;
      if (!run.links.empty() || mark) {
        if (std::optional<std::string> doubt = word_before_link_value(tokens, k)) run.doubt = std::move(*doubt);
      }
      // A run that ends at its first link ends past that link's name.
      if (run.links.empty() && !run.doubt.empty()) run.end = name->second;
      break;
    }
    // A link whose value is in doubt holds the whole run back: a network
    // without it, or cut short at it, is not the one written.
    if (link->stopped && run.doubt.empty()) {
      run.doubt = "the link " + link->from + "-" + link->to +
                  " has a value in doubt, so the links are not read: write every link with its value alone";
    }
    run.links.push_back(std::move(*link));
    k = next;
    run.end = k;
    if (k < tokens.size() && (tokens[k].text == "," || tokens[k].text == ";")) ++k;
    if (k < tokens.size() && tokens[k].lower == "and") ++k;
    if (k == run.end) break;
  }
  const std::size_t speeds =
      static_cast<std::size_t>(std::count_if(run.links.begin(), run.links.end(), [](const Link& l) { return l.speed.has_value(); }));
  run.complete = speeds == 0 || speeds == run.links.size();
  return run;
}

// "[A-B 3, B-D 4]": a bracket list whose whole content is links, its values
// read by the value reader as the question's are. A value it stops leaves
// the run unread, with its doubt.
std::optional<LinkRun> bracketed_links(const TokenList& tokens, std::size_t p, const KnownWord& known) {
  if (tokens[p].kind != TokenKind::List || tokens[p].text.front() != '[') return std::nullopt;
  const TokenList written = tokenize_question(inside_brackets(tokens[p].text));
  if (written.empty() || !link_name_at(written, 0)) return std::nullopt;
  std::vector<std::string> doubts;
  const TokenList inner = with_values_read(with_number_words_read(written), known, doubts);
  LinkRun run = link_run_at(inner, 0);
  if (!doubts.empty()) run.doubt = doubts.front();
  if (run.doubt.empty() && run.links.empty()) {
    if (std::optional<std::string> doubt = word_before_link_value(inner, 0)) run.doubt = std::move(*doubt);
  }
  if (run.doubt.empty() && (run.links.empty() || run.end != inner.size())) return std::nullopt;
  run.first = p;
  run.end = p + 1;
  return run;
}

// A unit noted once after the run: "(km)", "(minutes, one-way)", "(lengths in
// km)", "in km".
std::optional<UnitReading> unit_note_after(const TokenList& tokens, std::size_t end) {
  if (end >= tokens.size()) return std::nullopt;
  const bool bracket = tokens[end].text == "(";
  if (!bracket && tokens[end].lower != "in") return std::nullopt;
  for (std::size_t k = end + 1; k < tokens.size() && k <= end + kUnitNoteReach; ++k) {
    if (tokens[k].text == ")" || (!bracket && k > end + 1)) break;
    if (tokens[k].kind != TokenKind::Word) continue;
    const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), k - 1);  // "veh/km"
    if (unit && !units::is_dimensionless(unit->unit.dim)) return UnitReading{unit->text, unit->unit, 0};
  }
  return std::nullopt;
}

// Values written without a unit take the nearest unit written in the run
// ("A-B 5 km @ 50 km/h, B-D 8 km @ 80"), else the unit noted after it.
void share_units(std::vector<std::optional<LinkValue>*>& values, const std::optional<UnitReading>& note) {
  std::optional<UnitReading> last;
  for (std::optional<LinkValue>* value : values) {
    if (!*value) continue;
    if ((*value)->unit) last = (*value)->unit;
  }
  std::optional<UnitReading> carried;
  for (std::size_t k = 0; k < values.size(); ++k) {
    std::optional<LinkValue>& value = *values[k];
    if (!value) continue;
    if (value->unit) {
      carried = value->unit;
      continue;
    }
    if (note) value->unit = note;
    else if (carried) value->unit = carried;
    else if (last) value->unit = last;
  }
}

std::string number_text(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", x);
  return text;
}

// The value as the input takes it: a unit of its meaning's dimension
// converted to that unit, a count noun or none as written; none for a unit
// of another dimension.
std::optional<double> value_for(const pack::InputSpec& input, const LinkValue& value) {
  if (!value.unit || units::is_dimensionless(value.unit->unit.dim)) return value.number;
  return in_meaning_unit(input, value.unit, value.number);
}

// "A-B 12, B-C 8" for the input, or none when a value does not fit it.
std::optional<std::string> edges_text(const pack::InputSpec& input, const LinkRun& run) {
  std::string text;
  for (const Link& link : run.links) {
    const std::optional<double> x = value_for(input, link.value);
    if (!x) return std::nullopt;
    if (!text.empty()) text += ", ";
    text += link.from + "-" + link.to + " " + number_text(*x);
  }
  return text;
}

// Whether the words just before the run, or its count nouns, name the input.
bool words_name(const TokenList& tokens, const LinkRun& run, std::size_t floor, const StringSet& input_words) {
  std::vector<std::string> words = run.words;
  for (std::size_t k = run.first; k > floor && words.size() < run.words.size() + kNameWordsReach;) {
    const Token& token = tokens[--k];
    // The naming words stand in the run's own clause.
    if (token.kind == TokenKind::Number || token.kind == TokenKind::List || token.text == ";" || token.text == "." ||
        token.text == ")") {
      break;
    }
    if (token.kind == TokenKind::Word) words.push_back(normalize_word(token.lower));
  }
  return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return input_words.count(w) != 0; });
}

void mark_used(ReaderState& state, const LinkRun& run) {
  for (std::size_t k = run.first; k < run.end; ++k) state.used_tokens[k] = true;
}

bool meaning_names_speed(const pack::InputSpec& input) { return input.meaning.find("speed") != std::string::npos; }

// Speeds written with each link go on the speed list, in the same order.
bool put_link_speeds(const ReaderContext& ctx, ReaderState& state, const LinkRun& run) {
  if (!run.links.front().speed) return true;
  const pack::InputSpec* speeds = nullptr;
  for (const pack::InputSpec& input : ctx.procedure.inputs) {
    if (input.type == "vector" && state.read_inputs.count(input.symbol) == 0 && meaning_names_speed(input)) speeds = &input;
  }
  if (speeds == nullptr) return false;
  JsonArray values;
  for (const Link& link : run.links) {
    const std::optional<double> x = value_for(*speeds, *link.speed);
    if (!x || !link.speed->unit) return false;
    std::optional<JsonValue> number = JsonValue::from_number_text(number_text(*x));  // "48.28032", not its binary noise
    if (!number) return false;
    values.push_back(std::move(*number));
  }
  put_input(state.read_inputs, speeds->symbol, raw_json(JsonValue::array(std::move(values))));
  return true;
}

bool is_place_of(const std::string& place, const std::vector<LinkRun>& runs) {
  return std::any_of(runs.begin(), runs.end(), [&](const LinkRun& run) {
    return std::any_of(run.links.begin(), run.links.end(),
                       [&](const Link& link) { return link.from == place || link.to == place; });
  });
}

// "500 trips go from A to C" beside a network of A, B and C: one link written
// value first is a run of its own where both its places are the network's.
void add_single_journeys(const TokenList& tokens, std::vector<LinkRun>& runs) {
  if (runs.empty()) return;
  std::vector<LinkRun> journeys;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const bool inside = std::any_of(runs.begin(), runs.end(), [&](const LinkRun& run) { return i >= run.first && i < run.end; });
    if (inside || tokens[i].kind != TokenKind::Number) continue;
    LinkRun run = link_run_at(tokens, i);
    if (run.links.size() != 1 || !run.doubt.empty() || !run.links.front().value_first) continue;
    if (!is_place_of(run.links.front().from, runs) || !is_place_of(run.links.front().to, runs)) continue;
    i = run.end - 1;
    run.journey = true;
    journeys.push_back(std::move(run));
  }
  runs.insert(runs.end(), journeys.begin(), journeys.end());
  std::sort(runs.begin(), runs.end(), [](const LinkRun& a, const LinkRun& b) { return a.first < b.first; });
}

std::vector<LinkRun> find_link_runs(const TokenList& tokens, const std::vector<bool>& used, const KnownWord& known) {
  std::vector<LinkRun> runs;
  for (std::size_t i = 0; i < tokens.size();) {
    if (used[i]) {
      ++i;
      continue;
    }
    std::optional<LinkRun> run = bracketed_links(tokens, i, known);
    if (!run) {
      LinkRun prose = link_run_at(tokens, i);
      if (prose.links.size() >= kFewestProseLinks || !prose.doubt.empty()) run = std::move(prose);
    }
    if (!run) {
      ++i;
      continue;
    }
    i = run->end;
    runs.push_back(std::move(*run));
  }
  add_single_journeys(tokens, runs);
  return runs;
}

// The place a token names among the network's places, as the network writes it.
std::optional<std::string> place_named(const Token& token, const std::vector<LinkRun>& runs) {
  for (const LinkRun& run : runs) {
    for (const Link& link : run.links) {
      for (const std::string& place : {link.from, link.to}) {
        if (utf8_lower(place) == token.lower) return place;
      }
    }
  }
  return std::nullopt;
}

// "from A to D", "A to D": the origin and destination when both are places
// of the network and the question names only one such pair.
void read_origin_and_destination(const ReaderContext& ctx, ReaderState& state, const std::vector<LinkRun>& runs) {
  const pack::InputSpec* origin = nullptr;
  const pack::InputSpec* destination = nullptr;
  for (const pack::InputSpec& input : ctx.procedure.inputs) {
    if (input.type != "text" || state.read_inputs.count(input.symbol) != 0) continue;
    if (input.symbol == "origin") origin = &input;
    if (input.symbol == "destination") destination = &input;
  }
  if (origin == nullptr || destination == nullptr) return;
  const TokenList& tokens = ctx.tokens;
  std::optional<std::pair<std::string, std::string>> found;
  for (std::size_t t = 1; t + 1 < tokens.size(); ++t) {
    if (tokens[t].lower != "to" || state.used_tokens[t - 1] || state.used_tokens[t + 1]) continue;
    const std::optional<std::string> from = place_named(tokens[t - 1], runs);
    const std::optional<std::string> to = place_named(tokens[t + 1], runs);
    if (!from || !to || *from == *to) continue;
    if (found && *found != std::make_pair(*from, *to)) return;  // two journeys: ask
    found = std::make_pair(*from, *to);
  }
  if (!found) return;
  put_input(state.read_inputs, origin->symbol, raw_text(found->first));
  put_input(state.read_inputs, destination->symbol, raw_text(found->second));
}

// "one-way links as written": a yes-or-no input whose meaning opens with a
// hyphenated word is yes where the question writes that word.
void read_one_way(const ReaderContext& ctx, ReaderState& state) {
  for (const pack::InputSpec& input : ctx.procedure.inputs) {
    if (input.type != "boolean" || state.read_inputs.count(input.symbol) != 0) continue;
    const TokenList meaning = tokenize_question(input.meaning);
    if (meaning.empty() || meaning.front().kind != TokenKind::Word || meaning.front().lower.find('-') == std::string::npos) {
      continue;
    }
    const bool written = std::any_of(ctx.tokens.begin(), ctx.tokens.end(),
                                     [&](const Token& token) { return token.lower == meaning.front().lower; });
    if (written) put_input(state.read_inputs, input.symbol, raw_json(JsonValue::boolean(true)));
  }
}

// Whether the runs share a link, either way round: a link written twice is
// two values for one road, never a network.
bool repeats_a_link(const std::vector<const LinkRun*>& runs) {
  std::set<std::pair<std::string, std::string>> seen;
  for (const LinkRun* run : runs) {
    for (const Link& link : run->links) {
      const auto key = std::minmax(link.from, link.to);
      if (!seen.insert(std::make_pair(key.first, key.second)).second) return true;
    }
  }
  return false;
}

// "Shop to Ring 3 km at 50 km/h, Ring to Hospital 7 km at 70 km/h. Or through
// Oldtown: Shop to Oldtown 2 km at 30 km/h, ...": where the capability takes
// one network, runs of links written alike in several clauses, each fitting
// it, are that one network. A lone journey the words give to no input stays
// with the other readers.
bool read_network_of_runs(const ReaderContext& ctx, ReaderState& state, const std::vector<LinkRun>& runs,
                          const std::vector<std::vector<std::size_t>>& choices, const pack::InputSpec& input) {
  std::vector<const LinkRun*> parts;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    if (runs[r].journey && choices[r].empty()) continue;
    if (runs[r].journey || !runs[r].doubt.empty() || !runs[r].complete || choices[r].size() != 1) return false;
    parts.push_back(&runs[r]);
  }
  if (parts.size() < 2 || repeats_a_link(parts)) return false;
  const bool with_speeds = parts.front()->links.front().speed.has_value();
  LinkRun network;
  for (const LinkRun* part : parts) {
    if (part->links.front().speed.has_value() != with_speeds) return false;
    network.links.insert(network.links.end(), part->links.begin(), part->links.end());
  }
  const std::optional<std::string> edges = edges_text(input, network);
  if (!edges || !put_link_speeds(ctx, state, network)) return false;
  for (const LinkRun* part : parts) mark_used(state, *part);
  put_input(state.read_inputs, input.symbol, raw_text(*edges));
  return true;
}

}  // namespace

static void read_edge_lists(const ReaderContext& ctx, ReaderState& state, Reading& reading) {
  std::vector<const pack::InputSpec*> inputs;
  for (const pack::InputSpec& input : ctx.procedure.inputs) {
    if (input.type == "edges" && state.read_inputs.count(input.symbol) == 0) inputs.push_back(&input);
  }
  if (inputs.empty()) return;
  const TokenList& tokens = ctx.tokens;
  std::vector<LinkRun> runs =
      find_link_runs(tokens, state.used_tokens, [&ctx](const Token& word) { return reads_word(ctx.index, word); });
  std::vector<StringSet> words;
  for (const pack::InputSpec* input : inputs) words.push_back(input_word_set(*input));
  // Which inputs each run may be for: its values fit, and where two fit, the words name one.
  std::vector<std::vector<std::size_t>> choices(runs.size());
  for (std::size_t r = 0; r < runs.size(); ++r) {
    LinkRun& run = runs[r];
    if (!run.doubt.empty()) continue;
    std::vector<std::optional<LinkValue>> values;
    std::vector<std::optional<LinkValue>> speeds;
    for (const Link& link : run.links) {
      values.emplace_back(link.value);
      speeds.push_back(link.speed);
    }
    std::vector<std::optional<LinkValue>*> value_refs;
    std::vector<std::optional<LinkValue>*> speed_refs;
    for (auto& v : values) value_refs.push_back(&v);
    for (auto& v : speeds) speed_refs.push_back(&v);
    // A unit noted after the run is the speeds' where it is a speed and they are written.
    const std::optional<UnitReading> note = unit_note_after(tokens, run.end);
    const bool speed_note = note && run.links.front().speed && is_speed(LinkValue{0.0, note});
    share_units(value_refs, run.links.front().speed ? std::nullopt : note);
    share_units(speed_refs, speed_note ? note : std::nullopt);
    for (std::size_t k = 0; k < run.links.size(); ++k) {
      run.links[k].value = *values[k];
      run.links[k].speed = speeds[k];
    }
    std::vector<std::size_t> fitting;
    for (std::size_t c = 0; c < inputs.size(); ++c) {
      if (edges_text(*inputs[c], run)) fitting.push_back(c);
    }
    // A lone journey may be any input's value: only its words say whose.
    if (fitting.size() > 1 || run.journey) {
      const std::size_t floor = r == 0 ? 0 : runs[r - 1].end;
      std::vector<std::size_t> named;
      for (std::size_t c : fitting) {
        if (words_name(tokens, run, floor, words[c])) named.push_back(c);
      }
      if (named.size() == 1 || inputs.size() > 1 || run.journey) fitting = named;
    }
    choices[r] = fitting;
  }
  // Of two runs for two inputs, one the words leave open takes the input the other did not.
  for (std::size_t r = 0; r < runs.size(); ++r) {
    if (choices[r].size() == 1 || inputs.size() != 2 || runs.size() != 2) continue;
    const std::vector<std::size_t>& other = choices[1 - r];
    if (other.size() != 1) continue;
    const std::size_t left = 1 - other.front();
    if (edges_text(*inputs[left], runs[r])) choices[r] = {left};
  }
  if (inputs.size() == 1 && read_network_of_runs(ctx, state, runs, choices, *inputs.front())) {
    read_origin_and_destination(ctx, state, runs);
    read_one_way(ctx, state);
    return;
  }
  std::vector<bool> taken(inputs.size(), false);
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const LinkRun& run = runs[r];
    // A journey no input's words name is left to the other readers ("from A to D").
    if (run.journey && choices[r].empty()) continue;
    mark_used(state, run);
    if (!run.doubt.empty()) {
      ++reading.unread;
      reading.doubts.push_back(run.doubt);
      continue;
    }
    const bool one = choices[r].size() == 1 && !taken[choices[r].front()];
    if (!one || !run.complete) {
      ++reading.unread;
      reading.doubts.push_back(run.complete ? "which input the links are for is not clear from the words before them"
                                            : "some links are written with a speed and others without");
      continue;
    }
    const std::size_t c = choices[r].front();
    if (!put_link_speeds(ctx, state, run)) {
      ++reading.unread;
      continue;
    }
    taken[c] = true;
    put_input(state.read_inputs, inputs[c]->symbol, raw_text(*edges_text(*inputs[c], run)));
  }
  if (runs.empty()) return;
  read_origin_and_destination(ctx, state, runs);
  read_one_way(ctx, state);
}

namespace {

constexpr std::size_t kFewestMatrixRows = 2;
constexpr std::size_t kShortestMatrixRow = 2;

struct MatrixRow {
  std::size_t label = 0;  // "from zone 2": 2
  std::vector<LinkValue> values;
};

struct MatrixRows {
  std::size_t first = 0;
  std::size_t end = 0;
  std::vector<MatrixRow> rows;
};

bool is_row_joint(const Token& token) { return token.text == "," || token.text == ";" || token.lower == "and"; }

// "from zone 2", "from origin 2", "from 2": the row an origin's values are;
// `at` moves past the label.
std::optional<std::size_t> row_label_at(const TokenList& tokens, std::size_t& at) {
  std::size_t k = at;
  if (k >= tokens.size() || tokens[k].lower != "from") return std::nullopt;
  ++k;
  if (k < tokens.size() && (tokens[k].lower == "zone" || tokens[k].lower == "origin")) ++k;
  if (k >= tokens.size() || !is_whole_number(tokens[k]) || tokens[k].number < 1.0) return std::nullopt;
  at = k + 1;
  return static_cast<std::size_t>(tokens[k].number);
}

// "10, 15 and 20 min": values joined by commas or "and"; a unit written after
// the last is each one's. `at` moves past the run.
std::vector<LinkValue> row_values_at(const TokenList& tokens, std::size_t& at) {
  std::vector<LinkValue> values;
  std::size_t k = at;
  while (true) {
    std::size_t next = k;
    std::optional<LinkValue> value = value_at(tokens, next);
    if (!value) break;
    values.push_back(*value);
    k = next;
    at = k;
    if (k < tokens.size() && tokens[k].text == ",") ++k;
    if (k < tokens.size() && tokens[k].lower == "and") ++k;
    if (k == at) break;
  }
  if (!values.empty() && values.back().unit) {
    for (LinkValue& value : values) {
      if (!value.unit) value.unit = values.back().unit;
    }
  }
  return values;
}

// One row from `at`: "10 and 20 min from zone 1" or "from 1: 5, 15, 20".
std::optional<MatrixRow> matrix_row_at(const TokenList& tokens, std::size_t& at) {
  std::size_t k = at;
  if (std::optional<std::size_t> label = row_label_at(tokens, k)) {
    if (k < tokens.size() && (tokens[k].text == ":" || is_link_verb(tokens[k]))) ++k;
    std::vector<LinkValue> values = row_values_at(tokens, k);
    if (values.empty()) return std::nullopt;
    at = k;
    return MatrixRow{*label, std::move(values)};
  }
  std::vector<LinkValue> values = row_values_at(tokens, k);
  const std::optional<std::size_t> label = values.empty() ? std::nullopt : row_label_at(tokens, k);
  if (!label) return std::nullopt;
  at = k;
  return MatrixRow{*label, std::move(values)};
}

// "to destinations 1 and 2", "to zones 1, 2 and 3" after the rows: the
// columns, numbered 1 to the rows' length, are no values; the token past
// them, or `end` where they are not so written.
std::size_t past_column_labels(const TokenList& tokens, std::size_t end, std::size_t columns) {
  std::size_t k = end;
  if (k + 1 >= tokens.size() || tokens[k].lower != "to" || tokens[k + 1].kind != TokenKind::Word) return end;
  k += 2;
  std::vector<LinkValue> labels = row_values_at(tokens, k);
  if (labels.size() != columns) return end;
  for (std::size_t c = 0; c < columns; ++c) {
    if (labels[c].unit || labels[c].number != static_cast<double>(c + 1)) return end;
  }
  return k;
}

// Rows of one length labelled 1, 2, ... in order, joined by commas,
// semicolons or "and"; none where the labels or lengths do not agree.
std::optional<MatrixRows> matrix_rows_at(const TokenList& tokens, std::size_t at) {
  MatrixRows found;
  found.first = at;
  std::size_t k = at;
  while (true) {
    std::size_t next = k;
    std::optional<MatrixRow> row = matrix_row_at(tokens, next);
    if (!row) break;
    found.rows.push_back(std::move(*row));
    found.end = next;
    k = next;
    while (k < tokens.size() && is_row_joint(tokens[k])) ++k;
  }
  if (found.rows.size() < kFewestMatrixRows) return std::nullopt;
  for (std::size_t r = 0; r < found.rows.size(); ++r) {
    const MatrixRow& row = found.rows[r];
    if (row.label != r + 1 || row.values.size() < kShortestMatrixRow ||
        row.values.size() != found.rows.front().values.size()) {
      return std::nullopt;
    }
  }
  found.end = past_column_labels(tokens, found.end, found.rows.front().values.size());
  return found;
}

// "1→2", "1->2", "1-2" (unspaced): an origin and a destination numbered
// from 1; `at` moves past them.
std::optional<std::pair<std::size_t, std::size_t>> cell_name_at(const TokenList& tokens, std::size_t& at) {
  if (at >= tokens.size() || !is_whole_number(tokens[at]) || tokens[at].number < 1.0) return std::nullopt;
  std::size_t k = at + 1;
  const bool dash = k < tokens.size() && tokens[k].text == "-" && !tokens[k].space_before;
  const std::size_t mark = dash && (k + 1 >= tokens.size() || tokens[k + 1].text != ">") ? 1 : separator_mark_at(tokens, k);
  if (mark == 0 || tokens[k].text == ":" || tokens[k].text == "=") return std::nullopt;
  k += mark;
  if (k >= tokens.size() || !is_whole_number(tokens[k]) || tokens[k].number < 1.0) return std::nullopt;
  const auto cell = std::make_pair(static_cast<std::size_t>(tokens[at].number), static_cast<std::size_t>(tokens[k].number));
  at = k + 1;
  return cell;
}

// "1→1 10 min, 1→2 20 min, 2→1 15 min, 2→2 8 min": each cell of the matrix
// once, named by its origin and destination; the rows in origin order, or
// none where a cell is missing or written twice.
std::optional<MatrixRows> matrix_cells_at(const TokenList& tokens, std::size_t at) {
  std::map<std::pair<std::size_t, std::size_t>, LinkValue> cells;
  MatrixRows found;
  found.first = at;
  std::size_t k = at;
  std::size_t origins = 0;
  std::size_t destinations = 0;
  while (true) {
    std::size_t next = k;
    const auto cell = cell_name_at(tokens, next);
    if (!cell) break;
    if (next < tokens.size() && is_link_verb(tokens[next])) ++next;
    std::optional<LinkValue> value = value_at(tokens, next);
    if (!value || !cells.emplace(*cell, *value).second) return std::nullopt;
    origins = std::max(origins, cell->first);
    destinations = std::max(destinations, cell->second);
    found.end = next;
    k = next;
    while (k < tokens.size() && is_row_joint(tokens[k])) ++k;
  }
  if (origins < kFewestMatrixRows || destinations < kShortestMatrixRow || cells.size() != origins * destinations) {
    return std::nullopt;
  }
  std::optional<UnitReading> unit;
  for (const auto& [cell, value] : cells) {
    if (value.unit) unit = value.unit;
  }
  for (std::size_t o = 1; o <= origins; ++o) {
    MatrixRow row{o, {}};
    for (std::size_t d = 1; d <= destinations; ++d) {
      LinkValue value = cells.at({o, d});
      if (!value.unit) value.unit = unit;
      row.values.push_back(value);
    }
    found.rows.push_back(std::move(row));
  }
  return found;
}

// "Base trip matrix (rows origins): 100 50 / 60 90": rows of bare numbers
// after a colon whose clause names the matrix, parted by a spaced slash, a
// semicolon or a line break, the entries of a row by spaces or commas.
std::optional<MatrixRows> pasted_rows_at(const TokenList& tokens, std::size_t at, const StringSet& matrix_words) {
  if (at == 0 || at >= tokens.size() || tokens[at - 1].text != ":" || tokens[at].kind != TokenKind::Number) {
    return std::nullopt;
  }
  bool named = false;
  for (std::size_t k = at - 1; k-- > 0 && !is_sentence_end(tokens[k]) && tokens[k].kind != TokenKind::Number;) {
    named |= tokens[k].kind == TokenKind::Word && matrix_words.count(normalize_word(tokens[k].lower)) != 0;
  }
  if (!named) return std::nullopt;
  MatrixRows found;
  found.first = at;
  std::size_t k = at;
  MatrixRow row{1, {}};
  while (k < tokens.size()) {
    const Token& token = tokens[k];
    if (token.kind == TokenKind::Number && !row.values.empty() && token.line_before) {
      found.rows.push_back(std::move(row));
      row = MatrixRow{found.rows.size() + 1, {}};
    }
    if (token.kind == TokenKind::Number) {
      if (token.stopped || !std::isfinite(token.number) || read_stated_unit(tokens, k)) return std::nullopt;
      row.values.push_back(LinkValue{token.number, std::nullopt});
      found.end = ++k;
      continue;
    }
    const bool row_end = token.text == ";" || (token.text == "/" && token.space_before);
    if ((!row_end && token.text != ",") || row.values.empty() || k + 1 >= tokens.size() ||
        tokens[k + 1].kind != TokenKind::Number) {
      break;
    }
    if (row_end) {
      found.rows.push_back(std::move(row));
      row = MatrixRow{found.rows.size() + 1, {}};
    }
    ++k;
  }
  if (!row.values.empty()) found.rows.push_back(std::move(row));
  if (found.rows.size() < kFewestMatrixRows) return std::nullopt;
  const bool one_length = std::all_of(found.rows.begin(), found.rows.end(), [&](const MatrixRow& r) {
    return r.values.size() >= kShortestMatrixRow && r.values.size() == found.rows.front().values.size();
  });
  if (!one_length) return std::nullopt;
  return found;
}

// The one matrix input left whose rows are origins.
const pack::InputSpec* origin_matrix_input(const ReaderContext& ctx, const ReaderState& state) {
  const pack::InputSpec* found = nullptr;
  for (const pack::InputSpec& input : ctx.procedure.inputs) {
    if (input.type != "matrix" || state.read_inputs.count(input.symbol) != 0) continue;
    if (input.meaning.find("rows origins") == std::string::npos) continue;
    if (found != nullptr) return nullptr;
    found = &input;
  }
  return found;
}

}  // namespace

static void read_origin_rows(const ReaderContext& ctx, ReaderState& state, Reading& reading) {
  const pack::InputSpec* input = origin_matrix_input(ctx, state);
  if (input == nullptr) return;
  const TokenList& tokens = ctx.tokens;
  const StringSet matrix_words = input_word_set(*input);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (state.used_tokens[i]) continue;
    std::optional<MatrixRows> found = matrix_rows_at(tokens, i);
    if (!found) found = matrix_cells_at(tokens, i);
    if (!found) found = pasted_rows_at(tokens, i, matrix_words);
    if (!found) continue;
    const bool free = std::none_of(state.used_tokens.begin() + static_cast<std::ptrdiff_t>(found->first),
                                   state.used_tokens.begin() + static_cast<std::ptrdiff_t>(found->end),
                                   [](bool used) { return used; });
    if (!free) continue;
    for (std::size_t k = found->first; k < found->end; ++k) state.used_tokens[k] = true;
    JsonArray matrix;
    for (const MatrixRow& row : found->rows) {
      JsonArray values;
      for (const LinkValue& value : row.values) {
        const std::optional<double> x = value_for(*input, value);
        std::optional<JsonValue> number = x ? JsonValue::from_number_text(number_text(*x)) : std::nullopt;
        if (!number) break;
        values.push_back(std::move(*number));
      }
      if (values.size() != row.values.size()) {
        ++reading.unread;
        reading.doubts.push_back("the rows from each origin hold a value whose unit " + input->symbol + " does not take");
        return;
      }
      matrix.push_back(JsonValue::array(std::move(values)));
    }
    put_input(state.read_inputs, input->symbol, raw_json(JsonValue::array(std::move(matrix))));
    return;
  }
}

namespace {

constexpr double kMostCountedItems = 20.0;

// "two destination zones attract 400 trips each": the count written last
// before the value in its clause, in digits or words, where it counts the
// words that follow it; none else.
std::optional<std::pair<std::size_t, std::size_t>> count_of_clause(const TokenList& tokens, const std::vector<bool>& used,
                                                                   std::size_t value) {
  for (std::size_t k = value; k-- > 0;) {
    const Token& token = tokens[k];
    if (is_sentence_end(token) || token.text == "," || token.text == ":") break;
    const std::optional<int> word = token.kind == TokenKind::Word ? number_word_value(token.lower) : std::nullopt;
    if (token.kind != TokenKind::Number && !word) continue;
    const double n = word ? static_cast<double>(*word) : token.number;
    const bool whole = word || (is_whole_number(token) && !read_stated_unit(tokens, k));
    const bool counts = whole && n >= 2.0 && n <= kMostCountedItems && k + 1 < tokens.size() &&
                        tokens[k + 1].kind == TokenKind::Word && !used[k];
    if (counts) return std::make_pair(k, static_cast<std::size_t>(n));
    break;
  }
  return std::nullopt;
}

}  // namespace

void read_values_for_each(const ReaderContext& ctx, ReaderState& state) {
  const bool any_list = std::any_of(ctx.procedure.inputs.begin(), ctx.procedure.inputs.end(), [&](const pack::InputSpec& input) {
    return input.type == "vector" && state.read_inputs.count(input.symbol) == 0;
  });
  if (!any_list) return;
  const bool counts_an_input = std::any_of(ctx.procedure.inputs.begin(), ctx.procedure.inputs.end(),
                                           [](const pack::InputSpec& input) { return input.type == "integer"; });
  const TokenList& tokens = ctx.tokens;
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (tokens[p].kind != TokenKind::Number || state.used_tokens[p] || !std::isfinite(tokens[p].number)) continue;
    std::size_t k = p + 1;
    if (std::optional<UnitReading> unit = read_stated_unit(tokens, p)) k += unit->used;
    else if (k < tokens.size() && is_plain_word(tokens[k]) && tokens[k].lower != "each") ++k;  // "400 trips each"
    if (k >= tokens.size() || tokens[k].lower != "each") continue;
    const bool ends = k + 1 == tokens.size() || tokens[k + 1].kind == TokenKind::Symbol || tokens[k + 1].lower == "and";
    const auto count = ends ? count_of_clause(tokens, state.used_tokens, p) : std::nullopt;
    if (!count) continue;
    JsonArray values;
    for (std::size_t n = 0; n < count->second; ++n) values.push_back(JsonValue::from_double(tokens[p].number));
    state.used_tokens[p] = true;
    // A count that may be a whole-number input's ("two booths ... 12 s each")
    // stays for it to read.
    if (!counts_an_input) state.used_tokens[count->first] = true;
    FoundList found{p, p, std::move(values), {}};
    const auto at = std::find_if(state.found_lists.begin(), state.found_lists.end(),
                                 [&](const FoundList& other) { return other.first > p; });
    state.found_lists.insert(at, std::move(found));
  }
}

namespace {

constexpr std::size_t kFewestPairs = 3;
constexpr std::size_t kHeaderReach = 16;

struct PairRun {
  std::size_t first = 0;
  std::size_t end = 0;
  std::vector<std::optional<LinkValue>> left;
  std::vector<std::optional<LinkValue>> right;
};

using Point = std::pair<LinkValue, LinkValue>;

// A value the value reader read whole: one it stopped keeps its doubt.
std::optional<LinkValue> plain_value_at(const TokenList& tokens, std::size_t& at) {
  if (at < tokens.size() && tokens[at].kind == TokenKind::Number && tokens[at].stopped) return std::nullopt;
  return value_at(tokens, at);
}

// "(42, 35)", "(55 km/h, 20 veh/km)": a point in round brackets; `at` moves past it.
std::optional<Point> bracketed_point_at(const TokenList& tokens, std::size_t& at) {
  if (at >= tokens.size()) return std::nullopt;
  if (tokens[at].kind == TokenKind::List && tokens[at].text.front() == '(') {
    const std::optional<JsonArray> entries = parse_number_list(tokens[at].text);
    if (!entries || entries->size() != 2 || !(*entries)[0].as_double() || !(*entries)[1].as_double()) {
      return std::nullopt;
    }
    ++at;
    return Point{LinkValue{*(*entries)[0].as_double(), std::nullopt}, LinkValue{*(*entries)[1].as_double(), std::nullopt}};
  }
  if (tokens[at].text != "(") return std::nullopt;
  std::size_t k = at + 1;
  const std::optional<LinkValue> left = plain_value_at(tokens, k);
  if (!left || k >= tokens.size() || tokens[k].text != ",") return std::nullopt;
  ++k;
  const std::optional<LinkValue> right = plain_value_at(tokens, k);
  if (!right || k >= tokens.size() || tokens[k].text != ")") return std::nullopt;
  at = k + 1;
  return Point{*left, *right};
}

// "88 km/h at 12 veh/km", "75@15": a pair joined by "at" or "@"; `at` moves past it.
std::optional<Point> joined_point_at(const TokenList& tokens, std::size_t& at) {
  std::size_t k = at;
  const std::optional<LinkValue> left = plain_value_at(tokens, k);
  if (!left || k >= tokens.size() || (tokens[k].lower != "at" && tokens[k].text != "@")) return std::nullopt;
  ++k;
  const std::optional<LinkValue> right = plain_value_at(tokens, k);
  if (!right) return std::nullopt;
  at = k;
  return Point{*left, *right};
}

// Points joined by commas, semicolons or "and", each written in brackets or
// joined by "at": "88 km/h at 12 veh/km, 70 at 28", "(55 km/h, 20 veh/km), (42, 35)".
PairRun pair_run_at(const TokenList& tokens, std::size_t at) {
  PairRun run;
  run.first = at;
  std::size_t k = at;
  while (true) {
    std::size_t next = k;
    std::optional<Point> point = bracketed_point_at(tokens, next);
    if (!point) point = joined_point_at(tokens, next);
    if (!point) break;
    run.left.emplace_back(point->first);
    run.right.emplace_back(point->second);
    k = next;
    run.end = k;
    if (k < tokens.size() && (tokens[k].text == "," || tokens[k].text == ";")) ++k;
    if (k < tokens.size() && tokens[k].lower == "and") ++k;
    if (k == run.end) break;
  }
  return run;
}

// "(speed km/h, density veh/km)": the unit noted in each part of the bracket
// at `open`, in written order.
std::vector<UnitReading> bracket_units(const TokenList& tokens, std::size_t open) {
  std::vector<UnitReading> units;
  for (std::size_t part = open; part < tokens.size() && tokens[part].text != ")";) {
    std::size_t end = part + 1;
    while (end < tokens.size() && tokens[end].text != "," && tokens[end].text != ")") ++end;
    for (std::size_t k = part + 1; k < end; ++k) {
      if (tokens[k].kind != TokenKind::Word) continue;
      const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), k - 1);
      if (!unit || units::is_dimensionless(unit->unit.dim)) continue;
      units.push_back(UnitReading{unit->text, unit->unit, 0});
      break;
    }
    part = end;
  }
  return units;
}

// "speed (km/h) vs density (veh/km): ...", "(speed km/h, density veh/km):":
// the units noted in brackets in the clause before the run, in written order.
std::vector<UnitReading> header_units(const TokenList& tokens, std::size_t first) {
  std::vector<UnitReading> units;
  for (std::size_t k = first; k > 0 && first - k < kHeaderReach;) {
    const Token& token = tokens[--k];
    if (token.kind == TokenKind::Number || token.text == "." || token.text == ";") break;
    if (token.text != "(") continue;
    const std::vector<UnitReading> noted = bracket_units(tokens, k);
    units.insert(units.begin(), noted.begin(), noted.end());
  }
  return units;
}

// The one list input of the procedure whose meaning's unit takes every value.
const pack::InputSpec* list_input_for(const ReaderContext& ctx, const ReaderState& state,
                                      const std::vector<std::optional<LinkValue>>& values) {
  const pack::InputSpec* found = nullptr;
  for (const pack::InputSpec& input : ctx.procedure.inputs) {
    if (input.type != "vector" || state.read_inputs.count(input.symbol) != 0) continue;
    const bool all = std::all_of(values.begin(), values.end(), [&](const std::optional<LinkValue>& v) {
      return v && v->unit && !units::is_dimensionless(v->unit->unit.dim) && value_for(input, *v).has_value();
    });
    if (!all) continue;
    if (found != nullptr) return nullptr;
    found = &input;
  }
  return found;
}

std::optional<JsonArray> values_for(const pack::InputSpec& input, const std::vector<std::optional<LinkValue>>& values) {
  JsonArray list;
  for (const std::optional<LinkValue>& value : values) {
    const std::optional<double> x = value_for(input, *value);
    std::optional<JsonValue> number = x ? JsonValue::from_number_text(number_text(*x)) : std::nullopt;
    if (!number) return std::nullopt;
    list.push_back(std::move(*number));
  }
  return list;
}

}  // namespace

static void read_observation_pairs(const ReaderContext& ctx, ReaderState& state, Reading& reading) {
  std::size_t lists = 0;
  bool matrix_left = false;
  for (const pack::InputSpec& input : ctx.procedure.inputs) {
    lists += input.type == "vector";
    matrix_left |= input.type == "matrix" && state.read_inputs.count(input.symbol) == 0;
  }
  // "zones (households, cars): (200, 150), (350, 300)": where a matrix is left, pairs are its rows.
  if (lists < 2 || matrix_left) return;
  const TokenList& tokens = ctx.tokens;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (state.used_tokens[i]) continue;
    PairRun run = pair_run_at(tokens, i);
    if (run.left.size() < kFewestPairs) continue;
    for (std::size_t k = run.first; k < run.end; ++k) state.used_tokens[k] = true;
    const std::vector<UnitReading> header = header_units(tokens, run.first);
    const bool noted = header.size() == 2 && !run.left.front()->unit && !run.right.front()->unit;
    std::vector<std::optional<LinkValue>*> left_refs;
    std::vector<std::optional<LinkValue>*> right_refs;
    for (auto& v : run.left) left_refs.push_back(&v);
    for (auto& v : run.right) right_refs.push_back(&v);
    share_units(left_refs, noted ? std::optional<UnitReading>(header[0]) : std::nullopt);
    share_units(right_refs, noted ? std::optional<UnitReading>(header[1]) : std::nullopt);
    const pack::InputSpec* left = list_input_for(ctx, state, run.left);
    const pack::InputSpec* right = list_input_for(ctx, state, run.right);
    const std::optional<JsonArray> left_values = left ? values_for(*left, run.left) : std::nullopt;
    const std::optional<JsonArray> right_values = right ? values_for(*right, run.right) : std::nullopt;
    if (left == right || !left_values || !right_values) {
      reading.unread += 1;
      reading.doubts.push_back("the pairs need a unit on each value of the first pair to tell which list is which");
    } else {
      put_input(state.read_inputs, left->symbol, raw_json(JsonValue::array(*left_values)));
      put_input(state.read_inputs, right->symbol, raw_json(JsonValue::array(*right_values)));
    }
    i = run.end;
  }
}

void read_structures(const ReaderContext& ctx, ReaderState& state, Reading& reading) {
  read_edge_lists(ctx, state, reading);
  read_origin_rows(ctx, state, reading);
  read_observation_pairs(ctx, state, reading);
}

}  // namespace qv::ask
