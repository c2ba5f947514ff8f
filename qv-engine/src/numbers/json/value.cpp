/*
 * Holds JSON values whose numbers live either as their written text or as a double that makes its
 * text on demand. Number queries go through that text: integers are parsed from it, and a
 * text-held number is converted to a double only when asked. Equality across the two
 * representations compares text as well. Objects keep members in insertion order and search them
 * linearly, while the builder adds an index once an object grows. A double's text, once requested
 * by reference, is cached through an atomic pointer so that concurrent readers agree on one
 * string.
 */
#include "json/value.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <system_error>

#include "num/float_text.h"
#include "text/ascii.h"

namespace qv {

void JsonObject::set(std::string key, JsonValue value) {
  // A repeated key keeps its place among the members and only its value changes.
  if (JsonValue* existing = find(key)) {
    *existing = std::move(value);
    return;
  }
  members_.emplace_back(std::move(key), std::move(value));
}

const JsonValue* JsonObject::find(std::string_view key) const {
  for (const auto& member : members_) {
    if (member.first == key) return &member.second;
  }
  return nullptr;
}

JsonValue* JsonObject::find(std::string_view key) {
  return const_cast<JsonValue*>(static_cast<const JsonObject*>(this)->find(key));
}

// Small objects are filled by linear search. Once kIndexFrom members exist, the first further call
// indexes them all, and from then on each key is looked up in the index, which avoids quadratic
// work on large objects. The index holds positions rather than pointers, so growth of the member
// list does not spoil it.
void JsonObjectBuilder::set(std::string key, JsonValue value) {
  auto& members = object_.members_;
  if (members.size() < kIndexFrom && index_.empty()) {
    object_.set(std::move(key), std::move(value));
    return;
  }
  if (index_.empty()) {
    for (std::size_t at = 0; at < members.size(); ++at) index_.emplace(members[at].first, at);
  }
  auto [slot, inserted] = index_.try_emplace(key, members.size());
  if (inserted) {
    members.emplace_back(std::move(key), std::move(value));
  } else {
    members[slot->second].second = std::move(value);
  }
}

bool JsonObject::operator==(const JsonObject& other) const { return members_ == other.members_; }

// Each number owns its cached string, so a copy duplicates it instead of sharing the pointer.
// Where nothing is cached yet, the copy starts without text too.
JsonDoubleNumber::JsonDoubleNumber(const JsonDoubleNumber& other) : value_(other.value_), form_(other.form_) {
  if (const std::string* written = other.text_.load(std::memory_order_acquire)) {
    text_.store(new std::string(*written), std::memory_order_release);
  }
}

JsonDoubleNumber& JsonDoubleNumber::operator=(const JsonDoubleNumber& other) {
  // The copy is completed in a temporary before this object changes, so a failed allocation leaves
  // the old value intact.
  if (this != &other) *this = JsonDoubleNumber(other);
  return *this;
}

JsonDoubleNumber& JsonDoubleNumber::operator=(JsonDoubleNumber&& other) noexcept {
  if (this == &other) return *this;
  // The old string dies here, which ends references that text() handed out earlier. The other
  // number's string is then taken over and its pointer cleared, so that one owner remains.
  delete text_.load(std::memory_order_acquire);
  value_ = other.value_;
  form_ = other.form_;
  text_.store(other.text_.load(std::memory_order_acquire), std::memory_order_release);
  other.text_.store(nullptr, std::memory_order_release);
  return *this;
}

void JsonDoubleNumber::append_text(std::string& out) const {
  if (const std::string* written = text_.load(std::memory_order_acquire)) {
    out += *written;
  } else if (form_ == JsonNumberForm::PythonRepr) {
    append_float_repr(out, value_);
  } else {
    // The shortest form of a double takes at most 24 characters, as in "-2.2250738585072014e-308",
    // so the conversion cannot run out of room.
    char buffer[32];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, value_).ptr;
    out.append(buffer, static_cast<std::size_t>(end - buffer));
  }
}

const std::string& JsonDoubleNumber::text() const {
  if (const std::string* written = text_.load(std::memory_order_acquire)) return *written;
  auto fresh = std::make_unique<std::string>();
  append_text(*fresh);
  // A thread that published first wins: its text is the same, and callers
  // may already hold it.
  const std::string* published = nullptr;
  // On success the string passes from the unique_ptr to text_. On failure the exchange loads the
  // winner's pointer into published, and the unique_ptr frees the losing string.
  if (text_.compare_exchange_strong(published, fresh.get(), std::memory_order_acq_rel, std::memory_order_acquire)) {
    return *fresh.release();
  }
  return *published;
}

