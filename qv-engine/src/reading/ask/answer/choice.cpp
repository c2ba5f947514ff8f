// The choice between readings: which complete readings compete with the best.
#include <algorithm>

#include "ask/answer/answer.h"
#include "ask/reader/target.h"
#include "ask/words/reader_words.h"
#include "ask/words/words.h"

namespace qv::ask {

namespace {

constexpr float kCloseScore = 1.2f;
constexpr float kSameOutputScore = 2.0f;

}  // namespace

void sort_readings(std::vector<Reading>& readings) {
  std::stable_sort(readings.begin(), readings.end(), [](const Reading& a, const Reading& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.capability < b.capability;
  });
}

std::optional<std::vector<std::string>> target_phrase_words(const pack::Pack& pack, const Reading& reading) {
  const pack::Procedure* procedure = pack::find_procedure(pack.procedures, reading.capability);
  if (procedure == nullptr || procedure->outputs.empty() || !reading.target) return std::nullopt;
  for (const pack::OutputSpec& output : procedure->outputs) {
    if (output.symbol != *reading.target) continue;
    std::vector<std::string> words;
    for (const std::string& word : meaning_head_words(output.meaning)) words.push_back(normalize_word(word));
    if (words.empty()) return std::nullopt;
    return words;
  }
  return std::nullopt;
}

bool is_alternative(const pack::Pack& pack, const Reading& b, const Reading& r) {
  if (r.score * kCloseScore >= b.score) return true;
  if (b.target && r.target && *b.target == *r.target) return r.score * kSameOutputScore >= b.score;
  const auto theirs = target_phrase_words(pack, r);
  const auto ours = target_phrase_words(pack, b);
  if (!theirs || !ours || *theirs != *ours) return false;
  return r.score * kSameOutputScore >= b.score;
}

std::vector<std::string> candidate_keys(const std::vector<RankedCapability>& candidates, const AskIndex& index) {
  std::vector<std::string> keys;
  for (std::size_t k = 0; k < candidates.size() && k < 4; ++k) keys.push_back(index.capabilities[candidates[k].index].key);
  return keys;
}

}  // namespace qv::ask
