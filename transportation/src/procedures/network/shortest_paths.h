#pragma once
// Fastest paths from one place over one-way links (Dijkstra on a binary
// heap with lazy deletion). Each reached place gets a record (time, links,
// path, length); equal times go to the path with fewer links, then to the
// path whose place names compare smaller, so the records never depend on the
// order in which links are listed.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "procedures/convention.h"

namespace transport {

// adjacency: Dict place -> Dict neighbour -> (time, length), every reachable
// place a key. Returns Dict place -> (time, links, path, length) for the
// source (first) and every place reachable from it, in order of discovery.
ValueResult shortest_paths(const PyValue& adjacency, const PyValue& source);

// A network of Str places and links of two Floats (time, length) in native
// records, places and each place's links in the order of the Dicts it
// stands for.
class PlainNetwork {
 public:
  struct Link {
    std::uint32_t to;
    double time;
    double length;
  };
  struct Place {
    PyValue key;  // a Str
    std::vector<Link> links;
  };

  const std::vector<Place>& places() const { return places_; }
  std::vector<Place>& places() { return places_; }
  // The index of the place named `name`, if it is one.
  std::optional<std::uint32_t> find(std::string_view name) const;
  // The index of the place whose key is the Str `key`, added without links
  // when it is new.
  std::uint32_t place_of(const PyValue& key);
  // Whether every link's time and length is finite: searches on native
  // records need it (the runtime's Tuple order treats NaN apart).
  bool all_finite() const;
  // Dict place -> Dict neighbour -> (time, length).
  PyValue to_dict() const;

 private:
  std::vector<Place> places_;
  // Filled once the places outgrow a linear search.
  std::unordered_map<std::string_view, std::uint32_t> index_;
};

// The search on a network whose links are all finite, in native records. It
// takes every comparison and addition the search on runtime values takes, in
// the same order, and counts each as its one work step, so that a work limit
// stops both at the same step. One search may run from several sources in
// turn; the network must not change meanwhile.
class PlainSearch {
 public:
  explicit PlainSearch(const PlainNetwork& network);

  // The search from the place of that index, forgetting any earlier one.
  PyStatus run(std::uint32_t source);

  bool reached(std::uint32_t place) const { return best_[place] != kNone; }
  std::size_t reached_count() const { return discovered_.size(); }
  double time(std::uint32_t place) const { return records_[best_[place]].time; }
  double length(std::uint32_t place) const { return records_[best_[place]].length; }
  // The places of the best path to a reached place, the source first.
  std::span<const std::uint32_t> path(std::uint32_t place) const;
  // What shortest_paths returns for this search, the source keyed and
  // starting every path by `source_key`.
  PyValue records(const PyValue& source_key) const;

 private:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  // A path is a run of places in the search's shared path store.
  struct Record {
    double time;
    std::int64_t hops;
    std::uint32_t path_start;
    std::uint32_t path_size;
    double length;
  };

  PyResult<bool> offer(std::uint32_t from, const PlainNetwork::Link& link);
  int path_order(const Record& a, const Record& b) const;
  bool less(const Record& a, const Record& b, bool with_length) const;
  PyResult<bool> heap_less(std::uint32_t a, std::uint32_t b) const;
  PyStatus sift_toward_root(std::size_t start, std::size_t pos);
  PyStatus sift_toward_leaves(std::size_t pos);
  PyResult<std::uint32_t> heappop();
  PyValue record_value(const Record& record, const PyValue& source_key) const;

  const std::vector<PlainNetwork::Place>& places_;
  std::uint32_t source_ = kNone;
  std::vector<Record> records_;
  std::vector<std::uint32_t> paths_;  // the places of every record's path, one run each
  std::vector<std::uint32_t> heap_;
  std::vector<std::uint32_t> best_;  // record of each place, kNone before it is reached
  std::vector<std::uint32_t> discovered_;
  std::vector<bool> visited_;
};

// Searches from several sources over one adjacency, read once; the
// adjacency must not change while they run.
class PathSearches {
 public:
  explicit PathSearches(const PyValue& adjacency);
  ~PathSearches();
  PathSearches(const PathSearches&) = delete;
  PathSearches& operator=(const PathSearches&) = delete;

  // shortest_paths(adjacency, source).
  ValueResult from(const PyValue& source) const;

 private:
  PyValue adjacency_;
  std::optional<PlainNetwork> plain_;  // the native form, when the adjacency has one
};

}  // namespace transport
