#include "app/style.h"

#include <functional>

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "app/app.h"
#include "data/embedded_files.h"
#include "text/utf8.h"

namespace torvyn {
namespace {

UiFonts g_fonts;

// Latin, Greek, combining marks, punctuation, letter-like symbols, arrows,
// mathematical operators, technical and geometric shapes, and the two theme icons.
const ImWchar kGlyphRanges[] = {0x0020, 0x024F, 0x0300, 0x036F, 0x0370, 0x03FF, 0x2000, 0x209F, 0x20AC, 0x20AC,
                                0x2100, 0x214F, 0x2190, 0x21FF, 0x2200, 0x22FF, 0x2300, 0x23FF, 0x25A0, 0x25FF,
                                0x2600, 0x26FF, 0x27E8, 0x27EF, 0};

// Bake sizes: each family at the size it is drawn at most.
constexpr float kMathBake = 21.0f;

// Adds one font file to the atlas, merged into the font being built unless it is the first.
ImFont* add_font(std::string_view name, float size, bool merge) {
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  std::string_view data = qv::data::embedded_font(name);
  ImFontConfig config;
  config.MergeMode = merge;
  config.FontDataOwnedByAtlas = false;  // static data of the program
  config.OversampleH = 2;
  config.OversampleV = 1;
  if (data.empty()) {
    if (merge) return nullptr;
    config.SizePixels = size;
    return atlas->AddFontDefault(&config);
  }
  return atlas->AddFontFromMemoryTTF(const_cast<char*>(data.data()), static_cast<int>(data.size()), size, &config,
                                     kGlyphRanges);
}

// The toolkit's own font, kept as the last fallback of every family.
void add_builtin_fallback(float size) {
  ImFontConfig config;
  config.MergeMode = true;
  config.SizePixels = size;
  ImGui::GetIO().Fonts->AddFontDefault(&config);
}

// A family: its fonts in order, each glyph taken from the first that has it.
ImFont* add_family(std::initializer_list<std::string_view> names, float size) {
  ImFont* font = nullptr;
  for (auto name : names) {
    ImFont* added = add_font(name, size, font != nullptr);
    if (font == nullptr) font = added;
  }
  add_builtin_fallback(size);
  return font;
}

ImU32 gray(int n, int alpha = 255) { return IM_COL32(n, n, n, alpha); }

ImVec4 colour(ImU32 c) { return ImGui::ColorConvertU32ToFloat4(c); }

}  // namespace

void install_fonts() {
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  atlas->Clear();
  g_fonts.proportional = add_family({"sans"}, kBodyText);
  // Monospace: "mono", the toolkit's own (monospace) font, then "sans".
  g_fonts.monospace = add_font("mono", kMonoText, false);
  add_builtin_fallback(kMonoText);
  add_font("sans", kMonoText, true);
  g_fonts.bold = add_family({"bold", "sans"}, kHeadingText);
  g_fonts.math = add_family({"serif", "sans"}, kMathBake);
  g_fonts.math_it = add_family({"serif-it", "serif", "sans"}, kMathBake);
  g_fonts.math_bf = add_family({"serif-bf", "serif", "sans"}, kMathBake);
  ImGui::GetIO().FontDefault = g_fonts.proportional;
  atlas->Build();
}

const UiFonts& ui_fonts() { return g_fonts; }

void apply_text_styles(ImGuiStyle& style) {
  style.ItemSpacing = ImVec2(8, 7);
  style.FramePadding = ImVec2(10, 5);
  style.WindowRounding = 10;
  style.PopupRounding = 6;
  style.FrameRounding = 6;
  style.GrabRounding = 6;
  style.ChildRounding = 0;
  style.WindowBorderSize = 1;
  style.FrameBorderSize = 1;
  style.PopupBorderSize = 1;
  style.GrabMinSize = 12;
}

void apply_theme(bool dark) {
  ImGuiStyle& style = ImGui::GetStyle();
  const Palette p = palette_for(dark);
  ImVec4* c = style.Colors;
  const ImU32 selection = scaled_colour(p.accent, dark ? 0.45f : 0.25f);
  c[ImGuiCol_Text] = colour(p.text);
  c[ImGuiCol_TextDisabled] = colour(p.weak_text);
  c[ImGuiCol_WindowBg] = colour(p.background);
  c[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_PopupBg] = colour(p.card);
  c[ImGuiCol_Border] = colour(p.border);
  c[ImGuiCol_BorderShadow] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_FrameBg] = colour(p.sunken);
  c[ImGuiCol_FrameBgHovered] = colour(p.sunken);
  c[ImGuiCol_FrameBgActive] = colour(p.sunken);
  c[ImGuiCol_TitleBg] = colour(p.card);
  c[ImGuiCol_TitleBgActive] = colour(p.card);
  c[ImGuiCol_TitleBgCollapsed] = colour(p.card);
  c[ImGuiCol_MenuBarBg] = colour(p.panel);
  c[ImGuiCol_ScrollbarBg] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_ScrollbarGrab] = colour(dark ? gray(60) : gray(200));
  c[ImGuiCol_ScrollbarGrabHovered] = colour(dark ? gray(70) : gray(180));
  c[ImGuiCol_ScrollbarGrabActive] = colour(dark ? gray(90) : gray(165));
  c[ImGuiCol_CheckMark] = colour(p.accent);
  c[ImGuiCol_SliderGrab] = colour(p.accent);
  c[ImGuiCol_SliderGrabActive] = colour(p.accent);
  c[ImGuiCol_Button] = colour(dark ? gray(60) : gray(230));
  c[ImGuiCol_ButtonHovered] = colour(dark ? gray(70) : gray(220));
  c[ImGuiCol_ButtonActive] = colour(dark ? gray(55) : gray(165));
  c[ImGuiCol_Header] = colour(selection);
  c[ImGuiCol_HeaderHovered] = colour(dark ? gray(70) : gray(220));
  c[ImGuiCol_HeaderActive] = colour(dark ? gray(55) : gray(165));
  c[ImGuiCol_Separator] = colour(p.border);
  c[ImGuiCol_SeparatorHovered] = colour(p.accent);
  c[ImGuiCol_SeparatorActive] = colour(p.accent);
  c[ImGuiCol_ResizeGrip] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_ResizeGripHovered] = colour(p.accent);
  c[ImGuiCol_ResizeGripActive] = colour(p.accent);
  c[ImGuiCol_TableBorderLight] = colour(p.border);
  c[ImGuiCol_TableBorderStrong] = colour(p.border);
  c[ImGuiCol_TableRowBg] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_TableRowBgAlt] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_TextSelectedBg] = colour(selection);
  c[ImGuiCol_NavHighlight] = colour(p.accent);
  c[ImGuiCol_ModalWindowDimBg] = colour(IM_COL32(0, 0, 0, dark ? 96 : 25));
  apply_text_styles(style);
}

