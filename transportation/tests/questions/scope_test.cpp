// What the question box offers when it cannot solve: questions from other
// fields and from everyday life are not offered a capability because one
// ordinary word ("station", "radius", "flow") also occurs in it, while an
// incomplete question of this model keeps its capability. And queues named
// by their Kendall notation.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "ask_support.h"
#include "json/write.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::member;

// A question of another field and the word its refusal names.
struct RefusedForSubject {
  const char* question;
  const char* subject;
};

template <std::size_t N>
void expect_refused_naming(const RefusedForSubject (&cases)[N]) {
  for (const RefusedForSubject& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "OUT_OF_SCOPE") << c.question << "\n" << qv::json_write(answer);
    EXPECT_NE(member(answer, "message").find("it speaks of '" + std::string(c.subject) + "'"), std::string::npos)
        << c.question << "\n" << member(answer, "message");
  }
}

// Questions of this model that share words with other fields: never refused.
template <std::size_t N>
void expect_kept(const char* const (&questions)[N]) {
  for (const char* question : questions) {
    const std::string outcome = member(ask(question), "outcome");
    EXPECT_TRUE(outcome == "SOLVED" || outcome == "NEEDS_INPUT" || outcome == "AMBIGUOUS") << question << ": " << outcome;
  }
}

TEST(OffTopic, QuestionsOfOtherFieldsAreNotOffered) {
  const char* const questions[] = {
      // other fields of engineering and science
      "What is the radius of the Earth?",
      "What is the density of aluminium?",
      "What is the speed of sound in air at 20 degrees?",
      "How much concrete do I need for a slab 4 m by 3 m and 0.1 m thick?",
      "What is the half-life of carbon-14?",
      "Compute the Reynolds number for water flowing at 1.5 m/s in a 0.1 m pipe",
      "Calculate the bending moment of a simply supported beam with a 10 kN point load at midspan, span 6 m.",
      "What voltage does a phone charger output?",
      "What is the acceleration due to gravity on the Moon?",
      "What is the radius of gyration of a hollow tube?",
      "What is the pH of lemon juice?",
      "Blood flow velocity in the aorta",
      "What is the wavelength of red light?",
      "Settlement of a clay layer under a 100 kPa load",
      "Capacity of a lithium battery in mAh for a drone",
      "What is the boiling temperature of ethanol at sea level?",
      "Stress in a steel rod with a diameter of 20 mm carrying 50 kN",
      "What is the distance from the Earth to the Sun?",
      "Thermal efficiency of a Carnot engine between 600 K and 300 K",
      "Current through a 10 ohm resistor at 12 V",
      "Mean density of the planet Jupiter",
      "Molar mass of sulfuric acid",
      "Convert 30 degrees Celsius to Fahrenheit",
      "What is the flow of a river during a flood?",
      "Why is the sky blue?",
      // everyday life and other topics
      "How far is the nearest petrol station from the city centre?",
      "Which radio station plays jazz in the evening?",
      "How long should I boil an egg for a soft yolk?",
      "How do I change a flat tyre on my bike?",
      "What is the best time to plant tomatoes?",
      "How many bus stations are there in London?",
      "Queue at the supermarket checkout is too long, what should I do?",
      "How do I reset my router password?",
      "How much does a litre of milk cost?",
      "How do I cite a journal article in APA style?",
      "How many grams of sugar in a teaspoon?",
      "How fast does a cheetah run?",
      "Which grade of steel is used for rebar?",
      "Best route to hike up Ben Nevis",
      "What is the delay on my flight to Madrid?",
      "How do I sort a list in Python?",
      "What is the interest on a 10000 euro loan at 5 % per year?",
      "What dose of ibuprofen is safe for an adult?",
      "How many players are on a rugby team?",
      "What is the tallest building in the world?",
  };
  for (const char* question : questions) {
    const JsonValue answer = ask(question);
    const std::string outcome = member(answer, "outcome");
    EXPECT_TRUE(outcome == "OUT_OF_SCOPE" || outcome == "UNRECOGNIZED_FORMAT")
        << question << "\n" << qv::json_write(answer);
    if (outcome == "OUT_OF_SCOPE") {
      const JsonValue* closest = answer.find("alternatives");
      EXPECT_TRUE(closest != nullptr && closest->size() > 0) << question << ": no closest capabilities suggested";
    }
  }
}

