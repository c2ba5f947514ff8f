#pragma once
// The JSON values that explanation templates read: the values object of a
// solve (inputs and outputs, each an entry with "value" and "unit") and the
// single values it holds. Numbers keep their decimal text as written; object
// members keep their order.
//
// This is the least structure the templates need until the engine's ordered
// JSON value is available; the solve pipeline then builds the values object
// from its response and these functions read that type instead.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

struct ExplainValue {
  enum class Kind : unsigned char { Null, Bool, Number, String, Array, Object };
  using Member = std::pair<std::string, ExplainValue>;

  Kind kind = Kind::Null;
  bool boolean = false;
  std::string text;                  // a number's decimal text, or a string
  std::vector<ExplainValue> items;   // Array
  std::vector<Member> members;       // Object, in order

  static ExplainValue null() { return {}; }
  static ExplainValue of_bool(bool b) { return {Kind::Bool, b, {}, {}, {}}; }
  static ExplainValue number(std::string decimal) { return {Kind::Number, false, std::move(decimal), {}, {}}; }
  static ExplainValue string(std::string s) { return {Kind::String, false, std::move(s), {}, {}}; }
  static ExplainValue array(std::vector<ExplainValue> v) { return {Kind::Array, false, {}, std::move(v), {}}; }
  static ExplainValue object(std::vector<Member> m) { return {Kind::Object, false, {}, {}, std::move(m)}; }

  bool is(Kind k) const { return kind == k; }
  // The first member of that name of an object; nullptr when absent.
  const ExplainValue* member(std::string_view name) const;
};

// Compact JSON text: no white space, numbers as stored, strings escaped.
std::string compact_json_text(const ExplainValue& v);

}  // namespace qv
