#include "procedures/gravity.h"

#include <type_traits>

namespace transport {

namespace {

// Trivially destructible on purpose: a thread_local with a destructor can be
// read after its thread has destroyed it (from another thread_local's
// destructor); this slot has no teardown, so every read is valid.
struct GravitySlot {
  bool set = false;
  double g = 0.0;
};
static_assert(std::is_trivially_destructible_v<GravitySlot>);

constinit thread_local GravitySlot first_slot;
constinit thread_local GravitySlot second_slot;

void init_gravity_slot(GravitySlot& slot) {
  slot.g = 9.81;
  slot.set = true;
}

ValueResult read_slot(GravitySlot& slot) {
  if (!slot.set) init_gravity_slot(slot);
  return PyValue::floating(slot.g);
}

}  // namespace

ValueResult gravity() { return read_slot(first_slot); }
ValueResult gravity_alt() { return read_slot(second_slot); }

}  // namespace transport
