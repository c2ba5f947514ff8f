#pragma once
// The modulus of a complex number as the system's own double function.
namespace qv {

// sqrt(x*x + y*y) without undue overflow or underflow, from exact squares
// (the classic split-square method); an infinite part wins over NaN.
double float_hypot(double x, double y);

}  // namespace qv
