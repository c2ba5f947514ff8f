/*
 * Finds fastest paths from a source by popping the smallest record off a heap, expanding a place
 * the first time it comes up and skipping its later records. PathSearches first tries to turn the
 * adjacency into a PlainNetwork. A Str source listed there is searched by PlainSearch on indices
 * and doubles; any other case goes to general_search on runtime values. PlainSearch keeps its
 * records, paths and heap in shared stores that refer to one another by index. It also holds a
 * reference to the network's places, so the network must outlive it, and run() must succeed before
 * results are read.
 */
#include "procedures/network/shortest_paths.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "procedures/network/sequences.h"
#include "procedures/runtime_ops.h"
#include "py/containers.h"
#include "py/methods.h"

namespace transport {

namespace {

PyValue start_record(const PyValue& source) {
  return qv::new_tuple_value(
      {PyValue::floating(0.0), PyValue::integer(0), qv::new_list_value({source}), PyValue::floating(0.0)});
}

// record extended by the link (lt, ll) to w.
ValueResult extend(const qv::ValueVec& record, const PyValue& w, const PyValue& lt, const PyValue& ll) {
  PROC_TRY(PyValue time, py_add(record[0], lt));
  PROC_TRY(PyValue hops, py_add(record[1], PyValue::integer(1)));
  // Adding Lists builds a new one, so other records that extend the same path keep theirs
  // unchanged.
  PROC_TRY(PyValue path, py_add(record[2], qv::new_list_value({w})));
  PROC_TRY(PyValue length, py_add(record[3], ll));
  return qv::new_tuple_value({time, hops, path, length});
}

// Whether the candidate beats the best record of w so far: none yet, or a
// smaller (time, links, path).
PyResult<bool> improves(const PyValue& best, const PyValue& w, const PyValue& candidate) {
  PROC_TRY(PyValue known, qv::value_contains(best, w));
  if (!qv::py_truth(known)) return true;
  PROC_TRY(PyValue current, qv::value_getitem(best, w));
  // The slice leaves out the length, which therefore never makes a candidate better. A candidate
  // equal in the first three parts does not replace the current record.
  PROC_TRY(PyValue candidate_key, qv::value_slice(candidate, 0, 3));
  PROC_TRY(PyValue current_key, qv::value_slice(current, 0, 3));
  return value_lt(candidate_key, current_key);
}

// The places of the adjacency in key order, or nothing when any key is not
// a Str, any link is not a 2-Tuple of finite Floats to a listed place.
std::optional<PlainNetwork> read_network(const PyValue& adjacency) {
  if (!adjacency.is(Kind::Dict)) return std::nullopt;
  const qv::PairVec& entries = adjacency.payload<qv::DictObject>().items;
  PlainNetwork network;
  network.places().reserve(entries.size());
  // All keys are registered before any link is read, because a link may lead to a place listed
  // later. Dict keys are distinct, so place p is entry p, which the second pass relies on.
  for (const auto& [key, links] : entries) {
    if (!key.is(Kind::Str) || !links.is(Kind::Dict)) return std::nullopt;
    (void)network.place_of(key);
  }
  for (std::size_t p = 0; p < entries.size(); ++p) {
    const qv::PairVec& links = entries[p].second.payload<qv::DictObject>().items;
    std::vector<PlainNetwork::Link>& native_links = network.places()[p].links;
    native_links.reserve(links.size());
    for (const auto& [to, link] : links) {
      if (!to.is(Kind::Str) || !link.is(Kind::Tuple)) return std::nullopt;
      const qv::ValueVec& parts = link.payload<qv::TupleObject>().items;
      // An Integer time or length is refused as well: a link (3, 2.0) sends the whole adjacency to
      // general_search.
      if (parts.size() != 2 || !parts[0].is(Kind::Float) || !parts[1].is(Kind::Float)) return std::nullopt;
      const std::optional<std::uint32_t> found = network.find(qv::str_view(to));
      // general_search looks a place up only when it expands it, so a link to an unlisted place is
      // left for it to deal with.
      if (!found) return std::nullopt;
      native_links.push_back(PlainNetwork::Link{*found, parts[0].as_float(), parts[1].as_float()});
    }
  }
  if (!network.all_finite()) return std::nullopt;
  return network;
}

// The search on runtime values, for any adjacency.
ValueResult general_search(const PyValue& adjacency, const PyValue& source) {
  PyValue best = qv::new_dict_value({{source, start_record(source)}});
  PyValue heap = qv::new_list_value({start_record(source)});
  PROC_TRY(PyValue visited, qv::builtin_set(qv::new_list_value({})));
  while (qv::py_truth(heap)) {
    const PyValue pop_args[] = {heap};
    PROC_TRY(PyValue popped, qv::heapq_call("heappop", pop_args));
    PROC_TRY(qv::ValueVec record, unpack(popped, 4));
    // The last place of the path is the one the record reaches.
    PROC_TRY(PyValue u, qv::value_getitem(record[2], PyValue::integer(-1)));
    PROC_TRY(PyValue stale, qv::value_contains(visited, u));
    // A place pushed again with a better record leaves its older record in the heap; whichever
    // comes up after the first is dropped here.
    if (qv::py_truth(stale)) continue;
    const PyValue add_args[] = {u};
    PROC_TRY(PyValue added, qv::call_method(visited, "add", add_args));
    (void)added;
    PROC_TRY(PyValue links, qv::value_getitem(adjacency, u));
    PROC_TRY(PyValue link_items, qv::call_method(links, "items", {}));
    PROC_TRY(qv::ValueVec neighbours, qv::value_iter_collect(link_items));
    for (const PyValue& neighbour : neighbours) {
      PROC_TRY(qv::ValueVec w_and_link, unpack(neighbour, 2));
      PROC_TRY(qv::ValueVec link, unpack(w_and_link[1], 2));
      const PyValue& w = w_and_link[0];
      PROC_TRY(PyValue candidate, extend(record, w, link[0], link[1]));
      PROC_TRY(bool better, improves(best, w, candidate));
      if (!better) continue;
      // Replacing the record of a known key keeps the key's position in the Dict, so the result
      // stays in order of first discovery.
      PROC_CHECK(qv::py_set_item(best, w, candidate));
      const PyValue push_args[] = {heap, candidate};
      PROC_TRY(PyValue pushed, qv::heapq_call("heappush", push_args));
      (void)pushed;
    }
  }
  return best;
}

// Beyond this many places, PlainNetwork looks names up in a hash index.
constexpr std::size_t kLinearLookup = 16;

}  // namespace

std::optional<std::uint32_t> PlainNetwork::find(std::string_view name) const {
  // Once filled, the index covers every place, so a miss there is final and needs no linear
  // search.
  if (!index_.empty()) {
    const auto found = index_.find(name);
    if (found == index_.end()) return std::nullopt;
    return found->second;
  }
  // Names are short: the first byte and the size settle most comparisons.
  for (std::uint32_t p = 0; p < places_.size(); ++p) {
    const std::string_view key = qv::str_view(places_[p].key);
    // The test for an empty name keeps key[0] from being read when both strings are empty.
    if (key.size() == name.size() && (name.empty() || key[0] == name[0]) && key == name) return p;
  }
  return std::nullopt;
}

std::uint32_t PlainNetwork::place_of(const PyValue& key) {
  const std::string_view name = qv::str_view(key);
  if (const std::optional<std::uint32_t> found = find(name)) return *found;
  const auto added = static_cast<std::uint32_t>(places_.size());
  places_.push_back(Place{key, {}});
  // The index holds views of the names, not copies, so the text of each key must stay in place as
  // long as the network is used. With a limit of 16, the 17th place triggers the indexing of all
  // 17 at once, and later places are added singly.
  if (!index_.empty()) {
    index_.emplace(name, added);
  } else if (places_.size() > kLinearLookup) {
    for (std::uint32_t p = 0; p < places_.size(); ++p) index_.emplace(qv::str_view(places_[p].key), p);
  }
  return added;
}

bool PlainNetwork::all_finite() const {
  for (const Place& place : places_) {
    for (const Link& link : place.links) {
      if (!std::isfinite(link.time) || !std::isfinite(link.length)) return false;
    }
  }
  return true;
}

// Places without links are kept, with an empty Dict. Each link's index must be that of an existing
// place.
PyValue PlainNetwork::to_dict() const {
  qv::PairVec entries;
  entries.reserve(places_.size());
  for (const Place& place : places_) {
    qv::PairVec links;
    links.reserve(place.links.size());
    for (const Link& link : place.links) {
      links.emplace_back(places_[link.to].key,
                         qv::new_tuple_value({PyValue::floating(link.time), PyValue::floating(link.length)}));
    }
    entries.emplace_back(place.key, qv::new_dict_value(std::move(links)));
  }
  return qv::new_dict_value(std::move(entries));
}

PlainSearch::PlainSearch(const PlainNetwork& network) : places_(network.places()) {
  std::size_t links = 0;
  for (const PlainNetwork::Place& place : places_) links += place.links.size();
  // A run expands each place at most once, so each link makes at most one record. With 3 links
  // there are at most 5 records, two of them for the source, and 4 heap entries.
  records_.reserve(links + 2);
  // Room for the paths of every record at a few places each.
  paths_.reserve((links + 2) * std::min<std::size_t>(places_.size(), 6));
  heap_.reserve(links + 1);
  discovered_.reserve(places_.size());
}

// Clearing the stores keeps their capacity, so a further run reuses the memory. After a failure
// the stores are only partly filled, and their contents are no result.
PyStatus PlainSearch::run(std::uint32_t source) {
  source_ = source;
  records_.clear();
  paths_.clear();
  heap_.clear();
  discovered_.clear();
  best_.assign(places_.size(), kNone);
  visited_.assign(places_.size(), false);
  paths_.push_back(source);
  records_.push_back(Record{0.0, 0, 0, 1, 0.0});
  best_[source] = 0;
  discovered_.push_back(source);
  // Record 0 is the source's best record and record 1 its heap entry, matching the two start
  // records of general_search. Both use the same one-place path at offset 0.
  records_.push_back(Record{0.0, 0, 0, 1, 0.0});
  heap_.push_back(1);
  while (!heap_.empty()) {
    PROC_TRY(std::uint32_t popped, heappop());
    // This reference is used only to find u. The loop below passes the index instead, since
    // offer() appends to records_.
    const Record& record = records_[popped];
    const std::uint32_t u = paths_[record.path_start + record.path_size - 1];
    if (visited_[u]) continue;
    visited_[u] = true;
    for (const PlainNetwork::Link& link : places_[u].links) {
      PROC_TRY(bool better, offer(popped, link));
      (void)better;
    }
  }
  return qv::ok_status();
}

// The place must have been reached, as kNone is no valid record index. The span points into paths_
// and is valid only until the next run.
std::span<const std::uint32_t> PlainSearch::path(std::uint32_t place) const {
  const Record& record = records_[best_[place]];
  return {paths_.data() + record.path_start, record.path_size};
}

// The record from `from` extended by the link, kept if it improves on the
// best record of the link's end (four additions, one comparison when there
// is a record to beat).
PyResult<bool> PlainSearch::offer(std::uint32_t from, const PlainNetwork::Link& link) {
  // The steps are counted before anything is stored, so a failure here leaves the stores as they
  // were.
  for (int addition = 0; addition < 4; ++addition) PROC_CHECK(counted_step());
  const Record base = records_[from];
  // The candidate's path goes at the end of the store, dropped again if it
  // does not improve.
  const auto path_start = static_cast<std::uint32_t>(paths_.size());
  // Elements are read by index because the store can move as it grows. A base path 0, 2 extended
  // by a link to 5 is stored as the new run 0, 2, 5, with 2 hops and size 3.
  for (std::uint32_t i = 0; i < base.path_size; ++i) paths_.push_back(paths_[base.path_start + i]);
  paths_.push_back(link.to);
  const Record candidate{base.time + link.time, base.hops + 1, path_start, base.path_size + 1,
                         base.length + link.length};
  // best_ keeps its size during a run, so this reference stays valid while the other stores grow.
  std::uint32_t& best = best_[link.to];
  if (best != kNone) {
    PROC_CHECK(counted_step());
    if (!less(candidate, records_[best], false)) {
      paths_.resize(path_start);
      return false;
    }
  } else {
    discovered_.push_back(link.to);
  }
  // The new record's index is the size before it is appended. The record it replaces stays in the
  // store, since the heap may still refer to it.
  best = static_cast<std::uint32_t>(records_.size());
  records_.push_back(candidate);
  heap_.push_back(best);
  PROC_CHECK(sift_toward_root(0, heap_.size() - 1));
  return true;
}

// Paths ordered as Lists of Str: by the first differing place name, then by
// length.
int PlainSearch::path_order(const Record& a, const Record& b) const {
  const std::uint32_t common = std::min(a.path_size, b.path_size);
  for (std::uint32_t i = 0; i < common; ++i) {
    const std::uint32_t x = paths_[a.path_start + i];
    const std::uint32_t y = paths_[b.path_start + i];
    // Equal indices mean the same place. Different indices mean different names, so the comparison
    // below never meets a tie.
    if (x == y) continue;
    return qv::str_view(places_[x].key).compare(qv::str_view(places_[y].key)) < 0 ? -1 : 1;
  }
  return a.path_size < b.path_size ? -1 : (a.path_size > b.path_size ? 1 : 0);
}

// (time, links, path[, length]) of a before that of b, as Tuples compare.
bool PlainSearch::less(const Record& a, const Record& b, bool with_length) const {
  if (a.time != b.time) return a.time < b.time;
  if (a.hops != b.hops) return a.hops < b.hops;
  if (const int order = path_order(a, b); order != 0) return order < 0;
  // The length counts only for the heap order; offer() leaves it out, as improves() does.
  return with_length && a.length < b.length;
}

PyResult<bool> PlainSearch::heap_less(std::uint32_t a, std::uint32_t b) const {
  // A whole record comparison counts as one step, however many places the paths share.
  PROC_CHECK(counted_step());
  return less(records_[a], records_[b], true);
}

PyStatus PlainSearch::sift_toward_root(std::size_t start, std::size_t pos) {
  // The held entry is written back only once its position is known, while larger parents move
  // down. From position 5 the parents visited are 2 and then 0.
  const std::uint32_t held = heap_[pos];
  while (pos > start) {
    const std::size_t parent = (pos - 1) / 2;
    PROC_TRY(bool before, heap_less(held, heap_[parent]));
    if (!before) break;
    heap_[pos] = heap_[parent];
    pos = parent;
  }
  heap_[pos] = held;
  return qv::ok_status();
}

// Moves the smaller child up at each level down to a leaf without comparing the held entry, then
// lets that entry rise from there. This is how Python's heapq does it; stopping early would change
// the number of counted steps.
PyStatus PlainSearch::sift_toward_leaves(std::size_t pos) {
  const std::size_t end = heap_.size();
  const std::size_t start = pos;
  const std::uint32_t held = heap_[pos];
  std::size_t child = 2 * pos + 1;
  while (child < end) {
    const std::size_t right = child + 1;
    if (right < end) {
      PROC_TRY(bool left_first, heap_less(heap_[child], heap_[right]));
      // The right child is taken unless the left is strictly smaller, so ties go right.
      if (!left_first) child = right;
    }
    heap_[pos] = heap_[child];
    pos = child;
    child = 2 * pos + 1;
  }
  heap_[pos] = held;
  return sift_toward_root(start, pos);
}

// The heap must not be empty. The last entry takes the root's place and is sifted into position;
// if it was the only one, it is itself the result.
PyResult<std::uint32_t> PlainSearch::heappop() {
  const std::uint32_t last = heap_.back();
  heap_.pop_back();
  if (heap_.empty()) return last;
  const std::uint32_t top = std::exchange(heap_[0], last);
  PROC_CHECK(sift_toward_leaves(0));
  return top;
}

PyValue PlainSearch::record_value(const Record& record, const PyValue& source_key) const {
  qv::ValueVec path;
  path.reserve(record.path_size);
  path.push_back(source_key);
  // Starts at 1 because source_key already stands for the first place.
  for (std::uint32_t i = 1; i < record.path_size; ++i) path.push_back(places_[paths_[record.path_start + i]].key);
  return qv::new_tuple_value({PyValue::floating(record.time), PyValue::integer(record.hops),
                              qv::new_list_value(std::move(path)), PyValue::floating(record.length)});
}

PyValue PlainSearch::records(const PyValue& source_key) const {
  qv::PairVec pairs;
  pairs.reserve(discovered_.size());
  // A place enters discovered_ once, when first reached, so later improvements change its record
  // but not its position.
  for (const std::uint32_t place : discovered_) {
    const PyValue& key = place == source_ ? source_key : places_[place].key;
    pairs.emplace_back(key, record_value(records_[best_[place]], source_key));
  }
  return qv::new_dict_value(std::move(pairs));
}

PathSearches::PathSearches(const PyValue& adjacency) : adjacency_(adjacency), plain_(read_network(adjacency)) {}

PathSearches::~PathSearches() = default;

ValueResult PathSearches::from(const PyValue& source) const {
  // A source that is no Str or no listed place also goes to general_search, where the runtime's
  // own lookup decides the outcome.
  if (plain_ && source.is(Kind::Str)) {
    if (const std::optional<std::uint32_t> at = plain_->find(qv::str_view(source))) {
      PlainSearch search(*plain_);
      PROC_CHECK(search.run(*at));
      return search.records(source);
    }
  }
  return general_search(adjacency_, source);
}

// Reads the whole adjacency again on each call; for several sources, one PathSearches reads it
// once.
ValueResult shortest_paths(const PyValue& adjacency, const PyValue& source) {
  return PathSearches(adjacency).from(source);
}

}  // namespace transport
