// A remark written beside a value in marks of its own (a bracket or brace,
// after a dash or a spaced slash, in hyphen-joined words) belongs to the
// value's clause, whatever kind of value it stands beside. A word the reader
// reads there is applied or read alike; any other word is asked back. Never
// is the value solved as if the remark were not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ask_support.h"
#include "json/write.h"
#include "lib/registry.h"
#include "pack/pack.h"
#include "units/units.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::close;
using question_tests::member;
using question_tests::solved_si_value;

bool holds(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

std::string written(const JsonValue* value) { return value == nullptr ? "" : qv::json_write(*value); }

// ---------------------------------------------------------------------------
// The examples: each remark is applied with its note, or asked back naming
// its words; never solved with the value as written alone.

struct Remarked {
  const char* question;
  const char* input;
  double alone;       // the input in SI as if the remark were not there
  double applied;     // the input in SI with the remark applied; NaN where it can only be asked back
  const char* named;  // what an asked-back message names
};

constexpr double kAskedOnly = std::numeric_limits<double>::quiet_NaN();

TEST(ValueRemarks, RemarksInBracketsAfterDashesAndSlashesAreAppliedOrAskedBack) {
  const char* const webster = "Webster optimum cycle for three phases, flow ratios 0.3, 0.22 and 0.18, lost time ";
  const Remarked cases[] = {
      {"M/M/c: 4 booths, arrivals 600 veh/h, service 800 veh/h (all booths together). Wq?", "mu", 800.0 / 3600.0,
       200.0 / 3600.0, "together"},
      {"Webster optimum cycle for three phases, flow ratios 0.3, 0.22 and 0.18, lost time 4 s (per phase)", "L", 4.0, 12.0,
       "per phase"},
      {"braking distance at 80 km/h (zorp) with deceleration 5 m/s\u00B2", "v", 80.0 / 3.6, kAskedOnly, "zorp"},
      {"Braking distance at 80 km/h [zorp] with deceleration 5 m/s\u00B2", "v", 80.0 / 3.6, kAskedOnly, "zorp"},
      {"Braking distance at 80 km/h {zorp} with deceleration 5 m/s\u00B2", "v", 80.0 / 3.6, kAskedOnly, "zorp"},
      {"Braking distance at 80 km/h (measured, zorp) with deceleration 5 m/s\u00B2", "v", 80.0 / 3.6, kAskedOnly, "zorp"},
      // A sentence in a bracket right after the value is its remark too.
      {"Braking distance at 80 km/h (the gun was never zorped before the run) with deceleration 5 m/s\u00B2", "v",
       80.0 / 3.6, kAskedOnly, "zorped"},
  };
  std::vector<Remarked> all(std::begin(cases), std::end(cases));
  // The same lost time after a dash, a spaced slash, a slash set apart, in
  // hyphen-joined words: per phase is applied, per lane or approach (which
  // this capability does not count) asked back.
  // So in any other mark set after it, and in words written plainly after a
  // remark word.
  const std::vector<std::string> tails{"4 s \u2013 per phase", "4 s - per phase", "4 s per-phase", "4 s / lane",
                                       "4 s /approach", "4 s/lane", "4 s \u2014 per zorp", "4 s (zorp)",
                                       "4 s | per phase", "4 s per lane", "4 s \u00ABzorp\u00BB",
                                       "4 s <zorp>", "4 s \"zorp\"", "4 s * zorp", "4 s measured zorp"};
  std::vector<std::string> texts;
  for (const std::string& tail : tails) texts.push_back(webster + tail);
  for (const std::string& text : texts) {
    const bool per_phase = holds(text, "per phase") || holds(text, "per-phase");
    all.push_back({text.c_str(), "L", 4.0, per_phase ? 12.0 : kAskedOnly, holds(text, "zorp") ? "zorp" : ""});
  }
  for (const Remarked& c : all) {
    const JsonValue answer = ask(c.question);
    const std::string outcome = member(answer, "outcome");
    if (outcome != "SOLVED") {
      EXPECT_TRUE(holds(member(answer, "message"), c.named)) << c.question << "\n" << qv::json_write(answer);
      continue;
    }
    const std::optional<double> si = solved_si_value(answer, c.input);
    ASSERT_TRUE(si.has_value()) << c.question << "\n" << qv::json_write(answer);
    EXPECT_FALSE(close(*si, c.alone)) << "solved as if the remark were not there: " << c.question << "\n"
                                      << qv::json_write(answer);
    EXPECT_FALSE(std::isnan(c.applied)) << "solved, where only asking back is right: " << c.question << "\n"
                                        << qv::json_write(answer);
    if (!std::isnan(c.applied)) {
      EXPECT_TRUE(close(*si, c.applied)) << c.question << "\n" << qv::json_write(answer);
    }
  }
}

// A remark after a mark that runs on to another value is read to its own end
// as at the end of a clause, whatever mark opens it and whatever kind of value
// stands on either side: a word no reader reads is asked back naming it. A
// slash set apart between named entries, and the slashes of units, still read.
TEST(ValueRemarks, ARemarkRunningOnToAnotherValueIsReadToItsEnd) {
  struct Case {
    const char* question;
    const char* input;    // the input the remark stands beside
    double read = kAskedOnly;  // its value in SI where the question reads; NaN where it is asked back naming zorp
  };
  const Case cases[] = {
      // A spaced slash, before a phrase of the next value (time, speed, flow, grade, list entry, link, count).
      {"Webster: lost time 4 s / zorp of the 3 phases, critical ratios 0.25, 0.3, 0.2", "L"},
      {"Superelevation for 90 km/h / zorp on a 300 m radius with side friction 0.14", "v"},
      {"M/M/c: service 800 veh/h / zorp of the 3 booths, arrivals 600 veh/h. Wq?", "mu"},
      {"Crest vertical curve length: g1 = +3 %, g2 = -2 % / zorp at 180 m sight distance", "g2"},
      {"Webster Co, critical flow ratios 0.28, 0.20 / zorp at 0.15, L 16 s", "y"},
      {"fastest route A to D? links A-B 5 km @ 50 km/h, B-D 8 km / zorp at 80, A-C 4 km @ 40, C-D 12 km @ 100",
       "roads"},
      {"speed 55 mph / zorp at 300 ft / PRT 2.5 s / f = 0.35 / grade -3% -> impact speed?", "v"},
      {"Braking distance: speed 80 km/h/ zorp at a deceleration of 5 m/s2", "v"},
      // The next value's phrase opened by an article, or by the mark again.
      {"Braking distance at 80 km/h - zorp the deceleration 5 m/s2", "v"},
      {"Braking distance at 80 km/h / zorp / deceleration 5 m/s2", "v"},
      {"Braking distance at 80 km/h - zorp - deceleration 5 m/s2", "v"},
      // A pair or a bracket left open runs on as a dash does.
      {"Braking distance at 80 km/h <zorp at a deceleration of 5 m/s2", "v"},
      {"Braking distance at 80 km/h \u00ABzorp at a deceleration of 5 m/s2", "v"},
      {"Braking distance: speed 80 km/h (zorp at a deceleration of 5 m/s2", "v"},
      {"Braking distance: speed 80 km/h [zorp at a deceleration of 5 m/s2", "v"},
      // Read: a slash set apart between named entries, before a count of its item, and in units.
      {"speed 55 mph / obstacle at 300 ft / PRT 2.5 s / f = 0.35 / grade -3% -> impact speed?", "v", 55 * 0.44704},
      {"Webster: lost time 4 s / phase of the 3 phases, critical ratios 0.25, 0.3, 0.2", "L", 12.0},
      {"M/M/c: 3 booths, arrivals 600 veh/h, service 800 veh/h / booth. Wq?", "mu", 800.0 / 3600.0},
      {"Braking distance at 80 km/h / measured at a deceleration of 5 m/s\u00B2", "v", 80.0 / 3.6},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    if (std::isnan(c.read)) {
      EXPECT_NE(member(answer, "outcome"), "SOLVED") << c.question << "\n" << qv::json_write(answer);
      EXPECT_TRUE(holds(member(answer, "message"), "zorp")) << c.question << "\n" << qv::json_write(answer);
      EXPECT_EQ(question_tests::input_of(answer, c.input), "<absent>") << c.question << "\n" << qv::json_write(answer);
      continue;
    }
    ASSERT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << qv::json_write(answer);
    const std::optional<double> si = solved_si_value(answer, c.input);
    ASSERT_TRUE(si.has_value()) << c.question << "\n" << qv::json_write(answer);
    EXPECT_TRUE(close(*si, c.read)) << c.question << "\n" << qv::json_write(answer);
  }
}

// A remark that compares, scales or conditions its value, or doubts it with
// a question mark, says the value written is not plainly the one meant,
// after whatever mark it stands and wherever its clause ends: the value is
// asked back naming what says so, and the form never holds it.
TEST(ValueRemarks, ARemarkThatChangesOrDoubtsItsValueStopsIt) {
  struct Case {
    const char* question;
    const char* input;
    const char* named;
  };
  const Case cases[] = {
      // A joining word written first after the mark opens the remark.
      {"Design speed 80 km/h - or more, reaction 2.5 s, friction 0.35. SSD?", "v", "more"},
      {"Design speed 80 km/h - and less at night, reaction 2.5 s, friction 0.35. SSD?", "v", "less"},
      {"Design speed 80 km/h - maybe more, reaction 2.5 s, friction 0.35. SSD?", "v", "more"},
      {"Design speed 80 km/h - less in winter, reaction 2.5 s, friction 0.35. SSD?", "v", "less"},
      {"Skid 28 m, friction 0.7 (lower when wet), level road. Initial speed?", "f", "lower"},
      // A scale or a condition, in a bracket or after a dash, also where the clause runs on.
      {"Skid 28 m, friction 0.35 (doubled), level road. Initial speed?", "f", "doubled"},
      {"Skid 28 m, friction 0.7 / halved on ice / level road. Initial speed?", "f", "halved"},
      {"Design speed 80 km/h (if the limit is raised) reaction 2.5 s, friction 0.35. SSD?", "v", "if"},
      {"Design speed 80 km/h - if the limit is raised - reaction 2.5 s, friction 0.35. SSD?", "v", "if"},
      {"Design speed 80 km/h - unless raised - reaction 2.5 s, friction 0.35. SSD?", "v", "unless"},
      {"Arrivals 600 veh/h (twice that at the weekend), service 800 veh/h. M/M/1 Wq?", "lam", "twice"},
      // A question mark in the remark, or on the value before its clause goes on.
      {"Design speed 80 km/h, reaction 2.5 s, friction 0.35 (?), grade -2 %. SSD?", "f", "?"},
      {"Design speed 80 km/h, reaction 2.5 s, friction 0.35, grade -2 % [??]. SSD?", "G", "?"},
      {"Design speed 80 km/h, reaction 2.5 s (?!), friction 0.35. SSD?", "t_r", "?"},
      {"Design speed 80 km/h, reaction 2.5 s?, friction 0.35. SSD?", "t_r", "?"},
      {"Design speed 80 km/h, reaction 2.5? s, friction 0.35. SSD?", "t_r", "?"},
      {"Design speed 80 km/h, reaction 2.5 s, friction 0.35, grade -2 % ?, SSD?", "G", "?"},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << c.question << "\n" << qv::json_write(answer);
    EXPECT_TRUE(holds(member(answer, "message"), c.named)) << c.question << "\n" << member(answer, "message");
    EXPECT_EQ(question_tests::input_of(answer, c.input), "<absent>") << c.question << "\n" << qv::json_write(answer);
  }
  // A question asked after the dash, a word that only names a kind ("service
  // times"), and a question that ends on its value still read.
  for (const char* question :
       {"Single toll booth: 300 veh/h arrive at random and the booth serves 400 veh/h (random service times). "
        "What is the mean wait in line?",
        "Design speed 80 km/h, reaction 2.5 s, friction 0.35 - or so. SSD?",
        "How fast can I take a 150 m radius bend banked at 5% if the sideways grip is 0.16? km/h please"}) {
    EXPECT_EQ(member(ask(question), "outcome"), "SOLVED") << question << "\n" << member(ask(question), "message");
  }
}

// A remark that says only where a value was read or who gave it (a
// document, an instrument, a party, how firm the figure is) leaves it as
// written; a word beside them that no reader reads, or one that changes the
// value, still asks it back.
TEST(ValueRemarks, ARemarkOnWhereTheValueComesFromLeavesItAsWritten) {
  const question_tests::Solved cases[] = {
      {"Car at 110 km/h brakes at 7.5 m/s\u00B2 (measured with the decelerometer) \u2014 how long is the braking "
       "distance?",
       "transport_braking_distance", "{\"v\":\"110 km/h\",\"a\":\"7.5 m/s\u00B2\"}", "d"},
      {"hatchback: 1150 kg, 66 kW (rated), Cd 0.31 (brochure), frontal area 2.1 m2 (approx.) - what top speed in km/h?",
       "transport_top_speed", R"({"m":"1150 kg","P":"66 kW","C_D":0.31,"A":"2.1 m2"})", "v_max_kmh"},
      {"crash blocks a lane for 30 min (police estimate); demand 3200 veh/h, capacity 4000 veh/h normally, 1800 veh/h "
       "while blocked. max queue?",
       "transport_bottleneck_queue", R"({"lam":"3200 veh/h","mu":"4000 veh/h","mu_r":"1800 veh/h","t_r":"30 min"})",
       "Q_max"},
      {"skid marks 32 m (measured by tape), drag factor 0.7 - how fast was the car going in km/h?",
       "transport_skid_speed", R"({"d":"32 m","f":0.7})", "v"},
      {"Articulated bus, 28000 kg (measured on the weighbridge), cruising 80 km/h, Cd 0.65, frontal area 8.2 m\u00B2 "
       "/ from the body drawing, rolling coefficient 0.008. Power needed to hold that speed?",
       "transport_vehicle_resistance", "{\"m\":\"28000 kg\",\"v\":\"80 km/h\",\"C_D\":0.65,\"A\":\"8.2 m\u00B2\",\"f_r\":0.008}",
       "P"},
      // A direction in the remark of one grade is not the next grade's.
      {"entering grade -4% (down) / leaving +3%, headlight sight distance 150 m. sag curve length?",
       "transport_sag_curve_headlight", R"({"g1":-0.04,"g2":0.03,"S":"150 m"})", "L"},
  };
  question_tests::expect_solved(cases);
  for (const char* question :
       {"Car at 110 km/h brakes at 7.5 m/s\u00B2 (zorp estimate) \u2014 how long is the braking distance?",
        "Bus 214 was doing 48 km/h (GPS log, not the dash reading), deceleration 3.5 m/s\u00B2. How far does it take "
        "to stop?",
        "Car at 110 km/h, braking distance with 7.5 m/s\u00B2 (rough guess, halved when wet)?"}) {
    const JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << qv::json_write(answer);
  }
}

// A word no reader reads right after a value without a unit, or after a
// count, is no item it counts: it doubts the value wherever its clause ends,
// before a dash, a slash, a bracket or a comma as at the end.
TEST(ValueRemarks, AnUnknownWordAfterAValueDoubtsItWhereverItsClauseEnds) {
  struct Case {
    const char* question;
    const char* input;
  };
  std::vector<std::string> texts;
  for (const char* mark : {" - ", " \u2013 ", " / ", " (", ", ", ". ", " | ", "; "}) {
    texts.push_back(std::string("skid 28 m, level road, friction 0.7 zorp") + mark + "initial speed?");
  }
  std::vector<Case> cases;
  for (const std::string& text : texts) cases.push_back({text.c_str(), "f"});
  cases.push_back({"mass 1450 kg, Cd 0.31 zorp - A 2.2 m\u00B2, power 85 kW, top speed?", "C_D"});
  cases.push_back({"M/M/c: 3 zorps - all open, arrivals 600 veh/h, service 250 veh/h each. Wq?", "c"});
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << c.question << "\n" << qv::json_write(answer);
    EXPECT_TRUE(holds(member(answer, "message"), "zorp")) << c.question << "\n" << member(answer, "message");
    EXPECT_EQ(question_tests::input_of(answer, c.input), "<absent>") << c.question << "\n" << qv::json_write(answer);
  }
  // A word the reader knows there, a remark it reads, and the item a count counts still read.
  for (const char* question : {"skid 28 m, level road, friction 0.7 - initial speed?",
                               "skid 28 m, level road, friction 0.7 (measured) - initial speed?",
                               "M/M/c: 3 booths - all open, arrivals 600 veh/h, service 250 veh/h each. Wq?"}) {
    EXPECT_EQ(member(ask(question), "outcome"), "SOLVED") << question << "\n" << member(ask(question), "message");
  }
}

