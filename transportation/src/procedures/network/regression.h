#pragma once
// Trip generation by multiple linear regression with an intercept, fitted
// by least squares over the zones, with an optional forecast for a new zone.
#include "procedures/convention.h"

namespace transport {

// X (one row of predictors per zone), y (trips), x_new (or None) →
// {coef, r2} and, when x_new is given, y_new.
ValueResult transport_trip_generation_regression(PyValue X, PyValue y, PyValue x_new);

namespace detail {
// r2 = 1 - SS_res / SS_tot of the fitted rows A coef against y; with
// `doubles_allowed`, Lists of Floats are computed on doubles, with the same
// value, errors and counted operations.
ValueResult coefficient_of_determination(const PyValue& A, const PyValue& y, const PyValue& coef,
                                         bool doubles_allowed);
}  // namespace detail

}  // namespace transport
