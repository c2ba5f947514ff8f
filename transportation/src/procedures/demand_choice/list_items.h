#pragma once
// Direct reading of the items of a List the procedure itself made or read
// (a reader's result), without collecting a copy.
#include "procedures/convention.h"

namespace transport {

inline const qv::ValueVec& list_items(const PyValue& list) { return list.payload<qv::ListObject>().items; }

}  // namespace transport