// "per tyre" of an axle's stiffness, "per km" of a grade: an item the input
// is not of; and a made-up item beside a link weight, a count, a table cell.
TEST(ValueRemarks, AnItemNoInputIsOfIsAskedBackBesideEveryKindOfValue) {
  struct Case {
    const char* question;
    const char* never;  // an input read so, solved
  };
  const Case cases[] = {
      {"Understeer gradient: mass 1400 kg, wheelbase 2.6 m, CG 1.1 m behind the front axle, cornering stiffness 55 kN/rad "
       "(per tyre) front and 50 kN/rad (per tyre) rear",
       "55"},
      {"Crest vertical curve length: g1 = 3 % per km, g2 = -2 %, sight distance 180 m", "3"},
      {"Superelevation 6 % per km, radius 300 m, side friction 0.15: maximum safe speed?", "6"},
      {"Fastest route from P to R: roads P-Q 4 km, Q-R 3 km, P-R 9 km per zorp, speeds 50, 40 and 90 km/h", "9"},
      {"Fastest route from P to R: roads P-Q 4 km, Q-R 3 km, P-R 9 km (zorp), speeds 50, 40 and 90 km/h", "9"},
      {"Poisson arrivals, 540 veh/h. Probability that exactly 4 arrive per zorp in a 30 s interval?", "4"},
      {"Time-mean speed of these spot speeds in km/h:\nrun,speed\n1,61\n2,58 (zorp)\n3,66\n4,54", "58"},
      {"Flow 1 080 veh/h counted over both lanes, split evenly between them. In one lane, what share of headways "
       "exceed 4 s?",
       "1080"},
      // Said of a value apart from it, or marked on it with a doubt.
      {"Flow 900 veh/h. This covers both directions together. What share of headways is longer than 6 s?", "900"},
      {"Webster optimum cycle: flow ratios 0.3 and 0.25, lost time 8 s?! nobody has checked the controller yet", "8"},
      // An item another capability's input is of chooses no capability.
      {"Stopping sight distance for a design speed of 110 km/h per approach, a perception-reaction time of 2.5 s and "
       "a deceleration rate of 3.4 m/s\u00B2 on a 3 % downgrade",
       "110"},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << c.question << "\n" << qv::json_write(answer);
  }
}

