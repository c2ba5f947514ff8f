/*
 * Lays out a formula tree as a box of drawable items placed relative to a baseline.
 * layout_math_node picks a layout by the node's tag, compound nodes come back to it for their
 * children, and append_box and append_after merge each finished child into its parent by shifting
 * the child's items. Y grows downwards, with height counted up from the baseline and depth counted
 * down. Text atoms take their width from the font but their height and depth from the characters
 * they hold, and layout_row sets spacing from the neighbours of each node.
 */
#include "math/layout.h"

#include <cfloat>
#include <cmath>
#include <string_view>

#include "math/tree.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace torvyn {
namespace {

// Characters besides capitals and digits that give a text atom the taller height.
constexpr std::u32string_view kTall = U"bdfhklt()[]{}|/∑∏∫√‖⌊⌋⌈⌉ℓ∂";
constexpr std::u32string_view kDescenders = U"gjpqyβγζημξρφχψ()[]{}|/,;∫⌊⌋";
// Signs that can also stand before a single operand; layout_row drops their gaps in that position.
constexpr std::u32string_view kOperationSigns = U"+−·×÷±∓∩∪∖∧∨⊕⊗⊙∘∗∙⊔";

std::u32string decode(std::string_view text) {
  std::u32string out;
  std::size_t at = 0;
  while (at < text.size()) out.push_back(qv::utf8_decode_next(text, at));
  return out;
}

ImFont* family_font(MathFamily family, const MathFonts& fonts) {
  switch (family) {
    case MathFamily::Prose: return fonts.prose;
    case MathFamily::Math: return fonts.math;
    case MathFamily::MathIt: return fonts.math_it;
    case MathFamily::MathBf: return fonts.math_bf;
  }
  return fonts.prose;
}

// A missing or non-string argument reads as empty text. The view points into the node, so the tree
// must outlive it.
std::string_view text_arg(const qv::JsonArray& node, std::size_t i) {
  if (i >= node.size()) return {};
  const std::string* s = node[i].as_string();
  return s ? std::string_view(*s) : std::string_view();
}

// A missing argument yields a shared null value instead of a null pointer, so callers can
// dereference the result at once. optional_node turns that value into nullptr where absence has a
// meaning, as with scripts.
const qv::JsonValue* arg_or_null(const qv::JsonArray& node, std::size_t i) {
  static const qv::JsonValue kNull;
  return i < node.size() ? &node[i] : &kNull;
}

const qv::JsonValue* optional_node(const qv::JsonValue* v) { return v == nullptr || v->is_null() ? nullptr : v; }

// A word is upright text of two or more letters: "sin" counts, "x" and "2a" do not.
bool is_word(const qv::JsonValue& node) {
  const std::string* tag = node_tag(node);
  if (tag == nullptr || *tag != "r") return false;
  std::u32string text = decode(text_arg(*node.as_array(), 1));
  if (text.size() < 2) return false;
  for (char32_t c : text)
    if (!qv::is_alphabetic(c)) return false;
  return true;
}

bool tag_in(std::string_view tag, std::initializer_list<std::string_view> set) {
  for (auto s : set)
    if (s == tag) return true;
  return false;
}

// The class of a laid-out node for the spacing of the next one; a view into
// the node's own tag or a literal, so it lives as long as the formula.
std::string_view node_class(const qv::JsonValue& node) {
  // Needs a node that has a tag; layout_row skips the others before it gets here.
  const std::string& tag = *node_tag(node);
  if (tag == "r") {
    std::string_view text = text_arg(*node.as_array(), 1);
    if (text.size() == 1) {
      if (text == ")" || text == "]" || text == "}") return "close";
      if (text == "(" || text == "[" || text == "{") return "open";
    }
  }
  return tag;
}

MathBox layout_one_char(char tag, const qv::JsonArray& node, const MathInk& ink, const MathStyle& style) {
  const float s = style.size;
  const MathFonts& fonts = *ink.fonts;
  switch (tag) {
    case 'g': {
      static const qv::JsonArray kNoNodes;
      const qv::JsonArray* list = node.size() > 1 ? node[1].as_array() : nullptr;
      return layout_row(list ? *list : kNoNodes, ink, style);
    }
    case 'i': {
      std::string_view text = text_arg(node, 1);
      MathBox box = layout_text_atom(text, MathFamily::MathIt, s, ink.ink, fonts);
      // Counts characters, not bytes: "β" takes two bytes in UTF-8 but is still single.
      box.single = qv::utf8_char_count(text) == 1;
      return box;
    }
    case 'k': return layout_text_atom(text_arg(node, 1), MathFamily::MathBf, s, ink.ink, fonts);
    case 'n': case 'o': case 'p': case 'r':
      return layout_text_atom(text_arg(node, 1), MathFamily::Math, s, ink.ink, fonts);
    case 't': return layout_text_atom(text_arg(node, 1), MathFamily::Prose, 0.94f * s, ink.text, fonts);
    case 's': {
      auto em = node.size() > 1 ? node[1].as_double() : std::nullopt;
      float width = em && std::isfinite(*em) ? static_cast<float>(*em) : 0.0f;
      // Checked again after narrowing, since a finite double such as 1e300 does not fit a float.
      if (!std::isfinite(width)) width = 0;
      return space_box(width * s);
    }
    case 'f': {
      // Only an integer 0 in the fourth element removes the bar; a missing element or another
      // value keeps it.
      bool bar = true;
      if (node.size() > 3 && node[3].is_number()) {
        auto i = node[3].as_int64();
        if (i && *i == 0) bar = false;
      }
      return layout_fraction(*arg_or_null(node, 1), *arg_or_null(node, 2), bar, ink, style);
    }
    case '^': return layout_scripts(*arg_or_null(node, 1), nullptr, optional_node(arg_or_null(node, 2)), ink, style);
    case '_': return layout_scripts(*arg_or_null(node, 1), optional_node(arg_or_null(node, 2)), nullptr, ink, style);
    // Unlike the scripts, a root passes on an index that is present but null as a node.
    case 'q': return layout_root(*arg_or_null(node, 1), node.size() > 2 ? &node[2] : nullptr, ink, style);
    case 'a': return layout_accent(text_arg(node, 1), *arg_or_null(node, 2), ink, style);
    case 'L':
      return layout_large_op(text_arg(node, 1), optional_node(arg_or_null(node, 2)), optional_node(arg_or_null(node, 3)),
                             ink, style);
    case 'd': {
      MathBox body = layout_math_node(*arg_or_null(node, 3), ink, style);
      return layout_delimited(text_arg(node, 1), text_arg(node, 2), std::move(body), ink, s);
    }
    case 'm': {
      static const qv::JsonArray kNoRows;
      const qv::JsonArray* rows = node.size() > 1 ? node[1].as_array() : nullptr;
      std::string_view align = node.size() > 4 && node[4].is_string() ? std::string_view(*node[4].as_string()) : "c";
      return layout_matrix(rows ? *rows : kNoRows, text_arg(node, 2), text_arg(node, 3), align, ink, s, style.base);
    }
    default: return MathBox{};
  }
}

// Item kinds without a branch here would stay where they are, so a new kind with a position needs
// its own.
void translate(MathItem& item, ImVec2 d) {
  auto shift = [&](ImVec2& p) { p = ImVec2(p.x + d.x, p.y + d.y); };
  std::visit(
      [&](auto& it) {
        using T = std::decay_t<decltype(it)>;
        if constexpr (std::is_same_v<T, TextItem>) shift(it.pos);
        if constexpr (std::is_same_v<T, FilledRectItem>) {
          // The size is taken before the shift and added back after it, so moving a rectangle does
          // not change its width or height through separate rounding of its corners.
          ImVec2 size(it.max.x - it.min.x, it.max.y - it.min.y);
          shift(it.min);
          it.max = ImVec2(it.min.x + size.x, it.min.y + size.y);
        }
        if constexpr (std::is_same_v<T, PolylineItem>)
          for (auto& p : it.points) shift(p);
        if constexpr (std::is_same_v<T, DotItem> || std::is_same_v<T, RingItem>) shift(it.centre);
      },
      item);
}

}  // namespace