// Numbers from another field, plain or with units of this model, are no
// evidence: a bare list or a single value beside one shared word ("radius",
// "mean", "tip") is neither solved nor offered.
TEST(OffTopic, NumbersOfOtherFieldsAreNotOffered) {
  const char* const questions[] = {
      "Compute the mean of 4, 8 and 15",
      "standard deviation of 3, 5, 9, 12, 20",
      "Kinetic energy of a 2 kg ball moving at 3 m/s",
      "area of a circle with a radius of 7 cm",
      "A tip of 18% on a 40 dollar meal",
      "Any tips for not tipping over on a bicycle?",
      "What is 15 percent of 80?",
      "How long does a 60 W bulb take to use 1 kWh?",
      "Wind of 50 km/h, what force on the Beaufort scale?",
  };
  for (const char* question : questions) {
    const JsonValue answer = ask(question);
    const std::string outcome = member(answer, "outcome");
    EXPECT_TRUE(outcome == "OUT_OF_SCOPE" || outcome == "UNRECOGNIZED_FORMAT")
        << question << "\n" << qv::json_write(answer);
  }
}

// The exact and the simplified curve formulas read the same values and give
// different radii and speeds: only a question that names the simplified one
// ("simplified", "e + f") gets it; one that does not, asking either way, is
// never answered by it alone.
TEST(CurveFormula, TheSimplifiedOneIsAnsweredOnlyWhenNamed) {
  const char* const unnamed[] = {
      "curve radius for 80 km/h, e = 0.06, f = 0.14",
      "R for 80 km/h e 0.06 f 0.14?",
      "curve radius by the formula for 80 km/h, e 0.06, f 0.14",
      "speed on a curve of radius 300 m with superelevation 0.08 and side friction 0.12",
      "v for R 300 m, e 0.06, f 0.14",
      "how fast on a 300 m radius, e 0.06, f 0.14",
      "radius needed for a design speed of 80 km/h with e 6% and f 0.14",
  };
  for (const char* question : unnamed) {
    const JsonValue answer = ask(question);
    EXPECT_FALSE(member(answer, "outcome") == "SOLVED" &&
                 member(answer, "capability") == "transport_simplified_curve_formula")
        << question << "\n" << qv::json_write(answer);
  }
  const char* const named[] = {
      "speed on a 300 m curve by the simplified formula, e 0.06, f 0.14",
      "radius of a curve for a design speed of 100 km/h, superelevation 0.08, side friction 0.12, by e + f",
  };
  for (const char* question : named) {
    const JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << question << "\n" << qv::json_write(answer);
    EXPECT_EQ(member(answer, "capability"), "transport_simplified_curve_formula") << question;
  }
  // The exact ones are named by the words of their results too: the smallest
  // radius is the minimum one, a speed taken safely the safe one.
  const struct {
    const char* question;
    const char* key;
  } exact[] = {
      {"What is the smallest radius allowed at 90 km/h with superelevation 0.07 and side friction 0.13?",
       "transport_minimum_curve_radius"},
      {"How fast can a truck safely take a 250 m radius curve with e 0.06 and f 0.14?", "transport_curve_safe_speed"},
  };
  for (const auto& c : exact) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << qv::json_write(answer);
    EXPECT_EQ(member(answer, "capability"), c.key) << c.question;
  }
}