// A remark that stops a list's last entry or a link's weight holds the whole
// list or network back: neither reaches the form in part.
TEST(ValueRemarks, AnEntryInDoubtKeepsItsListOrNetworkOutOfTheForm) {
  struct Case {
    const char* question;
    const char* input;
  };
  const Case cases[] = {
      {"Time-mean speed of spot speeds 54, 62, 47, 71 km/h <zorp>", "speeds"},
      {"Time-mean speed of spot speeds 54, 62, 47, 71 km/h (zorp)", "speeds"},
      {"Fastest route from P to R: roads P-Q 4 km, Q-R 3 km \u00ABzorp\u00BB, P-R 9 km, speeds 50, 40 and 90 km/h", "roads"},
      {"Fastest route from P to R: roads P-Q 4 km, Q-R 3 km (zorp), P-R 9 km, speeds 50, 40 and 90 km/h", "roads"},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << c.question << "\n" << qv::json_write(answer);
    EXPECT_EQ(question_tests::input_of(answer, c.input), "<absent>") << c.question << "\n" << qv::json_write(answer);
  }
}

// ---------------------------------------------------------------------------
// The table generated over the documented questions and the blind working
// tables: beside a value the first answer read, in each shape, a remark of
// each kind.

enum class Kind : std::uint8_t { made_up, harmless, per_item, total };

