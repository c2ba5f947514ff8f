// One reading per relation among the ranked candidates: the asked label picks
// the target symbol, the stated quantities go to the other symbols by
// dimension and by the words around them, and the wording may imply more.
#include <algorithm>
#include <cmath>

#include "ask/reader/relation_reader.h"
#include "ask/reader/target.h"
#include "ask/words/words.h"
#include "engine/relation_solve.h"
#include "num/float_text.h"

namespace qv::ask {

namespace {

constexpr std::size_t kMostRelationCandidates = 40;
constexpr float kPlacementMargin = 1.25f;
// Sets a quantity's only fitting symbol apart even when no nearby word matches: a context score of
// 0.0 becomes 1.0, above the 0.0 of symbols it does not fit.
constexpr float kOnlyFittingSymbolBonus = 1.0f;

using Symbols = std::vector<const pack::RelationSymbol*>;

bool is_stated(const QuestionContext& context, const std::string& tag) { return context.stated_tags.count(tag) != 0; }

// The symbol of the asked label's kind (and role, unless plain); among
// several, the one whose description holds clearly the most asked words.
const pack::RelationSymbol* choose_target_symbol(const pack::Relation& relation, const AskedQuantity& asked) {
  const pack::LabelTarget& label = *asked.label;
  std::vector<std::pair<std::size_t, const pack::RelationSymbol*>> matching;
  for (const pack::RelationSymbol& symbol : relation.symbols) {
    if (symbol.kind == label.kind && (label.role == "plain" || symbol.role == label.role)) {
      matching.emplace_back(0, &symbol);
    }
  }
  if (matching.size() <= 1) return matching.empty() ? nullptr : matching.front().second;
  for (auto& [count, symbol] : matching) {
    count = count_common_words(asked.asked_set, string_set_from_list(content_words(symbol->desc)));
  }
  std::stable_sort(matching.begin(), matching.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // The list is sorted by count and has at least two entries. Counts 2 and 1 pick the first; 2 and
  // 2, or 0 and 0, pick none, and the relation then gives no reading.
  if (matching[0].first == 0 || matching[0].first == matching[1].first) return nullptr;
  return matching.front().second;
}

// The words of a symbol's description and of the labels of its kind and role.
StringSet symbol_word_set(const pack::Pack& pack, const pack::RelationSymbol& symbol) {
  StringSet set = string_set_from_list(content_words(symbol.desc));
  for (const auto& [phrase, label] : pack.labels) {
    // Unlike in choose_target_symbol, "plain" is no wildcard here: a label adds its words only to
    // symbols of exactly its role.
    if (label.kind == symbol.kind && label.role == symbol.role) add_content_words(set, phrase);
  }
  return set;
}

// A bare number, with all exponents zero, fits only dimensionless kinds; a kind the pack does not
// list fits nothing.
bool kind_has_dimension(const pack::Pack& pack, const std::string& kind, const units::Dimension& dimension) {
  auto found = pack.kinds.find(kind);
  return found != pack.kinds.end() && found->second.dim.exps == dimension.exps;
}

// Rows are the stated quantities and columns the inputs, in the order of context.stated and
// inputs; read_relation uses the assigned pairs as indexes into both. An entry stays 0.0 where the
// dimensions differ.
ScoreMatrix placement_scores(const pack::Pack& pack, const AskIndex& index, const QuestionContext& context,
                             const Symbols& inputs) {
  ScoreMatrix matrix = repeat_score_row(std::vector<float>(inputs.size(), 0.0f), context.stated.size());
  if (inputs.empty() || pack.kinds.empty()) return matrix;
  std::vector<StringSet> word_sets;
  for (const pack::RelationSymbol* symbol : inputs) word_sets.push_back(symbol_word_set(pack, *symbol));
  for (std::size_t q = 0; q < context.stated.size(); ++q) {
    const StatedQuantity& quantity = context.stated[q];
    // Counted for each quantity: with one speed symbol among the inputs, "100 km/h" gets the bonus
    // there; with two, the surrounding words alone decide.
    const auto fitting = std::count_if(inputs.begin(), inputs.end(), [&](const pack::RelationSymbol* s) {
      return kind_has_dimension(pack, s->kind, quantity.dimension);
    });
    for (std::size_t s = 0; s < inputs.size(); ++s) {
      if (!kind_has_dimension(pack, inputs[s]->kind, quantity.dimension)) continue;
      float score = context_score(quantity.context, word_sets[s], index.term_weights);
      if (fitting == 1) score = score + kOnlyFittingSymbolBonus;
      matrix[q][s] = score;
    }
  }
  return matrix;
}

// "from rest" gives the initial speed 0.0 m/s. An entry whose value is not a
// number supplies nothing rather than a value that cannot be solved with.
void add_implied_values(const pack::Pack& pack, const QuestionContext& context, const Symbols& inputs,
                        ReadInputMap& read) {
  const JsonValue* implied = pack.terms.find("implied");
  const JsonArray* entries = implied ? implied->as_array() : nullptr;
  if (entries == nullptr) return;
  for (const JsonValue& entry : *entries) {
    if (!phrase_occurs(context.words, pack::member_text(entry, "phrase"))) continue;
    const JsonValue* number = entry.find("value");
    const std::optional<double> value = number && number->is_number() ? number->as_double() : std::nullopt;
    // The value is written out as text below, so infinity or NaN must not get through.
    if (!value || !std::isfinite(*value)) continue;
    const std::string kind = pack::member_text(entry, "kind");
    const std::string role = entry.find("role") ? pack::member_text(entry, "role") : std::string("plain");
    for (const pack::RelationSymbol* symbol : inputs) {
      // A stated value is kept over an implied one. One entry fills one symbol, the first free one
      // in the relation's order, so a second entry of the same kind and role takes the next.
      if (symbol->kind != kind || symbol->role != role || read.count(symbol->name) != 0) continue;
      put_input(read, symbol->name, raw_text(float_repr(*value) + " " + pack::member_text(entry, "unit")));
      break;
    }
  }
}

// A symbol with a default is needed only when the question states a
// situation in which its default does not hold.
bool is_needed(const pack::RelationSymbol& symbol, const QuestionContext& context) {
  if (!symbol.default_value) return true;
  if (context.stated_tags.empty()) return false;
  // With a default that holds unless "wet" is stated, a question stating "wet" makes the symbol
  // needed; other tags leave the default in place.
  const std::vector<std::string>& unless = symbol.default_value->unless;
  return std::any_of(unless.begin(), unless.end(), [&](const std::string& tag) { return is_stated(context, tag); });
}

std::optional<std::string> asked_word_not_described(const pack::RelationSymbol& target, const AskedQuantity& asked) {
  if (asked.unread_words.empty()) return std::nullopt;
  StringSet described = string_set_from_list(content_words(target.desc));
  // The kind and role names count as description too, so an asked word found only there raises no
  // doubt.
  insert_split_words(target.kind, described);
  insert_split_words(target.role, described);
  for (const std::string& word : asked.unread_words) {
    if (described.count(word) == 0 && !is_generic_data_word(word)) return word;
  }
  return std::nullopt;
}

}  // namespace

// Returns nothing where the relation cannot be the one meant: no clear target, an excluded
// situation stated, or a quantity left over. A lesser gap, such as an unstated requirement or a
// missing input, is kept as a doubt or a need, so the reading exists but is incomplete.
std::optional<Reading> read_relation(const pack::Pack& pack, const AskIndex& index, const RankedCapability& candidate,
                                     const QuestionContext& context, const AskedQuantity& asked) {
  const pack::Relation* relation = find_relation(pack.relations, index.capabilities[candidate.index].key);
  if (relation == nullptr || !asked.label) return std::nullopt;
  const pack::RelationSymbol* target = choose_target_symbol(*relation, asked);
  if (target == nullptr) return std::nullopt;

  Reading reading;
  reading.capability = relation->key;
  reading.target = target->name;
  for (const std::string& tag : relation->requirements) {
    if (is_stated(context, tag)) continue;
    std::string situation = tag;
    std::replace(situation.begin(), situation.end(), '_', ' ');
    reading.doubts.push_back("the situation '" + situation + "' is not stated");
  }
  if (std::any_of(relation->excludes.begin(), relation->excludes.end(),
                  [&](const std::string& tag) { return is_stated(context, tag); })) {
    return std::nullopt;
  }

  Symbols inputs;
  for (const pack::RelationSymbol& symbol : relation->symbols) {
    // The target is what is asked, so no stated or implied value can be placed on it.
    if (symbol.name != target->name) inputs.push_back(&symbol);
  }
  const Assignment placed = assign_by_margin(placement_scores(pack, index, context, inputs), kPlacementMargin);
  // A single quantity without a symbol rejects the relation, so no stated value is dropped
  // silently. That is why unread stays 0 in these readings.
  if (placed.unassigned_rows.size() != 0) return std::nullopt;
  ReadInputMap read;
  for (const auto& [q, s] : placed.pairs) put_input(read, inputs[s]->name, raw_text(context.stated[q].text));
  // Comes after the stated values, which it leaves untouched, and before the needs, so that a
  // symbol filled here is not reported missing.
  add_implied_values(pack, context, inputs, read);

  // Has to run before the next loop, since take_input empties the map and filled symbols would
  // then look missing.
  for (const pack::RelationSymbol* symbol : inputs) {
    if (read.count(symbol->name) == 0 && is_needed(*symbol, context)) reading.needs.push_back(symbol->name);
  }
  // Walks the relation's symbols, not the unordered map, to give the inputs a fixed order.
  for (const pack::RelationSymbol& symbol : relation->symbols) {
    if (std::optional<RawInput> value = take_input(read, symbol.name)) reading.inputs.emplace_back(symbol.name, std::move(*value));
  }
  // Wording the reader cannot read concerns the whole question, so each relation's reading carries
  // it and is incomplete.
  reading.doubts.insert(reading.doubts.end(), context.notes.begin(), context.notes.end());
  if (std::optional<std::string> word = asked_word_not_described(*target, asked)) {
    reading.doubts.push_back("the asked '" + *word + "' is not part of " + target->desc);
  }
  reading.score = candidate.score;
  return reading;
}

RelationReadings read_context_terms(const pack::Pack& pack, const AskIndex& index, const TokenList& tokens,
                                    const std::vector<RankedCapability>& candidates) {
  QuestionContext context = read_question_context(pack, tokens);
  const AskedQuantity asked = read_asked_quantity(pack, tokens);
  RelationReadings result;
  for (std::size_t k = 0; k < candidates.size() && k < kMostRelationCandidates; ++k) {
    if (std::optional<Reading> reading = read_relation(pack, index, candidates[k], context, asked)) {
      result.readings.push_back(std::move(*reading));
    }
  }
  // Added after the loop, so it goes into the returned notes and not into a reading's doubts;
  // without a label there are no readings.
  if (!asked.label) context.notes.push_back("the asked quantity is not named");
  result.notes = std::move(context.notes);
  return result;
}

}  // namespace qv::ask
