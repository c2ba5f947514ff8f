// Methods of Pattern receivers: the checks of the arguments before the
// pattern operations run.
#include <string>

#include "pyre/ops.h"
#include "pyre/pattern.h"

namespace qv {

namespace {

using Args = std::span<const PyValue>;

// The optional position or maximum in the second place, 0 when absent.
PyResult<std::int64_t> optional_index(Args args) {
  if (args.size() < 2) return std::int64_t{0};
  return value_as_index(args[1]);
}

PyResult<PyValue> with_subject(std::string_view name, Args args, std::size_t subject_at) {
  if (args.size() <= subject_at) return PyError::type(std::string(name) + "()");
  if (!args[subject_at].is(Kind::Str)) return PyError::type("a str is required");
  return args[subject_at];
}

}  // namespace

PyResult<PyValue> pattern_method(const PyValue& pattern, std::string_view name, Args args) {
  std::optional<MatchMode> mode;
  if (name == "match") mode = MatchMode::Match;
  if (name == "search") mode = MatchMode::Search;
  if (name == "fullmatch") mode = MatchMode::Fullmatch;
  bool takes_index = mode || name == "split" || name == "findall";
  if (takes_index) {
    auto subject = with_subject(name, args, 0);
    if (!subject) return subject;
    auto index = optional_index(args);
    if (!index) return std::move(index).error();
    if (mode) return re_match(pattern, *mode, *subject, *index);
    if (name == "split") return re_split(pattern, *subject, *index);
    return re_findall(pattern, *subject, *index);
  }
  if (name == "sub") {
    if (args.size() < 2) return PyError::type("sub()");
    auto subject = with_subject(name, args, 1);
    if (!subject) return subject;
    return re_sub(pattern, args[0], *subject);  // a count in third place is ignored
  }
  return PyError::unsupported("re." + std::string(name));
}

FormResult PatternObject::call_method(const PyValue& self, std::string_view name, Args args) const {
  return pattern_method(self, name, args);
}

}  // namespace qv