const char* kind_name(Kind kind) {
  switch (kind) {
    case Kind::made_up: return "made-up word";
    case Kind::harmless: return "harmless remark";
    case Kind::per_item: return "per-item word";
    case Kind::total: return "total word";
  }
  return "";
}

struct Shape {
  const char* name;
  const char* open;   // written before the remark, after the value
  const char* close;  // after it
  bool hyphens;       // the remark's words joined by hyphens
  bool says_per;      // the mark says "per": a per-item remark is its item alone
};

const Shape kShapes[] = {
    {"bracket", " (", ")", false, false},
    {"square bracket", " [", "]", false, false},
    {"brace", " {", "}", false, false},
    {"after an en dash", " \u2013 ", "", false, false},
    {"after a spaced hyphen", " - ", "", false, false},
    {"after a spaced slash", " / ", "", false, true},
    {"after a slash set apart", " /", "", false, true},
    {"hyphen-joined", " ", "", true, false},
};

// Any other mark set after a value opens a remark as a bracket does; one of
// these stands for them all in each question's variants.
const Shape kOtherMarks[] = {
    {"other mark", " \u00AB", "\u00BB", false, false}, {"other mark", " <", ">", false, false},
    {"other mark", " \"", "\"", false, false},         {"other mark", " | ", "", false, false},
    {"other mark", " :: ", "", false, false},           {"other mark", " : ", "", false, false},
    {"other mark", " * ", "", false, false},            {"other mark", " ~ ", "", false, false},
};
const Shape kAnyOtherMark{"other mark", "", "", false, false};

