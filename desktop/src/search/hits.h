#pragma once
// Ranked capabilities of the search box and of unread questions.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace torvyn {

struct SearchHit {
  std::string key;
  std::string name;
  std::string topic;
  std::string model_display;
  std::string_view model_id;  // the static id of the program's model
  float score = 0;
};

struct CapabilityTriple;
struct IndexTopic;

// The first topic of the catalogue model `model_id` that lists `key`, and the
// capability's entry there; null when there is none.
const IndexTopic* catalogue_topic(std::string_view model_id, std::string_view key,
                                  const CapabilityTriple** entry = nullptr);

// The model's display name from the catalogue, else the id itself.
std::string model_display_name(std::string_view model_id);

// A hit named and placed by the catalogue when it lists the key, else by the given texts.
SearchHit make_hit(std::string_view model_id, std::string_view key, std::string_view name, float score,
                   std::string_view topic);

// Hits of a search reply (JSON text): elements with a string "key", sorted by
// score, model id and key, at most `limit`. Anything but an array gives none.
std::vector<SearchHit> hits_from_reply(std::string_view reply, std::size_t limit);

// The engine's capability search through the one-entry cache; a blank query gives none.
std::vector<SearchHit> search_hits(std::string_view query, std::size_t limit);

}  // namespace torvyn
