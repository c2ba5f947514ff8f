#include "ask/layout/pasted_table.h"

#include <algorithm>
#include <array>
#include <utility>
#include <optional>
#include <unordered_set>

#include "ask/reader/reader_sets.h"
#include "ask/reader/target.h"
#include "ask/words/words.h"
#include "json/value.h"
#include "json/write.h"
#include "text/unicode.h"
#include "text/utf8.h"
#include "values/value_reader.h"

namespace qv::ask {

namespace {

constexpr std::size_t kFewestRows = 2;

// Headings of a column that counts or names what a row is about, not a value.
const std::unordered_set<std::string_view> kIndexHeadings{
    "#",    "no",      "nr",      "id",      "index",   "item",    "run",     "day",    "date",
    "hour", "interval", "period", "row",     "sample",  "obs",     "observation", "car", "vehicle",
    "veh",  "zone",    "site",    "station", "phase",   "link",    "lane",    "segment", "section"};

bool is_space(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(std::string_view text) {
  std::size_t from = 0;
  std::size_t to = text.size();
  while (from < to && is_space(text[from])) ++from;
  while (to > from && is_space(text[to - 1])) --to;
  return std::string(text.substr(from, to - from));
}

std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines = split_text(text, '\n');
  for (std::string& line : lines) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  return lines;
}

std::string without_brackets(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '(' || c == ')' || c == '[' || c == ']') c = ' ';
  }
  return out;
}

// The fields of a line; a line apart by spaces joins a unit written apart to
// the heading before it ("speed (km/h)  density (veh/km)").
std::vector<std::string> fields_of(const std::string& line, char separator) {
  std::vector<std::string> fields;
  if (separator != ' ') {
    for (const std::string& field : split_text(line, separator)) fields.push_back(trimmed(field));
    return fields;
  }
  std::string field;
  for (const char c : line + ' ') {
    if (!is_space(c)) {
      field += c;
      continue;
    }
    if (field.empty()) continue;
    if (!fields.empty() && unit_written_alone(without_brackets(field)) && !unit_written_alone(fields.back())) {
      fields.back() += " " + field;
    } else {
      fields.push_back(field);
    }
    field.clear();
  }
  return fields;
}

