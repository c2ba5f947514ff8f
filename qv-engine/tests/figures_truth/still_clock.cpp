// The figures these tests draw read a clock that stands still, so that what
// they show never depends on how busy the machine is.
#include "figures/budget.h"

namespace {

[[maybe_unused]] const bool kStillClock = (qv::fig::set_figure_clock(&qv::fig::still_figure_clock), true);

}  // namespace
