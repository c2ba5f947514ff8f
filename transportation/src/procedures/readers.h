#pragma once
// Readers of list and matrix inputs: they test shape and entries in a fixed
// order, refuse with a Value error naming the input, and return a fresh
// copy whose entries are all Floats. The input itself is never changed.
#include <string_view>

#include "procedures/convention.h"

namespace transport {

// Entry rules, typed so that the two readers' different flag orders cannot
// be mixed up at a call site.
struct Positive {
  bool on = false;
};
struct NonNegative {
  bool on = false;
};

// A List or Tuple of at least one finite Int, BigInt or Float (not a Bool),
// each entry above zero when `positive` is on and zero or above when
// `non_negative` is on, with exactly `length` entries unless `length` is None.
ValueResult read_number_list(std::string_view name, PyValue value, PyValue length, Positive positive,
                             NonNegative non_negative);

// A List or Tuple of at least one row, each row a number list under the
// entry rules, all rows of one length; `rows` and `columns` (Int or None)
// fix the shape. Note the flag order: non-negative, then positive.
ValueResult read_matrix(std::string_view name, PyValue value, PyValue rows, PyValue columns, NonNegative non_negative,
                        Positive positive);

}  // namespace transport