bool has_digit(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A field that holds one number and nothing else, read by the value reader.
std::optional<double> plain_number(const std::string& field) {
  const ValueTextReading reading = read_value_text(field);
  if (!reading.value || reading.value->unit) return std::nullopt;
  return reading.value->number;
}

// "16:00", "7:05", "08:15:30": a time of day labels its row, as a name does.
bool is_time_of_day(std::string_view field) {
  std::size_t k = 0;
  auto digits = [&](std::size_t fewest, std::size_t most) {
    const std::size_t from = k;
    while (k < field.size() && field[k] >= '0' && field[k] <= '9') ++k;
    return k - from >= fewest && k - from <= most;
  };
  if (!digits(1, 2)) return false;
  for (int part = 0; part < 2 && k < field.size(); ++part) {
    if (field[k++] != ':' || !digits(2, 2)) return false;
  }
  return k == field.size() && field.find(':') != std::string_view::npos;
}

// A sheet's formula shown as text ("=B2*3.6", "=AVERAGE(B2:B9)"): it
// computes a value the table asks for, and holds none.
bool is_formula(std::string_view field) { return field.size() > 1 && field.front() == '='; }


// A cell that asks for its column's value: "?" or a formula.
bool asks(const std::string& field) { return field == "?" || is_formula(field); }

// "P-07", "KX-4471": letters and digits in one piece that read as no value
// ("ca. 1" is a number with a word beside it).
bool is_code(const std::string& field) {
  if (field.find(' ') != std::string::npos) return false;
  const bool letter = std::any_of(field.begin(), field.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
  return letter && has_digit(field) && !read_value_text(field).value;
}

// A field that labels its row: a name without digits, a code ("K-12",
// "P-07"), a time of day, or a formula.
bool is_label(const std::string& field) {
  return !has_digit(field) || is_code(field) || is_time_of_day(field) || is_formula(field);
}

// A pasted row of a series ("P-07 <tab> 61 <tab> 58 <tab> 66", "K-12 <tab>
// 62 ... <tab> ?") without the code that labels it, so that no digit of the
// label is read as a value.
std::string without_row_code(const std::string& line) {
  constexpr std::size_t kFewestValues = 3;  // fewer may be a link's name and weights
  if (line.find('\t') == std::string::npos) return line;
  const std::vector<std::string> fields = split_text(line, '\t');
  if (fields.size() <= kFewestValues || !is_code(trimmed(fields.front()))) return line;
  std::string rest;
  std::size_t numbers = 0;
  for (std::size_t f = 1; f < fields.size(); ++f) {
    const std::string cell = trimmed(fields[f]);
    if (plain_number(cell)) {
      ++numbers;
    } else if (!asks(cell)) {
      return line;
    }
    rest += (f == 1 ? "" : "\t") + fields[f];
  }
  return numbers >= kFewestValues ? rest : line;
}

// A row: every field a number or a label, one number at least.
bool is_row(const std::vector<std::string>& fields) {
  bool number = false;
  for (const std::string& field : fields) {
    if (field.empty()) return false;
    if (plain_number(field)) {
      number = true;
    } else if (!is_label(field)) {
      return false;
    }
  }
  return number;
}

bool is_heading_line(const std::vector<std::string>& fields) {
  return fields.size() >= 2 && std::none_of(fields.begin(), fields.end(), [](const std::string& field) {
           return field.empty() || plain_number(field).has_value();
         });
}

using Heading = NameAndUnit;

Heading heading_of(const std::string& field) { return name_and_unit_of(field); }

// Whether a word of a heading names a list input of the model: its symbol
// ("y", "V") or a word of its meaning ("times", "speed", "density").
bool names_list_input(const pack::Pack& pack, const std::string& word) {
  const std::string lower = utf8_lower(word);
  const std::string normal = normalize_word(lower);
  const bool telling = utf8_char_count(normal) >= 3 && !is_stop_word(normal) && !is_generic_data_word(normal);
  for (const pack::Procedure& procedure : pack.procedures) {
    for (const pack::InputSpec& input : procedure.inputs) {
      if (input.type != "vector" && input.type != "matrix") continue;
      if (utf8_lower(input.symbol) == lower || (telling && input_word_set(input).count(normal) != 0)) return true;
    }
  }
  return false;
}

struct Table {
  std::size_t first_line = 0;
  std::size_t end_line = 0;  // after its last row
  std::vector<std::string> headings;
  std::vector<std::vector<std::string>> rows;
};

// The table whose heading line is `at`, its fields apart by the first
// separator that gives a heading line over two rows or more of as many fields.
std::optional<Table> table_at(const std::vector<std::string>& lines, std::size_t at) {
  for (const char separator : {'\t', ';', ',', ' '}) {
    Table table{at, at + 1, fields_of(lines[at], separator), {}};
    if (!is_heading_line(table.headings)) continue;
    // A line the labelled lines end ("run id 17;", "Design data:") is a
    // labelled line or a heading: no heading or row of columns apart by spaces.
    const auto labelled = [&](const std::string& line) {
      const std::string text = trimmed(line);
      return separator == ' ' && (text.ends_with(';') || text.ends_with(':'));
    };
    if (labelled(lines[at])) continue;
    // A row of units under the headings ("km/h\tveh/km") is theirs.
    if (table.end_line < lines.size()) {
      const std::vector<std::string> units = fields_of(lines[table.end_line], separator);
      const bool unit_row = units.size() == table.headings.size() &&
                            std::all_of(units.begin(), units.end(), [](const std::string& unit) {
                              return unit.empty() || unit_written_alone(without_brackets(unit)).has_value();
                            }) &&
                            std::any_of(units.begin(), units.end(), [](const std::string& u) { return !u.empty(); });
      if (unit_row) {
        for (std::size_t c = 0; c < units.size(); ++c) {
          if (!units[c].empty()) table.headings[c] += " (" + trimmed(without_brackets(units[c])) + ")";
        }
        ++table.end_line;
      }
    }
    while (table.end_line < lines.size()) {
      std::vector<std::string> fields = fields_of(lines[table.end_line], separator);
      if (fields.size() != table.headings.size() || !is_row(fields) || labelled(lines[table.end_line])) break;
      table.rows.push_back(std::move(fields));
      ++table.end_line;
    }
    if (table.rows.size() >= kFewestRows) return table;
  }
  return std::nullopt;
}

// A heading line over lines of as many fields, apart by tabs, semicolons or
// commas, that `table_at` could not read as rows: still a table, never a
// run of loose numbers. The first line it cannot read, or none.
struct UnreadTable {
  std::size_t end_line = 0;
  std::string line;  // the label of the first line that is no row
};

std::optional<UnreadTable> unread_table_at(const std::vector<std::string>& lines, std::size_t at) {
  for (const char separator : {'\t', ';', ','}) {
    // Headings are names: a line with a number in it is prose ("coefficient -0.25:").
    const std::vector<std::string> headings = fields_of(lines[at], separator);
    if (!is_heading_line(headings) || has_digit(lines[at])) continue;
    UnreadTable table{at + 1, ""};
    std::size_t rows = 0;
    while (table.end_line < lines.size()) {
      const std::vector<std::string> fields = fields_of(lines[table.end_line], separator);
      if (fields.size() != headings.size() || !has_digit(lines[table.end_line])) break;
      // The row is named by its label as written, not by its cells run together.
      if (!is_row(fields) && table.line.empty()) {
        table.line = trimmed(fields.front().empty() ? lines[table.end_line] : fields.front());
      }
      ++rows;
      ++table.end_line;
    }
    if (rows >= kFewestRows && !table.line.empty()) return table;
  }
  return std::nullopt;
}

// The table's lists as written lists ("speed [85, 72] km/h, density [16, 30]
// veh/km"); a column it cannot place is left out and named in a doubt, so
// that the question is asked back.
std::string table_as_lists(const pack::Pack& pack, const Table& table, std::vector<std::string>& doubts) {
  std::string lists;
  std::string asked;
  std::vector<std::string> unplaced;
  for (std::size_t c = 0; c < table.headings.size(); ++c) {
    std::vector<std::optional<double>> values;
    for (const std::vector<std::string>& row : table.rows) values.push_back(plain_number(row[c]));
    const std::size_t numbers = static_cast<std::size_t>(std::count_if(values.begin(), values.end(), [](const auto& v) {
      return v.has_value();
    }));
    const Heading heading = heading_of(table.headings[c]);
    // A column of "?" or formulas names the result the table asks for.
    if (numbers == 0 && std::all_of(table.rows.begin(), table.rows.end(),
                                    [&](const std::vector<std::string>& row) { return asks(row[c]); })) {
      std::string name;
      for (const std::string& word : heading.words) name += (name.empty() ? "" : " ") + word;
      asked += (asked.empty() ? "" : ", ") + name;
      continue;
    }
    if (numbers == 0) continue;  // a column of names
    if (heading.words.size() == 1 && heading.unit.empty() && kIndexHeadings.count(utf8_lower(heading.words.front())) != 0) {
      continue;
    }
    const bool named = std::any_of(heading.words.begin(), heading.words.end(),
                                   [&](const std::string& word) { return names_list_input(pack, word); });
    if (numbers != values.size() || !named) {
      unplaced.push_back("'" + table.headings[c] + "'");
      continue;
    }
    std::string list;
    for (const std::optional<double>& value : values) {
      list += (list.empty() ? "" : ", ") + json_write(JsonValue::from_double(*value));
    }
    std::string name;
    for (const std::string& word : heading.words) name += (name.empty() ? "" : " ") + word;
    lists += (lists.empty() ? "" : ", ") + name + " [" + list + "]" + (heading.unit.empty() ? "" : " " + heading.unit);
  }
  if (!unplaced.empty()) {
    std::string named;
    for (std::size_t k = 0; k < unplaced.size(); ++k) named += (k == 0 ? "" : ", ") + unplaced[k];
    doubts.push_back("the table's column" + std::string(unplaced.size() > 1 ? "s " : " ") + named +
                     " cannot be read as a list: head a column of values with its name and unit (speed_kmh, "
                     "time_min) and a column of labels with run, day or car");
  } else if (lists.empty()) {
    doubts.push_back("the table holds no column of values: head a column of values with its name and unit (speed_kmh)");
  }
  if (!asked.empty() && !lists.empty()) lists += ". Find: " + asked + "?";
  return lists;
}

// One field of a log's line: a label and its value ("k 14 veh/km", "v=96 km/h").
struct LogField {
  std::string label;
  double number = 0.0;
  std::string unit;  // as the value reader read it; empty where none is written
};

std::optional<LogField> log_field(std::string_view text) {
  const std::string field = trimmed(text);
  std::size_t at = 0;
  while (at < field.size() && !(field[at] >= '0' && field[at] <= '9') &&
         !((field[at] == '-' || field[at] == '+') && at + 1 < field.size() && field[at + 1] >= '0' &&
           field[at + 1] <= '9')) {
    ++at;
  }
  std::string label = trimmed(std::string_view(field).substr(0, at));
  while (!label.empty() && (label.back() == '=' || label.back() == ':')) label = trimmed(label.substr(0, label.size() - 1));
  if (label.empty() || has_digit(label) || split_text(label, ' ').size() > 3) return std::nullopt;
  const ValueTextReading reading = read_value_text(std::string_view(field).substr(at));
  if (!reading.value) return std::nullopt;
  return LogField{label, reading.value->number, reading.value->unit ? reading.value->unit->text : ""};
}

// A log's line as its fields, apart by commas ("k 14 veh/km, v 96 km/h;").
std::optional<std::vector<LogField>> log_row(std::string_view line) {
  std::string text = trimmed(line);
  while (!text.empty() && (text.back() == ';' || text.back() == '.')) text.pop_back();
  if (text.empty()) return std::nullopt;
  std::vector<LogField> fields;
  for (const std::string& piece : split_text(text, ',')) {
    std::optional<LogField> field = log_field(piece);
    if (!field) return std::nullopt;
    fields.push_back(std::move(*field));
  }
  return fields;
}

bool same_labels(const std::vector<LogField>& a, const std::vector<LogField>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (utf8_lower(a[k].label) != utf8_lower(b[k].label) || a[k].unit != b[k].unit) return false;
  }
  return true;
}

// A log whose lines are rows: lines in a row with the same labels in the same
// order, each with one value ("06:20 k 14 veh/km, v 96 km/h" over "06:50 k 30
// veh/km, v 84 km/h"), the times that open them already read. Each label is
// a column, written as the list it names ("k [14, 30] veh/km, v [96, 84]
// km/h"); where a column names no list input and writes no unit, the lines
// are left as written. Its end and lists, or none.
struct LogTable {
  std::size_t end_line = 0;
  std::string lists;
};

std::optional<LogTable> log_table_at(const pack::Pack& pack, const std::vector<std::string>& lines, std::size_t at) {
  const std::optional<std::vector<LogField>> first = log_row(lines[at]);
  if (!first) return std::nullopt;
  std::vector<std::vector<LogField>> rows{*first};
  std::size_t end = at + 1;
  while (end < lines.size()) {
    std::optional<std::vector<LogField>> row = log_row(lines[end]);
    if (!row || !same_labels(*row, *first)) break;
    rows.push_back(std::move(*row));
    ++end;
  }
  // Two lines of the same labels are a list where a label names a list input;
  // lines that name none by their labels and only carry units are a list from
  // three on ("speed 88 km/h, decel 5 m/s²" twice may be two cases).
  std::size_t named_columns = 0;
  std::string lists;
  for (std::size_t c = 0; c < first->size(); ++c) {
    const Heading heading = heading_of((*first)[c].label);
    const bool named = std::any_of(heading.words.begin(), heading.words.end(),
                                   [&](const std::string& word) { return names_list_input(pack, word); });
    if (!named && (*first)[c].unit.empty()) return std::nullopt;
    if (named) ++named_columns;
    std::string list;
    for (const std::vector<LogField>& row : rows) {
      list += (list.empty() ? "" : ", ") + json_write(JsonValue::from_double(row[c].number));
    }
    lists += (lists.empty() ? "" : ", ") + (*first)[c].label + " [" + list + "]" +
             ((*first)[c].unit.empty() ? "" : " " + (*first)[c].unit);
  }
  if (rows.size() < (named_columns > 0 ? kFewestRows : 3)) return std::nullopt;
  return LogTable{end, lists};
}

}  // namespace