bool all_variants() { return std::getenv("TORVYN_VALUE_REMARKS_ALL") != nullptr; }

std::mt19937 random_for(const std::string& question) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : question) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return std::mt19937(72u ^ hash);
}

std::string made_up_word(std::mt19937& random) {
  std::string word;
  for (int k = 0; k < 6; ++k) word += static_cast<char>('a' + random() % 26);
  return word;
}

// The words of the capability's inputs: an item none of them names is one
// no input is of.
std::set<std::string> input_words(const qv::pack::Procedure& procedure) {
  std::set<std::string> words;
  for (const qv::pack::InputSpec& input : procedure.inputs) {
    std::string text = input.meaning + " " + input.label + " " + input.note;
    std::string word;
    for (const char c : text + " ") {
      if (std::isalpha(static_cast<unsigned char>(c))) {
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      } else if (!word.empty()) {
        words.insert(word);
        if (word.size() > 1 && word.back() == 's') words.insert(word.substr(0, word.size() - 1));
        word.clear();
      }
    }
  }
  return words;
}

// The remark's words for a kind, drawn by the question's random source.
std::vector<std::string> remark_words(Kind kind, const Shape& shape, const std::set<std::string>& named,
                                      std::mt19937& random) {
  static const std::vector<std::vector<std::string>> kHarmless{{"measured"}, {"design", "value"}, {"as", "measured"},
                                                               {"as", "given"}, {"observed"},   {"field", "data"}};
  static const std::vector<std::vector<std::string>> kTotal{{"in", "total"}, {"all", "together"}, {"combined"},
                                                            {"altogether"}};
  static const std::vector<std::string> kItems{"lane",  "phase", "axle",  "wheel",  "booth",    "approach", "vehicle",
                                               "tyre",  "driver", "zone", "runway", "platform", "bay",      "berth"};
  auto drawn = [&](const std::vector<std::vector<std::string>>& from) {
    std::vector<std::vector<std::string>> fit;
    for (const auto& words : from) {
      if (!shape.hyphens || words.size() > 1) fit.push_back(words);
    }
    return fit[random() % fit.size()];
  };
  switch (kind) {
    case Kind::made_up: {
      std::vector<std::string> words{made_up_word(random)};
      if (shape.hyphens) words.push_back(made_up_word(random));
      return words;
    }
    case Kind::harmless: return drawn(kHarmless);
    case Kind::total: return drawn(kTotal);
    case Kind::per_item: {
      std::vector<std::string> items;
      for (const std::string& item : kItems) {
        if (named.count(item) == 0) items.push_back(item);
      }
      const std::string item = items[random() % items.size()];
      if (shape.says_per) return {item};
      return {random() % 2 == 0 ? "per" : "each", item};
    }
  }
  return {};
}