MathBox space_box(float width) {
  MathBox box;
  box.width = width;
  return box;
}

// A positive dy moves the box down: height 10 and depth 2 with dy 4 count as 6 and 6. The width of
// `acc` is left to the caller, as layout_matrix sets it from its columns.
void append_box(MathBox& acc, MathBox box, float dx, float dy) {
  acc.height = nan_max(acc.height, box.height - dy);
  acc.depth = nan_max(acc.depth, box.depth + dy);
  acc.items.reserve(acc.items.size() + box.items.size());
  for (auto& item : box.items) {
    translate(item, ImVec2(dx, dy));
    acc.items.push_back(std::move(item));
  }
}

void append_after(MathBox& acc, MathBox box) {
  // Read before the box is moved from.
  float w = box.width;
  append_box(acc, std::move(box), acc.width, 0);
  acc.width += w;
}

MathBox layout_math_node(const qv::JsonValue& node, const MathInk& ink, const MathStyle& style) {
  const std::string* tag = node_tag(node);
  if (tag == nullptr) return MathBox{};
  const auto& items = *node.as_array();
  // The one tag of two characters, so it must be handled before the length check rejects it.
  if (*tag == "^_")
    return layout_scripts(*arg_or_null(items, 1), optional_node(arg_or_null(items, 2)),
                          optional_node(arg_or_null(items, 3)), ink, style);
  if (tag->size() != 1) return MathBox{};
  return layout_one_char((*tag)[0], items, ink, style);
}

