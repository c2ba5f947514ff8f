// Asking the transportation model a question, and reading the answer's members
// as text, for the question tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/answer/answer.h"
#include "json/read.h"
#include "coerce/raw_input.h"
#include "pack/pack.h"
#include "json/value.h"
#include "json/write.h"
#include "lib/registry.h"

namespace transport::question_tests {

inline qv::JsonValue ask(const std::string& question) {
  return qv::ask::answer_question(model_accessor(), question);
}

inline std::string member(const qv::JsonValue& record, const char* name) {
  const qv::JsonValue* value = record.find(name);
  if (value == nullptr) return "<absent>";
  return value->is_string() ? *value->as_string() : qv::json_write(*value);
}

// The answer's notes as JSON text, or "" where it has none.
inline std::string notes_of(const qv::JsonValue& answer) {
  const qv::JsonValue* notes = answer.find("notes");
  return notes == nullptr ? "" : qv::json_write(*notes);
}

// The value an input holds in the answer's inputs, as JSON text, or "<absent>".
inline std::string input_of(const qv::JsonValue& answer, const std::string& name) {
  const qv::JsonValue* inputs = answer.find("inputs");
  const qv::JsonValue* value = inputs != nullptr ? inputs->find(name) : nullptr;
  return value == nullptr ? "<absent>" : qv::json_write(*value);
}

// The fields of a question-table row: `text` cut at every `by`.
// The reason the answer gives beside an input it held back, or "<none>".
inline std::string reason_for(const qv::JsonValue& record, const std::string& input) {
  const qv::JsonValue* doubted = record.find("doubted");
  const qv::JsonValue* reason = doubted != nullptr ? doubted->find(input) : nullptr;
  return reason != nullptr && reason->is_string() ? *reason->as_string() : "<none>";
}

inline std::vector<std::string> split_on(const std::string& text, const std::string& by) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = text.find(by, from);
    parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return parts;
    from = at + by.size();
  }
}

// A question the reader must solve, and what it must read.
struct Solved {
  const char* question;
  const char* capability;
  const char* inputs;  // as read, in input order
  const char* target;
};

inline void expect_solved(const Solved& c) {
  const qv::JsonValue answer = ask(c.question);
  EXPECT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << member(answer, "message");
  EXPECT_EQ(member(answer, "capability"), c.capability) << c.question;
  EXPECT_EQ(member(answer, "inputs"), c.inputs) << c.question;
  EXPECT_EQ(member(answer, "target"), c.target) << c.question;
}

template <std::size_t N>
void expect_solved(const Solved (&cases)[N]) {
  for (const Solved& c : cases) expect_solved(c);
}

// Near misses that must still be solved, whatever they read.
template <typename Questions>
void expect_each_solved(const Questions& questions) {
  for (const char* question : questions) {
    const qv::JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << question << "\n" << qv::json_write(answer);
  }
}

// A question, the capability it is read by, and the result it asks for,
// whatever values it reads.
struct AskedResult {
  const char* question;
  const char* capability;
  const char* target;
};

template <std::size_t N>
void expect_asked_results(const AskedResult (&cases)[N]) {
  for (const AskedResult& c : cases) {
    const qv::JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << member(answer, "message");
    EXPECT_EQ(member(answer, "capability"), c.capability) << c.question;
    EXPECT_EQ(member(answer, "target"), c.target) << c.question;
  }
}

// A stated SI value in the unit the input's kind reads a bare number in.
inline qv::RawInput raw_from_si(const qv::pack::Procedure& procedure, const std::string& name, const std::string& text) {
  const qv::JsonReadResult parsed = qv::json_read(text);
  if (!parsed.ok()) return qv::raw_text(text);
  if (!parsed.value.is_number()) return qv::raw_input_from_json(parsed.value);
  for (std::size_t i = 0; i < procedure.inputs.size(); ++i) {
    if (procedure.inputs[i].symbol != name) continue;
    qv::pack::ProcedureKinds scratch;
    const qv::pack::KindUse& kind = qv::pack::procedure_kinds(model_accessor(), procedure, scratch).inputs[i];
    if (!kind.own_unit) break;
    const double si = parsed.value.as_double().value_or(0.0);
    return qv::raw_float((si - kind.own_unit->offset) / kind.own_unit->scale);
  }
  return qv::raw_input_from_json(parsed.value);
}

