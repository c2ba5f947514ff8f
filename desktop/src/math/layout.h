#pragma once
// The formula typesetter: a valid formula tree becomes a box of drawing items
// in the box's own coordinates (x right, y down, reference point at the left
// end of the baseline). Every length is in points.
#include <imgui.h>

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/value.h"

namespace torvyn {

// The toolkit fonts that formulas are set in; the caller keeps them alive for
// the duration of one layout.
struct MathFonts {
  ImFont* prose = nullptr;  // the interface's proportional font
  ImFont* math = nullptr;
  ImFont* math_it = nullptr;
  ImFont* math_bf = nullptr;
};

enum class MathFamily { Prose, Math, MathIt, MathBf };

// A laid-out single line of text, shared between copies of a box.
struct MathText {
  ImFont* font = nullptr;
  float size = 0;
  ImU32 colour = 0;
  std::string text;
};

struct TextItem {
  std::shared_ptr<const MathText> text;
  ImVec2 pos;  // top-left corner
};
struct FilledRectItem {
  ImVec2 min, max;
};
struct PolylineItem {
  std::vector<ImVec2> points;
  float stroke = 0;
};
struct DotItem {
  ImVec2 centre;
  float radius = 0;
};
struct RingItem {
  ImVec2 centre;
  float radius = 0;
  float stroke = 0;
};
using MathItem = std::variant<TextItem, FilledRectItem, PolylineItem, DotItem, RingItem>;

struct MathBox {
  std::vector<MathItem> items;
  float width = 0;
  float height = 0;  // above the baseline
  float depth = 0;   // below the baseline
  bool single = false;  // the box of a one-letter italic identifier
};

struct MathStyle {
  float size = 0;
  float base = 0;
  bool display = false;
};

struct MathInk {
  const MathFonts* fonts = nullptr;
  ImU32 ink = IM_COL32_WHITE;   // every node but prose
  ImU32 text = IM_COL32_WHITE;  // prose ("t") nodes
};

// Maximum and minimum that ignore a NaN operand.
inline float nan_max(float a, float b) { return a != a ? b : (b != b ? a : (a > b ? a : b)); }
inline float nan_min(float a, float b) { return a != a ? b : (b != b ? a : (a < b ? a : b)); }

inline float script_size(const MathStyle& style) { return nan_max(0.71f * style.size, 0.5f * style.base); }

MathBox layout_math_node(const qv::JsonValue& node, const MathInk& ink, const MathStyle& style);
void append_box(MathBox& acc, MathBox box, float dx, float dy);
MathBox layout_text_atom(std::string_view text, MathFamily family, float size, ImU32 colour, const MathFonts& fonts);
MathBox layout_row(const qv::JsonArray& nodes, const MathInk& ink, const MathStyle& style);

MathBox layout_scripts(const qv::JsonValue& base, const qv::JsonValue* sub, const qv::JsonValue* sup, const MathInk& ink,
                       const MathStyle& style);
MathBox layout_fraction(const qv::JsonValue& numerator, const qv::JsonValue& denominator, bool bar, const MathInk& ink,
                        const MathStyle& style);
MathBox layout_root(const qv::JsonValue& radicand, const qv::JsonValue* index, const MathInk& ink, const MathStyle& style);
MathBox layout_accent(std::string_view name, const qv::JsonValue& body, const MathInk& ink, const MathStyle& style);
MathBox layout_large_op(std::string_view op, const qv::JsonValue* lower, const qv::JsonValue* upper, const MathInk& ink,
                        const MathStyle& style);

MathBox layout_delimited(std::string_view open, std::string_view close, MathBox body, const MathInk& ink, float size);
MathBox stretchy_delimiter(std::string_view text, float top, float bottom, const MathInk& ink, float size);
MathBox layout_matrix(const qv::JsonArray& rows, std::string_view open, std::string_view close, std::string_view align,
                      const MathInk& ink, float size, float base);

// Adds one drawing item to a box (built in place: no temporary variant).
template <class T>
void add_item(MathBox& box, T item) {
  box.items.emplace_back(std::in_place_type<T>, std::move(item));
}

// An empty box of the given width.
MathBox space_box(float width);
// Places `box` at the accumulated width on the baseline and widens the accumulator.
void append_after(MathBox& acc, MathBox box);

}  // namespace torvyn
