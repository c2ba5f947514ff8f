#pragma once
// What a value is per, for or of, written beside it: "3 s per phase", "3 s
// a phase", "3 s/phase", "3 s in each phase", "1100 veh/h together", "12 s
// in total", "each phase loses 3 s", and "according to" ("per the manual",
// "as per Table 3"). One reader for the question and for a field, so that
// both read a qualifier alike.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "values/tokens.h"

namespace qv::ask {

enum class QualifierKind : std::uint8_t {
  each,    // the value is of one item ("per phase", "each", "/wheel")
  all,     // the value is of all the items ("together", "in total", "for all lanes")
  source,  // where the value comes from ("per the manual", "as per Table 3"): the value as written
};

struct ValueQualifier {
  QualifierKind kind = QualifierKind::each;
  std::string noun;        // the item, in lower case as written ("phase", "booths", "front tyre"); empty where none is named
  std::size_t first = 0;   // the qualifier's tokens [first, last); before a value, its clause
  std::size_t last = 0;
};

// A remark written after a value and its unit in marks of its own: in a
// bracket or brace right after it ("800 veh/h (all booths together)"), after
// a dash or a spaced slash ("4 s - per phase", "4 s / lane", "4 s /approach")
// or in words joined by hyphens ("4 s per-phase"). It runs to its closing
// bracket, else to the end of the value's clause (a clause mark, "and", "or",
// "but"); a remark that holds a value of its own (other than a source's
// number, "as per Table 3") is no remark of this value but a clause of that
// one. Its words stand apart as written plainly, a leading slash as "per",
// so that what it says reads as the same words without the marks would.
struct ValueRemark {
  std::size_t first = 0;  // the question's tokens of the remark, its marks included
  std::size_t last = 0;
  TokenList words;                          // the remark as plain words (and the marks inside a bracket)
  std::optional<ValueQualifier> qualifier;  // what the value is per, for or of; its tokens index `words`
};
std::optional<ValueRemark> remark_after(const TokenList& tokens, std::size_t after);

// The qualifier that starts at `after`, the token right after a value and
// its unit, or that its remark holds; none where what stands there begins the
// next thought (a mark other than a joined "/", a clause word, a preposition
// of place) or composes the unit (the unit reader took that).
std::optional<ValueQualifier> qualifier_after(const TokenList& tokens, std::size_t after);

// A qualifier further on in the value's clause, past words that are not one
// ("2 s lost each phase", "4 s of lost time per phase"), up to a separator or
// a word that opens the next thought; its tokens start at `after`. Only for
// a value with a unit: after a count ("3 toll booths each serving ...") the
// words are of the items counted.
std::optional<ValueQualifier> qualifier_in_clause(const TokenList& tokens, std::size_t after);

// The qualifier in the words of the value's own clause before the number at
// `p`, back to a separator (a clause mark, "and", another value): "lost time
// per phase = 3 s", "each phase loses 3 s", "the booths together serve ...".
std::optional<ValueQualifier> qualifier_before(const TokenList& tokens, std::size_t p);

// The one qualifier of the value at `p` whose unit (a rate in words
// included: "60 per hour") ends before `after`: right after it, further on
// in its clause where it has a unit, else in its clause before it. Every
// reader of a value's qualifier asks here, whatever input the value went to.
struct ClauseQualifier {
  ValueQualifier qualifier;
  bool before = false;  // written in the clause before the value
};
std::optional<ClauseQualifier> qualifier_of_value(const TokenList& tokens, std::size_t p, std::size_t after,
                                                  bool has_unit);

// "Four phases, 3 s lost each", "4 phases with 3.5 s lost in each": the
// item an "each" without one of its own is of, the word after the count
// written last before the value at `p` in its sentence, with no other value
// between; none where no count stands there.
std::optional<std::string> item_counted_before(const TokenList& tokens, std::size_t p);

}  // namespace qv::ask