// Numbers of another field that land on an input of a capability, or a word
// or phrase that is a capability's own ("parking", "train station"), still
// offer that capability; such questions are asked back, never solved.
TEST(OffTopic, ValuesOfOtherFieldsAreNeverSolved) {
  const char* const questions[] = {
      "What is the flow rate of water through a 50 mm pipe at 2 m/s?",
      "Resistance of a copper wire 100 m long with a cross-section of 1.5 mm^2",
      "What is the orbital period of a satellite at 400 km altitude?",
      "Find the power output of a wind turbine with 40 m blades in a 10 m/s wind",
      "Deflection of a cantilever beam of length 2 m under a 5 kN end load",
      "Pressure at the bottom of a 10 m deep swimming pool",
      "What time does the train station open on Sunday?",
      "Kinetic energy of a 2 kg ball moving at 3 m/s",
      "What is the curvature of a lens with focal length 50 mm?",
      "Size the air conditioning for a 40 m2 office",
      "Design a retaining wall for a 3 m high embankment",
      "Heat transfer through a brick wall 0.2 m thick with a temperature difference of 15 K",
      "Parking fine for an expired meter, how much?",  // "parking" is a keyword of Erlang B
  };
  for (const char* question : questions) {
    EXPECT_NE(member(ask(question), "outcome"), "SOLVED") << question;
  }
}

// Values in real units and a shared word or two ("friction", "brakes",
// "queue", "grade") fit some capability, but a question whose words are
// mostly of another field, asking for a result no capability gives, is
// refused rather than offered.
TEST(OffTopic, QuestionsMostlyOfAnotherFieldAreNotOffered) {
  const char* const questions[] = {
      "Heat pump with a COP of 3.5 delivering 8 kW: what electrical input does it draw?",
      "Our database server gets 500 queries per second on 3 nodes; what cache hit ratio keeps latency under 20 ms?",
      "A stone falls from a 45 m cliff. How long until it lands and how fast is it then, ignoring drag?",
      "Rain gutter 8 m long at a 1% fall with 60 mm/h rain: how many downspouts?",
      "Exam statistics: mean 70, standard deviation 10, sample of 25. What is the standard error?",
      "Electric kettle of 2 kW heats 1.5 L of water from 15 °C; how long to boil?",
      "my road bike's rim brakes judder when stopping from 30 km/h downhill, which brake blocks are best?",
      "A call centre takes 300 calls per hour with 12 agents; what staffing gives a 20 s answer time?",
      "Drone with a 5000 mAh battery draws 20 A at 15 m/s cruise; how long is its flight time?",
      "A cyclist climbs a 6% grade at 18 km/h; how many watts does he produce and what is his heart rate?",
      "Hospital emergency department: 12 patients per hour arrive, 4 doctors, triage takes 10 min. What's the "
      "expected length of stay?",
      // No value at all, and asked in words the capability lacks: a timetable, not a headway.
      "What time does the first metro leave the airport station on Sundays?",
  };
  for (const char* question : questions) {
    const JsonValue answer = ask(question);
    const std::string outcome = member(answer, "outcome");
    EXPECT_TRUE(outcome == "OUT_OF_SCOPE" || outcome == "UNRECOGNIZED_FORMAT")
        << question << "\n" << qv::json_write(answer);
  }
}

// Values whose units fit some inputs ("40 m", "15 rpm", "2 ms") do not make a
// question the model's: one that speaks of a subject of another field and of
// no vehicle, road, traffic or trip is refused, and says which word it read
// so. One subject of each ("a filling station pump, cars arriving") stays the
// model's, and so does a queue named by its notation.
TEST(OffTopic, ASubjectOfAnotherFieldIsRefusedWhateverItsValuesFit) {
  const RefusedForSubject refused[] = {
      {"CPU scheduling: processes with burst times 5, 3 and 8 ms in the ready queue, round robin with a 2 ms quantum "
       "-> average waiting time?",
       "cpu"},
      {"A sprinter has a stride length of 2.3 m at a cadence of 4.5 strides per second. What is her running speed?",
       "sprinter"},
      {"wind turbine: rotor radius 40 m / 15 rpm -> blade tip speed?", "turbine"},
      {"How long does it take to transfer a 4 GB file over a network link running at 100 Mbit/s?", "file"},
      {"Jobs reach a paint booth at random at 20 per hour and the booth finishes 25 jobs per hour; mean queue length?",
       "jobs"},
      {"A bowling ball slows from 8 m/s to rest over 18 m of lane, what is its deceleration?", "bowling"},
  };
  expect_refused_naming(refused);
  const char* const kept[] = {
      "Filling station with 1 pump, first come first served: cars arrive at t = 0, 40, 55, 70 and 150 s and each takes "
      "45 s to fill up. Average waiting time?",
      "A driver on the phone reacts in 2.5 s at 90 km/h, friction 0.35: stopping sight distance?",
      "M/M/1 queue of print jobs, arrival rate 5 per minute, service rate 6 per minute: mean queue length?",
      "A bus carries a bike rack and a battery pack; braking distance at 50 km/h with 3 m/s2?",
  };
  expect_kept(kept);
}

