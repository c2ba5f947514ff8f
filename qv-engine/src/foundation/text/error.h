#pragma once
// Runtime errors as values: every runtime operation returns a PyResult.
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace qv {

enum class PyErrorKind : std::uint8_t { Value, ZeroDivision, Overflow, Type, Key, Index, Unsupported, Other };

const char* error_kind_name(PyErrorKind kind);

struct PyError {
  PyErrorKind kind = PyErrorKind::Other;
  std::int64_t index = 0;   // only for Index errors
  std::string message;      // for Value, Type, Key, Unsupported and Other

  static PyError value(std::string text) { return {PyErrorKind::Value, 0, std::move(text)}; }
  static PyError type(std::string text) { return {PyErrorKind::Type, 0, std::move(text)}; }
  static PyError key(std::string text) { return {PyErrorKind::Key, 0, std::move(text)}; }
  static PyError unsupported(std::string text) { return {PyErrorKind::Unsupported, 0, std::move(text)}; }
  static PyError other(std::string text) { return {PyErrorKind::Other, 0, std::move(text)}; }
  static PyError zero_division() { return {PyErrorKind::ZeroDivision, 0, {}}; }
  static PyError overflow() { return {PyErrorKind::Overflow, 0, {}}; }
  static PyError index_error(std::int64_t at) { return {PyErrorKind::Index, at, {}}; }

  bool has_message() const;
  // Kind name, with the quoted and escaped message for kinds that carry one:
  // Type("object is not iterable"), ZeroDivision, Index.
  std::string debug_text() const;
};

bool operator==(const PyError& a, const PyError& b);

// Appends the text between double quotes with backslash escapes: \" \\ \n
// \r \t \0, and \u{hex} for any other character that is not printable.
void append_debug_quoted(std::string& out, std::string_view text);

// A defect of the calling code (a borrow conflict on a shared container).
// It is not a user-facing error: workers turn it into INTERNAL_ERROR.
class InternalDefect : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The result of a runtime operation: a T or a PyError. Never throws.
template <class T>
class [[nodiscard]] PyResult {
 public:
  PyResult(const T& value) : ok_(true) { new (&value_) T(value); }
  PyResult(T&& value) : ok_(true) { new (&value_) T(std::move(value)); }
  PyResult(PyError error) : ok_(false) { new (&error_) PyError(std::move(error)); }
  PyResult(const PyResult& other) : ok_(other.ok_) {
    if (ok_) new (&value_) T(other.value_);
    else new (&error_) PyError(other.error_);
  }
  PyResult(PyResult&& other) noexcept : ok_(other.ok_) {
    if (ok_) new (&value_) T(std::move(other.value_));
    else new (&error_) PyError(std::move(other.error_));
  }
  PyResult& operator=(PyResult other) noexcept {
    destroy();
    ok_ = other.ok_;
    if (ok_) new (&value_) T(std::move(other.value_));
    else new (&error_) PyError(std::move(other.error_));
    return *this;
  }
  ~PyResult() { destroy(); }

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  T& value() & { return value_; }
  const T& value() const& { return value_; }
  T&& value() && { return std::move(value_); }
  T& operator*() & { return value_; }
  const T& operator*() const& { return value_; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }
  PyError& error() & { return error_; }
  const PyError& error() const& { return error_; }
  PyError&& error() && { return std::move(error_); }

 private:
  void destroy() {
    if (ok_) value_.~T();
    else error_.~PyError();
  }
  bool ok_;
  union {
    T value_;
    PyError error_;
  };
};

// An operation that yields nothing but may fail.
struct Unit {};
using PyStatus = PyResult<Unit>;
inline PyStatus ok_status() { return Unit{}; }

}  // namespace qv
