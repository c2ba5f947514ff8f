// What the relation reader knows of a question before it looks at any
// relation: the wording it cannot read, the situations and quantities the
// question states, and which labelled quantity it asks for.
#include <algorithm>

#include "ask/index/form_reader.h"
#include "ask/reader/relation_reader.h"
#include "ask/words/words.h"

namespace qv::ask {

namespace {

// Counted in bytes. A shorter one-word phrase has to occur as a whole word, since so few letters
// would begin many unrelated words.
constexpr std::size_t kShortestWordStem = 6;

const JsonArray kNoItems;

// A list of the terms that is missing or not a list counts as empty.
const JsonArray& term_items(const pack::Pack& pack, std::string_view key) {
  const JsonValue* member = pack.terms.find(key);
  const JsonArray* items = member ? member->as_array() : nullptr;
  return items ? *items : kNoItems;
}

std::string not_read_note(const std::string& phrase) { return "the wording '" + phrase + "' is not read by this reader"; }

// A one-word stem such as "decelerat" also matches the words it begins.
bool stem_begins_a_word(const std::vector<std::string>& words, const std::string& phrase) {
  const std::vector<std::string> stem = phrase_words(phrase);
  if (stem.size() != 1 || stem.front().size() < kShortestWordStem) return false;
  return std::any_of(words.begin(), words.end(), [&](const std::string& word) { return word.starts_with(stem.front()); });
}

// Every note made here ends up as a doubt on each reading of a relation, so one matching phrase
// keeps them all incomplete. Phrases under "unsupported" must occur whole; those under "sign" and
// "refine" may also match as stems.
void note_wording_not_read(const pack::Pack& pack, QuestionContext& context) {
  for (const std::string& phrase : pack::member_text_list(pack.terms, "unsupported")) {
    if (phrase_occurs(context.words, phrase)) context.notes.push_back(not_read_note(phrase));
  }
  for (std::string_view key : {"sign", "refine"}) {
    for (const std::string& phrase : pack::member_text_list(pack.terms, key)) {
      if (phrase_occurs(context.words, phrase) || stem_begins_a_word(context.words, phrase)) {
        context.notes.push_back(not_read_note(phrase));
      }
    }
  }
}

void read_stated_quantities(const TokenList& tokens, QuestionContext& context) {
  for (std::size_t i = 0; i < tokens.size();) {
    const Token& token = tokens[i];
    // A number after "^" is a power. Kept as a stated quantity it would need a symbol of its own,
    // and read_relation gives up when a quantity finds none.
    const bool exponent = i > 0 && tokens[i - 1].text == "^";
    if (token.kind == TokenKind::Number && !exponent) {
      StatedQuantity quantity{token.text, {}, {}};
      std::size_t unit_tokens = 0;
      if (std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), i)) {
        quantity.text += " " + unit->text;
        quantity.dimension = unit->unit.dim;
        unit_tokens = unit->used;
      }
      quantity.context = context_words_around(tokens, i, unit_tokens);
      context.stated.push_back(std::move(quantity));
      // Passes the number and its unit together: with one unit token the index moves by 2, so
      // digits inside a unit are not taken for another quantity.
      i += unit_tokens + 1;
      continue;
    }
    // Stated quantities are single numbers, so a list is placed on no symbol and is reported
    // instead.
    if (token.kind == TokenKind::List) context.notes.push_back("a list of values");
    ++i;
  }
}

