/*
 * Loads the shared test document and gives the relation tests their lookups and a reader for
 * expressions written as JSON.
 */
#pragma once
// The hand-made document whose relations reach every outcome of the
// relation solver (written by gen_relations_fixture.py).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "expr/expr.h"
#include "json/read.h"
#include "pack/pack.h"

namespace qv {

// Loaded on the first call and kept until the program ends, so references into it stay valid. A
// load error is recorded as a test failure and leaves an empty pack.
inline const pack::Pack& fixture_pack() {
  static const pack::Pack pack = [] {
    std::ifstream in(std::string(TORVYN_TEST_DATA_DIR) + "/relations_fixture.json");
    std::stringstream text;
    text << in.rdbuf();
    auto loaded = pack::load_pack_from_text(text.str());
    if (!loaded) ADD_FAILURE() << "relations_fixture.json: " << loaded.error();
    return loaded ? std::move(loaded).value() : pack::Pack{};
  }();
  return pack;
}

// An unknown key fails the running test but still returns a valid, empty relation.
inline const pack::Relation& fixture_relation(std::string_view key) {
  for (const pack::Relation& relation : fixture_pack().relations) {
    if (relation.key == key) return relation;
  }
  ADD_FAILURE() << "no relation " << key;
  static const pack::Relation kEmpty;
  return kEmpty;
}

// Text that gives no expression is reported and replaced by the number 0.
inline Expr parse_expr(std::string_view json) {
  JsonReadResult parsed = json_read(json);
  EXPECT_TRUE(parsed.ok()) << json << ": " << parsed.error;
  auto node = read_expr_node(parsed.value);
  EXPECT_TRUE(node.ok()) << json << ": " << (node.ok() ? "" : node.error());
  return node.ok() ? std::move(node).value() : Expr::number(0.0);
}

}  // namespace qv