// One row of a question table (typed_questions.tsv and the blind tables):
// capability, asked output or class, stated SI inputs, question.
struct TypedQuestion {
  std::string key;     // "-" for a question that must not compute
  std::string target;  // the asked output, or the class of a "-" row
  std::vector<std::pair<std::string, std::string>> inputs;  // name, SI value as written
  std::string question;
};

// The blind working tables (blind/), in the order the tests read them.
inline const std::vector<std::string>& blind_working_tables() {
  static const std::vector<std::string> tables{
      "set_a.tsv", "set_b.tsv", "set_c.tsv", "d_work.tsv", "d_held.tsv", "set_e.tsv", "set_f.tsv", "set_g.tsv",
      "set_h.tsv", "set_i.tsv", "set_j.tsv", "set_k.tsv", "set_l.tsv", "set_m.tsv", "set_n.tsv", "set_o.tsv",
      "set_p.tsv", "set_q.tsv", "set_r.tsv", "set_s.tsv", "set_t.tsv", "set_u.tsv", "set_w.tsv", "set_y.tsv",
      "set_aa.tsv", "set_aj.tsv", "set_ak.tsv", "set_ac.tsv", "set_zq.tsv", "set_ai.tsv", "set_am.tsv"};
  return tables;
}

// A table's cell holds no newline or tab of its own: "\n" and "\t" written
// in a question stand for them (a table pasted into the question box).
inline std::string unescaped_question(const std::string& cell) {
  std::string text;
  for (std::size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] == '\\' && i + 1 < cell.size() && (cell[i + 1] == 'n' || cell[i + 1] == 't')) {
      text.push_back(cell[++i] == 'n' ? '\n' : '\t');
    } else {
      text.push_back(cell[i]);
    }
  }
  return text;
}

