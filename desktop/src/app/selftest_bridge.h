#pragma once
// What the self-test borrows from the window's modules: the question reader
// and a frame in which formulas are typeset.
#include "selftest/selftest.h"

namespace torvyn {

SelftestTools window_selftest_tools();

}  // namespace torvyn