TEST(OffTopic, AnIncompleteQuestionOfThisModelKeepsItsCapability) {
  struct Case {
    const char* question;
    const char* key;
  };
  const Case cases[] = {
      {"Braking distance?", "transport_braking_distance"},
      {"Greenshields capacity?", "transport_greenshields_capacity"},
      {"What is the stopping sight distance?", "transport_stopping_sight_distance"},
      {"Webster optimum cycle length", "transport_webster_optimum_cycle"},
      {"train running time between stations", "transport_train_running_time"},
      {"fastest route between two towns", "transport_fastest_route"},
      {"mode shares from a logit model", "transport_logit_mode_shares"},
      {"Erlang B blocking for a car park", "transport_erlang_b_blocking"},
      {"skid marks speed estimate", "transport_skid_speed"},
      {"How far must obstructions be cleared from the inside lane on a 300 m radius curve?",
       "transport_horizontal_sight_offset"},
      {"What is the braking distance of a car at 100 km/h?", "transport_braking_distance"},
      {"Does the shock wave between two traffic states travel upstream or downstream?", "transport_shockwave_speed"},
      {"all or nothing assignment of the trips on a small network", "transport_all_or_nothing_assignment"},
      // A long word of its name misspelled by one letter still names it.
      {"What total stoping distance should I provide at a design speed of 100 kilometres per hour?",
       "transport_stopping_sight_distance"},
      // A symbol with a subscript written without its "_" names the capability.
      {"Rmin for a 100 km/h design speed with emax 0.08?", "transport_minimum_curve_radius"},
      {"design Rmin, 120 km/h and fmax 0.10", "transport_minimum_curve_radius"},
      // A vehicle's value and a result the capability gives, short of an input: asked back, not refused.
      {"Homework 3, question 4: a car brakes from 70 mph. How far does it travel before stopping?",
       "transport_stopping_sight_distance"},
      // A result asked in words the capability does not have is asked back, not refused.
      {"M/M/1 toll booth, arrivals 300 veh/h, service 450 veh/h: how long does a driver stay at the booth?",
       "transport_mm1_queue"},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << c.question << "\n" << qv::json_write(answer);
    EXPECT_EQ(member(answer, "capability"), c.key) << c.question << "\n" << qv::json_write(answer);
  }
}

