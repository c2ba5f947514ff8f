// The failures of a relation solve explained in the words of the user's
// quantities: their descriptions, units and sign rules.
#include <charconv>
#include <cmath>
#include <string>

#include "engine/relations.h"
#include "num/sigfig.h"
#include "text/text_util.h"

namespace qv {
namespace {

// Turns a failed relation outcome into a sentence for the user. explain_domain_failure finds the
// symbol the outcome names, gathers that symbol's words in one SymbolWords, and lets std::visit
// pick the explain overload for the outcome's type. The SignViolation overload also takes the map
// of shown texts, so that it can quote an input as it was recorded. An empty result means that
// nothing could be explained; RelationSolve::answer_failed then falls back on a shorter message.
constexpr std::string_view kInconsistentInputsHint =
    "These inputs cannot all hold at once: check each value and its unit.";

// The words and units a message uses for one symbol.
struct SymbolWords {
  std::string phrase;       // its description, or its kind in words
  std::string unit_suffix;  // " m/s", or nothing for a dimensionless kind
  // Completes "it must be ..."; a sign other than "positive" or "nonnegative" gives "valid".
  std::string rule_word;

  // The suffix carries its own leading space, so a dimensionless value ends without a stray blank.
  std::string value_text(double value) const { return format_significant(4, value) + unit_suffix; }
};

SymbolWords words_for(const pack::RelationSymbol& symbol, const pack::Pack& pack) {
  SymbolWords words;
  words.phrase = symbol.desc.empty() ? underscores_as_spaces(symbol.kind) : symbol.desc;
  // A kind the pack lacks, or one whose unit is empty or "1", leaves the suffix empty.
  auto kind = pack.kinds.find(symbol.kind);
  if (kind != pack.kinds.end() && !kind->second.unit.empty() && kind->second.unit != "1") {
    words.unit_suffix = " " + kind->second.unit;
  }
  if (symbol.sign == "positive") {
    words.rule_word = "greater than zero";
  } else if (symbol.sign == "nonnegative") {
    words.rule_word = "zero or more";
  } else {
    words.rule_word = "valid";
  }
  return words;
}

// floor(m) written as a whole number: the decimal exponent of a magnitude.
std::string decimal_exponent(double magnitude) {
  // The magnitude is already a base-10 logarithm, and floor rounds towards minus infinity: 308.7
  // becomes 308, but -310.2 becomes -311.
  return decimal_text(std::floor(magnitude), std::chars_format::fixed, 0);
}

std::string joined_value_texts(const std::vector<double>& values, const SymbolWords& words) {
  std::string out;
  for (double v : values) {
    if (!out.empty()) out += ", ";
    out += words.value_text(v);
  }
  return out;
}

// A compile-time test for a member `name` serves the outcome types alike. The empty string is
// static because a reference is returned, and it must outlive the call.
const std::string& outcome_name(const RelationOutcome& failed) {
  static const std::string kNone;
  return std::visit(
      [](const auto& o) -> const std::string& {
        if constexpr (requires { o.name; }) {
          return o.name;
        } else {
          return kNone;
        }
      },
      failed);
}

std::string explain(const outcome::SignViolation& o, const SymbolWords& w,
                    const std::map<std::string, std::string>& shown) {
  // The recorded text keeps the unit the user wrote; without an entry, the value is formatted with
  // the unit of its kind.
  auto given = shown.find(o.name);
  std::string given_text = given != shown.end() ? given->second : w.value_text(o.value);
  return w.phrase + " (" + o.name + ") must be " + w.rule_word + ", but it was given as " + given_text +
         ". Check this input.";
}

std::string explain(const outcome::NoAdmissible& o, const SymbolWords& w) {
  // Only the first rejected value is quoted. The test comes first because front() on an empty
  // vector is undefined.
  std::string first = o.rejected.empty() ? std::string() : w.value_text(o.rejected.front());
  return "with these inputs, " + w.phrase + " (" + o.name + ") would come out as " + first +
         ", which is impossible: it must be " + w.rule_word + ". " + std::string(kInconsistentInputsHint);
}

std::string explain(const outcome::NoRealValue& o, const SymbolWords& w) {
  return "with these inputs, no real value of " + w.phrase + " (" + o.name +
         ") satisfies the formula (it would need, for example, the square root or logarithm of a negative "
         "number, or a division by zero). " +
         std::string(kInconsistentInputsHint);
}

std::string explain(const outcome::Ambiguous& o, const SymbolWords& w) {
  return "these inputs allow " + std::to_string(o.values.size()) + " values of " + w.phrase + " (" + o.name +
         "): " + joined_value_texts(o.values, w) +
         ". The formula alone cannot choose between them; use a capability or a condition that tells them apart.";
}

std::string explain(const outcome::OutOfRange& o, const SymbolWords& w) {
  std::string head = "with these inputs, " + w.phrase + " (" + o.name + ") comes out at about 1e" +
                     decimal_exponent(o.magnitude) + w.unit_suffix;
  // The sign of the logarithm separates overflow from underflow: 310.4 reads as "1e310" and too
  // large, -320.5 as "1e-321" and too small.
  if (o.magnitude >= 0.0) return head + ", larger than the largest number this program can represent (about 1e308).";
  return head + ", smaller than the smallest number this program can represent (about 1e-308): it is effectively zero.";
}

std::string explain(const outcome::Unreliable& o, const SymbolWords& w) {
  return "with these inputs " + w.phrase + " (" + o.name +
         ") cannot be computed reliably: nearly equal quantities cancel in the formula and no digit of the result "
         "survives in double precision. Check each value and its unit.";
}

std::string explain(const outcome::ImpossibleSign& o, const SymbolWords& w) {
  // The sign is written separately, since the logarithm describes only the absolute value: sign -1
  // with magnitude 309.2 gives "-1e309".
  return "with these inputs, " + w.phrase + " (" + o.name + ") would come out at about " +
         (o.sign < 0.0 ? "-" : "") + "1e" + decimal_exponent(o.magnitude) + w.unit_suffix +
         ", which is impossible: it must be " + w.rule_word + ". " + std::string(kInconsistentInputsHint);
}

}  // namespace

std::string explain_domain_failure(std::span<const pack::RelationSymbol> symbols, const pack::Pack& pack,
                                   const RelationOutcome& failed, const std::map<std::string, std::string>& shown) {
  const std::string& name = outcome_name(failed);
  const pack::RelationSymbol* symbol = nullptr;
  for (const pack::RelationSymbol& s : symbols) {
    if (s.name == name) {
      symbol = &s;
      break;
    }
  }
  // The name is looked up before the words are built, because words_for needs a real symbol; an
  // unknown name yields the empty string.
  if (symbol == nullptr || std::holds_alternative<outcome::Solved>(failed)) return {};
  SymbolWords words = words_for(*symbol, pack);
  return std::visit(
      [&](const auto& o) -> std::string {
        using T = std::decay_t<decltype(o)>;
        // std::visit instantiates this lambda for each alternative, and no explain overload
        // accepts Solved, so the branch is needed to compile although the test above has already
        // returned.
        if constexpr (std::is_same_v<T, outcome::Solved>) {
          return {};
        } else if constexpr (std::is_same_v<T, outcome::SignViolation>) {
          return explain(o, words, shown);
        } else {
          return explain(o, words);
        }
      },
      failed);
}

}  // namespace qv