ImFont* family_font(Family family) {
  switch (family) {
    case Family::Monospace: return g_fonts.monospace ? g_fonts.monospace : ImGui::GetFont();
    case Family::Bold: return g_fonts.bold ? g_fonts.bold : ImGui::GetFont();
    case Family::Proportional: break;
  }
  return g_fonts.proportional ? g_fonts.proportional : ImGui::GetFont();
}

float text_width(std::string_view text, Family family, float size) {
  if (text.empty()) return 0;
  ImFont* font = family_font(family);
  return font->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size()).x;
}

std::string fitted_text(std::string_view text, Family family, float size, float width) {
  if (text_width(text, family, size) <= width) return std::string(text);
  constexpr std::string_view kEllipsis = "…";
  std::size_t end = text.size();
  while (end > 0) {
    do --end;  // back to the start of the previous character
    while (end > 0 && qv::utf8_is_continuation(static_cast<unsigned char>(text[end])));
    std::string cut = std::string(text.substr(0, end));
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    cut += kEllipsis;
    if (text_width(cut, family, size) <= width) return cut;
  }
  return std::string(kEllipsis);
}

const char* keep_numbers_whole(const char* begin, const char* fit, const char* end) {
  // The toolkit may break right after a full stop or comma even inside a
  // token: "113." / "471 m", "of." / "..". Such a break goes back to the last
  // space; a break after punctuation followed by a space is a real one.
  if (fit - begin < 1 || fit >= end || *fit == ' ' || *fit == '\n' || (fit[-1] != '.' && fit[-1] != ',')) return fit;
  for (const char* at = fit - 1; at > begin; --at) {
    if (*at == ' ') return at;
  }
  return fit;  // one token wider than the line: nothing better to do
}