std::string remark_text(const Shape& shape, const std::vector<std::string>& words) {
  std::string text = shape.open;
  for (std::size_t k = 0; k < words.size(); ++k) text += (k == 0 ? "" : shape.hyphens ? "-" : " ") + words[k];
  return text + shape.close;
}

// Where the value at `digits_end` and its unit end, when they end its clause
// (a mark, a line or cell end, "and", "or", "with"); none where words go on.
std::optional<std::size_t> value_end(const std::string& text, std::size_t digits_end) {
  std::size_t end = digits_end;
  while (end < text.size()) {
    const char c = text[end];
    if (std::string_view(",;?!\n\t|)]").find(c) != std::string_view::npos) break;
    if (c == '.' && (end + 1 == text.size() || text[end + 1] == ' ' || text[end + 1] == '\n')) break;
    if (c == ' ' && (text.compare(end, 5, " and ") == 0 || text.compare(end, 4, " or ") == 0 ||
                     text.compare(end, 6, " with ") == 0)) {
      break;
    }
    ++end;
  }
  std::string unit = text.substr(digits_end, end - digits_end);
  while (!unit.empty() && unit.front() == ' ') unit.erase(0, 1);
  while (!unit.empty() && unit.back() == ' ') unit.pop_back();
  if (unit.empty()) return end;
  if (unit.find(' ') != std::string::npos) {
    const std::size_t per = unit.find(" per ");
    if (per == std::string::npos || unit.find(' ', per + 5) != std::string::npos) return std::nullopt;
    unit = unit.substr(0, per) + "/" + unit.substr(per + 5);
  }
  if (unit == "%" || qv::units::parse_unit(unit).ok()) return end;
  return std::nullopt;
}

// The digits stand in the inputs the answer read, as a value of their own.
bool read_into_inputs(const JsonValue& answer, const std::string& digits) {
  const std::string inputs = written(answer.find("inputs"));
  for (std::size_t at = inputs.find(digits); at != std::string::npos; at = inputs.find(digits, at + 1)) {
    const char before = at == 0 ? ' ' : inputs[at - 1];
    const char after = at + digits.size() < inputs.size() ? inputs[at + digits.size()] : ' ';
    if (!std::isdigit(static_cast<unsigned char>(before)) && before != '.' &&
        !std::isdigit(static_cast<unsigned char>(after)) && after != '.') {
      return true;
    }
  }
  return false;
}

// The inputs read, by name, as the solve used them.
bool inputs_alike(const JsonValue& first, const JsonValue& answer) {
  const JsonValue* a = first.find("inputs");
  const JsonValue* b = answer.find("inputs");
  if (a == nullptr || b == nullptr || a->as_object() == nullptr || b->as_object() == nullptr) return false;
  if (a->as_object()->size() != b->as_object()->size()) return false;
  for (const auto& [name, value] : *a->as_object()) {
    const JsonValue* other = b->find(name);
    if (other == nullptr) return false;
    const std::optional<double> x = solved_si_value(first, name);
    const std::optional<double> y = solved_si_value(answer, name);
    if (x && y ? !close(*x, *y) : qv::json_write(value) != qv::json_write(*other)) return false;
  }
  return true;
}

