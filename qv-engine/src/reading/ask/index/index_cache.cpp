// The process-wide cache of ask indexes: a short list guarded by one lock
// that is never held while an index is built.
#include <mutex>

#include "ask/index/index.h"

namespace qv::ask {

namespace {

constexpr std::size_t kMaxCacheEntries = 64;

struct CacheEntry {
  const pack::Pack* pack;
  std::uint64_t fingerprint;
  std::shared_ptr<const AskIndex> index;
};

struct IndexCache {
  std::mutex lock;
  std::vector<CacheEntry> entries;  // oldest first
  bool unusable = false;            // a thread failed while holding the lock
};

IndexCache& index_cache() {
  static IndexCache* cache = new IndexCache();  // never freed: workers may still read it at exit
  return *cache;
}

// Runs `step` under the cache lock; a failure inside leaves the cache
// unusable instead of half-changed.
template <class Step>
auto locked(IndexCache& cache, Step step) {
  std::lock_guard<std::mutex> guard(cache.lock);
  try {
    return step();
  } catch (...) {
    cache.unusable = true;
    throw;
  }
}

}  // namespace

std::shared_ptr<const AskIndex> ask_index_for_model(const pack::Pack& pack) {
  const std::uint64_t fingerprint = pack_fingerprint(pack);
  IndexCache& cache = index_cache();
  std::shared_ptr<const AskIndex> hit = locked(cache, [&]() -> std::shared_ptr<const AskIndex> {
    if (cache.unusable) return nullptr;
    for (const CacheEntry& entry : cache.entries) {
      if (entry.pack == &pack && entry.fingerprint == fingerprint) return entry.index;
    }
    return nullptr;
  });
  if (hit) return hit;
  auto built = std::make_shared<const AskIndex>(build_ask_index(pack));
  locked(cache, [&] {
    if (cache.unusable) return;
    if (cache.entries.size() >= kMaxCacheEntries) cache.entries.erase(cache.entries.begin());
    cache.entries.push_back(CacheEntry{&pack, fingerprint, built});
  });
  return built;
}

}  // namespace qv::ask