bool JsonDoubleNumber::operator==(const JsonDoubleNumber& other) const {
  // Within one form the bits decide, so 0.0 and -0.0 differ and a NaN equals a NaN of the same
  // bits. Across forms the texts decide: 1.5 matches, but 1.0 does not, being "1" in one form and
  // "1.0" in the other.
  if (form_ == other.form_) return std::bit_cast<std::uint64_t>(value_) == std::bit_cast<std::uint64_t>(other.value_);
  std::string text;
  std::string other_text;
  append_text(text);
  other.append_text(other_text);
  return text == other_text;
}

JsonValue JsonValue::boolean(bool b) {
  JsonValue v;
  v.data_ = b;
  return v;
}

JsonValue JsonValue::from_int(std::int64_t i) {
  JsonValue v;
  v.data_ = JsonNumber{std::to_string(i)};
  return v;
}

JsonValue JsonValue::from_uint(std::uint64_t u) {
  JsonValue v;
  v.data_ = JsonNumber{std::to_string(u)};
  return v;
}

JsonValue JsonValue::from_double(double d) { return from_double(d, JsonNumberForm::Shortest); }

std::optional<JsonValue> JsonValue::from_number_text(std::string_view text) {
  // Text outside the JSON number grammar gives no value. Accepted text is kept exactly as written,
  // so "1.50" keeps its last zero.
  if (!is_json_number_text(text)) return std::nullopt;
  JsonValue v;
  v.data_ = JsonNumber{std::string(text)};
  return v;
}

JsonValue JsonValue::text(std::string s) {
  JsonValue v;
  v.data_ = std::move(s);
  return v;
}

JsonValue JsonValue::array(JsonArray items) {
  JsonValue v;
  v.data_ = std::move(items);
  return v;
}

JsonValue JsonValue::object(JsonObject members) {
  JsonValue v;
  v.data_ = std::move(members);
  return v;
}

std::optional<bool> JsonValue::as_bool() const {
  if (const bool* b = std::get_if<bool>(&data_)) return *b;
  return std::nullopt;
}

// Finds the power of ten of the first significant digit without converting the number. "123.4e5"
// has three integer digits, giving 2, plus 5 is 7; "0.00123" has two zeros after the point, giving
// -3. The text must already be a valid JSON number, since its first character is read unchecked.
long long json_number_magnitude(std::string_view text) {
  std::size_t at = text[0] == '-' ? 1 : 0;
  long long magnitude = 0;
  bool seen_significant = false;
  long long fraction_zeros = 0;
  for (; at < text.size() && is_ascii_digit(text[at]); ++at) {
    if (text[at] != '0') seen_significant = true;
    if (seen_significant) ++magnitude;
  }
  if (at < text.size() && text[at] == '.') {
    for (++at; at < text.size() && is_ascii_digit(text[at]); ++at) {
      if (!seen_significant && text[at] == '0') ++fraction_zeros;
      else seen_significant = true;
    }
  }
  magnitude = magnitude > 0 ? magnitude - 1 : -(fraction_zeros + 1);
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    long long exponent = 0;
    bool negative = false;
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    for (; at < text.size() && is_ascii_digit(text[at]); ++at) {
      // Saturate: any exponent this large is out of every range already.
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[at] - '0');
    }
    magnitude += negative ? -exponent : exponent;
  }
  return magnitude;
}

std::optional<double> JsonValue::as_double() const {
  // Both forms of a double's text read back as that double.
  if (const auto* number = std::get_if<JsonDoubleNumber>(&data_)) return number->value();
  const auto* number = std::get_if<JsonNumber>(&data_);
  if (!number) return std::nullopt;
  const std::string* text = &number->text;
  double d = 0.0;
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), d);
  // from_chars reports overflow and underflow with the same error and leaves d unchanged, so the
  // decimal magnitude tells them apart: "1e400" becomes infinity and "1e-400" becomes zero. The
  // sign is put back afterwards, so "-1e-400" gives -0.0.
  if (ec == std::errc::result_out_of_range) {
    const bool negative = (*text)[0] == '-';
    d = json_number_magnitude(*text) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    if (negative) d = -d;
  }
  return d;
}

