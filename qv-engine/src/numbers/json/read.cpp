#include "json/read.h"
#include "text/utf8.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

namespace qv {

namespace {

// The reader refuses numbers that overflow its float type although only their
// text is kept. A long double float type lets 1e400 through directly; larger
// magnitudes are masked before reading (see masked_numbers).
using SaxJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, long double>;

// The reader's message without its exception id and position prefix.
std::string reader_message(const char* what) {
  std::string_view text = what;
  if (text.starts_with('[')) {
    std::size_t close = text.find("] ");
    if (close != std::string_view::npos) text.remove_prefix(close + 2);
  }
  if (text.starts_with("parse error")) {
    std::size_t colon = text.find(": ");
    if (colon != std::string_view::npos) text.remove_prefix(colon + 2);
  }
  return std::string(text);
}

// The byte index of the opening bracket that nests one level deeper than the
// limit, skipping the contents of strings.
std::size_t nesting_overflow_index(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    char c = text[at];
    if (in_string) {
      if (c == '\\') ++at;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return at;
    } else if (c == ']' || c == '}') {
      if (depth > 0) --depth;
    }
  }
  return text.size();
}

bool is_number_char(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}

// A number text as the reader hands it over, with the decimal point restored
// (the reader writes the C locale's decimal point character into it).
std::string number_text_from_reader(const std::string& token) {
  std::string text = token;
  for (char& c : text) {
    if (!is_number_char(c)) c = '.';
  }
  return text;
}

// The reader's error id for a number beyond its float range.
constexpr int kNumberOverflowId = 406;

// A number of this decimal magnitude or more may overflow the reader's float type.
constexpr long long kMaskedMagnitude = 4900;

// The input with every number of huge magnitude replaced by a zero of the same
// length ("1e5000" reads as "0e0000"), so that every position stays the same,
// and the original texts of the replaced numbers by their ordinal among all
// numbers of the document.
struct MaskedNumbers {
  std::string text;
  std::unordered_map<std::size_t, std::string> originals;
};

MaskedNumbers masked_numbers(std::string_view input) {
  MaskedNumbers masked{std::string(input), {}};
  std::string& text = masked.text;
  std::size_t ordinal = 0;
  bool in_string = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (in_string) {
      if (c == '\\') ++at;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
      continue;
    }
    if (c != '-' && (c < '0' || c > '9')) continue;
    std::size_t end = at;
    while (end < text.size() && is_number_char(text[end])) ++end;
    const std::string_view token = input.substr(at, end - at);
    if (is_json_number_text(token) && json_number_magnitude(token) >= kMaskedMagnitude) {
      masked.originals.emplace(ordinal, std::string(token));
      const std::size_t digits_from = token[0] == '-' ? 1 : 0;
      std::fill(text.begin() + at + digits_from, text.begin() + end, '0');
      text[at + digits_from + 1] = 'e';
    }
    ++ordinal;
    at = end - 1;
  }
  return masked;
}

// Builds the value from the reader's events. Containers being read sit on an
// explicit stack, so nesting costs no native stack.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  JsonReadResult read() {
    bool parsed = parse(text_);
    if (!parsed && number_overflow_) {
      MaskedNumbers masked = masked_numbers(text_);
      reset();
      masked_originals_ = std::move(masked.originals);
      parsed = parse(masked.text);
    }
    JsonReadResult result;
    if (parsed && error_message_.empty()) {
      result.value = std::move(root_);
      return result;
    }
    if (error_message_.empty()) error_message_ = "invalid JSON";
    set_position(result, error_offset_);
    result.error = error_message_ + " at line " + std::to_string(result.line) + " column " +
                   std::to_string(result.column);
    return result;
  }

  // Events of the reader.
  bool null() { return add(JsonValue::null()); }
  bool boolean(bool b) { return add(JsonValue::boolean(b)); }
  bool number_integer(std::int64_t i) {
    ++numbers_read_;
    return add(JsonValue::from_int(i));
  }
  bool number_unsigned(std::uint64_t u) {
    ++numbers_read_;
    return add(JsonValue::from_uint(u));
  }
  bool number_float(long double, const std::string& token) {
    auto original = masked_originals_.find(numbers_read_++);
    auto number = JsonValue::from_number_text(original != masked_originals_.end() ? original->second
                                                                                  : number_text_from_reader(token));
    if (!number) return fail("invalid number '" + token + "'");
    return add(std::move(*number));
  }
  bool string(std::string& s) { return add(JsonValue::text(std::move(s))); }
  bool binary(SaxJson::binary_t&) { return fail("binary values are not JSON"); }
  bool start_object(std::size_t) { return open(Frame::Object); }
  bool key(std::string& k) {
    frames_.back().pending_key = std::move(k);
    return true;
  }
  bool end_object() { return close(JsonValue::object(std::move(frames_.back().members).finish())); }
  bool start_array(std::size_t) { return open(Frame::Array); }
  bool end_array() { return close(JsonValue::array(std::move(frames_.back().items))); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
    error_message_ = reader_message(ex.what());
    error_offset_ = position;
    number_overflow_ = ex.id == kNumberOverflowId;
    return false;
  }

 private:
  bool parse(std::string_view text) { return SaxJson::sax_parse(text.begin(), text.end(), this); }

  void reset() {
    frames_.clear();
    root_ = JsonValue();
    error_message_.clear();
    error_offset_ = 0;
    number_overflow_ = false;
    numbers_read_ = 0;
  }

  // One container being read.
  struct Frame {
    enum Kind { Array, Object } kind;
    JsonArray items;
    JsonObjectBuilder members;
    std::string pending_key;
  };

  bool open(Frame::Kind kind) {
    if (frames_.size() >= kMaxJsonDepth) {
      error_offset_ = nesting_overflow_index(text_, kMaxJsonDepth) + 1;
      return fail("nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    frames_.push_back(Frame{kind, {}, {}, {}});
    return true;
  }

  bool close(JsonValue done) {
    frames_.pop_back();
    return add(std::move(done));
  }

  bool add(JsonValue value) {
    if (frames_.empty()) {
      root_ = std::move(value);
      return true;
    }
    Frame& frame = frames_.back();
    if (frame.kind == Frame::Array) {
      frame.items.push_back(std::move(value));
    } else {
      frame.members.set(std::move(frame.pending_key), std::move(value));
    }
    return true;
  }

  bool fail(std::string message) {
    error_message_ = std::move(message);
    return false;
  }

  // Line and column (1-based, columns in characters) of the byte before the
  // reader's offset: the character at which it stopped, or the end of input.
  void set_position(JsonReadResult& result, std::size_t offset) const {
    const std::size_t index = std::min(offset > 0 ? offset - 1 : 0, text_.size());
    const std::string_view before = text_.substr(0, index);
    result.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t line_start = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    result.column = utf8_chars_before(text_.substr(line_start), index - line_start) + 1;
  }

  std::string_view text_;
  std::vector<Frame> frames_;
  JsonValue root_;
  std::string error_message_;
  std::size_t error_offset_ = 0;
  bool number_overflow_ = false;
  std::size_t numbers_read_ = 0;
  std::unordered_map<std::size_t, std::string> masked_originals_;
};

}  // namespace

JsonReadResult json_read(std::string_view text) { return JsonReader(text).read(); }

}  // namespace qv
