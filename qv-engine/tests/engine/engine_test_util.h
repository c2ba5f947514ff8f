/*
 * Gives the engine tests one shared loaded pack and short builders for input specs, output specs
 * and named input lists. Specs fill a procedure built by hand; the list is what solve takes.
 */
#pragma once
// The bundled model record and small hand-made procedures for solve tests.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/solve.h"
#include "pack/pack.h"

namespace qv::test {

// The bundled document, loaded once for the whole test binary.
inline const pack::Pack& bundled_pack() {
  static const pack::Pack pack = [] {
    TextResult<pack::Pack> loaded = pack::load_pack();
    // A failed load is recorded as a test failure and leaves an empty pack, which later callers
    // then share, because the static is set once.
    if (!loaded) ADD_FAILURE() << loaded.error();
    return loaded ? std::move(loaded).value() : pack::Pack{};
  }();
  return pack;
}

inline pack::InputSpec input(std::string symbol, std::string kind, std::string meaning, std::string type = "number",
                             bool required = true) {
  pack::InputSpec spec;
  spec.symbol = std::move(symbol);
  spec.kind = std::move(kind);
  spec.meaning = std::move(meaning);
  spec.type = std::move(type);
  spec.required = required;
  return spec;
}

inline pack::OutputSpec output(std::string symbol, std::string kind, std::string meaning) {
  pack::OutputSpec spec;
  spec.symbol = std::move(symbol);
  spec.kind = std::move(kind);
  spec.meaning = std::move(meaning);
  return spec;
}

inline std::vector<NamedInput> request(std::initializer_list<std::pair<const char*, RawInput>> items) {
  std::vector<NamedInput> inputs;
  // Order is kept and a repeated name stays twice, so a test can give one symbol two values.
  for (const auto& [name, raw] : items) inputs.emplace_back(name, raw);
  return inputs;
}

}  // namespace qv::test
