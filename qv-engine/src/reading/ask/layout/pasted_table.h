#pragma once
// A table pasted into a question: a line of headings over rows of numbers,
// the fields apart by tabs, semicolons, commas or spaces. The tokenizer reads
// a line break as a space, so the table is read by its lines before it: each
// column of values becomes the written list its heading names ("time_min"
// over 31.0, 28.5 ... gives "time [31, 28.5, ...] min"), a column of indices
// or names gives none, and a heading that names no list is asked back.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pack/pack.h"

namespace qv::ask {

// The question with each pasted table written as its lists; a column that
// cannot be placed is left out and adds a doubt naming it.
// The unit of a text that holds a unit only ("km/h", "vehicles per hour"),
// as the value reader reads it after a number; none for anything else.
std::optional<std::string> unit_written_alone(std::string_view text);

// A column's heading or a configuration's key as the words of its name and
// the unit it writes: "time_min", "flow (veh/h)", "speed km/h", "decel_mps2",
// "spring_kN_per_m"; the unit is empty where none is written.
struct NameAndUnit {
  std::vector<std::string> words;
  std::string unit;
};
NameAndUnit name_and_unit_of(std::string_view heading);

std::string with_pasted_tables_read(const pack::Pack& pack, std::string_view question, std::vector<std::string>& doubts);

}  // namespace qv::ask