std::optional<std::string> unit_written_alone(std::string_view text) {
  const ValueTextReading reading = read_value_text("1 " + std::string(text));
  if (!reading.value || !reading.value->unit) return std::nullopt;
  return reading.value->unit->text;
}

NameAndUnit name_and_unit_of(std::string_view heading) {
  std::string text = without_brackets(heading);
  std::replace(text.begin(), text.end(), '_', ' ');
  std::vector<std::string> words;
  for (const std::string& word : split_text(text, ' ')) {
    if (!word.empty()) words.push_back(word);
  }
  // The short forms keys are written with ("grade_pct", "decel_mps2", "flow_vph").
  static const std::array<std::pair<std::string_view, std::string_view>, 11> kKeyUnits{{
      {"pct", "%"}, {"percent", "%"}, {"mps2", "m/s^2"}, {"mps", "m/s"}, {"kmh", "km/h"}, {"kph", "km/h"},
      {"vph", "veh/h"}, {"vphpl", "veh/h/ln"}, {"vpkm", "veh/km"}, {"vpm", "veh/mi"}, {"sec", "s"}}};
  if (words.size() >= 2) {
    const std::string last = utf8_lower(words.back());
    for (const auto& [written, unit] : kKeyUnits) {
      if (last == written) {
        words.pop_back();
        return NameAndUnit{std::move(words), std::string(unit)};
      }
    }
  }
  // "kN per m" is kN/m: the longest tail that reads as a unit alone.
  for (std::size_t k = 1; k < words.size(); ++k) {
    std::string tail;
    for (std::size_t w = k; w < words.size(); ++w) tail += (w > k ? " " : "") + words[w];
    if (std::optional<std::string> unit = unit_written_alone(tail)) {
      words.resize(k);
      return NameAndUnit{std::move(words), std::move(*unit)};
    }
  }
  return NameAndUnit{std::move(words), ""};
}

