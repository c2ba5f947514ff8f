#pragma once
// The answer record of a typed question: outcome, the capability read, its
// inputs and the request that computes it, alternatives, and the solve's
// response when a complete reading was solved.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/reader/reading.h"
#include "json/value.h"
#include "pack/pack.h"

namespace qv::ask {

struct CapabilityTitle {
  std::string name;  // empty when the key names no capability
  std::string kind;  // "formula", "procedure" or empty
};

CapabilityTitle capability_title(const pack::Pack& pack, std::string_view key);

// {"outcome", "capability": null, "inputs": {}, "target": null, "message"}.
JsonObject outcome_json(std::string outcome, std::string message);

// The record of a reading; a complete one is solved once. `reading_word` is
// "form" or "reader".
JsonObject answer_json(const pack::Pack& pack, const Reading& reading, std::string_view reading_word,
                       JsonArray alternatives);

// [{"capability": key, "name": title}, ...] in the given order.
JsonArray alternatives_json(const pack::Pack& pack, const std::vector<std::string>& keys);

}  // namespace qv::ask
