// Each queueing and mode-choice capability through the whole solve: the
// record's structured example is solved, and one refusal reaches the user
// as "{display name}: {message}.".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/solve_cases.h"
#include "engine/solve.h"
#include "json/write.h"
#include "lib/registry.h"

namespace transport::testing {
namespace {

// Holds one row per capability, with its key, the expected outputs as name, text and unit, a
// request to be refused, and the message for it. Two tests walk this table, one solving the
// structured examples and one sending the refused requests. The remaining tests call the solve
// directly, for a check made during input coercion and for inputs left out. Requests carry text
// with units, such as "600 1/h", so they exercise parsing and conversion as well as the
// procedures.
const std::vector<SolveCase>& solve_cases() {
  // Built once, on the first call, and kept for the whole run, so the returned reference stays
  // valid for both tests. The expected figures come from the record's rounded rates: rho =
  // 0.111111 / 0.138889 = 0.79999856, not 0.8. In the FIFO row the seven waits add up to 66, so
  // mean_wait = 66 / 7 = 9.42857.
  static const std::vector<SolveCase> cases{
      {"transport_mm1_queue",
       {{"rho", "0.799998560001", ""},
        {"L", "3.99996400029", ""},
        {"Lq", "3.19996544029", ""},
        {"W", "35.9997120023", "s"},
        {"Wq", "28.7997177623", "s"},
        {"P0", "0.200001439999", ""}},
       request({{"lam", "600 1/h"}, {"mu", "500 1/h"}}),
       "the arrival rate must be below the service rate (rho < 1)"},
      {"transport_md1_queue",
       {{"Lq", "1.59998272014", ""},
        {"Wq", "14.3998588811", "s"},
        {"W", "21.5998531212", "s"},
        {"L", "2.39998128014", ""}},
       request({{"lam", "500 1/h"}, {"mu", "500 1/h"}}),
       "the arrival rate must be below the service rate (rho < 1)"},
      {"transport_mmc_queue",
       {{"P_wait", "0.461791340171", ""},
        {"Lq", "1.38538399527", ""},
        {"Wq", "3.32491892871", "s"},
        {"W", "12.3249279287", "s"},
        {"L", "5.13539074528", ""}},
       request({{"lam", "2500 1/h"}, {"mu", "400 1/h"}, {"c", "5"}}),
       "the arrival rate must be below c mu (rho < 1)"},
      {"transport_erlang_b_blocking",
       {{"P_block", "0.0694194629958", ""}, {"carried", "111.669798444", ""}, {"lost_per_h", "4.16517611009", "1/h"}},
       request({{"lam", "60 1/h"}, {"mu", "0.5 1/h"}, {"c", "1001"}}),
       "the number of servers must be a whole number from 1 to 1000"},
      {"transport_fifo_queue_simulation",
       {{"waits", "[0.0,3.0,7.0,11.0,13.0,14.0,18.0]", ""},
        {"mean_wait", "9.42857142857", "s"},
        {"max_wait", "18.0", "s"},
        {"mean_time_in_system", "15.8571428571", "s"},
        {"last_departure", "45.0", "s"},
        {"max_queue", "4.0", ""}},
       request({{"arrivals", "5, 0, 7"}, {"service", "8, 6, 9"}}),
       "arrival times must be in increasing order"},
      {"transport_logit_mode_shares",
       {{"P", "[0.345018612617,0.514707287448,0.140274099936]", ""}, {"logsum", "-0.135843086208", ""}},
       {},
       ""},
      {"transport_logit_from_attributes",
       {{"V", "[-2.5,-3.35,-4.32]", ""}, {"P", "[0.629152135572,0.268909017211,0.101938847218]", ""}},
       request({{"X", "30 2.5; 45 1.5; 60 0.8"}, {"beta", "-0.05"}}),
       "beta must have 2 entries"},
      {"transport_logit_elasticities",
       {{"P", "[0.345018612617,0.514707287448,0.140274099936]", ""},
        {"direct", "[-0.78597766486,-0.873526882594,-0.687780720051]", ""},
        {"cross", "[0.41402233514,0.926473117406,0.112219279949]", ""}},
       request({{"V", "-1.2, -0.8, -2.1"}, {"x", "30, 45"}, {"beta", "-0.04"}}),
       "x must have 3 entries"},
      {"transport_logsum_user_benefit",
       {{"dCS", "0.959447811658", ""}, {"logsum0", "-0.135843086208", ""}, {"logsum1", "0.104018866707", ""}},
       request({{"V0", "-1.2, -0.8, -2.1"}, {"V1", "-1.2, -0.5, -1.6"}, {"beta_cost", "0.25"}}),
       "the cost coefficient must be negative (utility falls as cost rises)"},
      {"transport_nested_logit",
       {{"P", "[0.560574109573,0.176347032294,0.263078858132]", ""},
        {"P_nest", "[0.560574109573,0.439425890427]", ""}},
       request({{"V", "-0.5, -1.2, -1"}, {"nest", "1, 2, 2"}, {"lam", "1, 1.5"}}),
       "nest parameters must lie in (0, 1]"},
  };
  return cases;
}

TEST(QueueingAndModeChoiceSolve, StructuredExamplesAreSolved) {
  for (const SolveCase& c : solve_cases()) expect_structured_example_solved(c);
}

TEST(QueueingAndModeChoiceSolve, RefusalsCarryTheDisplayNameAndAFullStop) {
  for (const SolveCase& c : solve_cases()) {
    // The mode shares row has an empty request and message, because its own refusals cannot be
    // reached through a solve; the next test covers what happens instead.
    if (!c.refused_request.empty()) expect_refused_with_display_name(c);
  }
}

TEST(QueueingAndModeChoiceSolve, TheUtilitiesAreCheckedBeforeTheSharesProcedureRuns) {
  // Each refusal of the mode shares' own comes after a check the input
  // coercion makes first: at least two utilities, every one finite.
  qv::SolveResponse response =
      qv::solve(model_accessor(), "transport_logit_mode_shares", request({{"V", "-1.2"}}));
  // The message opens with the input symbol V, not the display name, which shows that coercion
  // stopped the request before the procedure ran.
  EXPECT_EQ(response.outcome, "INVALID_INPUT");
  EXPECT_EQ(response.message, "V: needs at least 2 entries, got 1.");
}

TEST(QueueingAndModeChoiceSolve, OptionalInputsTakeTheirDefaults) {
  // No server count: one server; no constants: zeros.
  qv::SolveResponse fifo = qv::solve(model_accessor(), "transport_fifo_queue_simulation",
                                     request({{"arrivals", "0, 0, 0"}, {"service", "5"}}));
  // Must be an ASSERT: a response that is not solved may hold no values, and front() on an empty
  // vector is undefined.
  ASSERT_EQ(fifo.outcome, "SOLVED") << fifo.message;
  // The first output is the list of waits. Three arrivals at time 0 share the single service time
  // of 5 s, so one server starts them at 0, 5 and 10; a second server would have shortened the
  // later waits.
  EXPECT_EQ(qv::json_write(fifo.values.front().value), "[0.0,5.0,10.0]");

  qv::SolveResponse logit = qv::solve(model_accessor(), "transport_logit_from_attributes",
                                      request({{"X", "30 2.5; 45 1.5; 60 0.8"}, {"beta", "-0.05, -0.4"}}));
  ASSERT_EQ(logit.outcome, "SOLVED") << logit.message;
  // Each utility is the row of X times beta with nothing added: 30 * -0.05 + 2.5 * -0.4 = -2.5,
  // then -2.25 - 0.6 = -2.85 and -3.0 - 0.32 = -3.32.
  EXPECT_EQ(qv::json_write(logit.values.front().value), "[-2.5,-2.85,-3.32]");
}

}  // namespace
}  // namespace transport::testing
