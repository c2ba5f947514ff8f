#pragma once
// Replacement templates of sub, read anew for every match.
#include <string>
#include <string_view>

#include "pyre/pattern.h"
#include "pyre/search.h"
#include "text/error.h"

namespace qv {

// Appends the expansion of `repl` for one match to `out`.
PyStatus expand_template(const PatternObject& pattern, std::string_view subject, const Captures& captures,
                         std::string_view repl, std::string& out);

}  // namespace qv
