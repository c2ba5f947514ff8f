// Steady-state Markovian queues and the Erlang B loss system, through the
// native dispatcher.
#include <gtest/gtest.h>

#include <limits>

#include "procedure_cases.h"

namespace transport::testing {
namespace {

// Runs four queue procedures by key over tables whose rows give either the expected outputs, as
// text, or the exact refusal message. The M/M/1 and M/D/1 tables and one M/M/c row share the rates
// built by single_server, so their results can be held against each other. Rows with two bad
// inputs fix which check speaks first, so reordering the checks in a procedure changes the message
// and fails here. The last test reruns two worked examples under a step allowance one below the
// number that ends their table rows.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// 400 and 500 veh/h: the single-server worked example.
NativeInputs single_server(std::initializer_list<std::pair<const std::string, qv::InputValue>> more = {}) {
  // In SI units, 400 / 3600 and 500 / 3600 per second, so rho = 0.8, a mean service lasts 1 / mu =
  // 7.2 s, and the expected W and Wq are in seconds.
  NativeInputs inputs{{"lam", 0.1111111111111111}, {"mu", 0.1388888888888889}};
  // Lets the one-server M/M/c row add c = 1 to the very same rates; the other callers add nothing.
  inputs.insert(more);
  return inputs;
}

TEST(MM1Queue, Cases) {
  // With rho = 0.8, L = 0.8 / 0.2 = 4, Lq = 4 - 0.8 = 3.2, W = 4 / 0.1111 = 36 and Wq = 36 - 7.2 =
  // 28.8. At rho = 1 the divisor 1 - rho is zero, so equal rates must be refused as well as
  // overload.
  const ProcedureCase cases[] = {
      solved("worked example", single_server(),
             {{"rho", "0.8"}, {"L", "4.0"}, {"Lq", "3.2"}, {"W", "36.0"}, {"Wq", "28.8"}, {"P0", "0.2"}}, 20),
      solved("rates rounded as in the record", {{"lam", 0.111111}, {"mu", 0.138889}},
             {{"rho", "0.799998560001"},
              {"L", "3.99996400029"},
              {"Lq", "3.19996544029"},
              {"W", "35.9997120023"},
              {"Wq", "28.7997177623"},
              {"P0", "0.200001439999"}}),
      refused("arrivals as fast as services: the test is strict", {{"lam", per_h(500)}, {"mu", per_h(500)}},
              "the arrival rate must be below the service rate (rho < 1)"),
      refused("overloaded", {{"lam", per_h(600)}, {"mu", per_h(500)}},
              "the arrival rate must be below the service rate (rho < 1)"),
      refused("zero arrival rate", {{"lam", 0.0}, {"mu", per_h(500)}}, "lam must be positive"),
      refused("negative service rate", {{"lam", per_h(400)}, {"mu", -1.0}}, "mu must be positive"),
      refused("finiteness of both before any sign", {{"lam", kInfinity}, {"mu", -1.0}}, "lam must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_mm1_queue", c);
}

TEST(MD1Queue, Cases) {
  // Constant service times halve the M/M/1 queue: Lq = 0.64 / (2 * 0.2) = 1.6 against 3.2. Then Wq
  // = 1.6 / 0.1111 = 14.4 and W = 14.4 + 7.2 = 21.6.
  const ProcedureCase cases[] = {
      solved("worked example", single_server(), {{"Lq", "1.6"}, {"Wq", "14.4"}, {"W", "21.6"}, {"L", "2.4"}}, 22),
      solved("rates rounded as in the record", {{"lam", 0.111111}, {"mu", 0.138889}},
             {{"Lq", "1.59998272014"}, {"Wq", "14.3998588811"}, {"W", "21.5998531212"}, {"L", "2.39998128014"}}),
      refused("arrivals as fast as services", {{"lam", per_h(500)}, {"mu", per_h(500)}},
              "the arrival rate must be below the service rate (rho < 1)"),
      refused("NaN service rate", {{"lam", per_h(400)}, {"mu", std::numeric_limits<double>::quiet_NaN()}},
              "mu must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_md1_queue", c);
}

TEST(MMCQueue, Cases) {
  // The worked example offers a = lam / mu = 3.75 to 5 servers, so rho = 0.75, Lq = 0.4618 * 0.75
  // / 0.25 = 1.385 and L = Lq + a = 5.135. With c = 1, P_wait is rho itself, 0.8. The count has to
  // arrive as an integer: the Float 5.0 is refused although its value is whole.
  const ProcedureCase cases[] = {
      solved("worked example", {{"lam", 0.4166666666666667}, {"mu", 0.1111111111111111}, {"c", whole(5)}},
             {{"P_wait", "0.461788959025"},
              {"Lq", "1.38536687708"},
              {"Wq", "3.32488050498"},
              {"W", "12.324880505"},
              {"L", "5.13536687708"}},
             39),
      solved("one server is the single-server queue", single_server({{"c", whole(1)}}),
             {{"P_wait", "0.8"}, {"Lq", "3.2"}, {"Wq", "28.8"}, {"W", "36.0"}, {"L", "4.0"}}, 27),
      solved("200 servers near saturation", {{"lam", 199.5}, {"mu", 1.0}, {"c", whole(200)}},
             {{"P_wait", "0.95714348307"},
              {"Lq", "381.900249745"},
              {"Wq", "1.91428696614"},
              {"W", "2.91428696614"},
              {"L", "581.400249745"}},
             624),
      refused("no server", {{"lam", 1.0}, {"mu", 1.0}, {"c", whole(0)}},
              "the number of servers must be a whole number from 1 to 200"),
      refused("201 servers", {{"lam", 1.0}, {"mu", 1.0}, {"c", whole(201)}},
              "the number of servers must be a whole number from 1 to 200"),
      refused("a count that is not a whole number", {{"lam", 1.0}, {"mu", 1.0}, {"c", 5.0}},
              "the number of servers must be a whole number from 1 to 200"),
      refused("2500 veh/h at five booths of 400 veh/h", {{"lam", per_h(2500)}, {"mu", per_h(400)}, {"c", whole(5)}},
              "the arrival rate must be below c mu (rho < 1)"),
      refused("load exactly c", {{"lam", 5.0}, {"mu", 1.0}, {"c", whole(5)}},
              "the arrival rate must be below c mu (rho < 1)"),
      refused("the rates are tested before the count", {{"lam", -1.0}, {"mu", 1.0}, {"c", whole(0)}},
              "lam must be positive"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_mmc_queue", c);
}

TEST(ErlangBBlocking, Cases) {
  // No rho < 1 rule applies, since blocked arrivals leave and no queue builds up. At 600 against
  // 60 per hour with one space, a = 10, B = 10 / 11 = 0.909, carried = a (1 - B) = 0.909 and
  // lost_per_h = 600 B = 545.45. The loss is per hour although lam is per second.
  const ProcedureCase cases[] = {
      solved("worked example", {{"lam", 0.016666666666666666}, {"mu", 0.0001388888888888889}, {"c", whole(120)}},
             {{"P_block", "0.0694187690644"}, {"carried", "111.669747712"}, {"lost_per_h", "4.16512614387"}}, 493),
      solved("one space: B = a / (1 + a)", {{"lam", per_h(60)}, {"mu", per_h(60)}, {"c", whole(1)}},
             {{"P_block", "0.5"}, {"carried", "0.5"}, {"lost_per_h", "30.0"}}),
      solved("an overloaded system is accepted", {{"lam", per_h(600)}, {"mu", per_h(60)}, {"c", whole(1)}},
             {{"P_block", "0.909090909091"}, {"carried", "0.909090909091"}, {"lost_per_h", "545.454545455"}}),
      solved("1000 spaces", {{"lam", 990.0}, {"mu", 1.0}, {"c", whole(1000)}},
             {{"P_block", "0.0189657764308"}, {"carried", "971.223881333"}, {"lost_per_h", "67594.0271994"}},
             4013),
      refused("1001 spaces", {{"lam", 1.0}, {"mu", 1.0}, {"c", whole(1001)}},
              "the number of servers must be a whole number from 1 to 1000"),
      refused("no space", {{"lam", 1.0}, {"mu", 1.0}, {"c", whole(0)}},
              "the number of servers must be a whole number from 1 to 1000"),
      refused("the rates are tested before the count", {{"lam", 1.0}, {"mu", 0.0}, {"c", whole(1001)}},
              "mu must be positive"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_erlang_b_blocking", c);
}

TEST(MarkovianQueues, TheWorkLimitStopsTheErlangSumsAsAnInternalFailure) {
  // 38 is one step short of the 39 in the worked example's row above; a change to how the sum
  // counts its steps has to update both.
  expect_stopped_by_work_limit("transport_mmc_queue",
                               {{"lam", 0.4166666666666667}, {"mu", 0.1111111111111111}, {"c", whole(5)}}, 38);
  // Likewise one below the 493 of the 120-space row.
  expect_stopped_by_work_limit("transport_erlang_b_blocking",
                               {{"lam", 0.016666666666666666}, {"mu", 0.0001388888888888889}, {"c", whole(120)}},
                               492);
}

}  // namespace
}  // namespace transport::testing