// Of the capabilities a question could be asked back for, one close behind
// that placed every stated value is offered before one that still lacks an
// input (an impact speed needs the distance to the obstacle), and of two
// alike the one whose result the question names; trams and light rail run
// between stops as trains do.
TEST(OffTopic, TheCapabilityThatPlacesTheValuesIsOffered) {
  struct Case {
    const char* question;
    const char* key;
  };
  const Case cases[] = {
      {"Tram halts are 700 m apart; line speed 60 km/h, accel 1.0 m/s^2, decel 1.2 m/s^2. How long is the run from "
       "halt to halt?",
       "transport_train_running_time"},
      {"Light rail stations 1 km apart, top speed 80 km/h, a = 1.1 and b = 1.3 m/s^2: what peak speed is reached "
       "between stations?",
       "transport_train_running_time"},
      {"Drivers approach at 80 kph, reaction time two seconds, friction 0.35. How far ahead must they see a hazard to "
       "stop in time?",
       "transport_stopping_sight_distance"},
      {"Greenshields vf = 90 km/h, kj = 130 veh/km: max flow", "transport_greenshields_capacity"},
      {"What is the braking distance at 90 km/h and 4 m/s^2, ignoring the reaction time?",
       "transport_braking_distance"},
      // Of two that lack alike, the one whose result the question names ("C0", "superelevation").
      {"Homework 2 Q3: three-phase signal, L = 12 s, critical flow ratios 0.3, 0.2 and 0.15. Compute C0.",
       "transport_webster_optimum_cycle"},
      {"What superelevation is needed on a 300 m radius curve with side friction 0.12?",
       "transport_superelevation_required"},
      {"Body bounce frequency of a quarter-car with ms = 400 kg, mu = 45 kg, ks = 28,000 N/m, kt = 240,000 N/m",
       "transport_quarter_car_frequencies"},
      // The quickest travel time between two places is a fastest route, not a matrix of all of them.
      {"Quickest travel time from Mill to Port on roads Mill-Dock 3 km, Dock-Port 5 km, Mill-Port 9 km at 30, 40 and "
       "60 km/h?",
       "transport_fastest_route"},
  };
  // Solved once its values are all read; never refused, never another capability.
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    const std::string outcome = member(answer, "outcome");
    EXPECT_TRUE(outcome == "NEEDS_INPUT" || outcome == "SOLVED") << c.question << "\n" << qv::json_write(answer);
    EXPECT_EQ(member(answer, "capability"), c.key) << c.question << "\n" << qv::json_write(answer);
  }
}

// A capability is told by the values it is given: a count as long as a list
// read counts that list ("Four taxis ... at 0, 60, 90 and 200 s"), a unit that
// only its inputs take tells it from one with the same inputs (minutes are no
// speeds) or from one ranked ahead that left it unplaced, and words no
// capability uses before a vehicle of this field say which vehicle. Near
// misses of other fields stay unsolved.
TEST(OffTopic, TheValuesGivenTellTheCapability) {
  struct Case {
    const char* question;
    const char* key;  // nullptr: never solved
  };
  const Case cases[] = {
      {"Four taxis reach the rank at 0, 60, 90 and 200 s and each takes 120 s to load. What is the longest any taxi "
       "waits?",
       "transport_fifo_queue_simulation"},
      {"Six vans reach our one loading bay at 0, 5, 12, 20, 26 and 40 minutes and each takes 15 minutes to load. "
       "What's the longest any driver waits?",
       "transport_fifo_queue_simulation"},
      // The words of the lists' own meanings tell which list is which.
      {"Vans reach our one loading bay at 0, 40, 90 and 150 s and take 60, 50, 70 and 40 s on it; what is the "
       "average waiting time per van?",
       "transport_fifo_queue_simulation"},
      {"snow plow truck braking distance 60 km/h decel 3 m/s2", "transport_braking_distance"},
      {"85th pctile of 48 52 55 57 60 62 66 km/h", "transport_spot_speed_percentiles"},
      {"V: car=-0.5, bus=-1.1, rail=-0.9; P=?", "transport_logit_mode_shares"},
      // Ahead by its words, a capability that has no input for a unit given (a
      // deceleration of no friction) gives way to the complete one.
      {"If my van can slow down at 6 m/s², how many metres does it take to stop from 60 km/h?",
       "transport_braking_distance"},
      {"overtaking a bus doing 60 km/h, I accelerate at 1.2 m/s², need to gain 40 m on it. how much road do I use?",
       "transport_overtaking_manoeuvre"},
      // Both could take every unit given (the gap lacks one deceleration): asked.
      {"in town at 40 km/h, how far should I stay behind the car ahead if we both brake at 6 m/s² and I need one "
       "second to react?",
       nullptr},
      // A count before a run of as many numbers counts them; a negation the
      // result's own words end the question with ("almost never late") is read.
      {"Sam timed the drive on 6 days: 20, 24, 22, 31, 21 and 26 minutes; with no traffic it takes 18 minutes. How "
       "long should he plan for so he's almost never late?",
       "transport_travel_time_reliability"},
      {"Sam timed the drive on 5 days: 20, 24, 22, 31, 21 and 26 minutes; with no traffic it takes 18 minutes. How "
       "long should he plan for so he's almost never late?",
       nullptr},
      {"Sam timed the drive on 6 days: 20, 24, 22, 31, 21 and 26 minutes; with no traffic it takes 18 minutes. How "
       "long should he plan for so he's never late again?",
       nullptr},
      // The count is of something else where it is not the list's length.
      {"Two vans reach the bay at 0, 5, 12 and 20 minutes and each takes 15 minutes to load. What's the longest any "
       "driver waits?",
       nullptr},
      // A carrier of another field makes the car its own.
      {"elevator car braking distance 3 m/s decel 2 m/s2", nullptr},
      {"bowling lane car braking distance 3 m/s decel 2 m/s2", nullptr},
      {"Three print jobs reach the printer at 0, 30 and 45 s and each takes 60 s to print. What's the longest any job "
       "waits?",
       nullptr},
      {"Four CNC parts reach the lathe at 0, 5, 9 and 14 minutes and each takes 6 minutes to machine. Longest wait of "
       "any part?",
       nullptr},
      {"85th pctile of exam scores 48 52 55 57 60 62 66", nullptr},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    if (c.key == nullptr) {
      EXPECT_NE(member(answer, "outcome"), "SOLVED") << c.question << "\n" << qv::json_write(answer);
      continue;
    }
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << qv::json_write(answer);
    EXPECT_EQ(member(answer, "capability"), c.key) << c.question << "\n" << qv::json_write(answer);
  }
}

