#pragma once
// Character normalisation and tokenizing of unit texts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::units {


bool is_unicode_white_space(char32_t c);

// Steps before tokenizing: each character mapped, "**" made "^", white space
// trimmed at both ends.
std::u32string normalise_unit_text(std::string_view text);

// Tokens as UTF-8 texts: "(", ")", "*", "/", "%", "1", words and exponent
// tokens beginning with "^". None when a character or exponent is refused.
std::optional<std::vector<std::string>> tokenize_unit_text(std::u32string_view text);

}  // namespace qv::units
