/*
 * Writes three request members in one fixed order, so the order in which they stand in the request
 * does not affect the key.
 */
#include "figures/cache_key.h"

#include "json/write.h"

namespace qv {

std::string request_cache_key(const JsonValue& request) {
  std::string out = "[";
  bool first = true;
  for (const char* member : {"key", "inputs", "target"}) {
    if (!first) out.push_back(',');
    first = false;
    const JsonValue* value = request.find(member);
    if (value) {
      json_write_to(out, *value);
    } else {
      out += "null";
    }
  }
  out.push_back(']');
  return out;
}

}  // namespace qv