std::string wrapped_text(std::string_view text, float width,
                         const std::function<const char*(const char*, const char*, float)>& wrap_position) {
  std::string out;
  const char* s = text.data();
  const char* end = s + text.size();
  while (s < end) {
    const char* fit = wrap_position(s, end, width);
    if (fit < end && *fit != '\n') fit = keep_numbers_whole(s, fit, end);
    if (fit == s) fit = s + 1;  // never stand still
    out.append(s, fit);
    if (fit >= end) break;
    out += '\n';
    s = fit;
    if (*s == '\n') ++s;
    while (s < end && *s == ' ') ++s;
  }
  return out;
}

float widest_note(float window_width) {
  constexpr float kMargin = 12.0f;  // beyond the toolkit's own padding at the window's edge
  const ImGuiStyle& style = ImGui::GetStyle();
  return std::max(window_width - 2.0f * (kMargin + style.DisplaySafeAreaPadding.x + style.WindowPadding.x), 40.0f);
}

namespace {

// Where a tooltip of `size` stands beside the pointer, wholly inside the
// window: the toolkit's own placement leaves a tooltip too wide for either
// side of the pointer at the pointer, running off the window's edge.
ImVec2 tooltip_place(ImVec2 pointer, ImVec2 size) {
  constexpr float kBesidePointer = 16.0f;
  const ImGuiViewport* view = ImGui::GetMainViewport();
  const ImVec2 low(view->WorkPos.x, view->WorkPos.y);
  const ImVec2 high(view->WorkPos.x + view->WorkSize.x, view->WorkPos.y + view->WorkSize.y);
  ImVec2 at(pointer.x + kBesidePointer, pointer.y + kBesidePointer);
  if (at.y + size.y > high.y) at.y = pointer.y - kBesidePointer - size.y;  // above the pointer
  at.x = std::max(std::min(at.x, high.x - size.x), low.x);
  at.y = std::max(std::min(at.y, high.y - size.y), low.y);
  return at;
}

}  // namespace

void wrapped_tooltip(std::string_view text) {
  ImFont* font = ImGui::GetFont();
  const float scale = ImGui::GetFontSize() / font->FontSize;
  // A list written without blanks ("1.0,2.0,…") breaks after a comma, never inside a number.
  const std::string lines = wrapped_text(text, widest_note(ImGui::GetMainViewport()->WorkSize.x),
                                         [&](const char* s, const char* e, float w) {
                                           const char* fit = font->CalcWordWrapPositionA(scale, s, e, w);
                                           if (fit >= e || fit <= s || *fit == ' ' || *fit == '\n' || fit[-1] == ' ' ||
                                               fit[-1] == ',')
                                             return fit;
                                           for (const char* at = fit - 1; at > s; --at)
                                             if (*at == ',' || *at == ' ') return at + 1;
                                           return fit;
                                         });
  const char* begin = lines.empty() ? "" : lines.data();
  if (ImGui::IsMousePosValid()) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 text_size = ImGui::CalcTextSize(begin, begin + lines.size());
    const ImVec2 size(text_size.x + 2.0f * style.WindowPadding.x + 2.0f * style.WindowBorderSize,
                      text_size.y + 2.0f * style.WindowPadding.y + 2.0f * style.WindowBorderSize);
    ImGui::SetNextWindowPos(tooltip_place(ImGui::GetIO().MousePos, size));
  }
  // As the toolkit's own tooltip does: the last one asked for in a frame is shown.
  ImGui::BeginTooltipEx(ImGuiTooltipFlags_OverridePreviousTooltip, ImGuiWindowFlags_None);
  ImGui::TextUnformatted(begin, begin + lines.size());
  ImGui::EndTooltip();
}

namespace {
std::size_t g_laid_out = 0;  // the UI thread's own count
}  // namespace

void begin_text_count() { g_laid_out = 0; }
void count_laid_out(std::size_t characters) { g_laid_out += characters; }
std::size_t laid_out_characters() { return g_laid_out; }

void label(std::string_view text, Family family, float size, ImU32 colour, bool wrap) {
  count_laid_out(text.size());
  ImFont* font = family_font(family);
  ImGui::PushFont(font);
  ImGui::SetWindowFontScale(size / font->FontSize);
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  if (wrap) ImGui::PushTextWrapPos(0.0f);
  // The lines are broken here rather than by the toolkit, which would break a
  // number after its decimal point.
  const std::string lines = !wrap ? std::string() : wrapped_text(text, ImGui::GetContentRegionAvail().x,
      [&](const char* s, const char* e, float w) { return font->CalcWordWrapPositionA(size / font->FontSize, s, e, w); });
  if (wrap) text = lines;
  const char* begin = text.empty() ? "" : text.data();  // the toolkit reads a null end as "up to the NUL"
  ImGui::TextUnformatted(begin, begin + text.size());
  if (wrap) ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
  ImGui::SetWindowFontScale(1.0f);
  ImGui::PopFont();
}

