#pragma once
// Reading a shown text for a unit written twice: "Braking distance (m) (m)",
// "taking 9.66667 min min".
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pack/pack.h"

namespace torvyn {

// Every unit the model writes after a value: the kinds' units but "1".
inline std::set<std::string> known_units(const qv::pack::Pack& pack) {
  std::set<std::string> units;
  for (const auto& [name, kind] : pack.kinds) {
    if (!kind.unit.empty() && kind.unit != "1") units.insert(kind.unit);
  }
  for (const char* extra : {"min", "h", "km", "veh/h", "veh/km", "veh", "%", "km/h", "deg", "rad/s", "1/s", "kW", "trains/h"}) {
    units.insert(extra);
  }
  return units;
}

// The words of a text with brackets and closing punctuation taken off.
inline std::vector<std::string> bare_words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  auto flush = [&] {
    while (!word.empty() && (word.back() == ')' || word.back() == ',' || word.back() == ';' || word.back() == ':' ||
                             word.back() == '.')) {
      word.pop_back();
    }
    std::size_t start = 0;
    while (start < word.size() && word[start] == '(') ++start;
    words.push_back(word.substr(start));
    word.clear();
  };
  for (char c : text) {
    if (c == ' ') {
      flush();
    } else {
      word += c;
    }
  }
  flush();
  return words;
}

// A unit written out in words, as its symbol.
inline std::string unit_symbol_of(const std::string& word) {
  static const std::pair<const char*, const char*> spelled[] = {
      {"second", "s"}, {"seconds", "s"},       {"minute", "min"},     {"minutes", "min"}, {"hour", "h"},
      {"hours", "h"},  {"metres", "m"},        {"meters", "m"},       {"kilometres", "km"}, {"degrees", "deg"},
      {"vehicles", "veh"}, {"percent", "%"}};
  for (const auto& [long_form, symbol] : spelled) {
    if (word == long_form) return symbol;
  }
  return word;
}

// The first unit that a text writes twice in a row ("min min", "(m) (m)",
// "8 s seconds"), or, for a label (one quantity), that it writes in brackets
// twice.
inline std::optional<std::string> repeated_unit(const std::string& text, const std::set<std::string>& units,
                                                bool label = false) {
  const std::vector<std::string> words = bare_words(text);
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string unit = unit_symbol_of(words[i]);
    if (unit == unit_symbol_of(words[i - 1]) && units.count(unit)) return unit;
  }
  for (const std::string& unit : units) {
    if (!label) break;
    const std::string bracketed = "(" + unit + ")";
    const std::size_t first = text.find(bracketed);
    if (first != std::string::npos && text.find(bracketed, first + 1) != std::string::npos) return unit;
  }
  return std::nullopt;
}

}  // namespace torvyn
