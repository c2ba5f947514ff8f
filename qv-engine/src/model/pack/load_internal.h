#pragma once
// Readers of the document's records, shared by the files of the loader.
#include "pack/pack.h"

namespace qv::pack {

TextResult<Procedure> read_procedure(const JsonValue& object);
TextResult<Relation> read_relation(const JsonValue& object);

// A text read as a double: optional sign, digits with an optional point and
// exponent, or inf, infinity, nan in any letter case; surrounding white space
// is ignored.
TextResult<double> parse_float_literal(std::string_view text);

}  // namespace qv::pack
