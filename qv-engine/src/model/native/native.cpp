/*
 * Copies a view into an owning map, appending at the end because symbols arrive sorted.
 */
#include "native/native.h"

namespace qv {

NativeInputView::Map NativeInputView::to_map() const {
  Map copy;
  for_each([&](std::string_view symbol, const InputValue& value) { copy.emplace_hint(copy.end(), symbol, value); });
  return copy;
}

}  // namespace qv
