/*
 * Keeps the doubts on a Reading and the map of input values read so far. doubt_value and
 * doubt_values append a message, which alone makes the reading incomplete, then pass each symbol
 * to hold_back_value, which lists it once. put_input and take_input hand back the value they
 * displace or remove, and the caller then owns it.
 */
#include "ask/reader/reading.h"

#include <algorithm>

namespace qv::ask {

void hold_back_value(Reading& reading, const std::string& symbol, const std::string& reason) {
  // An empty symbol marks no field, so a doubt tied to no input can still be raised.
  if (!symbol.empty() && !is_doubted(reading, symbol)) reading.doubted.push_back(DoubtedInput{symbol, reason});
}

void doubt_value(Reading& reading, const ValueDoubt& doubt) {
  reading.doubts.push_back(doubt.doubt);
  hold_back_value(reading, doubt.symbol, doubt.said_beside());
}

void doubt_values(Reading& reading, const std::vector<std::string>& symbols, const std::string& doubt) {
  reading.doubts.push_back(doubt);
  for (const std::string& symbol : symbols) hold_back_value(reading, symbol, doubt);
}

bool is_doubted(const Reading& reading, const std::string& symbol) {
  return std::any_of(reading.doubted.begin(), reading.doubted.end(),
                     [&](const DoubtedInput& doubted) { return doubted.symbol == symbol; });
}

std::optional<RawInput> put_input(ReadInputMap& map, const std::string& name, RawInput value) {
  auto found = map.find(name);
  if (found == map.end()) {
    map.emplace(name, std::move(value));
    return std::nullopt;
  }
  RawInput earlier = std::move(found->second);
  found->second = std::move(value);
  return earlier;
}

std::optional<RawInput> take_input(ReadInputMap& map, const std::string& name) {
  auto found = map.find(name);
  if (found == map.end()) return std::nullopt;
  RawInput value = std::move(found->second);
  map.erase(found);
  return value;
}

}  // namespace qv::ask