namespace {

bool is_integer_text(std::string_view text) { return text.find_first_of(".eE") == std::string_view::npos; }

template <class Int>
std::optional<Int> parse_integer_text(std::string_view text) {
  // The spelling counts, not the value: "1.0" and "1e3" are no integers here.
  if (!is_integer_text(text)) return std::nullopt;
  const char* first = text.data();
  const char* last = first + text.size();
  // "-0" is an integer text whose value fits every integer type.
  if (text == "-0") return Int{0};
  Int value{};
  auto [end, ec] = std::from_chars(first, last, value);
  // A value beyond the range of Int gives none, and so does a minus sign for an unsigned type,
  // where from_chars stops at once.
  if (ec != std::errc() || end != last) return std::nullopt;
  return value;
}

}  // namespace

// The view points into this value or into scratch, so both must outlive it. Scratch must come in
// empty, because text is appended to it and the whole string is returned.
std::string_view JsonValue::number_text_view(std::string& scratch) const {
  if (const auto* number = std::get_if<JsonNumber>(&data_)) return number->text;
  append_number_text(scratch);
  return scratch;
}

std::optional<std::int64_t> JsonValue::as_int64() const {
  if (!is_number()) return std::nullopt;
  std::string scratch;
  return parse_integer_text<std::int64_t>(number_text_view(scratch));
}

std::optional<std::uint64_t> JsonValue::as_uint64() const {
  if (!is_number()) return std::nullopt;
  std::string scratch;
  return parse_integer_text<std::uint64_t>(number_text_view(scratch));
}

// For a number held as a double this creates and caches the text on first use; append_number_text
// writes it without caching. The pointer belongs to the value and lasts no longer than its number.
const std::string* JsonValue::number_text() const {
  if (const auto* number = std::get_if<JsonNumber>(&data_)) return &number->text;
  if (const auto* number = std::get_if<JsonDoubleNumber>(&data_)) return &number->text();
  return nullptr;
}

void JsonValue::append_number_text(std::string& out) const {
  if (const auto* number = std::get_if<JsonNumber>(&data_)) {
    out += number->text;
  } else if (const auto* number = std::get_if<JsonDoubleNumber>(&data_)) {
    number->append_text(out);
  }
}

bool JsonValue::operator==(const JsonValue& other) const {
  // Here too the spelling decides: a number read as "1.50" differs from one made from the double
  // 1.5, while "1.5" equals it.
  if (data_.index() != other.data_.index() && is_number() && other.is_number()) {
    // One number kept as text, the other made from a double.
    std::string text;
    std::string other_text;
    return number_text_view(text) == other.number_text_view(other_text);
  }
  return data_ == other.data_;
}

const std::string* JsonValue::as_string() const { return std::get_if<std::string>(&data_); }
const JsonArray* JsonValue::as_array() const { return std::get_if<JsonArray>(&data_); }
JsonArray* JsonValue::as_array() { return std::get_if<JsonArray>(&data_); }
const JsonObject* JsonValue::as_object() const { return std::get_if<JsonObject>(&data_); }
JsonObject* JsonValue::as_object() { return std::get_if<JsonObject>(&data_); }

const JsonValue* JsonValue::find(std::string_view key) const {
  const JsonObject* object = as_object();
  return object ? object->find(key) : nullptr;
}

// Null, booleans, numbers and strings also give 0, so a zero does not prove an empty container.
std::size_t JsonValue::size() const {
  if (const JsonArray* items = as_array()) return items->size();
  if (const JsonObject* members = as_object()) return members->size();
  return 0;
}

bool is_json_number_text(std::string_view text) {
  std::size_t at = 0;
  // Consumes a run of digits and returns its length; a length of zero is what rejects "-", "1."
  // and "1e".
  auto digits = [&] {
    std::size_t start = at;
    while (at < text.size() && is_ascii_digit(text[at])) ++at;
    return at - start;
  };
  if (at < text.size() && text[at] == '-') ++at;
  if (at < text.size() && text[at] == '0') {
    // A leading zero ends the integer part by itself, so in "01" the 1 is left over and the final
    // length check refuses it.
    ++at;
  } else if (digits() == 0) {
    return false;
  }
  if (at < text.size() && text[at] == '.') {
    ++at;
    if (digits() == 0) return false;
  }
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (digits() == 0) return false;
  }
  return at == text.size();
}

}  // namespace qv
