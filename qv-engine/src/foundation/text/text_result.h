#pragma once
// The result of model-data readers (units, formula trees, the distribution
// document): a value or a plain error text. Unlike PyResult the failure is a
// bare message, since these texts reach users and loaders unchanged.
#include <string>
#include <utility>
#include <variant>

namespace qv {

struct TextFailure {
  std::string text;
};

inline TextFailure text_failure(std::string text) { return TextFailure{std::move(text)}; }

template <class T>
class [[nodiscard]] TextResult {
 public:
  TextResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  TextResult(TextFailure failure) : state_(std::in_place_index<1>, std::move(failure.text)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &std::get<0>(state_); }
  const T* operator->() const { return &std::get<0>(state_); }
  const std::string& error() const { return std::get<1>(state_); }
  std::string&& take_error() { return std::get<1>(std::move(state_)); }

 private:
  std::variant<T, std::string> state_;
};

}  // namespace qv
