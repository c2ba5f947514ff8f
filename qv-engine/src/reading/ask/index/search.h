#pragma once
// The search box's ranking of a model's capabilities: JSON hits with score
// and snippet, best first.
#include <cstddef>
#include <string>
#include <string_view>

#include "pack/pack.h"

namespace qv::ask {

// At most `limit` hits as compact JSON: [{"key","name","kind","topic","score","snippet"}, ...].
// The last word counts as still being typed unless the text ends in white space.
std::string search_capabilities(const pack::Pack& pack, std::string_view text, std::size_t limit);

}  // namespace qv::ask
