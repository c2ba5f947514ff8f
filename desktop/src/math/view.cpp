/*
 * Measures formulas, breaks them into lines and paints them into the current ImGui window.
 * equation_view validates its tree, lets break_equation choose the lines and their sizes, then
 * lays out each line again and hands the box to reserve_and_paint, which ends in paint_math_items.
 * An invalid or absent tree is shown as styled text runs instead. break_equation and
 * condition_size do not validate, so their callers must pass trees that have already been checked.
 */
#include "math/view.h"

#include <imgui_internal.h>

#include <charconv>
#include <cmath>

#include "json/write.h"
#include "math/tree.h"

namespace torvyn {
namespace {

std::string shortest_float(float v) {
  // Non-finite values get fixed spellings. For the rest, to_chars gives the shortest text that
  // reads back as the same float and adds no terminator, hence the explicit end pointer.
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

MathBox layout_display(const qv::JsonValue& node, const MathInk& ink, float size) {
  return layout_math_node(node, ink, MathStyle{size, size, true});
}

// The segments of an equation: its group split at spaces of at least 0.99 em.
std::vector<qv::JsonValue> equation_segments(const qv::JsonValue& tree) {
  const std::string* tag = node_tag(tree);
  const qv::JsonArray* list = nullptr;
  if (tag && *tag == "g" && tree.as_array()->size() > 1) list = (*tree.as_array())[1].as_array();
  // A tree that is not a group has no top-level spaces to split at and stays one segment.
  if (list == nullptr) return {tree};
  std::vector<qv::JsonValue> segments;
  qv::JsonArray current;
  for (const auto& node : *list) {
    const std::string* t = node_tag(node);
    // A space splits only when something precedes it, so no segment is empty. From a, 1 em, 1 em,
    // b come the segments {a} and {1 em, b}: the first space is dropped, the second opens the next
    // segment.
    if (t && *t == "s" && !current.empty()) {
      auto em = node.as_array()->size() > 1 ? (*node.as_array())[1].as_double() : std::nullopt;
      if (em && *em >= 0.99) {
        segments.push_back(group_node(current));
        current.clear();
        continue;
      }
    }
    current.push_back(node);
  }
  if (!current.empty()) segments.push_back(group_node(current));
  return segments;
}

// Reserves a rectangle in the window's layout and paints the box into it when visible.
void reserve_and_paint(const MathBox& box, float width, float height, float baseline_offset, ImU32 colour) {
  // Read before ItemSize, which advances the cursor. The space is reserved even when ItemAdd
  // reports the item as clipped, so scrolling does not change the layout.
  ImVec2 pos = ImGui::GetCursorScreenPos();
  ImRect rect(pos, ImVec2(pos.x + width, pos.y + height));
  ImGui::ItemSize(rect.GetSize());
  if (!ImGui::ItemAdd(rect, 0)) return;
  ImDrawList* painter = ImGui::GetWindowDrawList();
  // Allows ink to reach 2 points past the rectangle. Callers may reserve less than the box's
  // width, and this clip then cuts off the overflow.
  painter->PushClipRect(ImVec2(rect.Min.x - 2, rect.Min.y - 2), ImVec2(rect.Max.x + 2, rect.Max.y + 2), true);
  paint_math_items(painter, box.items, colour, ImVec2(rect.Min.x, rect.Min.y + baseline_offset));
  painter->PopClipRect();
}

// Places all runs first, then paints them. Lines break only between runs, so a run wider than the
// window gets its own line and is not split. The placed entries are views into the runs' text,
// which must outlive the call.
void text_runs(const std::vector<EquationTextRun>& runs, ImU32 colour, ImFont* prose) {
  if (prose == nullptr) prose = ImGui::GetFont();
  const float wrap = ImGui::GetContentRegionAvail().x;
  struct Placed {
    std::string_view text;
    float size, x, width;
    int flag;
    int line;
  };
  std::vector<Placed> placed;
  float x = 0;
  int line = 0;
  for (const auto& run : runs) {
    float size = run.flag == 1 || run.flag == 2 ? 13.2f : 20.0f;
    float width = prose->CalcTextSizeA(size, FLT_MAX, 0, run.text.data(), run.text.data() + run.text.size()).x;
    // The x > 0 test prevents an empty line ahead of a run that is too wide by itself.
    if (x > 0 && x + width > wrap) {
      x = 0;
      ++line;
    }
    placed.push_back({run.text, size, x, width, run.flag, line});
    x += width;
  }
  const float line_height = 20.0f * 1.25f;
  ImVec2 origin = ImGui::GetCursorScreenPos();
  ImDrawList* painter = ImGui::GetWindowDrawList();
  for (const auto& p : placed) {
    float top = origin.y + p.line * line_height;
    float y = p.flag == 1 ? top : p.flag == 2 ? top + line_height - p.size : top + (line_height - p.size) / 2;
    painter->AddText(prose, p.size, ImVec2(origin.x + p.x, y), colour, p.text.data(), p.text.data() + p.text.size());
  }
  // Draw list calls do not advance the layout, so the painted height is reserved here. With no
  // runs this is still one line.
  ImGui::Dummy(ImVec2(wrap, (line + 1) * line_height));
}

}  // namespace

void paint_math_items(ImDrawList* painter, const std::vector<MathItem>& items, ImU32 colour, ImVec2 origin) {
  auto at = [&](ImVec2 p) { return ImVec2(p.x + origin.x, p.y + origin.y); };
  for (const auto& item : items) {
    if (const auto* t = std::get_if<TextItem>(&item)) {
      if (t->text->font == nullptr) continue;
      // A text colour of 0 means the text takes the colour passed to this call; the other items
      // use that colour in any case.
      ImU32 c = t->text->colour != 0 ? t->text->colour : colour;
      const std::string& s = t->text->text;
      painter->AddText(t->text->font, t->text->size, at(t->pos), c, s.data(), s.data() + s.size());
    } else if (const auto* r = std::get_if<FilledRectItem>(&item)) {
      painter->AddRectFilled(at(r->min), at(r->max), colour);
    } else if (const auto* p = std::get_if<PolylineItem>(&item)) {
      if (p->stroke <= 0 || (colour & IM_COL32_A_MASK) == 0) continue;
      std::vector<ImVec2> points;
      for (auto q : p->points) points.push_back(at(q));
      painter->AddPolyline(points.data(), static_cast<int>(points.size()), colour, 0, p->stroke);
    } else if (const auto* d = std::get_if<DotItem>(&item)) {
      painter->AddCircleFilled(at(d->centre), d->radius, colour);
    } else if (const auto* g = std::get_if<RingItem>(&item)) {
      painter->AddCircle(at(g->centre), g->radius, colour, 0, g->stroke);
    }
  }
}

MeasureResult measure_formula(const MathFonts& fonts, const qv::JsonValue& node, float size) {
  if (auto fault = validate_math(node)) return MeasureResult{std::nullopt, *fault};
  MathInk ink{&fonts, IM_COL32_WHITE, IM_COL32_WHITE};
  MathBox box = layout_display(node, ink, size);
  // Zero width counts as a failure, while zero height or depth does not.
  if (!std::isfinite(box.width) || !std::isfinite(box.height) || !std::isfinite(box.depth) || box.width <= 0)
    return MeasureResult{std::nullopt, "empty or not finite: " + shortest_float(box.width) + " x " +
                                           shortest_float(box.height) + "+" + shortest_float(box.depth)};
  return MeasureResult{FormulaSize{box.width, box.height, box.depth}, {}};
}

// Fills lines greedily with whole segments and shrinks only the lines that are still too wide. An
// equation that fits as it stands is returned untouched, with its original spaces.
std::vector<EquationLine> break_equation(const qv::JsonValue& tree, const MathInk& ink, float available) {
  const float w = nan_max(available, 80.0f);
  const float size = kEquationSize;
  if (layout_display(tree, ink, size).width <= w) return {EquationLine{tree, size}};
  std::vector<qv::JsonArray> lines;
  qv::JsonArray current;
  float line_width = 0;
  for (auto& segment : equation_segments(tree)) {
    float sw = layout_display(segment, ink, size).width;
    // The extra `size` is the 1 em space that would join the segment to the line. At size 21 with
    // 150 used, a segment of 40 and 200 available, 211 is too much and a new line starts.
    if (!current.empty() && size + line_width + sw > w) {
      lines.push_back(std::move(current));
      current.clear();
      line_width = 0;
    }
    if (!current.empty()) {
      // Stands in for the space removed by the split, whatever its width was.
      current.push_back(qv::JsonValue::array({qv::JsonValue::text("s"), qv::JsonValue::from_double(1.0)}));
      line_width += size;
    }
    current.push_back(std::move(segment));
    line_width += sw;
  }
  if (!current.empty()) lines.push_back(std::move(current));
  std::vector<EquationLine> out;
  for (auto& nodes : lines) {
    qv::JsonValue node = group_node(nodes);
    // Measured again as one row, so the size rests on the real layout and not on the running sum.
    float width = layout_display(node, ink, size).width;
    float line_size = width > w ? nan_max(w / width, 0.7f) * size : size;
    out.push_back(EquationLine{std::move(node), line_size});
  }
  return out;
}

// Scales linearly from one layout at full size. With 200 available, a width of 250 gives 12.4, and
// a width of 400 is held at 11.625.
float condition_size(const qv::JsonValue& tree, const MathInk& ink, float available) {
  const float w = nan_max(available, 80.0f);
  MathBox box = layout_math_node(tree, ink, MathStyle{kConditionSize, kConditionSize, false});
  if (box.width > w) return nan_max(kConditionSize * w / box.width, 0.75f * kConditionSize);
  return kConditionSize;
}

void equation_view(const qv::JsonValue* math, const std::vector<EquationTextRun>& runs, ImU32 text_colour,
                   const MathFonts& fonts, ImFont* prose) {
  const float available = ImGui::GetContentRegionAvail().x;
  // validate_math returns the fault, so an empty result is the valid case.
  if (math != nullptr && !validate_math(*math)) {
    const float w = nan_max(available, 80.0f);
    MathInk ink{&fonts, text_colour, text_colour};
    for (const auto& line : break_equation(*math, ink, available)) {
      // The base stays at kEquationSize although the line may be smaller, so scripts do not drop
      // below 10.5: at 14.7 the plain ratio would give 10.44.
      MathBox box = layout_math_node(line.node, ink, MathStyle{line.size, kEquationSize, true});
      // Two points are added above and two below; the baseline offset includes the upper two.
      reserve_and_paint(box, nan_min(box.width, w), box.height + box.depth + 4, 2 + box.height, text_colour);
    }
    return;
  }
  text_runs(runs, text_colour, prose);
}

void condition_row(ImU32 text_colour, ImU32 accent, const qv::JsonValue* tree, const qv::JsonValue& condition,
                   const MathFonts& fonts) {
  ImGui::PushStyleColor(ImGuiCol_Text, accent);
  ImGui::TextUnformatted("•");
  ImGui::PopStyleColor();
  ImGui::SameLine();
  if (tree != nullptr) {
    // Taken after the bullet and SameLine, so it is the width left beside the bullet.
    const float w = nan_max(ImGui::GetContentRegionAvail().x, 80.0f);
    MathInk ink{&fonts, text_colour, text_colour};
    float size = condition_size(*tree, ink, w);
    MathBox box = layout_math_node(*tree, ink, MathStyle{size, size, false});
    reserve_and_paint(box, nan_min(box.width, w), box.height + box.depth + 2, 1 + box.height, text_colour);
    return;
  }
  const std::string* text = condition.as_string();
  std::string shown = text ? *text : qv::json_write(condition);
  // Passed as an argument, not as the format, so a percent sign in the text is printed as it
  // stands.
  ImGui::TextWrapped("%s", shown.c_str());
}

}  // namespace torvyn
