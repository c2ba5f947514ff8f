#pragma once
// Shapes of the list inputs the network procedures read item by item.
#include <cstddef>

#include "procedures/convention.h"

namespace transport {

// The items of a List, Tuple, Set or Dict (its keys), as `a, b, c = value`
// unpacks them; the Value error "unpack" when their count is not `count`.
PyResult<qv::ValueVec> unpack(const PyValue& value, std::size_t count);

// Whether the value is a non-empty List whose every item has exactly three
// parts: the shape of edges written with a number on each. The length of
// every item is taken before any is tested.
PyResult<bool> is_list_of_triples(const PyValue& value);

// The exactly rounded sum (math.fsum) of the terms, 0.0 for none.
ValueResult fsum_of(qv::ValueVec terms);

}  // namespace transport