// A quantity written with a unit of the kind's dimension states the kind's tag.
void read_kind_tags(const pack::Pack& pack, QuestionContext& context) {
  const JsonValue* kind_tags = pack.terms.find("kind_tags");
  const JsonObject* entries = kind_tags ? kind_tags->as_object() : nullptr;
  if (entries == nullptr) return;
  for (const auto& [kind_name, tag] : *entries) {
    auto kind = pack.kinds.find(kind_name);
    if (kind == pack.kinds.end()) continue;
    const bool stated = std::any_of(context.stated.begin(), context.stated.end(), [&](const StatedQuantity& q) {
      // Bare numbers have the all-zero dimension; without the first test one of them would state
      // the tag of every dimensionless kind listed.
      return !units::is_dimensionless(q.dimension) && q.dimension.exps == kind->second.dim.exps;
    });
    if (stated) context.stated_tags.insert(tag.as_string() ? *tag.as_string() : std::string());
  }
}

}  // namespace

QuestionContext read_question_context(const pack::Pack& pack, const TokenList& tokens) {
  QuestionContext context;
  context.words = token_words(tokens);
  note_wording_not_read(pack, context);
  for (const JsonValue& entry : term_items(pack, "context")) {
    if (phrase_occurs(context.words, pack::member_text(entry, "phrase"))) {
      context.stated_tags.insert(pack::member_text(entry, "tag"));
    }
  }
  read_stated_quantities(tokens, context);
  read_kind_tags(pack, context);
  // Runs last, when the tags from phrases and from units are both in stated_tags.
  for (const std::string& tag : pack::member_text_list(pack.terms, "role_default_tags")) {
    if (context.stated_tags.count(tag) != 0) context.notes.push_back("the wording sets which state a stated quantity belongs to");
  }
  return context;
}

AskedQuantity read_asked_quantity(const pack::Pack& pack, const TokenList& tokens) {
  AskedQuantity asked;
  const std::size_t question = find_question_word(tokens).first;
  // "how" opens labels such as "how far" and "how long".
  if (question < tokens.size() && tokens[question].lower == "how") asked.asked.push_back("how");
  for (const std::string& word : asked_words(tokens)) {
    // Labels are matched word by word, so "stopping-distance" has to become "stopping" and
    // "distance".
    for (std::string& piece : split_text(word, '-')) {
      if (!piece.empty()) asked.asked.push_back(std::move(piece));
    }
  }
  // The list keeps the order and the stop words for matching label phrases; asked_set drops both
  // for comparing with descriptions.
  for (const std::string& word : asked.asked) {
    std::string normal = normalize_word(word);
    if (!is_stop_word(normal)) asked.asked_set.insert(std::move(normal));
  }

  // The longest label phrase among the asked words; two of that length that
  // name different quantities leave the question without a label.
  std::vector<const std::pair<const std::string, pack::LabelTarget>*> labels;
  for (const auto& label : pack.labels) labels.push_back(&label);
  // Sorting by phrase makes the outcome independent of the container's order: of two equally long
  // phrases for the same kind and role, the alphabetically first gives label_words.
  std::sort(labels.begin(), labels.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
  std::vector<std::string> best_words;
  bool tie = false;
  for (const auto* label : labels) {
    std::vector<std::string> words = phrase_words(label->first);
    if (words.size() < best_words.size() || !contains_run(asked.asked, words)) continue;
    const pack::LabelTarget& target = label->second;
    // A longer phrase also settles a tie among shorter ones: if "speed" and "time" both match and
    // tie, a later "travel time" wins alone.
    if (words.size() > best_words.size()) {
      asked.label = target;
      best_words = std::move(words);
      tie = false;
    } else if (asked.label->kind != target.kind || asked.label->role != target.role) {
      tie = true;
    }
  }
  if (tie) asked.label.reset();
  for (const std::string& word : best_words) asked.label_words.insert(normalize_word(word));
  for (const std::string& word : asked.asked_set) {
    // "how" was added above as a possible part of a label, so it is not reported when the label
    // lacks it.
    if (asked.label_words.count(word) == 0 && word != "how") asked.unread_words.push_back(word);
  }
  // asked_word_not_described reports the first word it cannot explain, so this order decides which
  // one the message names.
  std::sort(asked.unread_words.begin(), asked.unread_words.end());
  return asked;
}

}  // namespace qv::ask