TEST(QueueNotation, NamesItsQueueWithItsDigitsNoValue) {
  struct Case {
    const char* question;
    const char* key;
  };
  // Nothing but the queue and the asked result: the queue is named and its
  // arrival and service rates are asked for; the 1 is not a stated value.
  const Case named[] = {
      {"M/M/1 queue: mean waiting time?", "transport_mm1_queue"},
      {"mm1 queue, utilisation?", "transport_mm1_queue"},
      {"M/D/1 queue: mean queue length?", "transport_md1_queue"},
      {"MD1 queue, mean waiting time?", "transport_md1_queue"},
      {"M/M/c queue: probability of waiting?", "transport_mmc_queue"},
      {"mmc queue with 3 servers: mean waiting time?", "transport_mmc_queue"},
      {"D/D/1 queue at a signal: uniform delay?", "transport_signal_queue_uniform_delay"},
      {"dd1 signal queue: uniform delay?", "transport_signal_queue_uniform_delay"},
  };
  for (const Case& c : named) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << c.question;
    EXPECT_EQ(member(answer, "capability"), c.key) << c.question << "\n" << qv::json_write(answer);
    EXPECT_EQ(member(answer, "message").find("could not be placed"), std::string::npos) << c.question;
  }
}

// "Erlang B" and "Erlang C" name their capability by the letter, written in
// either case; values the reader cannot place do not move it to the sibling.
TEST(QueueNotation, AMethodNamedByItsLetterNamesItsCapability) {
  const struct {
    const char* question;
    const char* key;
  } cases[] = {
      {"erlang b blocking probability?", "transport_erlang_b_blocking"},
      {"erlang b with 1 server, lam = 0.02 1/s, mu = 0.0005 1/s", "transport_erlang_b_blocking"},
      {"Erlang C wait with 4 agents, 2 calls per minute, 0.6 per minute each", "transport_mmc_queue"},
  };
  for (const auto& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "capability"), c.key) << c.question << "\n" << qv::json_write(answer);
  }
}