// The results of a solved answer, as written.
std::string results(const JsonValue& answer) {
  const JsonValue* solved = answer.find("answer");
  return solved == nullptr ? "" : written(solved->find("values"));
}

// The first answer read the value into an input that is a total ("total lost time").
bool read_into_total(const JsonValue& first, const qv::pack::Procedure& procedure, const std::string& digits) {
  const JsonValue* inputs = first.find("inputs");
  for (const qv::pack::InputSpec& input : procedure.inputs) {
    const JsonValue* value = inputs == nullptr ? nullptr : inputs->find(input.symbol);
    if (value == nullptr || !holds(qv::json_write(*value), digits)) continue;
    if (holds(input.meaning, "total") || holds(input.label, "total")) return true;
  }
  return false;
}

enum class Verdict : std::uint8_t { read_right, asked_back, as_if_absent, other_values };

struct Counts {
  std::size_t read_right = 0;
  std::size_t asked_back = 0;
  std::size_t as_if_absent = 0;
  std::size_t other_values = 0;
};

struct Tally {
  std::map<std::pair<std::string, std::string>, Counts> cells;  // (shape, kind)
  std::size_t questions = 0;
  std::vector<std::string> wrong;
  std::vector<std::string> known_open;
};

Verdict judge(Kind kind, const JsonValue& first, const JsonValue& answer, const std::vector<std::string>& words,
              bool total_input, const std::string& digits) {
  if (member(answer, "outcome") != "SOLVED") return Verdict::asked_back;
  const bool same_capability = member(answer, "capability") == member(first, "capability");
  const bool alike = same_capability && inputs_alike(first, answer) && results(answer) == results(first);
  const std::string notes = written(answer.find("notes"));
  // The remark stands beside a value the question itself takes back: it went with it.
  if (alike && holds(notes, digits + " ") && holds(notes, "taken back")) return Verdict::read_right;
  switch (kind) {
    case Kind::made_up: return alike ? Verdict::as_if_absent : Verdict::other_values;
    case Kind::harmless: return alike ? Verdict::read_right : Verdict::other_values;
    case Kind::per_item:
    case Kind::total: {
      if (alike) return kind == Kind::total && total_input ? Verdict::read_right : Verdict::as_if_absent;
      const bool noted = std::any_of(words.begin(), words.end(), [&](const std::string& w) {
        return w.size() > 2 && holds(notes, w) && holds(notes, "read from");
      });
      return same_capability && noted ? Verdict::read_right : Verdict::other_values;
    }
  }
  return Verdict::other_values;
}

// Variants still answered otherwise than without their remark, left open and
// listed whenever met: a harmless remark before "Understeer or oversteer?"
// lets the verdict lead instead of the gradient. Any other variant so
// answered fails.
bool known_open(const std::string& variant) {
  static constexpr std::array<std::string_view, 1> kOpen{"N/rad - as given. "};
  return std::any_of(kOpen.begin(), kOpen.end(), [&](std::string_view open) { return holds(variant, std::string(open)); });
}

void vary(Tally& tally, const std::string& question, const JsonValue& first) {
  const qv::pack::Procedure* procedure =
      qv::pack::find_procedure(model_accessor().procedures, member(first, "capability"));
  if (procedure == nullptr) return;
  ++tally.questions;
  std::mt19937 random = random_for(question);
  const std::set<std::string> named = input_words(*procedure);
  struct Place {
    std::size_t end;
    std::string digits;
  };
  std::vector<Place> places;
  for (const question_tests::WrittenNumber& number : question_tests::stated_numbers(question, true)) {
    const std::string digits = question.substr(number.at, number.length);
    const std::optional<std::size_t> end = value_end(question, number.at + number.length);
    if (end && read_into_inputs(first, digits)) places.push_back({*end, digits});
  }
  if (places.empty()) return;
  std::vector<const Shape*> shapes;
  for (const Shape& shape : kShapes) shapes.push_back(&shape);
  shapes.push_back(&kAnyOtherMark);
  for (const Shape* listed : shapes) {
    for (const Kind kind : {Kind::made_up, Kind::harmless, Kind::per_item, Kind::total}) {
      const Shape& shape = listed == &kAnyOtherMark ? kOtherMarks[random() % std::size(kOtherMarks)] : *listed;
      std::vector<Place> chosen{places[random() % places.size()]};
      if (all_variants()) chosen = places;
      for (const Place& place : chosen) {
        const std::vector<std::string> words = remark_words(kind, shape, named, random);
        const std::string variant = question.substr(0, place.end) + remark_text(shape, words) + question.substr(place.end);
        const JsonValue answer = ask(variant);
        const Verdict verdict =
            judge(kind, first, answer, words, read_into_total(first, *procedure, place.digits), place.digits);
        Counts& c = tally.cells[{shape.name, kind_name(kind)}];
        switch (verdict) {
          case Verdict::read_right: ++c.read_right; break;
          case Verdict::asked_back: ++c.asked_back; break;
          case Verdict::as_if_absent: ++c.as_if_absent; break;
          case Verdict::other_values: ++c.other_values; break;
        }
        if ((verdict == Verdict::as_if_absent || verdict == Verdict::other_values) && known_open(variant)) {
          tally.known_open.push_back(variant);
        } else if (verdict == Verdict::as_if_absent || verdict == Verdict::other_values) {
          tally.wrong.push_back(std::string(verdict == Verdict::as_if_absent ? "as if absent" : "other values") + " (" +
                                shape.name + ", " + kind_name(kind) + "): " + variant + "\n    " +
                                member(answer, "inputs") + " " + written(answer.find("notes")));
        }
      }
    }
  }
}

