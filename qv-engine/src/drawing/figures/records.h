#pragma once
// The records between the figure planner and the figure builders: what a
// builder reads (the context, the inputs it may vary) and what it returns (a
// body that the document wrapper turns into a finished figure).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/solve.h"
#include "json/value.h"
#include "pack/pack.h"

namespace qv::fig {

// One finished chart: a standalone SVG document with its texts.
struct Figure {
  std::string slug;
  std::string title;
  std::string svg;
  std::string caption;  // the builder's caption and the request's suffix
};

// What a builder draws; the wrapper numbers it and replaces "CLIPID".
struct FigureBody {
  std::string title;     // plain, escaped by the wrapper
  std::string svg_body;  // markup inside the document
  std::string caption;   // plain, without the request's suffix
};

// One computed value of the result, its JSON value as the solve gave it.
struct FigureValue {
  std::string name;
  std::string unit;
  std::string meaning;
  JsonValue value;
};

// A plotted quantity by name: a whole value, or one entry of an array value.
struct ValueRef {
  std::string name;
  std::optional<std::uint64_t> index;  // present for an entry

  static ValueRef whole(std::string name) { return ValueRef{std::move(name), std::nullopt}; }
  static ValueRef entry(std::string name, std::uint64_t index) { return ValueRef{std::move(name), index}; }
  bool is_entry() const { return index.has_value(); }
  bool operator==(const ValueRef&) const = default;
};

// "x" for a whole value, "x[3]" for the entry with index 2.
std::string value_ref_text(const ValueRef& ref);

// One input of the procedure as the builders see it.
struct FigureInputSpec {
  std::optional<double> lower;
  std::optional<double> upper;
  std::optional<pack::InputSpec> spec;  // absent for relation symbols
  std::string name;
  std::string label;
  std::string type_word;
  std::string unit;
  std::vector<std::string> choices;
};

// A number written inside a text input, by byte positions.
struct TextNumber {
  std::string text;
  std::size_t start = 0;
  std::size_t end = 0;
};

// One quantity that a figure may vary.
struct FigureInput {
  bool entry = false;
  std::uint64_t index = 0;
  std::optional<double> lower;
  std::optional<double> upper;
  std::optional<double> step;
  std::optional<std::uint64_t> columns;  // only for a matrix entry
  std::string name;
  std::string request_unit;
  std::string label;
  std::string unit;
  std::vector<double> entries;
  std::vector<ValueRef> tracked;
  std::optional<TextNumber> text_number;
  std::optional<std::string> text_output;
  std::optional<std::vector<double>> samples;
  double value = 0.0;
  bool integer = false;
  bool symmetric = false;
  bool logarithmic = false;
  bool integer_steps = false;
};

// What every builder receives, read-only, for one request.
struct FigureContext {
  std::string main_name;
  std::vector<FigureValue> values;  // never empty
  std::vector<ValueRef> series;
  std::string answer_text;
  std::vector<FigureInputSpec> input_specs;
  std::optional<std::string> text_output;
  std::span<const NamedInput> inputs;  // borrowed from the request
  // The answer labels in the order they first got a colour on this page, so
  // one label keeps one colour in every figure of the request.
  std::shared_ptr<std::vector<std::string>> category_order = std::make_shared<std::vector<std::string>>();
};

// The colour index (0 to 3) of an answer label on this page; a label not seen
// before takes the next one.
std::size_t category_colour(std::vector<std::string>& order, const std::string& label);

// The first input record of that name; null when there is none.
const FigureInputSpec* find_input_spec(const FigureContext& context, std::string_view name);

// The input read by the procedure's own spec; none without a spec or when
// the value cannot be read as its type.
std::optional<InputValue> coerced_input(const FigureInputSpec& spec, const RawInput& raw);

// The input records of a procedure (or of a relation's symbols); empty when
// the key names neither.
std::vector<FigureInputSpec> figure_input_specs(const pack::Pack& pack, std::string_view key);

// (re, im) of a complex object {"re", "im"} or of a finite number (im 0).
std::optional<std::pair<double, double>> json_complex(const JsonValue& value);

// "3" for (3, 0), "1.5 - 2i" for (1.5, -2), four significant digits.
std::string complex_text(double re, double im);

}  // namespace qv::fig
