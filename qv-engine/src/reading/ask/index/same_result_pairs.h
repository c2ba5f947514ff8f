#pragma once
// Capabilities that compute one result from the same stated values by
// different formulas (the exact curve balance and the simplified e + f one,
// M/M/1 and M/D/1): the pairs are found from the model once, for its index.
#include <string>
#include <vector>

#include "pack/pack.h"
#include "units/dimension.h"

namespace qv::ask {

// One result of one capability and the same result of another.
struct SameResult {
  std::string key;
  std::string output;
  std::string rival;
  std::string rival_output;
};

// Every pair of capabilities with a result in common whose required inputs
// the other takes too: some set of stated values completes both. Two outputs
// are one result when they are of one dimension, their meanings end in the
// same head noun and the words of one are all words of the other ("speed" of
// "maximum safe speed"); two inputs take one value when they are of one
// dimension and have the same symbol or head words ("superelevation rate").
// Each pair is listed both ways, in pack order.
std::vector<SameResult> find_same_results(const pack::Pack& pack);

// What a stated value is as the pairs compare it, read once.
struct ValueShape {
  units::Dimension dim;
  std::string symbol;
  std::vector<std::string> head;
  bool required = false;
};

std::vector<ValueShape> value_shapes(const pack::Pack& pack, const std::vector<const pack::InputSpec*>& inputs);
std::vector<ValueShape> value_shapes(const pack::Pack& pack, const std::vector<pack::InputSpec>& inputs);

// Whether some value of `values` is the value `value` is.
bool takes_value(const std::vector<ValueShape>& values, const ValueShape& value);

// Every required value of `of` is one that `by` takes too.
bool required_taken_by(const std::vector<ValueShape>& of, const std::vector<ValueShape>& by);

}  // namespace qv::ask
