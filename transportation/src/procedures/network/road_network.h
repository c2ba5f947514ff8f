#pragma once
// A road network from its inputs: roads as (place, place, length in km), a
// parallel list of speeds in km/h, and a flag that makes every road one-way
// as written. The network maps each place to its neighbours and each
// neighbour to the link (time in minutes, length in km).
#include <optional>

#include "procedures/convention.h"
#include "procedures/network/shortest_paths.h"

namespace transport {

// Bool true for a Bool true and for any value whose text, stripped and in
// lower case, is "true", "yes" or "1"; Bool false otherwise.
ValueResult read_flag(PyValue x);

// The network as a Dict place -> Dict neighbour -> (time, length), places
// in order of first appearance; of several roads joining two places in one
// direction the fastest is kept (the first of equally fast ones). A Value
// error names the first road or speed that cannot be used.
ValueResult parse_road_network(const PyValue& roads, const PyValue& speeds, const PyValue& directed);

// The network of parse_road_network, read in native records when every road
// is a Tuple or List (Str, Str, Float), every speed a Float and every link
// finite; in the Dict otherwise. Either way it takes the same checks and
// counted steps and gives the same errors.
struct RoadNetwork {
  std::optional<PlainNetwork> plain;
  PyValue dict;  // when there is no plain form
};
PyResult<RoadNetwork> read_road_network(const PyValue& roads, const PyValue& speeds, const PyValue& directed);

}  // namespace transport
