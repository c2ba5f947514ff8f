#pragma once
// Fastest paths from one place over one-way links (Dijkstra on a binary
// heap with lazy deletion). Each reached place gets a record (time, links,
// path, length); equal times go to the path with fewer links, then to the
// path whose place names compare smaller, so the records never depend on the
// order in which links are listed.
#include <memory>

#include "procedures/convention.h"

namespace transport {

// adjacency: Dict place -> Dict neighbour -> (time, length), every reachable
// place a key. Returns Dict place -> (time, links, path, length) for the
// source (first) and every place reachable from it, in order of discovery.
ValueResult shortest_paths(const PyValue& adjacency, const PyValue& source);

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
  struct PlainPlaces;
  PyValue adjacency_;
  std::unique_ptr<PlainPlaces> plain_;  // the native form, when the adjacency has one
};

}  // namespace transport