TEST(QueueNotation, SolvesTheNamedQueueWithTheStatedValues) {
  struct Case {
    const char* question;
    const char* key;
    const char* inputs;
  };
  const Case cases[] = {
      {"M/M/1 queue, λ = 5 veh/min, μ = 7 veh/min: mean queue length?", "transport_mm1_queue",
       R"({"lam":"5 veh/min","mu":"7 veh/min"})"},
      {"mm1 queue lam = 0.1 veh/s, mu = 0.125 veh/s", "transport_mm1_queue",
       R"({"lam":"0.1 veh/s","mu":"0.125 veh/s"})"},
      {"md1 queue lam = 0.05 veh/s, mu = 0.08 veh/s", "transport_md1_queue",
       R"({"lam":"0.05 veh/s","mu":"0.08 veh/s"})"},
      {"mmc queue lam = 0.3 veh/s, mu = 0.1 veh/s, c = 4", "transport_mmc_queue",
       R"({"lam":"0.3 veh/s","mu":"0.1 veh/s","c":4})"},
      {"dd1 queue lam = 0.15 veh/s, s = 0.5 veh/s, r = 30 s, g = 30 s", "transport_signal_queue_uniform_delay",
       R"({"lam":"0.15 veh/s","s":"0.5 veh/s","r":"30 s","g":"30 s"})"},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << qv::json_write(answer);
    EXPECT_EQ(member(answer, "capability"), c.key) << c.question;
    EXPECT_EQ(member(answer, "inputs"), c.inputs) << c.question;
  }
}

// Cars, passengers, traffic and lanes belong to lifts, rides, networks and
// games too, and aircraft and ships fly and sail in other fields: beside such
// a carrier, or with a word of flight or sea, the question is refused and
// names the word it read so. The same words in a question of this model's
// own subjects (a queue of aircraft at a runway, a hospital car park, a
// station lift queue) keep it the model's.
TEST(OffTopic, ThingsOfOtherFieldsThatShareOurWordsAreRefused) {
  const RefusedForSubject refused[] = {
      {"An elevator car accelerates at 1.2 m/s2 from rest to 2.5 m/s. How far does it travel while accelerating?",
       "elevator"},
      {"A lift car of 1000 kg moves up at 1.5 m/s; what power does the motor need?", "lift"},
      {"Internet traffic reaches 800 packets per second at a link serving 1000 per second: mean delay?", "internet"},
      {"Server capacity: requests arrive at 50 per second, each takes 15 ms; what is the utilisation?", "requests"},
      {"An aircraft accelerates at 2.5 m/s2 from rest to a takeoff speed of 75 m/s. What takeoff run does it need?",
       "takeoff"},
      {"A ship sails at 18 knots for 240 nautical miles. How long is the voyage?", "knots"},
      {"A roller coaster loop has a radius of 10 m; what is the minimum speed at the top?", "coaster"},
      {"Phone lines: 30 lines, offered traffic 22 erlang, what is the blocking probability for the telephone "
       "exchange?",
       "phone"},
      {"Water flows through a 300 mm pipe at 1.2 m/s. What is the flow rate?", "water"},
  };
  expect_refused_naming(refused);
  const char* const kept[] = {
      "Aircraft arrive at the runway at random, 30 per hour, and each landing occupies it for 90 s on average. "
      "Mean delay in an M/M/1 queue?",
      "Ships arrive at the berth at random, 2 per day, and unloading takes 8 hours on average. Mean waiting time in "
      "an M/M/1 queue?",
      "Cars arrive at the hospital car park at 120 veh/h; it has 40 spaces and cars stay 30 min. Erlang B "
      "probability that all spaces are full?",
      "Passengers arrive at the station platform lift at random, 3 per minute; the lift serves 4 per minute. Mean "
      "queue length in an M/M/1 queue?",
      "A car brakes from 100 km/h on a wet road with standing water, friction 0.3. Braking distance?",
  };
  expect_kept(kept);
}

}  // namespace
}  // namespace transport
