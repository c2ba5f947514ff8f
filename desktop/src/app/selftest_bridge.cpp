/*
 * Lends the self-test two functions of the window: a question reader, which reduces a reading to
 * the capability found and its alternatives, and the frame for typeset formulas.
 */
#include "app/selftest_bridge.h"

#include <variant>

#include "app/math_frame.h"
#include "search/ask.h"

namespace torvyn {
namespace {

QuestionReading reading_for_selftest(std::string_view question) {
  QuestionReading out;
  AskResult result = read_question(question);
  // Any other kind of result returns the reading as first made.
  if (const auto* view = std::get_if<AskView>(&result)) {
    out.capability = CapabilityRef{std::string(view->hit.model_id), view->hit.key};
    for (const auto& alt : view->alternatives) out.alternatives.emplace_back(std::string(alt.model_id), alt.key);
  }
  return out;
}

}  // namespace

SelftestTools window_selftest_tools() { return SelftestTools{&reading_for_selftest, &with_math_frame}; }

}  // namespace torvyn
