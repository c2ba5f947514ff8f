#pragma once
// A toolkit context with the built-in font standing in for every family, so
// formulas can be laid out without a display.
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>

#include "json/read.h"
#include "math/layout.h"

namespace torvyn {

class MathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_ = ImGui::CreateContext();
    ImFont* font = ImGui::GetIO().Fonts->AddFontDefault();
    ImGui::GetIO().Fonts->Build();
    fonts_ = MathFonts{font, font, font, font};
    ink_ = MathInk{&fonts_, IM_COL32_WHITE, IM_COL32_WHITE};
  }
  void TearDown() override { ImGui::DestroyContext(context_); }

  static qv::JsonValue json(const std::string& text) {
    auto read = qv::json_read(text);
    EXPECT_TRUE(read.ok()) << text << ": " << read.error;
    return read.value;
  }
  MathBox lay(const std::string& tree, float size = 21, bool display = true, float base = 21) {
    return layout_math_node(json(tree), ink_, MathStyle{size, base, display});
  }
  float width(const std::string& text, float size = 21, MathFamily family = MathFamily::Math) {
    return layout_text_atom(text, family, size, IM_COL32_WHITE, fonts_).width;
  }

  ImGuiContext* context_ = nullptr;
  MathFonts fonts_;
  MathInk ink_;
};

}  // namespace torvyn