void report(const Tally& tally, const std::string& label) {
  std::printf("%s: %zu questions\n", label.c_str(), tally.questions);
  Counts all;
  for (const auto& [cell, c] : tally.cells) {
    std::printf("  %-24s %-16s read right %5zu, asked back %5zu, as if absent %zu, other values %zu\n",
                cell.first.c_str(), cell.second.c_str(), c.read_right, c.asked_back, c.as_if_absent, c.other_values);
    all.read_right += c.read_right;
    all.asked_back += c.asked_back;
    all.as_if_absent += c.as_if_absent;
    all.other_values += c.other_values;
  }
  std::printf("%s: read right %zu, asked back %zu, solved as if absent %zu, solved with other values %zu\n",
              label.c_str(), all.read_right, all.asked_back, all.as_if_absent, all.other_values);
  for (const std::string& open : tally.known_open) std::printf("  left open: %s\n", open.c_str());
  std::string listed;
  for (std::size_t k = 0; k < tally.wrong.size() && (k < 40 || all_variants()); ++k) listed += "  " + tally.wrong[k] + "\n";
  EXPECT_TRUE(tally.wrong.empty()) << tally.wrong.size() << " solved as if absent or with other values:\n" << listed;
}

TEST(ValueRemarks, BesideDocumentedValuesInEveryShape) {
  Tally tally;
  for (const JsonValue& form : model_accessor().forms) {
    if (qv::pack::member_text(form, "outcome") != "SOLVED") continue;
    const std::string question = qv::pack::member_text(form, "q");
    const JsonValue first = ask(question);
    if (member(first, "outcome") == "SOLVED") vary(tally, question, first);
  }
  report(tally, "Documented questions, remarks");
  EXPECT_GT(tally.questions, 100u);
}

// The blind working tables in parts, so that they run side by side; a
// quarter of the rows, drawn by their text, keeps each run short.
void vary_blind_tables(std::size_t part, std::size_t parts) {
  const std::vector<std::string>& tables = question_tests::blind_working_tables();
  Tally tally;
  for (std::size_t t = part; t < tables.size(); t += parts) {
    for (const question_tests::TypedQuestion& row :
         question_tests::load_questions(std::string(TORVYN_TEST_DATA_DIR) + "/blind/" + tables[t])) {
      if (row.key == "-" || (!all_variants() && random_for(row.question)() % 4 != 0)) continue;
      const JsonValue first = ask(row.question);
      if (member(first, "outcome") == "SOLVED" && member(first, "capability") == row.key) vary(tally, row.question, first);
    }
  }
  report(tally, "Blind questions, part " + std::to_string(part + 1) + " of " + std::to_string(parts) + ", remarks");
  EXPECT_GT(tally.questions, 20u);
}

// Six parts: under the sanitizers a third of the tables came near the per-test time limit.
TEST(ValueRemarks, BesideBlindValuesInEveryShapePart1) { vary_blind_tables(0, 6); }
TEST(ValueRemarks, BesideBlindValuesInEveryShapePart2) { vary_blind_tables(1, 6); }
TEST(ValueRemarks, BesideBlindValuesInEveryShapePart3) { vary_blind_tables(2, 6); }
TEST(ValueRemarks, BesideBlindValuesInEveryShapePart4) { vary_blind_tables(3, 6); }
TEST(ValueRemarks, BesideBlindValuesInEveryShapePart5) { vary_blind_tables(4, 6); }
TEST(ValueRemarks, BesideBlindValuesInEveryShapePart6) { vary_blind_tables(5, 6); }

}  // namespace
}  // namespace transport
