#pragma once
// What a value is per, for or of ("3 s per phase", "1100 veh/h together"),
// read against the meaning of the input that took it: alike where the input
// is meant so, multiplied or divided by the count the question gives where
// the input is a total or is per item, and asked back otherwise.
#include <optional>
#include <string>
#include <string_view>

#include "ask/reader/reading.h"
#include "pack/pack.h"
#include "values/tokens.h"

namespace qv::ask {

// Applies the qualifier of each value of `reading` that the value reader
// marked `qualified` in `tokens`: a value converted by a count gets its note
// ("L = 12 s read from '3 s per phase' × 4 phases"); a qualifier it cannot
// apply becomes a doubt naming it, and the input is `doubted`, so that no
// form is filled with it.
void read_value_qualifiers(const pack::Procedure& procedure, Reading& reading, const TokenList& tokens);

// A field's text whose value is followed by a qualifier ("4 s per phase"),
// read by the same rule as a question's against the values the other fields
// hold (`others`): the value to send, converted, with the same note, or the
// doubt that names the qualifier. None where the text holds no qualifier
// after its value and unit.
struct FieldQualifierReading {
  std::string value;  // the number and the unit as typed, without the qualifier
  std::string note;
  std::string doubt;
};
std::optional<FieldQualifierReading> read_field_qualifier(const pack::Procedure& procedure, const std::string& symbol,
                                                          std::string_view typed, const std::string& unit_box,
                                                          const ReadInputs& others);

}  // namespace qv::ask