MathBox layout_text_atom(std::string_view text, MathFamily family, float size, ImU32 colour, const MathFonts& fonts) {
  ImFont* font = family_font(family, fonts);
  MathBox box;
  float width = 0;
  // Stands in when there is no usable font, so the item still gets a position.
  float baseline = 0.93f * size;
  if (font != nullptr && !text.empty()) {  // an empty view may hold no pointer at all
    width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
    // Scales the font's own ascent to the drawn size: ascent 13 at font size 16 becomes 26 at size
    // 32. The text starts that far above the baseline because its position is its top edge.
    if (font->FontSize > 0) baseline = font->Ascent * size / font->FontSize;
  }
  auto laid = std::make_shared<MathText>(MathText{font, size, colour, std::string(text)});
  add_item(box, TextItem{std::move(laid), ImVec2(0, -baseline)});
  box.width = width;
  bool tall = false, descender = false;
  // One matching character is enough for the whole text: at size 10, "x" is 5.4 high, while "xh"
  // is 7.4.
  for (char32_t c : decode(text)) {
    if (qv::is_uppercase(c) || (c >= U'0' && c <= U'9') || kTall.find(c) != std::u32string_view::npos) tall = true;
    if (kDescenders.find(c) != std::u32string_view::npos) descender = true;
  }
  box.height = (tall ? 0.74f : 0.54f) * size;
  box.depth = (descender ? 0.22f : 0.02f) * size;
  return box;
}

MathBox layout_row(const qv::JsonArray& nodes, const MathInk& ink, const MathStyle& style) {
  const float s = style.size;
  // Operators keep full gaps near the base size or in display style; smaller rows, such as
  // scripts, get 0.6 of them.
  const bool full = s >= 0.99f * style.base || style.display;
  const float thin = 0.2f * s, punct = 0.17f * s;
  MathBox acc;
  std::string_view prev;  // empty: nothing laid out yet
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const qv::JsonValue& node = nodes[i];
    const std::string* tag = node_tag(node);
    // Leaves `prev` as it was, so an untagged node does not affect spacing.
    if (tag == nullptr) continue;
    if (*tag == "o") {
      std::string_view text = text_arg(*node.as_array(), 1);
      // With nothing, an opening bracket, an operator, punctuation or a space before it, a sign
      // belongs to what follows, as in "−x".
      bool prefix = prev.empty() || prev == "open" || prev == "o" || prev == "p" || prev == "s";
      float factor = 0.28f;
      std::u32string chars = decode(text);
      // At size 20 with full gaps, "+" between operands gets 4.4 on each side and none as a
      // prefix, while other operators such as "=" get 5.6 in both positions.
      if (chars.size() == 1 && kOperationSigns.find(chars[0]) != std::u32string_view::npos) factor = prefix ? 0.0f : 0.22f;
      float gap = factor * s * (full ? 1.0f : 0.6f);
      append_after(acc, space_box(gap));
      append_after(acc, layout_text_atom(text, MathFamily::Math, s, ink.ink, *ink.fonts));
      append_after(acc, space_box(gap));
      prev = "o";
      continue;
    }
    const bool word = is_word(node);
    // Separates a word from the operand before it. An opening bracket is not in the set, so "(sin"
    // stays tight.
    if (word && tag_in(prev, {"close", "^_", "^", "_", "a", "d", "f", "g", "i", "k", "n", "q"}))
      append_after(acc, space_box(thin));
    append_after(acc, layout_math_node(node, ink, style));
    if (*tag == "p") append_after(acc, space_box(punct));
    // The gap after a word looks at the next node's raw tag, so a bracket given as "r" text
    // follows without a gap, as in "sin(".
    if (word && i + 1 < nodes.size()) {
      const std::string* next = node_tag(nodes[i + 1]);
      if (next != nullptr && tag_in(*next, {"^_", "^", "_", "a", "d", "f", "g", "i", "k", "n", "q"}))
        append_after(acc, space_box(thin));
    }
    prev = node_class(node);
  }
  // append_after does not touch `single`, so a row clears it itself, even when it holds one
  // character.
  acc.single = false;
  return acc;
}

}  // namespace torvyn
