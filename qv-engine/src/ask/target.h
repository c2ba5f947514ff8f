#pragma once
// Which output a question asks for, from the words of its asked phrase and
// the words that describe each output; and the words that name data rather
// than a quantity.
#include <optional>
#include <string>
#include <string_view>

#include "ask/tokens.h"
#include "pack/pack.h"

namespace qv::ask {

// "value", "result", "data", ...: never the asked quantity.
bool is_generic_data_word(std::string_view word);

// The symbol of the asked output, or none when the question does not single one out.
std::optional<std::string> choose_target(const pack::Procedure& procedure, const TokenList& tokens);

// The head words of a meaning's asked phrase ("stopping distance (m)": stopping, distance).
std::vector<std::string> meaning_head_words(std::string_view meaning);

}  // namespace qv::ask
