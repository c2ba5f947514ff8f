// Scripts, primes, fractions, roots, accents and large operators.
#include <cmath>
#include <numbers>
#include <string_view>

#include "math/layout.h"
#include "math/tree.h"
#include "text/utf8.h"

namespace torvyn {
namespace {

// Carries `base` over unchanged, so the floor of half the base in script_size holds at any nesting
// depth. From a size and base of 20, scripts go 14.2, 10.08, then stay at 10. Clearing `display`
// keeps nested parts in the compact forms.
MathStyle smaller(const MathStyle& style, float size) { return MathStyle{size, style.base, false}; }

bool is_prime_text(std::string_view t) { return t == "′" || t == "″" || t == "‴"; }

// The prime text of an "r" node, or of a "g" node whose list begins with one.
const std::string* leading_prime(const qv::JsonValue& sup) {
  const std::string* tag = node_tag(sup);
  if (tag == nullptr) return nullptr;
  const auto& items = *sup.as_array();
  if (*tag == "r") {
    const std::string* text = items.size() > 1 ? items[1].as_string() : nullptr;
    return text && is_prime_text(*text) ? text : nullptr;
  }
  // A group counts only when its first child is itself an "r" node, so the recursion goes one
  // level down and stops.
  if (*tag == "g" && items.size() > 1 && items[1].is_array() && !items[1].as_array()->empty()) {
    const qv::JsonValue& first = (*items[1].as_array())[0];
    const std::string* first_tag = node_tag(first);
    if (first_tag && *first_tag == "r") return leading_prime(first);
  }
  return nullptr;
}

}  // namespace

MathBox layout_scripts(const qv::JsonValue& base, const qv::JsonValue* sub, const qv::JsonValue* sup, const MathInk& ink,
                       const MathStyle& style) {
  const float s = style.size;
  const std::string* base_tag = node_tag(base);
  // An operator node takes its scripts as limits: `sub` becomes the lower one and `sup` the upper.
  if (base_tag && *base_tag == "L") {
    const auto& items = *base.as_array();
    const std::string* op = items.size() > 1 ? items[1].as_string() : nullptr;
    return layout_large_op(op ? std::string_view(*op) : std::string_view(), sub, sup, ink, style);
  }
  MathBox b = layout_math_node(base, ink, style);
  float w = b.width;
  bool single = b.single;
  qv::JsonValue rest;  // the superscript group without its prime
  if (sup != nullptr) {
    if (const std::string* prime = leading_prime(*sup)) {
      // The prime sits beside the base at 0.92 of the size, not up at superscript height. At size
      // 20 it follows a one-letter italic base after 3.4 points and another base after 0.8.
      MathBox p = layout_text_atom(*prime, MathFamily::Math, 0.92f * s, ink.ink, *ink.fonts);
      float kern = (single ? 0.17f : 0.04f) * s;
      float pw = p.width;
      append_box(b, std::move(p), w + kern, -0.06f * s);
      b.width = w + kern + pw;
      const std::string& tag = *node_tag(*sup);
      const qv::JsonArray* list = tag == "g" ? sup->as_array()->at(1).as_array() : nullptr;
      if (list != nullptr && list->size() > 1) {
        // The nodes after the prime remain an ordinary superscript. They are copied into `rest`,
        // which has function scope because `sup` points at it until the superscript is laid out
        // below.
        rest = group_node(qv::JsonArray(list->begin() + 1, list->end()));
        sup = &rest;
      } else {
        sup = nullptr;
      }
      b.single = false;
      // With nothing left to set, the primed base is the whole result and gets no trailing script
      // space.
      if (sup == nullptr && sub == nullptr) return b;
      w = b.width;
      single = false;
    }
  }
  const MathStyle script = smaller(style, script_size(style));
  // Read before `b` is moved into the accumulator; the shifts below depend on the base's own
  // extents.
  const float base_height = b.height, base_depth = b.depth;
  MathBox acc;
  append_box(acc, std::move(b), 0, 0);
  MathBox sp, sb;
  if (sup) sp = layout_math_node(*sup, ink, script);
  if (sub) sb = layout_math_node(*sub, ink, script);
  float u = 0, v = 0;
  // The raise is the largest of three needs: a minimum of 0.42 s, staying near the top of a tall
  // base, and keeping the script's bottom 0.25 s above the baseline. At s = 20, base height 14 and
  // script depth 3 they are 8.4, 8 and 8, so u = 8.4.
  if (sup) u = nan_max(nan_max(0.42f * s, base_height - 0.3f * s), sp.depth + 0.25f * s);
  // The mirror rule for the drop: a minimum, the base's depth plus a little, and a top edge no
  // higher than 0.55 s above the baseline.
  if (sub) v = nan_max(nan_max(0.18f * s, base_depth + 0.06f * s), sb.height - 0.55f * s);
  if (sup && sub) {
    v = nan_max(v, 0.25f * s);
    // The clear space between the superscript's bottom and the subscript's top. Below 0.12 s only
    // the subscript gives way: with s = 20, u = 8.4, sp.depth = 3, sb.height = 10 and v = 5 the
    // gap is 0.4, so v grows by 2 to 7.
    float gap = (u - sp.depth) - (sb.height - v);
    if (gap < 0.12f * s) v += 0.12f * s - gap;
  }
  const float k = single ? 0.06f : 0.02f;
  float ext = 0;
  if (sup) {
    // Both scripts share one column, so the row widens by the wider of the two, not by their sum.
    // A one-letter italic base pushes only the superscript further right.
    ext = nan_max(k * s + sp.width, 0);
    append_box(acc, std::move(sp), w + k * s, -u);
  }
  if (sub) {
    ext = nan_max(ext, 0.02f * s + sb.width);
    append_box(acc, std::move(sb), w + 0.02f * s, v);
  }
  acc.width = w + ext + 0.04f * s;
  return acc;
}

// In display style the parts keep the full size, but `smaller` clears the flag, so a fraction
// nested inside them shrinks. The reference point stays on the baseline while the bar is centred
// 0.3 s above it.
MathBox layout_fraction(const qv::JsonValue& numerator, const qv::JsonValue& denominator, bool bar, const MathInk& ink,
                        const MathStyle& style) {
  const float s = style.size;
  const MathStyle parts = smaller(style, style.display ? s : script_size(style));
  MathBox n = layout_math_node(numerator, ink, parts);
  MathBox d = layout_math_node(denominator, ink, parts);
  const float t = nan_max(0.055f * s, 1.0f);
  const float g = (style.display ? 0.16f : 0.1f) * s;
  const float a = 0.3f * s;
  const float pad = 0.12f * s;
  const float wf = 2 * pad + nan_max(n.width, d.width);
  MathBox acc;
  const float nw = n.width, nd = n.depth, dw = d.width, dh = d.height;
  // Offsets move each part's baseline, so its own depth or height is added to leave a gap g
  // between its edge and the bar. At s = 20 in display style t = 1.1, g = 3.2 and a = 6: the
  // numerator's bottom lies at y = -9.75 and the denominator's top at y = -2.25.
  append_box(acc, std::move(n), (wf - nw) / 2, -(a + t / 2 + g + nd));
  append_box(acc, std::move(d), (wf - dw) / 2, t / 2 - a + g + dh);
  // Without a bar its thickness still separates the parts, so both forms place them alike.
  if (bar) add_item(acc, FilledRectItem{ImVec2(0.06f * s, -(a + t / 2)), ImVec2(wf - 0.06f * s, t / 2 - a)});
  acc.width = wf;
  return acc;
}

// Draws the sign and the rule over the radicand as one open polyline. The radicand is not moved
// vertically, so its baseline stays that of the row.
MathBox layout_root(const qv::JsonValue& radicand, const qv::JsonValue* index, const MathInk& ink, const MathStyle& style) {
  const float s = style.size;
  MathBox b = layout_math_node(radicand, ink, style);
  const float r = 0.62f * s;
  const float h = b.height + 0.16f * s;
  const float d = b.depth + 0.04f * s;
  MathBox acc;
  float x0 = 0;
  if (index != nullptr) {
    MathStyle index_style = smaller(style, nan_max(script_size(style) * 0.71f, 0.5f * style.base));
    MathBox i = layout_math_node(*index, ink, index_style);
    // The index may overhang the first 0.35 r of the sign, and only the excess pushes the sign
    // right. At s = 20, r = 12.4 and the allowance is 4.34: an index 6 wide gives x0 = 1.66, one 3
    // wide gives 0.
    x0 = nan_max(i.width - 0.35f * r, 0);
    float idepth = i.depth;
    append_box(acc, std::move(i), 0, -(0.1f * s + 0.15f * h + idepth));
  }
  const float stroke = nan_max(0.06f * s, 1.0f);
  const float bw = b.width;
  add_item(acc, PolylineItem{{ImVec2(x0, -0.3f * h), ImVec2(x0 + 0.18f * r, -0.4f * h), ImVec2(x0 + 0.48f * r, d),
                                    ImVec2(x0 + r, -h), ImVec2(x0 + r + bw + 0.1f * s, -h)},
                                   stroke});
  append_box(acc, std::move(b), x0 + r + 0.05f * s, 0);
  // add_item only stores the item and does not grow the box, so the sign's extents are added by
  // hand, with the stroke counted above the rule.
  acc.height = nan_max(acc.height, h + stroke);
  acc.depth = nan_max(acc.depth, d);
  acc.width = x0 + r + bw + 0.16f * s;
  return acc;
}

// Adds the mark to the body's own box and leaves its width alone, so a mark over a narrow letter
// can overhang it. A name that matches no branch draws the tilde.
MathBox layout_accent(std::string_view name, const qv::JsonValue& body, const MathInk& ink, const MathStyle& style) {
  const float s = style.size;
  MathBox b = layout_math_node(body, ink, style);
  const float skew = b.single ? 0.08f * s : 0.0f;
  const float top = b.height + 0.1f * s;
  const float cx = b.width / 2 + skew;
  // This is half the mark's width. At s = 20 a body 10 wide gives 4.5, one 2 wide is held at 3.6
  // and one 100 wide at 40.
  const float w = nan_min(nan_max(0.45f * b.width, 0.18f * s), 2 * s);
  const float t = nan_max(0.05f * s, 1.0f);
  if (name == "hat") {
    add_item(b, PolylineItem{{ImVec2(cx - w, -top), ImVec2(cx, -top - 0.16f * s), ImVec2(cx + w, -top)}, t});
  } else if (name == "bar") {
    add_item(b, FilledRectItem{ImVec2(cx - w, -top - t), ImVec2(cx + w, -top)});
  } else if (name == "vec") {
    const float y = -top - 0.08f * s;
    add_item(b, PolylineItem{{ImVec2(cx - w, y), ImVec2(cx + w, y)}, t});
    add_item(b, PolylineItem{
        {ImVec2(cx + w - 0.12f * s, y - 0.08f * s), ImVec2(cx + w, y), ImVec2(cx + w - 0.12f * s, y + 0.08f * s)}, t});
  } else if (name == "dot") {
    add_item(b, DotItem{ImVec2(cx, -top - 0.06f * s), 0.055f * s});
  } else if (name == "ddot") {
    add_item(b, DotItem{ImVec2(cx - 0.12f * s, -top - 0.06f * s), 0.055f * s});
    add_item(b, DotItem{ImVec2(cx + 0.12f * s, -top - 0.06f * s), 0.055f * s});
  } else if (name == "ring") {
    add_item(b, RingItem{ImVec2(cx, -top - 0.09f * s), 0.08f * s, 0.8f * t});
  } else {
    PolylineItem tilde{{}, t};
    // Thirteen points trace one full sine period across 2 w, rising first because y runs down.
    for (int i = 0; i <= 12; ++i)
      tilde.points.emplace_back(cx - w + i * 2 * w / 12,
                                -(top + 0.08f * s) - 0.06f * s * std::sin(2 * std::numbers::pi_v<float> * i / 12));
    add_item(b, std::move(tilde));
  }
  // One allowance serves every mark, so accented letters of equal height get equal boxes.
  b.height = nan_max(b.height, top + 0.22f * s);
  // The result is no longer a bare letter, so scripts attached to it use the plain kerns.
  b.single = false;
  return b;
}

MathBox layout_large_op(std::string_view op, const qv::JsonValue* lower, const qv::JsonValue* upper, const MathInk& ink,
                        const MathStyle& style) {
  const float s = style.size;
  const MathStyle limits = smaller(style, script_size(style));
  MathBox lo, up;
  if (lower) lo = layout_math_node(*lower, ink, limits);
  if (upper) up = layout_math_node(*upper, ink, limits);
  MathBox o;
  bool stacked = true, integral = false;
  // Operators of two or more characters, such as "lim", are set as text at normal size and stack
  // their limits even outside display style.
  if (qv::utf8_char_count(op) >= 2) {
    o = layout_text_atom(op, MathFamily::Math, s, ink.ink, *ink.fonts);
  } else {
    integral = op == "∫" || op == "∬" || op == "∭" || op == "∮" || op == "∯";
    float k = style.display ? (integral ? 1.75f : 1.45f) : (integral ? 1.25f : 1.1f);
    MathBox g = layout_text_atom(op, MathFamily::Math, k * s, ink.ink, *ink.fonts);
    float a = (integral ? 0.93f : 0.77f) * k * s;
    float b = (integral ? 0.26f : 0.25f) * k * s;
    // Moves the symbol so that its nominal middle lies 0.3 s above the baseline, level with a
    // fraction bar. For a non-integral in display style at s = 20, a = 22.33 and b = 7.25, so
    // shift = 1.54; height 20.79 and depth 8.79 then centre on 6.
    float shift = (a - b) / 2 - 0.3f * s;
    float gw = g.width;
    append_box(o, std::move(g), 0, shift);
    o.width = gw;
    o.height = a - shift;
    o.depth = b + shift;
    stacked = style.display && !integral;
  }
  MathBox acc;
  const float ow = o.width, oh = o.height, od = o.depth;
  if (stacked) {
    // The column is as wide as its widest part, and each part is centred in it.
    float wt = ow;
    if (upper) wt = nan_max(wt, up.width);
    if (lower) wt = nan_max(wt, lo.width);
    append_box(acc, std::move(o), (wt - ow) / 2, 0);
    if (upper) {
      float uw = up.width, ud = up.depth;
      append_box(acc, std::move(up), (wt - uw) / 2, -(oh + 0.12f * s + ud));
    }
    if (lower) {
      float lw = lo.width, lh = lo.height;
      append_box(acc, std::move(lo), (wt - lw) / 2, od + 0.12f * s + lh);
    }
    acc.width = wt + 0.1f * s;
    return acc;
  }
  append_box(acc, std::move(o), 0, 0);
  float ext = 0;
  if (upper) {
    ext = nan_max(up.width, 0);
    float ud = up.depth;
    append_box(acc, std::move(up), ow + (integral ? 0.0f : 0.04f * s), -(oh - 0.35f * s + nan_min(ud, 0.1f * s)));
  }
  if (lower) {
    // The lower limit of an integral is drawn 0.18 s to the left, but its full width is still
    // reserved here.
    ext = nan_max(ext, lo.width);
    float lh = lo.height;
    append_box(acc, std::move(lo), ow - (integral ? 0.18f * s : 0.0f), od - 0.1f * s + 0.5f * lh);
  }
  acc.width = ow + ext + 0.12f * s;
  return acc;
}

}  // namespace torvyn
