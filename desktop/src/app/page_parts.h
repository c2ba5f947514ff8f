#pragma once
// The cards of the capability page.
#include <imgui.h>

#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/fields.h"

namespace torvyn {

// Requests raised by the form while it is drawn, carried out after the page.
struct FormRequests {
  FieldKeys* fields = nullptr;  // the window's text fields, which the form's join
  bool compute = false;
  bool reset = false;
};

// `doubted`: the question's values the reading did not place, said under their
// empty fields; `help`: a procedure form's help line.
void form_card(CapabilityForm& form, const std::vector<ReadDoubt>& doubted, bool computing, std::string_view help,
               const Palette& palette, const std::optional<std::string>& focus, FormRequests& requests);
// `message` is the outcome's message as the page words it.
void outcome_card(const ComputeOutcome& outcome, std::string_view message, const Palette& palette);
// The scale, in pixels per point of the figure, at which its image is shown; none without an image.
std::optional<float> figure_card(const FigureTexture& figure, const Palette& palette);
// A section heading: the text in upper case, small and bold.
void section_heading(ImU32 colour, std::string_view text);

}  // namespace torvyn
