// The "edges" input type: a network written as "A-B 2.5, B-C 1" or
// "A B; B C", or given as a JSON array of edges.
#include <algorithm>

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

namespace qv::coerce_detail {

namespace {

constexpr std::string_view kSeparator = R"([;,]\s*)";
constexpr std::string_view kDashForm =
    "\\s*([^\\s\\-\xE2\x80\x93]+)\\s*[-\xE2\x80\x93]\\s*([^\\s\\-\xE2\x80\x93]+)"
    "(?:\\s+([-+\xE2\x88\x92]?[\\d.]+(?:[eE][-+]?\\d+)?))?\\s*";
constexpr std::string_view kSpaceForm =
    "\\s*(\\S+)\\s+(\\S+)(?:\\s+([-+\xE2\x88\x92]?[\\d.]+(?:[eE][-+]?\\d+)?))?\\s*";

// An edge's parts, or none when the text does not read as an edge. A
// failure of the pattern module itself is reported as an error.
PyResult<std::optional<std::vector<RawInput>>> match_edge(const PyValue& dash, const PyValue& space,
                                                          const PyValue& piece) {
  PyValue match;
  for (const PyValue* form : {&dash, &space}) {
    PyResult<PyValue> found = re_match(*form, MatchMode::Fullmatch, piece, 0);
    if (!found) return std::move(found).error();
    if (!found->is(Kind::None)) {
      match = std::move(found).value();
      break;
    }
  }
  if (match.is(Kind::None)) return std::optional<std::vector<RawInput>>();
  PyResult<PyValue> groups = match_attribute(match, "groups", {});
  if (!groups) return std::move(groups).error();
  if (!groups->is(Kind::Tuple)) return PyError{PyErrorKind::Other, 0, "groups is not a tuple"};
  std::vector<RawInput> parts;
  for (const PyValue& group : groups->payload<TupleObject>().items) {
    if (group.is(Kind::Str)) parts.push_back(raw_text(std::string(str_view(group))));
  }
  return std::optional<std::vector<RawInput>>(std::move(parts));
}

using EdgeParts = std::variant<std::vector<std::vector<RawInput>>, CoerceError>;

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

// What follows the second name: nothing but spaces (no weight), or spaces,
// a weight and spaces. False when it is neither.
bool read_tail(std::string_view tail, std::vector<std::string_view>& parts) {
  if (skip_spaces(tail, 0) == tail.size()) return true;
  if (!is_space(tail.front())) return false;
  std::string_view weight = tail.substr(skip_spaces(tail, 0));
  while (is_space(weight.back())) weight.remove_suffix(1);
  if (!is_weight(weight)) return false;
  parts.push_back(weight);
  return true;
}

// \s*([^\s\-]+)\s*-\s*([^\s\-]+)(?:\s+(weight))?\s*, the whole piece.
std::optional<std::vector<std::string_view>> dash_form(std::string_view piece) {
  std::vector<std::string_view> parts;
  const std::size_t first = skip_spaces(piece, 0);
  const std::size_t first_end = name_end(piece, first, true);
  if (first_end == first) return std::nullopt;
  std::size_t at = skip_spaces(piece, first_end);
  if (at == piece.size() || piece[at] != '-') return std::nullopt;
  const std::size_t second = skip_spaces(piece, at + 1);
  const std::size_t second_end = name_end(piece, second, true);
  if (second_end == second) return std::nullopt;
  parts.push_back(piece.substr(first, first_end - first));
  parts.push_back(piece.substr(second, second_end - second));
  if (!read_tail(piece.substr(second_end), parts)) return std::nullopt;
  return parts;
}

// \s*(\S+)\s+(\S+)(?:\s+(weight))?\s*, the whole piece.
std::optional<std::vector<std::string_view>> space_form(std::string_view piece) {
  std::vector<std::string_view> parts;
  const std::size_t first = skip_spaces(piece, 0);
  const std::size_t first_end = name_end(piece, first, false);
  if (first_end == first) return std::nullopt;
  const std::size_t second = skip_spaces(piece, first_end);
  if (second == first_end) return std::nullopt;
  const std::size_t second_end = name_end(piece, second, false);
  if (second_end == second) return std::nullopt;
  parts.push_back(piece.substr(first, first_end - first));
  parts.push_back(piece.substr(second, second_end - second));
  if (!read_tail(piece.substr(second_end), parts)) return std::nullopt;
  return parts;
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
      std::optional<std::vector<std::string_view>> parts = dash_form(trimmed);
      if (!parts) parts = space_form(trimmed);
      if (!parts) {
        return refuse(symbol, concat({": cannot read the edge ", str_repr(trimmed), "; write 'A-B 4' or 'A B 4'"}));
      }
      std::vector<RawInput>& edge = edges.emplace_back();
      edge.reserve(parts->size());
      for (const std::string_view part : *parts) edge.push_back(raw_text(std::string(part)));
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
  if (!separator || !dash || !space) return CoerceError::wrong_shape();
  PyResult<PyValue> pieces = re_split(*separator, new_str_value(trim_white_space(text)), 0);
  if (!pieces || !pieces->is(Kind::List)) return CoerceError::wrong_shape();

  std::vector<std::vector<RawInput>> edges;
  for (const PyValue& piece : pieces->payload<ListObject>().items) {
    if (!piece.is(Kind::Str)) return CoerceError::wrong_shape();
    const std::string_view trimmed = trim_white_space(str_view(piece));
    if (trimmed.empty()) continue;
    PyResult<std::optional<std::vector<RawInput>>> parts = match_edge(*dash, *space, new_str_value(trimmed));
    if (!parts) return CoerceError::wrong_shape();
    if (!*parts) {
      return refuse(symbol, concat({": cannot read the edge ", str_repr(trimmed), "; write 'A-B 4' or 'A B 4'"}));
    }
    edges.push_back(std::move(**parts));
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
