#pragma once
// Typesetting outside the window: one frame of a fresh toolkit context with
// the application's fonts, for the self-test's formula check.
#include <functional>
#include <optional>
#include <string>

#include "json/value.h"

namespace torvyn {

// Typesets a formula tree at a font size: nothing on success, else why not.
using FormulaCheck = std::function<std::optional<std::string>(const qv::JsonValue& tree, float size)>;

// Runs `body` inside one frame of its own toolkit context, handing it the
// check of that frame; the context is gone afterwards. Needs no display.
void with_math_frame(const std::function<void(const FormulaCheck&)>& body);

}  // namespace torvyn
