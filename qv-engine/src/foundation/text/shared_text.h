#pragma once
// Immutable texts that every copy shares: an answer repeats its procedure's
// name, equation and assumptions, made once when the pack is loaded, so a
// copy costs a reference count instead of an allocation and a copy of the
// bytes. Each holder owns a share, so the texts outlive the pack they came from.
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

// One text. It reads as a const std::string.
class SharedText {
 public:
  SharedText() = default;
  // The empty text holds nothing, so it costs no allocation.
  explicit SharedText(std::string text)
      : text_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}

  const std::string& str() const noexcept { return text_ ? *text_ : empty_text(); }
  operator const std::string&() const noexcept { return str(); }  // so it passes where a string is read
  bool empty() const noexcept { return !text_; }
  std::size_t size() const noexcept { return str().size(); }
  const char* c_str() const noexcept { return str().c_str(); }

  friend bool operator==(const SharedText& a, const SharedText& b) noexcept {
    return a.text_ == b.text_ || a.str() == b.str();
  }
  friend bool operator==(const SharedText& a, std::string_view b) noexcept { return std::string_view(a.str()) == b; }

  friend std::string operator+(std::string a, const SharedText& b) { return std::move(a) += b.str(); }
  friend std::string operator+(const SharedText& a, std::string_view b) {
    std::string out;
    out.reserve(a.size() + b.size());
    out += a.str();
    out += b;
    return out;
  }
  friend std::ostream& operator<<(std::ostream& out, const SharedText& text) { return out << text.str(); }

 private:
  static const std::string& empty_text() noexcept {
    static const std::string empty;
    return empty;
  }

  std::shared_ptr<const std::string> text_;
};

// A list of texts. It reads as a const std::vector<std::string>; adding a
// text copies the list first unless this holder is its only owner, so the
// list other holders see never changes.
class SharedTexts {
 public:
  using value_type = std::string;
  using size_type = std::size_t;
  using const_iterator = std::vector<std::string>::const_iterator;
  using iterator = const_iterator;

  SharedTexts() = default;
  // The empty list holds nothing, so it costs no allocation.
  explicit SharedTexts(std::vector<std::string> texts)
      : texts_(texts.empty() ? nullptr : std::make_shared<std::vector<std::string>>(std::move(texts))) {}

  const std::vector<std::string>& list() const noexcept { return texts_ ? *texts_ : empty_list(); }
  operator const std::vector<std::string>&() const noexcept { return list(); }  // so it passes where a list is read
  bool empty() const noexcept { return list().empty(); }
  std::size_t size() const noexcept { return list().size(); }
  const std::string& operator[](std::size_t at) const noexcept { return list()[at]; }
  const_iterator begin() const noexcept { return list().begin(); }
  const_iterator end() const noexcept { return list().end(); }

  void push_back(std::string text) {
    if (!texts_) {
      texts_ = std::make_shared<std::vector<std::string>>();
    } else if (texts_.use_count() > 1) {
      texts_ = std::make_shared<std::vector<std::string>>(*texts_);
    }
    texts_->push_back(std::move(text));
  }

  friend bool operator==(const SharedTexts& a, const SharedTexts& b) noexcept {
    return a.texts_ == b.texts_ || a.list() == b.list();
  }
  friend bool operator==(const SharedTexts& a, const std::vector<std::string>& b) noexcept { return a.list() == b; }

 private:
  static const std::vector<std::string>& empty_list() noexcept {
    static const std::vector<std::string> empty;
    return empty;
  }

  std::shared_ptr<std::vector<std::string>> texts_;  // changed in place only while this holder owns it alone
};

}  // namespace qv
