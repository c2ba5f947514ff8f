#pragma once
// Drawing and measuring typeset formulas with the toolkit.
#include <imgui.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "math/layout.h"

namespace torvyn {

// Sizes of the two formula views of the capability page.
inline constexpr float kEquationSize = 21.0f;
inline constexpr float kConditionSize = 15.5f;

void paint_math_items(ImDrawList* painter, const std::vector<MathItem>& items, ImU32 colour, ImVec2 origin);

struct FormulaSize {
  float width = 0, height = 0, depth = 0;
};
struct MeasureResult {
  std::optional<FormulaSize> size;  // set on success
  std::string error;                // the reason otherwise
};
MeasureResult measure_formula(const MathFonts& fonts, const qv::JsonValue& node, float size);

// One line of a broken equation: its tree and the size it is set at.
struct EquationLine {
  qv::JsonValue node;
  float size = kEquationSize;
};
// Breaks a valid equation tree into lines that fit `available` points: at its
// wide spaces first, then by shrinking a line down to 0.7 of its size.
std::vector<EquationLine> break_equation(const qv::JsonValue& tree, const MathInk& ink, float available);

// The size a condition is set at to fit `available` points (never below 0.75 of its size).
float condition_size(const qv::JsonValue& tree, const MathInk& ink, float available);

// One styled run of an equation's text form: flag 1 raised, 2 lowered, else baseline.
struct EquationTextRun {
  std::string_view text;
  std::uint8_t flag = 0;
};

// The equation of a capability page: the typeset tree when it is valid, else its text runs.
void equation_view(const qv::JsonValue* math, const std::vector<EquationTextRun>& runs, ImU32 text_colour,
                   const MathFonts& fonts, ImFont* prose);

// One condition of validity with its bullet; `tree` is a validated tree or null.
void condition_row(ImU32 text_colour, ImU32 accent, const qv::JsonValue* tree, const qv::JsonValue& condition,
                   const MathFonts& fonts);

}  // namespace torvyn
