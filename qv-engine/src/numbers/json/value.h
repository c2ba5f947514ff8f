#pragma once
// The engine's JSON value: objects keep their keys in insertion order and
// numbers keep their decimal text exactly as written, so a document read and
// written again loses nothing (1.50 stays 1.50, 1e400 stays 1e400). Numbers
// made from doubles keep the double and write their text when it is needed.
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace qv {

enum class JsonKind : std::uint8_t { Null, Bool, Number, String, Array, Object };

class JsonValue;
using JsonArray = std::vector<JsonValue>;

// A JSON number held as its decimal text (always valid JSON number grammar).
struct JsonNumber {
  std::string text;
  bool operator==(const JsonNumber&) const = default;
};

// How the text of a number made from a double is written.
enum class JsonNumberForm : std::uint8_t {
  Shortest,    // the shortest text that reads back as the double: 1, 1e+22, 0.0001
  PythonRepr,  // Python's repr(): 1.0, 1e+16, 0.0001, 1e-05
};

// A JSON number made from a finite double. Its text is written only when
// asked for: most such numbers are read back as doubles or written straight
// into a document, and never need a text of their own. The text, once
// written, is published through an atomic pointer, so threads reading one
// const value may ask for it at once.
class JsonDoubleNumber {
 public:
  JsonDoubleNumber(double value, JsonNumberForm form) : value_(value), form_(form) {}
  JsonDoubleNumber(const JsonDoubleNumber& other);
  // Moving needs the only access to `other`: no atomic exchange is needed.
  JsonDoubleNumber(JsonDoubleNumber&& other) noexcept : value_(other.value_), form_(other.form_) {
    text_.store(other.text_.load(std::memory_order_acquire), std::memory_order_release);
    other.text_.store(nullptr, std::memory_order_release);
  }
  JsonDoubleNumber& operator=(const JsonDoubleNumber& other);
  JsonDoubleNumber& operator=(JsonDoubleNumber&& other) noexcept;
  ~JsonDoubleNumber() { delete text_.load(std::memory_order_acquire); }

  double value() const { return value_; }
  JsonNumberForm form() const { return form_; }
  // Appends the text without keeping it.
  void append_text(std::string& out) const;
  // The text, written on the first call and kept while this number lives.
  const std::string& text() const;

  // Equal texts. In one form distinct doubles never share a text (the sign
  // of a zero is written), so there the bits decide.
  bool operator==(const JsonDoubleNumber& other) const;

 private:
  double value_;
  JsonNumberForm form_;
  mutable std::atomic<const std::string*> text_{nullptr};
};

// Members in insertion order; keys are distinct.
class JsonObject {
 public:
  using Member = std::pair<std::string, JsonValue>;
  using const_iterator = std::vector<Member>::const_iterator;
  using iterator = std::vector<Member>::iterator;

  // Replaces the value of an existing key in its place, or appends the key.
  void set(std::string key, JsonValue value);
  const JsonValue* find(std::string_view key) const;
  JsonValue* find(std::string_view key);

  // Defined below JsonValue: a member's value must be a complete type there.
  std::size_t size() const;
  bool empty() const;
  const_iterator begin() const;
  const_iterator end() const;
  iterator begin();
  iterator end();
  const Member& operator[](std::size_t at) const;

  bool operator==(const JsonObject& other) const;

 private:
  friend class JsonObjectBuilder;
  std::vector<Member> members_;
};

class JsonValue {
 public:
  JsonValue() = default;  // null

  static JsonValue null() { return JsonValue(); }
  static JsonValue boolean(bool b);
  static JsonValue from_int(std::int64_t i);
  static JsonValue from_uint(std::uint64_t u);
  // The shortest text that reads back as the same double, locale-free
  // (1.0 gives 1, 1e22 gives 1e+22); JSON has no NaN or infinities, so those
  // give null. Runtime Floats leave the engine in Python's repr() form
  // instead (value_to_json).
  static JsonValue from_double(double d);
  // The same in either form; a Float's repr() is JsonNumberForm::PythonRepr.
  static JsonValue from_double(double d, JsonNumberForm form);
  // Makes this value what from_double(d, form) gives, in place.
  void assign_double(double d, JsonNumberForm form);
  // A number with the given decimal text; none when the text is not a JSON number.
  static std::optional<JsonValue> from_number_text(std::string_view text);
  static JsonValue text(std::string s);
  static JsonValue array(JsonArray items = {});
  static JsonValue object(JsonObject members = {});

  JsonKind kind() const {
    return data_.index() == kDoubleNumberIndex ? JsonKind::Number : static_cast<JsonKind>(data_.index());
  }
  bool is_null() const { return kind() == JsonKind::Null; }
  bool is_bool() const { return kind() == JsonKind::Bool; }
  bool is_number() const { return kind() == JsonKind::Number; }
  bool is_string() const { return kind() == JsonKind::String; }
  bool is_array() const { return kind() == JsonKind::Array; }
  bool is_object() const { return kind() == JsonKind::Object; }

  // Checked accessors: none (or nullptr) when the value is of another kind.
  std::optional<bool> as_bool() const;
  // The nearest double of a number; beyond the double range, an infinity or
  // a zero of the number's sign.
  std::optional<double> as_double() const;
  // A number written as an integer (no fraction, no exponent) within range.
  std::optional<std::int64_t> as_int64() const;
  std::optional<std::uint64_t> as_uint64() const;
  // The decimal text of a number. A number made from a double writes its
  // text on the first call; prefer append_number_text or as_double.
  const std::string* number_text() const;
  // Appends the decimal text of a number (nothing for other kinds) without
  // keeping a text written for it.
  void append_number_text(std::string& out) const;
  const std::string* as_string() const;
  const JsonArray* as_array() const;
  JsonArray* as_array();
  const JsonObject* as_object() const;
  JsonObject* as_object();

  // A member of an object; nullptr when absent or when this is not an object.
  const JsonValue* find(std::string_view key) const;
  // Items of an array or members of an object; 0 for every other kind.
  std::size_t size() const;

  // Numbers are equal when their texts are.
  bool operator==(const JsonValue& other) const;

 private:
  // The text of a number: its own, or one written into `scratch`.
  std::string_view number_text_view(std::string& scratch) const;

  // Alternatives in the order of JsonKind, then the numbers made from doubles
  // (a separate alternative keeps a value as small as a string).
  std::variant<std::monostate, bool, JsonNumber, std::string, JsonArray, JsonObject, JsonDoubleNumber> data_;
  static constexpr std::size_t kDoubleNumberIndex = 6;
  static_assert(std::is_same_v<std::variant_alternative_t<kDoubleNumberIndex, decltype(data_)>, JsonDoubleNumber>);
};

// Inline: every output number of a solve is made here.
inline JsonValue JsonValue::from_double(double d, JsonNumberForm form) {
  if (!std::isfinite(d)) return JsonValue();
  JsonValue v;
  v.data_.emplace<JsonDoubleNumber>(d, form);
  return v;
}

inline void JsonValue::assign_double(double d, JsonNumberForm form) {
  if (std::isfinite(d)) data_.emplace<JsonDoubleNumber>(d, form);
  else data_.emplace<std::monostate>();
}

inline std::size_t JsonObject::size() const { return members_.size(); }
inline bool JsonObject::empty() const { return members_.empty(); }
inline JsonObject::const_iterator JsonObject::begin() const { return members_.begin(); }
inline JsonObject::const_iterator JsonObject::end() const { return members_.end(); }
inline JsonObject::iterator JsonObject::begin() { return members_.begin(); }
inline JsonObject::iterator JsonObject::end() { return members_.end(); }
inline const JsonObject::Member& JsonObject::operator[](std::size_t at) const { return members_[at]; }

// Builds an object member by member with the rule of JsonObject::set (a key
// met again keeps its first position and takes the later value), in time
// linear in the number of members even for large objects.
class JsonObjectBuilder {
 public:
  void set(std::string key, JsonValue value);
  std::size_t size() const { return object_.size(); }
  JsonObject finish() && { return std::move(object_); }

 private:
  static constexpr std::size_t kIndexFrom = 16;  // below this, a linear search is faster
  JsonObject object_;
  std::unordered_map<std::string, std::size_t> index_;
};

// True when the text follows the JSON number grammar.
bool is_json_number_text(std::string_view text);

// The power of ten of the leading significant digit of a JSON number text:
// 1e400 gives 400, 0.001 gives -3, 0 gives -1. Tells overflow from underflow.
long long json_number_magnitude(std::string_view text);

}  // namespace qv