void slanted_label(std::string_view text, Family family, float size, ImU32 colour) {
  constexpr float kSlant = 0.2f;  // about 11 degrees, as oblique faces lean
  ImDrawList* list = ImGui::GetWindowDrawList();
  const int first = list->VtxBuffer.Size;
  label(text, family, size, colour);
  const ImFont* font = family_font(family);
  const float top = ImGui::GetItemRectMin().y;
  const float ascent = font->Ascent * size / font->FontSize;
  // Each glyph is a quad of four vertices; it leans about the baseline of its own line.
  for (int quad = first; quad + 3 < list->VtxBuffer.Size; quad += 4) {
    ImDrawVert* v = &list->VtxBuffer[quad];
    const float middle = (v[0].pos.y + v[2].pos.y) / 2;
    const float line_top = top + std::floor((middle - top) / size) * size;
    for (int k = 0; k < 4; ++k) v[k].pos.x += (line_top + ascent - v[k].pos.y) * kSlant;
  }
}

void label(std::string_view text, Family family, float size) {
  label(text, family, size, ImGui::GetColorU32(ImGuiCol_Text));
}

bool link(std::string_view text, ImU32 colour, Family family, float size, bool wrap) {
  label(text, family, size, colour, wrap);
  const bool hovered = ImGui::IsItemHovered();
  if (hovered) {
    ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    ImGui::GetWindowDrawList()->AddLine(ImVec2(min.x, max.y), max, colour, 1.0f);
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  }
  return hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left);
}

void WrapRow::next(float width) {
  if (first_) {
    first_ = false;
    return;
  }
  ImGui::SameLine();
  if (ImGui::GetContentRegionAvail().x < width) ImGui::NewLine();
}

Card::Card(const char* id, ImU32 fill, ImU32 border, ImVec2 padding, float rounding, bool border_line)
    : fill_(fill), border_(border), rounding_(rounding), border_line_(border_line) {
  splitter_.Split(ImGui::GetWindowDrawList(), 2);
  splitter_.SetCurrentChannel(ImGui::GetWindowDrawList(), 1);
  ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, padding);
  open_ = ImGui::BeginTable(id, 1, ImGuiTableFlags_PadOuterX | ImGuiTableFlags_NoSavedSettings,
                            ImVec2(ImGui::GetContentRegionAvail().x, 0));
  ImGui::PopStyleVar();
  if (open_) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
  }
}

Card::~Card() {
  ImDrawList* list = ImGui::GetWindowDrawList();
  if (open_) {
    ImGui::EndTable();
    ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    splitter_.SetCurrentChannel(list, 0);
    list->AddRectFilled(min, max, fill_, rounding_);
    if (border_line_) list->AddRect(min, max, border_, rounding_, 0, 1.0f);
  }
  splitter_.Merge(list);
}

ImU32 scaled_colour(ImU32 colour, float factor) {
  auto channel = [&](int shift) {
    return std::clamp(static_cast<int>(((colour >> shift) & 0xFF) * factor + 0.5f), 0, 255);
  };
  const int a = channel(IM_COL32_A_SHIFT);
  if (a == 0) return 0;
  auto straight = [&](int shift) { return std::min(255, channel(shift) * 255 / a); };
  return IM_COL32(straight(IM_COL32_R_SHIFT), straight(IM_COL32_G_SHIFT), straight(IM_COL32_B_SHIFT), a);
}

void vspace(float points) { ImGui::Dummy(ImVec2(0, points - ImGui::GetStyle().ItemSpacing.y > 0 ? points - ImGui::GetStyle().ItemSpacing.y : 0)); }

void begin_cell(int index) {
  ImGui::TableSetColumnIndex(index);
  // The toolkit lines a cell's first text up with the framed widgets of the
  // columns before it, which would push this column's first line down.
  ImGui::GetCurrentWindow()->DC.CurrLineTextBaseOffset = 0;
}

}  // namespace torvyn