std::string with_pasted_tables_read(const pack::Pack& pack, std::string_view question, std::vector<std::string>& doubts) {
  if (question.find('\n') == std::string_view::npos) return std::string(question);
  const std::vector<std::string> lines = lines_of(question);
  std::vector<std::string> out;
  bool changed = false;
  for (std::size_t at = 0; at < lines.size();) {
    if (const std::optional<LogTable> log = log_table_at(pack, lines, at)) {
      out.push_back(log->lists + (log->end_line < lines.size() ? "." : ""));
      changed = true;
      at = log->end_line;
      continue;
    }
    const std::optional<Table> table = table_at(lines, at);
    if (!table) {
      if (const std::optional<UnreadTable> unread = unread_table_at(lines, at)) {
        doubts.push_back("the table's row '" + unread->line +
                         "' cannot be read: write each cell as a number, or as a name or a time that labels its row");
        changed = true;
        at = unread->end_line;
        continue;
      }
      out.push_back(without_row_code(lines[at]));
      changed = changed || out.back() != lines[at];
      ++at;
      continue;
    }
    // The lists are a sentence of their own; the question goes on after them.
    const std::string lists = table_as_lists(pack, *table, doubts);
    if (!lists.empty()) out.push_back(lists + (table->end_line < lines.size() && !lists.ends_with('?') ? "." : ""));
    changed = true;
    at = table->end_line;
  }
  if (!changed) return std::string(question);
  std::string text;
  for (std::size_t k = 0; k < out.size(); ++k) text += (k == 0 ? "" : "\n") + out[k];
  return text;
}

}  // namespace qv::ask
