// The quarter-car model: transmissibility at a road frequency, computed on
// complex values, and the two natural frequencies, through the dispatcher.
#include <gtest/gtest.h>

#include "procedure_cases.h"

namespace transport::testing {
namespace {

// All six values are doubles in a fixed order, so two swapped arguments still compile; c_s sits
// between the two stiffnesses and f comes last.
NativeInputs road_input(double m_s, double m_u, double k_s, double c_s, double k_t, double f) {
  return numbers({{"m_s", m_s}, {"m_u", m_u}, {"k_s", k_s}, {"c_s", c_s}, {"k_t", k_t}, {"f", f}});
}

// Zero damping is a valid input and only a negative c_s is refused. Undamped, the body ratio
// climbs to about 40.9 because 1.2 Hz lies close to this car's body frequency of about 1.185 Hz.
// The last case breaks two rules at once, f = 0 and c_s = -1800, and pins that f is reported
// first.
TEST(QuarterCarTransmissibility, Cases) {
  const ProcedureCase cases[] = {
      solved("worked example", road_input(400, 45, 25000, 1800, 200000, 1.2),
             {{"T_body", "2.39633431943"}, {"T_wheel", "1.15903723756"}}, 26),
      solved("above wheel hop", road_input(300, 35, 18000, 1200, 180000, 10),
             {{"T_body", "0.125631349633"}, {"T_wheel", "1.89424523467"}}),
      solved("no damping", road_input(400, 45, 25000, 0, 200000, 1.2),
             {{"T_body", "40.9213656341"}, {"T_wheel", "3.69999769044"}}),
      solved("a slow road wave moves everything with it", road_input(400, 45, 25000, 1800, 200000, 0.01),
             {{"T_body", "1.00007195324"}, {"T_wheel", "1.00000878452"}}),
      refused("negative damping", road_input(400, 45, 25000, -1800, 200000, 1.2), "c_s must not be negative"),
      refused("no frequency", road_input(400, 45, 25000, 1800, 200000, 0), "f must be positive"),
      refused("positive inputs before damping", road_input(400, 45, 25000, -1800, 200000, 0), "f must be positive"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_quarter_car_transmissibility", c);
}

TEST(QuarterCarFrequencies, Cases) {
  const ProcedureCase cases[] = {
      solved("worked example", numbers({{"m_s", 400}, {"m_u", 45}, {"k_s", 25000}, {"k_t", 200000}}),
             {{"f_body", "1.18543873987"}, {"f_wheel", "11.2618541121"}}, 25),
      solved("a lighter car", numbers({{"m_s", 300}, {"m_u", 35}, {"k_s", 18000}, {"k_t", 180000}}),
             {{"f_body", "1.17486538962"}, {"f_wheel", "11.9765024799"}}),
      refused("negative unsprung mass", numbers({{"m_s", 400}, {"m_u", -45}, {"k_s", 25000}, {"k_t", 200000}}),
              "m_u must be positive"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_quarter_car_frequencies", c);
}

}  // namespace
}  // namespace transport::testing
