/*
 * Turns the search engine's JSON reply into a ranked, bounded list of hits, named and placed by
 * the catalogue where it lists the key. A query loses its leading white space and is looked up in
 * a one-entry cache shared by all callers; on a miss it goes to the engine, whose reply is parsed,
 * sorted, cut and stored. The cache's mutex is held for the lookup and again for the store, but
 * not while the engine searches.
 */
#include "search/hits.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

#include "data/catalogue.h"
#include "data/model_document.h"
#include "json/read.h"
#include "search/engine_ask.h"
#include "text/text_util.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace torvyn {
namespace {

struct SearchCache {
  std::mutex mutex;
  // Query, limit and hits of the last stored search. The limit is part of the key because a list
  // cut to 5 hits cannot serve a request for 20.
  std::optional<std::tuple<std::string, std::size_t, std::vector<SearchHit>>> entry;
};

SearchCache& search_cache() {
  static SearchCache cache;
  return cache;
}

// The text without leading Unicode white space.
std::string_view trim_leading(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t next = at;
    if (!qv::is_white_space(qv::utf8_decode_next(text, next))) break;
    // Moves on only once the whole character has proved to be white space, so the cut never falls
    // inside a multi-byte character.
    at = next;
  }
  return text.substr(at);
}

// Higher score first, then model id and key ascending. A NaN score would break the strict ordering
// that sorting needs; reply_score turns it into 0 beforehand.
bool hit_order(const SearchHit& a, const SearchHit& b) {
  if (b.score < a.score) return true;
  if (a.score < b.score) return false;
  if (a.model_id != b.model_id) return a.model_id < b.model_id;
  return a.key < b.key;
}

float reply_score(const qv::JsonValue* score) {
  if (score == nullptr || !score->is_number()) return 0;
  auto d = score->as_double();
  return d && std::isfinite(*d) ? static_cast<float>(*d) : 0.0f;
}

std::string_view program_model() { return model_table().front().id; }

}  // namespace

const IndexTopic* catalogue_topic(std::string_view model_id, std::string_view key, const CapabilityTriple** entry) {
  const IndexModel* model = find_catalog_model(load_catalog(), model_id);
  if (model == nullptr) return nullptr;
  for (const auto& topic : model->topics)
    for (const auto& cap : topic.caps)
      if (cap.key == key) {
        if (entry) *entry = &cap;
        return &topic;
      }
  return nullptr;
}

std::string model_display_name(std::string_view model_id) {
  const IndexModel* model = find_catalog_model(load_catalog(), model_id);
  return model ? model->display : std::string(model_id);
}

SearchHit make_hit(std::string_view model_id, std::string_view key, std::string_view name, float score,
                   std::string_view topic) {
  // The hit keeps model_id as a view, so the text behind it must outlive the hit.
  SearchHit hit{std::string(key), {}, {}, model_display_name(model_id), model_id, score};
  const CapabilityTriple* entry = nullptr;
  if (const IndexTopic* listed = catalogue_topic(model_id, key, &entry)) {
    hit.name = entry->name;
    hit.topic = listed->name;
  } else {
    hit.name = name.empty() ? std::string(key) : std::string(name);
    hit.topic = std::string(topic);
  }
  return hit;
}

std::vector<SearchHit> hits_from_reply(std::string_view reply, std::size_t limit) {
  auto read = qv::json_read(reply);
  std::vector<SearchHit> hits;
  if (const qv::JsonArray* items = read.ok() ? read.value.as_array() : nullptr) {
    for (const auto& item : *items) {
      const qv::JsonValue* key = item.find("key");
      if (key == nullptr || !key->is_string()) continue;
      const qv::JsonValue* name = item.find("name");
      const qv::JsonValue* topic = item.find("topic");
      hits.push_back(make_hit(program_model(), *key->as_string(),
                              name && name->is_string() ? std::string_view(*name->as_string()) : std::string_view(),
                              reply_score(item.find("score")),
                              topic && topic->is_string() ? std::string_view(*topic->as_string()) : std::string_view()));
    }
  }
  // Sorted before the cut, so that the limit drops the lowest-ranked hits whatever order the reply
  // had.
  std::stable_sort(hits.begin(), hits.end(), hit_order);
  if (hits.size() > limit) hits.resize(limit);
  return hits;
}

std::vector<SearchHit> search_hits(std::string_view query, std::size_t limit) {
  const std::string q(trim_leading(query));
  // Trailing white space counts only for this blank test; it stays in q, so "beam" and "beam " are
  // different cache keys.
  if (qv::trim_white_space(q).empty()) return {};
  SearchCache& cache = search_cache();
  {
    std::lock_guard lock(cache.mutex);
    if (cache.entry && std::get<0>(*cache.entry) == q && std::get<1>(*cache.entry) == limit)
      return std::get<2>(*cache.entry);
  }
  model_table().front().model();  // the engine finds the record once it is built
  std::vector<SearchHit> hits = hits_from_reply(search_capabilities(q, limit), limit);
  // Two threads that miss at the same time both ask the engine, and the later store replaces the
  // earlier one.
  std::lock_guard lock(cache.mutex);
  cache.entry.emplace(q, limit, hits);
  return hits;
}

}  // namespace torvyn
