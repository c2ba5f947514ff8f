#pragma once
// Whole-solve tests: a record's structured example read into named inputs
// and solved, requests written as texts, the record of a key, and the
// refusal a user sees.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/solve.h"
#include "pack/pack.h"

namespace transport::testing {

// The named arguments of "solve('key', v='27.7778 m/s', f_r=0.012, n=2,
// speeds=[52, 61])": quoted ones as texts, bracketed lists as their list
// texts, bare whole numbers as integers and other bare numbers as floats.
std::vector<qv::NamedInput> structured_example_inputs(const std::string& example);

// Each (name, text) as a text input, in order.
std::vector<qv::NamedInput> request(std::initializer_list<std::pair<const char*, const char*>> texts);

// The model's record of a key; a missing one is a defect of the test data.
const qv::pack::Procedure& record(const std::string& key);

// The key's record's structured example, solved.
qv::SolveResponse solve_structured_example(const std::string& key);

// Solving the request answers INVALID_INPUT with "{display name}: {message}.".
void expect_refusal(const std::string& key, const std::vector<qv::NamedInput>& request, const std::string& message);

}  // namespace transport::testing
