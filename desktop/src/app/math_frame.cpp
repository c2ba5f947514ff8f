/*
 * Lets formulas be measured without a window by running the caller's function inside one ImGui
 * frame that is never rendered.
 */
#include "app/math_frame.h"

#include <imgui.h>

#include "app/style.h"
#include "math/view.h"

namespace torvyn {

void with_math_frame(const std::function<void(const FormulaCheck&)>& body) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGuiContext* context = ImGui::CreateContext();
  ImGui::SetCurrentContext(context);
  ImGuiIO& io = ImGui::GetIO();
  // A null name keeps ImGui from loading or saving a settings file.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.DisplaySize = ImVec2(1320, 860);
  io.DeltaTime = 1.0f / 60.0f;
  install_fonts();
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);  // the frame needs a built atlas, not a texture
  ImGui::NewFrame();
  const MathFonts fonts = ui_fonts().math_fonts();
  body([&fonts](const qv::JsonValue& tree, float size) -> std::optional<std::string> {
    MeasureResult measured = measure_formula(fonts, tree, size);
    if (measured.size) return std::nullopt;
    return measured.error;
  });
  ImGui::EndFrame();
  ImGui::DestroyContext(context);
  // DestroyContext leaves no current context after destroying the current one, so the caller's
  // context, which may be null, is restored last.
  ImGui::SetCurrentContext(previous);
}

}  // namespace torvyn