// The rows of a question table; a malformed row fails the calling test.
inline std::vector<TypedQuestion> load_questions(const std::string& path) {
  std::ifstream in(path);
  if (!in) ADD_FAILURE() << "cannot open " << path;
  std::vector<TypedQuestion> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string> fields = split_on(line, "\t");
    if (fields.size() != 4) {
      ADD_FAILURE() << "a row needs four tab-separated fields: " << line;
      continue;
    }
    TypedQuestion row{fields[0], fields[1], {}, unescaped_question(fields[3])};
    if (!fields[2].empty()) {
      for (const std::string& item : split_on(fields[2], "; ")) {
        const std::size_t eq = item.find('=');
        row.inputs.emplace_back(item.substr(0, eq), item.substr(eq + 1));
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Two SI values alike within a relative 1e-6.
inline bool close(double x, double y) { return std::fabs(x - y) <= std::max({std::fabs(x), std::fabs(y), 1e-12}) * 1e-6; }

// The SI value the solve used for an input: its "si" entry, else the read value.
inline std::optional<double> solved_si_value(const qv::JsonValue& answer, const std::string& name) {
  if (const qv::JsonValue* solved = answer.find("answer")) {
    if (const qv::JsonValue* pairs = solved->find("si")) {
      for (const qv::JsonValue& pair : *pairs->as_array()) {
        const qv::JsonArray& items = *pair.as_array();
        if (*items[0].as_string() == name) return items[1].as_double();
      }
    }
  }
  const qv::JsonValue* inputs = answer.find("inputs");
  const qv::JsonValue* read = inputs != nullptr ? inputs->find(name) : nullptr;
  if (read != nullptr && read->is_number()) return read->as_double();
  return std::nullopt;
}

// Character classes of the tests that find the numbers a question writes.
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_name_char(char c) { return is_digit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

inline const char* const kNumberWords[] = {
    "zero",    "one",     "two",     "three",     "four",     "five",     "six",     "seven",     "eight",    "nine",
    "ten",     "eleven",  "twelve",  "thirteen",  "fourteen", "fifteen",  "sixteen", "seventeen", "eighteen", "nineteen"};

// A number of the question as written: where its digits stand, and the sign
// written against them.
struct WrittenNumber {
  std::size_t at = 0;
  std::size_t length = 0;
  std::string whole;     // digits before the point
  std::string fraction;  // digits after it, empty for an integer
  char sign = 0;         // '-' or '+' right before the digits, else 0
};

// A '-' or '+' right before position `at` that signs a number: at the start
// or after a space, "=", "(" or ":", not a hyphen ("A-4", "15-20").
inline bool signs_number_at(const std::string& text, std::size_t at) {
  if (at == 0 || (text[at - 1] != '-' && text[at - 1] != '+')) return false;
  return at == 1 || std::string_view(" =(:").find(text[at - 2]) != std::string_view::npos;
}

// The numbers a user could write otherwise: not inside a written list, not
// an exponent ("m/s^2") or part of a name ("l_f", "g1", "M/M/1"), not a group
// or entry joined by a comma ("1,200", "45,50,48"); signed ones only where
// asked for.
inline std::vector<WrittenNumber> stated_numbers(const std::string& text, bool with_signed = false) {
  std::vector<WrittenNumber> out;
  int depth = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    depth += c == '[' ? 1 : c == ']' ? -1 : 0;
    const bool is_signed = with_signed && signs_number_at(text, i);
    const bool starts = is_digit(c) && depth == 0 &&
                        (i == 0 || is_signed ||
                         (!is_name_char(text[i - 1]) && std::string_view("^.-/,").find(text[i - 1]) == std::string_view::npos));
    if (!starts) {
      ++i;
      continue;
    }
    WrittenNumber number{i, 0, "", "", is_signed ? text[i - 1] : '\0'};
    std::size_t k = i;
    while (k < text.size() && is_digit(text[k])) number.whole += text[k++];
    if (k + 1 < text.size() && text[k] == '.' && is_digit(text[k + 1])) {
      ++k;
      while (k < text.size() && is_digit(text[k])) number.fraction += text[k++];
    }
    number.length = k - i;
    // "1 800 veh/h": digits grouped by a space (plain, no-break or thin) are
    // one number, neither part alone.
    auto space_length_at = [&](std::size_t at) -> std::size_t {
      for (std::string_view space : {" ", "\u00A0", "\u2009", "\u202F"}) {
        if (text.compare(at, space.size(), space) == 0) return space.size();
      }
      return 0;
    };
    auto space_group_at = [&](std::size_t at) {
      const std::size_t space = space_length_at(at);
      const std::size_t d = at + space;
      return space != 0 && d + 2 < text.size() && is_digit(text[d]) && is_digit(text[d + 1]) && is_digit(text[d + 2]) &&
             (d + 3 >= text.size() || !is_digit(text[d + 3]));
    };
    auto grouped_before = [&]() {
      for (std::size_t space = 1; space <= 3 && space < i; ++space) {
        if (space_length_at(i - space) == space && is_digit(text[i - space - 1]) && space_group_at(i - space)) return true;
      }
      return false;
    };
    const bool grouped = number.whole.size() <= 3 && number.fraction.empty() &&
                         (space_group_at(k) || (number.whole.size() == 3 && grouped_before()));
    const bool joined = grouped || (k + 1 < text.size() && text[k] == ',' && is_digit(text[k + 1]));
    if (!joined && (k >= text.size() || !is_name_char(text[k]))) out.push_back(number);
    i = k;
  }
  return out;
}

// "12000" grouped in threes by `separator`: "12'000".
inline std::string with_thousands(const std::string& whole, const std::string& separator) {
  std::string out;
  for (std::size_t k = 0; k < whole.size(); ++k) {
    if (k > 0 && (whole.size() - k) % 3 == 0) out += separator;
    out += whole[k];
  }
  return out;
}

}  // namespace transport::question_tests
