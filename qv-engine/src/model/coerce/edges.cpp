// The "edges" input type: a network written as "A-B 2.5, B-C 1" or
// "A B; B C", or given as a JSON array of edges.
#include <algorithm>
#include <array>
#include <optional>

#include "coerce/coerce_internal.h"
#include "coerce/number_input.h"
#include "coerce/text_forms.h"
#include "num/number_read.h"
#include "py/repr.h"
#include "pyre/match.h"
#include "pyre/ops.h"
#include "pyre/pattern.h"
#include "text/ascii.h"
#include "text/text_util.h"
#include "text/unicode.h"
#include "text/utf8.h"
#include "values/value_reader.h"

namespace qv::coerce_detail {

namespace {

constexpr std::string_view kSeparator = R"([;,]\s*)";
constexpr std::string_view kDashForm =
    "\\s*([^\\s\\-\xE2\x80\x93]+)\\s*[-\xE2\x80\x93]\\s*([^\\s\\-\xE2\x80\x93]+)"
    "(?:\\s+([-+\xE2\x88\x92]?[\\d.]+(?:[eE][-+]?\\d+)?))?\\s*";
constexpr std::string_view kSpaceForm =
    "\\s*(\\S+)\\s+(\\S+)(?:\\s+([-+\xE2\x88\x92]?[\\d.]+(?:[eE][-+]?\\d+)?))?\\s*";
// The same two forms with any words after the names, for the value reader.
constexpr std::string_view kDashTailForm =
    "\\s*([^\\s\\-\xE2\x80\x93]+)\\s*[-\xE2\x80\x93]\\s*([^\\s\\-\xE2\x80\x93]+)\\s+(\\S[\\s\\S]*?)\\s*";
constexpr std::string_view kSpaceTailForm = "\\s*(\\S+)\\s+(\\S+)\\s+(\\S[\\s\\S]*?)\\s*";

// An edge as one form reads a piece: its two names and what follows them.
struct EdgeForm {
  std::string u;
  std::string v;
  std::string tail;  // trimmed; empty when nothing follows the names
};

// The readings of one piece: by the dash and space forms with a plain weight
// or none, and by the same forms with any words after the names.
struct PieceForms {
  std::optional<EdgeForm> dash;
  std::optional<EdgeForm> space;
  std::optional<EdgeForm> dash_words;
  std::optional<EdgeForm> space_words;
};

using EdgeParts = std::variant<std::vector<std::vector<RawInput>>, CoerceError>;
using OneEdge = std::variant<std::vector<RawInput>, CoerceError>;

std::vector<RawInput> edge_of(const EdgeForm& form, std::string weight) {
  std::vector<RawInput> parts{raw_text(form.u), raw_text(form.v)};
  if (!weight.empty()) parts.push_back(raw_text(std::move(weight)));
  return parts;
}

// "North-Gate", "1-2": one dash (or en dash) between two names.
bool is_dash_link(std::string_view name) {
  static constexpr std::string_view kEnDash = "\xE2\x80\x93";
  std::size_t dashes = 0;
  std::size_t at = 0;
  bool inside = false;
  while (at < name.size()) {
    const bool dash = name[at] == '-' || name.substr(at, kEnDash.size()) == kEnDash;
    if (dash && (at == 0 || ++dashes > 1)) return false;
    at += dash && name[at] != '-' ? kEnDash.size() : 1;
    inside = !dash;
  }
  return dashes == 1 && inside;
}

// What stands after a link where its number would: a value ("2M", "4") or,
// before a number, a word in lower case ("minus", "about", "sunny"). A place
// is named with a capital or a digit and written before any number
// ("North-Gate South-Gate 4", "South-Gate Depot 2").
bool is_value_place(std::string_view name, bool number_follows) {
  if (name.empty() || is_dash_link(name)) return false;
  std::size_t at = 0;
  const char32_t first = utf8_decode_next(name, at);
  if (is_ascii_digit(first) || first == U'+' || first == U'-' || first == U'.' || first == U'\u2212') return true;
  return number_follows && is_alphabetic(first) && !is_uppercase(first);
}

// "1-2 minus 4" or "A-D 2M" read as the names "1-2" and "minus" or "2M": what
// stands between a link and its number, or in its number's place, is no place.
bool word_after_link(const EdgeForm& form) {
  return is_dash_link(form.u) && is_value_place(form.v, !form.tail.empty());
}

// The words after an edge's names read as its weight by the value reader: a
// sign word signs it, an approximation word leaves it, any other word, or a
// unit, gives a doubt naming it.
std::variant<std::string, std::string> weight_in_words(std::string_view tail) {
  ask::ValueTextReading reading = ask::read_value_after_name(tail);
  if (!reading.value) return std::variant<std::string, std::string>(std::in_place_index<1>, std::move(reading.doubt));
  if (reading.value->unit) {
    return std::variant<std::string, std::string>(
        std::in_place_index<1>, concat({"'", tail, "' gives the weight a unit: write the number alone"}));
  }
  return std::variant<std::string, std::string>(std::in_place_index<0>, std::move(reading.value->text));
}

CoerceError unreadable_edge(std::string_view symbol, std::string_view piece) {
  return refuse(symbol, concat({": cannot read the edge ", str_repr(piece), "; write 'A-B 4' or 'A B 4'"}));
}

// The one edge of a piece, whichever reader found its forms: the dash form
// with a plain weight or none; the dash form whose words after the names the
// value reader reads as one weight ("1-2 minus 4", "1-4 1k"); the space form
// (never with a word after a link for its second name); the space form with
// words read as its weight ("A B about 4").
OneEdge choose_edge(std::string_view symbol, std::string_view piece, const PieceForms& forms) {
  if (forms.dash) return edge_of(*forms.dash, forms.dash->tail);
  std::optional<std::string> doubt;
  auto read_words = [&doubt](const std::optional<EdgeForm>& form) -> std::optional<std::vector<RawInput>> {
    if (!form || word_after_link(*form)) return std::nullopt;
    auto weight = weight_in_words(form->tail);
    if (weight.index() == 0) return edge_of(*form, std::move(std::get<0>(weight)));
    if (!doubt) doubt = std::move(std::get<1>(weight));
    return std::nullopt;
  };
  if (auto edge = read_words(forms.dash_words)) return std::move(*edge);
  if (forms.space && !word_after_link(*forms.space)) return edge_of(*forms.space, forms.space->tail);
  if (auto edge = read_words(forms.space_words)) return std::move(*edge);
  if (!doubt) return unreadable_edge(symbol, piece);
  return refuse(symbol,
                concat({": the edge ", str_repr(piece), " has no one weight (", *doubt, "); write it 'A-B 4' or 'A B 4'"}));
}

// Marks the value reader reads before a value: a separator ("A-C: 3",
// "A-C=3", "A-C → 3"), a bound ("A-C < 3"), two signs ("A-C ± 3"), an
// approximation ("A-C ~3"). The first ends the link's names, joined to them
// or not, and never makes a name ("C:"); the weight is read from it on.
constexpr std::array<std::string_view, 14> kMarksBeforeWeight{
    "->", "=>", "\u2192", "\u21D2", ":", "=", "<", ">", "\u2264", "\u2265", "\u00B1", "\u2213", "~", "\u2248"};

std::optional<std::size_t> mark_after_names(std::string_view piece) {
  for (std::size_t at = 0; at < piece.size(); ++at) {
    for (std::string_view mark : kMarksBeforeWeight) {
      if (piece.substr(at, mark.size()) == mark) return at;
    }
  }
  return std::nullopt;
}

// The edge of a piece whose names a mark ends: the names alone by the dash or
// the space form, the weight as the value reader reads the mark and what
// follows it.
OneEdge edge_after_mark(std::string_view symbol, std::string_view piece, std::size_t mark, const PieceForms& names) {
  const std::optional<EdgeForm>& form = names.dash ? names.dash : names.space;
  if (!form || !form->tail.empty() || word_after_link(*form)) return unreadable_edge(symbol, piece);
  auto weight = weight_in_words(piece.substr(mark));
  if (weight.index() == 1) {
    return refuse(symbol, concat({": the edge ", str_repr(piece), " has no one weight (", std::get<1>(weight),
                                  "); write it 'A-B 4' or 'A B 4'"}));
  }
  return edge_of(*form, std::move(std::get<0>(weight)));
}

// The one edge of a piece, its forms found by `forms_of` (none when the
// pattern module fails).
template <class FormsOf>
OneEdge piece_edge(std::string_view symbol, std::string_view piece, const FormsOf& forms_of) {
  const std::optional<std::size_t> mark = mark_after_names(piece);
  const std::optional<PieceForms> forms = forms_of(mark ? trim_white_space(piece.substr(0, *mark)) : piece);
  if (!forms) return CoerceError::wrong_shape();
  return mark ? edge_after_mark(symbol, piece, *mark, *forms) : choose_edge(symbol, piece, *forms);
}

// The form a pattern reads in the piece, put in `form` (left empty when the
// pattern does not match). False when the pattern module itself fails.
bool match_form(const PyValue& pattern, const PyValue& piece, std::optional<EdgeForm>& form) {
  PyResult<PyValue> found = re_match(pattern, MatchMode::Fullmatch, piece, 0);
  if (!found) return false;
  if (found->is(Kind::None)) return true;
  PyResult<PyValue> groups = match_attribute(*found, "groups", {});
  if (!groups || !groups->is(Kind::Tuple)) return false;
  const std::vector<PyValue>& items = groups->payload<TupleObject>().items;
  if (items.size() != 3) return false;
  auto text = [](const PyValue& group) { return group.is(Kind::Str) ? std::string(str_view(group)) : std::string(); };
  form.emplace();
  form->u = text(items[0]);
  form->v = text(items[1]);
  form->tail = text(items[2]);
  return true;
}

// An ASCII text read as the patterns read it, without the pattern module.
// Among ASCII characters the patterns' \s is tab, line feed, vertical tab,
// form feed, carriage return and space, and \d is 0-9; the en dash and the
// minus sign they also accept are not ASCII.
namespace ascii_form {

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_sign(char c) { return c == '-' || c == '+'; }

std::size_t skip_spaces(std::string_view text, std::size_t at) {
  while (at < text.size() && is_space(text[at])) ++at;
  return at;
}

// The end of the run of characters from `at` that are neither space nor,
// when `dash_ends` is on, '-'.
std::size_t name_end(std::string_view text, std::size_t at, bool dash_ends) {
  while (at < text.size() && !is_space(text[at]) && !(dash_ends && text[at] == '-')) ++at;
  return at;
}

// Whether the whole text is a weight: [-+]?[\d.]+(?:[eE][-+]?\d+)?
bool is_weight(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && is_sign(text[at])) ++at;
  const std::size_t mantissa = at;
  while (at < text.size() && (is_ascii_digit(text[at]) || text[at] == '.')) ++at;
  if (at == mantissa) return false;
  if (at == text.size()) return true;
  if (text[at] != 'e' && text[at] != 'E') return false;
  ++at;
  if (at < text.size() && is_sign(text[at])) ++at;
  const std::size_t exponent = at;
  while (at < text.size() && is_ascii_digit(text[at])) ++at;
  return at > exponent && at == text.size();
}

std::string_view trim_spaces(std::string_view text) {
  text.remove_prefix(skip_spaces(text, 0));
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

// The names and what follows them: nothing but spaces, or spaces and a tail.
std::optional<EdgeForm> names_then(std::string_view piece, std::size_t first, std::size_t first_end, std::size_t second,
                                   std::size_t second_end) {
  const std::string_view rest = piece.substr(second_end);
  if (!rest.empty() && !is_space(rest.front())) return std::nullopt;
  return EdgeForm{std::string(piece.substr(first, first_end - first)),
                  std::string(piece.substr(second, second_end - second)), std::string(trim_spaces(rest))};
}

// \s*([^\s\-]+)\s*-\s*([^\s\-]+) and what follows.
std::optional<EdgeForm> dash_names(std::string_view piece) {
  const std::size_t first = skip_spaces(piece, 0);
  const std::size_t first_end = name_end(piece, first, true);
  if (first_end == first) return std::nullopt;
  std::size_t at = skip_spaces(piece, first_end);
  if (at == piece.size() || piece[at] != '-') return std::nullopt;
  const std::size_t second = skip_spaces(piece, at + 1);
  const std::size_t second_end = name_end(piece, second, true);
  if (second_end == second) return std::nullopt;
  return names_then(piece, first, first_end, second, second_end);
}

// \s*(\S+)\s+(\S+) and what follows.
std::optional<EdgeForm> space_names(std::string_view piece) {
  const std::size_t first = skip_spaces(piece, 0);
  const std::size_t first_end = name_end(piece, first, false);
  if (first_end == first) return std::nullopt;
  const std::size_t second = skip_spaces(piece, first_end);
  if (second == first_end) return std::nullopt;
  const std::size_t second_end = name_end(piece, second, false);
  if (second_end == second) return std::nullopt;
  return names_then(piece, first, first_end, second, second_end);
}

// The piece's forms as the patterns find them.
PieceForms piece_forms(std::string_view piece) {
  PieceForms forms;
  auto split = [](const std::optional<EdgeForm>& names, std::optional<EdgeForm>& plain, std::optional<EdgeForm>& words) {
    if (!names) return;
    if (names->tail.empty() || is_weight(names->tail)) plain = names;
    if (!names->tail.empty()) words = names;
  };
  split(dash_names(piece), forms.dash, forms.dash_words);
  split(space_names(piece), forms.space, forms.space_words);
  return forms;
}

// text_edge_parts of an ASCII text: split at each ';' or ',' with the
// spaces after it, each piece trimmed, empty pieces skipped.
EdgeParts edge_parts(std::string_view symbol, std::string_view text) {
  const std::string_view whole = trim_white_space(text);
  std::vector<std::vector<RawInput>> edges;
  std::size_t start = 0;
  while (true) {
    const std::size_t separator = whole.find_first_of(";,", start);
    const std::size_t end = separator == std::string_view::npos ? whole.size() : separator;
    const std::string_view trimmed = trim_white_space(whole.substr(start, end - start));
    if (!trimmed.empty()) {
      OneEdge edge = piece_edge(symbol, trimmed, [](std::string_view names) { return std::optional(piece_forms(names)); });
      if (auto* error = std::get_if<CoerceError>(&edge)) return std::move(*error);
      edges.push_back(std::move(std::get<0>(edge)));
    }
    if (separator == std::string_view::npos) break;
    start = skip_spaces(whole, separator + 1);
  }
  return edges;
}

}  // namespace ascii_form

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The parts of every edge of the text form; a message for a piece that
// reads as no edge, WrongShape when the pattern module fails.
EdgeParts text_edge_parts(std::string_view symbol, std::string_view text) {
  PyResult<PyValue> separator = re_compile(kSeparator);
  PyResult<PyValue> dash = re_compile(kDashForm);
  PyResult<PyValue> space = re_compile(kSpaceForm);
  PyResult<PyValue> dash_words = re_compile(kDashTailForm);
  PyResult<PyValue> space_words = re_compile(kSpaceTailForm);
  if (!separator || !dash || !space || !dash_words || !space_words) return CoerceError::wrong_shape();
  PyResult<PyValue> pieces = re_split(*separator, new_str_value(trim_white_space(text)), 0);
  if (!pieces || !pieces->is(Kind::List)) return CoerceError::wrong_shape();

  std::vector<std::vector<RawInput>> edges;
  for (const PyValue& piece : pieces->payload<ListObject>().items) {
    if (!piece.is(Kind::Str)) return CoerceError::wrong_shape();
    const std::string_view trimmed = trim_white_space(str_view(piece));
    if (trimmed.empty()) continue;
    auto forms_of = [&](std::string_view names) -> std::optional<PieceForms> {
      const PyValue value = new_str_value(names);
      PieceForms forms;
      if (!match_form(*dash, value, forms.dash) || !match_form(*space, value, forms.space) ||
          !match_form(*dash_words, value, forms.dash_words) || !match_form(*space_words, value, forms.space_words)) {
        return std::nullopt;
      }
      return forms;
    };
    OneEdge edge = piece_edge(symbol, trimmed, forms_of);
    if (auto* error = std::get_if<CoerceError>(&edge)) return std::move(*error);
    edges.push_back(std::move(std::get<0>(edge)));
  }
  return edges;
}

std::optional<std::vector<std::vector<RawInput>>> listed_edge_parts(const RawInput& raw) {
  std::optional<std::vector<RawInput>> items = raw_input_items(raw);
  if (!items) return std::nullopt;
  std::vector<std::vector<RawInput>> edges;
  edges.reserve(items->size());
  for (const RawInput& item : *items) {
    if (const std::string* text = std::get_if<std::string>(&item)) {
      edges.push_back(character_items(*text));
      continue;
    }
    std::optional<std::vector<RawInput>> parts = raw_input_items(item);
    if (!parts) return std::nullopt;
    edges.push_back(std::move(*parts));
  }
  return edges;
}

std::variant<InputEdge, CoerceError> read_edge(std::string_view symbol, const std::vector<RawInput>& parts) {
  if (parts.size() < 2 || parts.size() > 3) {
    return refuse(symbol, concat({": each edge is (u, v) or (u, v, weight); got ", raw_list_text(parts)}));
  }
  InputEdge edge;
  edge.u = std::string(trim_white_space(raw_input_plain_text(parts[0])));
  edge.v = std::string(trim_white_space(raw_input_plain_text(parts[1])));
  if (edge.u.empty() || edge.v.empty()) {
    return refuse(symbol, concat({": an edge needs two node names; got ", raw_list_text(parts)}));
  }
  if (parts.size() == 3) {
    TextResult<double> weight = read_number_input(parts[2], symbol);
    if (!weight) return CoerceError::text(weight.take_error());
    edge.weight = weight.value();
  }
  return edge;
}

// coerce_edges, with ASCII texts read directly when `direct` is on.
CoerceResult edges_of(const pack::InputSpec& spec, const RawInput& raw, bool direct) {
  std::vector<std::vector<RawInput>> edge_parts;
  if (const std::string* text = std::get_if<std::string>(&raw)) {
    // The pattern module costs far more than the reading; most texts are ASCII.
    auto parts = direct && is_ascii(*text) ? ascii_form::edge_parts(spec.symbol, *text)
                                           : text_edge_parts(spec.symbol, *text);
    if (auto* error = std::get_if<CoerceError>(&parts)) return std::move(*error);
    edge_parts = std::move(std::get<0>(parts));
  } else if (auto parts = listed_edge_parts(raw)) {
    edge_parts = std::move(*parts);
  } else {
    return CoerceError::wrong_shape();
  }

  InputEdges edges;
  edges.reserve(edge_parts.size());
  for (const std::vector<RawInput>& parts : edge_parts) {
    auto edge = read_edge(spec.symbol, parts);
    if (auto* error = std::get_if<CoerceError>(&edge)) return std::move(*error);
    edges.push_back(std::move(std::get<InputEdge>(edge)));
  }
  std::size_t weighted = 0;
  for (const InputEdge& edge : edges) weighted += edge.weight.has_value() ? 1 : 0;
  if (weighted > 0 && weighted < edges.size()) {
    return refuse(spec.symbol, ": give a weight for every edge or for none");
  }
  if (auto refused = check_length(spec, edges.size())) return *refused;
  return InputValue(std::in_place_index<6>, std::move(edges));
}

}  // namespace

CoerceResult coerce_edges(const pack::InputSpec& spec, const RawInput& raw) { return edges_of(spec, raw, true); }

CoerceResult coerce_edges_by_pattern(const pack::InputSpec& spec, const RawInput& raw) {
  return edges_of(spec, raw, false);
}

}  // namespace qv::coerce_detail
