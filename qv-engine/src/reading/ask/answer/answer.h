#pragma once
// The engine's entry for a question typed in words: documented questions
// first, then the capabilities ranked by the question's words and read by the
// generic reader, the choice between readings, and the answer record.
#include <string_view>
#include <vector>

#include "ask/index/index.h"
#include "ask/index/rank.h"
#include "ask/reader/reading.h"
#include "json/value.h"
#include "pack/pack.h"

namespace qv::ask {

inline constexpr std::size_t kLongestQuestion = 2000;

// The answer record; never fails. `pack` is the registered model record.
JsonValue answer_question(const pack::Pack& pack, std::string_view question);

// The answer record of the question read as the one capability `key` names,
// as a user who chose it from the alternatives asks it: solved only where
// that reading is complete, else what it needs and doubts.
JsonValue answer_question_as(const pack::Pack& pack, std::string_view question, std::string_view key);

// Higher score first; equal scores by capability key. Stable.
void sort_readings(std::vector<Reading>& readings);

// Whether the further complete reading `r` competes with the best complete `b`.
bool is_alternative(const pack::Pack& pack, const Reading& b, const Reading& r);

// The normalised head words of the meaning of the output a reading asks for.
std::optional<std::vector<std::string>> target_phrase_words(const pack::Pack& pack, const Reading& reading);

std::vector<std::string> candidate_keys(const std::vector<RankedCapability>& candidates, const AskIndex& index);

}  // namespace qv::ask
