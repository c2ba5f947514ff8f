#pragma once
// Linear least squares by Householder QR without pivoting, then back
// substitution: the b that minimises |A b - y|.
#include "procedures/convention.h"

namespace transport {

// A: m rows of at least n numbers (n = len(A[0])); y: at least m numbers.
// A new List of n Floats, or the Value error "the predictors are collinear"
// when a column is (numerically) a combination of earlier ones. A and y are
// not changed.
ValueResult least_squares_qr(const PyValue& A, const PyValue& y);

namespace detail {
// least_squares_qr on runtime values only; least_squares_qr computes on
// doubles when A and y hold Floats alone, with the same results, errors and
// counted operations.
ValueResult least_squares_qr_on_values(const PyValue& A, const PyValue& y);
}  // namespace detail

}  // namespace transport
