#pragma once
// The key under which a worker keeps its last solved request.
#include <string>

#include "json/value.h"

namespace qv {

// The compact text of [request["key"], request["inputs"], request["target"]],
// a missing member written as null: equal exactly when the three are written
// identically.
std::string request_cache_key(const JsonValue& request);

}  // namespace qv
