#pragma once
// Gamma and log-gamma of doubles by the Lanczos approximation, on the
// engine's own exp, log and pow kernels so their last bits are fixed.
#include <cstdint>

namespace qv {

struct GammaOutcome {
  enum class Status : std::uint8_t { Ok, DomainError, Overflow };
  Status status;
  double value;  // only for Ok

  static GammaOutcome ok(double v) { return {Status::Ok, v}; }
  static GammaOutcome domain_error() { return {Status::DomainError, 0.0}; }
  static GammaOutcome overflow() { return {Status::Overflow, 0.0}; }
};

// The Lanczos rational sum for a > 0.
double lanczos_sum(double a);
// sin(pi * x) for finite x, exact at the integers and half-integers.
double sinpi(double x);

GammaOutcome gamma_kernel(double x);
GammaOutcome lgamma_kernel(double x);

}  // namespace qv
