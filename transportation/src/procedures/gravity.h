#pragma once
// The acceleration of gravity the procedures use: 9.81 m/s^2, read from one
// of two per-thread slots. Each slot is set on its first read on a thread.
#include "procedures/convention.h"

namespace transport {

// Float 9.81 from the first slot. Never fails.
ValueResult gravity();
// Float 9.81 from the second slot, independent of the first.
ValueResult gravity_alt();

}  // namespace transport
