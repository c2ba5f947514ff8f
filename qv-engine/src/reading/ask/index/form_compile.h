#pragma once
// Compiling a documented question of the distribution document into a
// reader: the numbers and lists that one documented input explains, written
// once and confirmed by the check variants, become slots.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ask/index/form_reader.h"
#include "ask/words/words.h"
#include "json/value.h"
#include "pack/pack.h"

namespace qv::ask {

// None for a form that cannot be used (no "q"; a SOLVED form without key or
// inputs; a relation input without a numeric "si").
std::optional<FormReader> compile_documented_form(const JsonValue& form, const pack::Pack& pack);

// Positions in [from, to) where the two tokens' texts differ, ascending.
std::vector<std::size_t> differing_token_positions(const TokenList& a, const TokenList& b, std::size_t from,
                                                   std::size_t to);

std::vector<std::pair<std::string, FormSlot>> entries_at_position(const SlotTable& slots, std::size_t position);

// Names whose documented values differ between the form and a check, or that
// only one of them has.
StringSet mismatched_inputs(const JsonValue& form_inputs, const JsonValue& check_inputs, bool relation);

}  // namespace qv::ask
