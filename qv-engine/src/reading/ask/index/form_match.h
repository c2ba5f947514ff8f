#pragma once
// Applying a compiled documented question to a typed question, and the
// comparisons of read values with documented ones.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/index/form_reader.h"
#include "ask/words/words.h"
#include "coerce/raw_input.h"
#include "json/value.h"
#include "pack/pack.h"

namespace qv::ask {

using NamedInputs = std::vector<std::pair<std::string, RawInput>>;

// The typed question's trimmed tokens against the reader's template; the
// inputs in the reader's order, or none when the question has another shape
// or a slot does not read.
std::optional<NamedInputs> match_form_reader(const FormReader& reader, const Token* tokens, std::size_t count);

// What the compiler knows while it tests its slots against one check variant.
struct CheckContext {
  const StringSet& mismatched;
  const SlotTable& slots;
  const pack::Pack& pack;
  const std::string& key;
  const TokenList& check_tokens;
  const JsonValue& check_inputs;  // the check's "inputs" object
  bool relation = false;
};

// True when every slot in `entries` reads from the check's wording the value
// that the check documents.
bool check_documented_form(const std::vector<std::pair<std::string, FormSlot>>& entries, const CheckContext& context);

// A read value (first) against a documented one: numbers within a relative
// 1e-6, lists element by element, texts as lists or token by token; relation
// values by their "si" numbers.
bool values_agree(const JsonValue& a, const JsonValue& b, bool relation);

JsonValue raw_input_json(const RawInput& raw);
// A read value as the question wrote it ("120 veh/km"), for a message.
std::string raw_input_text(const RawInput& raw);

bool token_lists_agree(const TokenList& a, const TokenList& b);

// Symbols and units (m, kN, pH) compare case-sensitively: short words and
// words with a capital after their first character, stop words excepted.
bool is_symbol_like_word(const Token& token);

std::string strip_whitespace(std::string_view text);

}  // namespace qv::ask
