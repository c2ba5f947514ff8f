#pragma once
// Trip generation by multiple linear regression with an intercept, fitted
// by least squares over the zones, with an optional forecast for a new zone.
#include "procedures/convention.h"

namespace transport {

// X (one row of predictors per zone), y (trips), x_new (or None) →
// {coef, r2} and, when x_new is given, y_new.
ValueResult transport_trip_generation_regression(PyValue X, PyValue y, PyValue x_new);

}  // namespace transport
