#include "procedures/convention.h"

namespace transport {

PyValue named(std::initializer_list<NamedValue> entries) {
  qv::PairVec pairs;
  pairs.reserve(entries.size());
  for (const NamedValue& entry : entries) pairs.emplace_back(qv::new_str_value(entry.first), entry.second);
  return qv::new_dict_value(std::move(pairs));
}

}  // namespace transport
