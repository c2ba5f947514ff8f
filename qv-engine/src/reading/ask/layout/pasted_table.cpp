#include "ask/layout/pasted_table.h"

#include <algorithm>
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

// A field that labels its row: a name without digits, or a time of day.
bool is_label(const std::string& field) { return !has_digit(field) || is_time_of_day(field); }

// "P-07", "KX-4471": letters and digits that read as no value.
bool is_code(const std::string& field) {
  const bool letter = std::any_of(field.begin(), field.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
  return letter && has_digit(field) && !read_value_text(field).value;
}

// A pasted row of a series ("P-07 <tab> 61 <tab> 58 <tab> 66") without the
// code that labels it, so that no digit of the label is read as a value.
std::string without_row_code(const std::string& line) {
  constexpr std::size_t kFewestValues = 3;  // fewer may be a link's name and weights
  if (line.find('\t') == std::string::npos) return line;
  const std::vector<std::string> fields = split_text(line, '\t');
  if (fields.size() <= kFewestValues || !is_code(trimmed(fields.front()))) return line;
  std::string rest;
  for (std::size_t f = 1; f < fields.size(); ++f) {
    if (!plain_number(trimmed(fields[f]))) return line;
    rest += (f == 1 ? "" : "\t") + fields[f];
  }
  return rest;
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

// A heading as the name of a list and the unit of its values: "time_min",
// "flow (veh/h)", "speed km/h".
struct Heading {
  std::vector<std::string> words;
  std::string unit;  // empty where none is written
};

Heading heading_of(const std::string& field) {
  std::string text = without_brackets(field);
  std::replace(text.begin(), text.end(), '_', ' ');
  std::vector<std::string> words;
  for (const std::string& word : split_text(text, ' ')) {
    if (!word.empty()) words.push_back(word);
  }
  for (std::size_t k = 1; k < words.size(); ++k) {
    std::string tail;
    for (std::size_t w = k; w < words.size(); ++w) tail += (w > k ? " " : "") + words[w];
    if (std::optional<std::string> unit = unit_written_alone(tail)) {
      words.resize(k);
      return Heading{std::move(words), std::move(*unit)};
    }
  }
  return Heading{std::move(words), ""};
}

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
    while (table.end_line < lines.size()) {
      std::vector<std::string> fields = fields_of(lines[table.end_line], separator);
      if (fields.size() != table.headings.size() || !is_row(fields)) break;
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
  std::string line;  // the first line that is no row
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
      if (!is_row(fields) && table.line.empty()) table.line = trimmed(lines[table.end_line]);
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
  std::vector<std::string> unplaced;
  for (std::size_t c = 0; c < table.headings.size(); ++c) {
    std::vector<std::optional<double>> values;
    for (const std::vector<std::string>& row : table.rows) values.push_back(plain_number(row[c]));
    const std::size_t numbers = static_cast<std::size_t>(std::count_if(values.begin(), values.end(), [](const auto& v) {
      return v.has_value();
    }));
    const Heading heading = heading_of(table.headings[c]);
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
  return lists;
}

}  // namespace

std::optional<std::string> unit_written_alone(std::string_view text) {
  const ValueTextReading reading = read_value_text("1 " + std::string(text));
  if (!reading.value || !reading.value->unit) return std::nullopt;
  return reading.value->unit->text;
}

std::string with_pasted_tables_read(const pack::Pack& pack, std::string_view question, std::vector<std::string>& doubts) {
  if (question.find('\n') == std::string_view::npos) return std::string(question);
  const std::vector<std::string> lines = lines_of(question);
  std::vector<std::string> out;
  bool changed = false;
  for (std::size_t at = 0; at < lines.size();) {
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
    if (!lists.empty()) out.push_back(lists + (table->end_line < lines.size() ? "." : ""));
    changed = true;
    at = table->end_line;
  }
  if (!changed) return std::string(question);
  std::string text;
  for (std::size_t k = 0; k < out.size(); ++k) text += (k == 0 ? "" : "\n") + out[k];
  return text;
}

}  // namespace qv::ask
