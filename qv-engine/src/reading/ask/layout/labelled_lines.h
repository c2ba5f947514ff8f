#pragma once
// Questions pasted as engineers keep their notes: a report's data block
// ("3.1 Design data", "Design speed, V (mph) = 55"), Markdown ("## Inputs",
// "- **arrival rate:** `36 veh/h`", a pipe table of names and values). The
// tokenizer reads a line break as a space, so the lines are read before it:
// layout marks and the numbering of lines go, a labelled line is written as its
// name with its value and unit, and a line that holds one item ends its clause.
#include <string>
#include <string_view>
#include <vector>

#include "pack/pack.h"

namespace qv::ask {

// The question with its layout read; a label's unit of another kind than its
// value's adds a doubt naming both, so that the question is asked back.
std::string with_labelled_lines_read(const pack::Pack& pack, std::string_view question,
                                     std::vector<std::string>& doubts);

}  // namespace qv::ask
