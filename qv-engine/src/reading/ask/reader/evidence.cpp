#include "ask/reader/evidence.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

#include "values/chars.h"
#include "ask/reader/reader_sets.h"
#include "ask/reader/target.h"
#include "ask/words/reader_words.h"
#include "ask/words/words.h"
#include "text/text_util.h"
#include "text/unicode.h"
#include "text/utf8.h"
#include "units/units.h"

namespace qv::ask {

namespace {

// The weights of the key's and the keywords' fields: only the name weighs more.
constexpr float kKeyFieldWeight = 3.5f;
constexpr float kKeywordFieldWeight = 3.0f;
constexpr std::size_t kLeastMisspeltLetters = 7;
// Shorter joined symbols ("tr", "vf") are ordinary letters as often.
constexpr std::size_t kLeastJoinedSymbolChars = 4;
// A word before a single letter that names a method ("Erlang B"); "of a" names nothing.
constexpr std::size_t kLeastNamedWordChars = 4;
// Below this share of the question's words a capability is not what the question is about.
constexpr float kLeastOwnWordShare = 0.3f;

std::optional<std::size_t> capability_position(const AskIndex& index, const std::string& key) {
  for (std::size_t k = 0; k < index.capabilities.size(); ++k) {
    if (index.capabilities[k].key == key) return k;
  }
  return std::nullopt;
}

// Symbols such as "C_D", "v_max", "kj" or "P0"; single letters ("a", "v")
// and symbols that are words ("route", "speeds") are ordinary words as often.
bool looks_like_a_symbol(const std::string& symbol) {
  if (symbol.size() < 2) return false;
  if (symbol.size() <= 3) return true;
  for (char c : symbol) {
    if (c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return true;
  }
  return false;
}

bool writes_a_symbol(const pack::Procedure& procedure, const TokenList& tokens) {
  auto written = [&](const std::string& symbol) {
    if (!looks_like_a_symbol(symbol)) return false;
    // "Rmin", "emax": a symbol with a subscript is written without its "_" as often.
    const std::string joined = symbol.find('_') == std::string::npos ? std::string() : joined_symbol(symbol);
    for (const Token& token : tokens) {
      if (token.kind != TokenKind::Word) continue;
      if (token.text == symbol || (joined.size() >= kLeastJoinedSymbolChars && token.lower == joined)) return true;
    }
    return false;
  };
  for (const pack::InputSpec& input : procedure.inputs) {
    if (written(input.symbol)) return true;
  }
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (written(output.symbol)) return true;
  }
  return false;
}

bool writes_a_unit(const TokenList& tokens) {
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (tokens[p].kind == TokenKind::Number && read_stated_unit(tokens, p)) return true;
  }
  return false;
}

// The content words of the question in order.
std::vector<std::string> question_words(const TokenList& tokens) {
  std::vector<std::string> words;
  for (const Token& token : tokens) {
    if (token.kind != TokenKind::Word) continue;
    for (std::string& word : content_words(token.lower)) words.push_back(std::move(word));
  }
  return words;
}

// Two words next to each other in both.
bool shares_a_word_pair(const std::vector<std::string>& phrase, const std::vector<std::string>& question) {
  for (std::size_t i = 0; i + 1 < phrase.size(); ++i) {
    for (std::size_t j = 0; j + 1 < question.size(); ++j) {
      if (phrase[i] == question[j] && phrase[i + 1] == question[j + 1]) return true;
    }
  }
  return false;
}

bool says_all(const std::vector<std::string>& words, const StringSet& question) {
  if (words.empty()) return false;
  for (const std::string& word : words) {
    if (question.count(word) == 0) return false;
  }
  return true;
}

// What one capability has to go on in one question.
struct EvidenceContext {
  const AskIndex& index;
  const pack::Procedure& procedure;
  std::size_t position;
  std::vector<std::string> sequence;  // the question's content words in order
  StringSet question;
  float unique_weight;

  // A word that a single capability uses is its own.
  bool telling(const std::string& word) const { return is_telling_word(index, word); }
  bool unique_in_question(const std::string& word) const {
    return question.count(word) != 0 && term_weight(index, word) >= unique_weight;
  }
  const std::vector<TermField>& fields() const { return index.capabilities[position].fields; }
};

// A word the capability's texts hold that `word`, unknown to the model,
// stands for: one edit off where the word is long ("stoping"; a short one has
// real neighbours, "steel" is no "steer"), or its letters without vowels
// ("pctl", "brk"), unless it is a unit ("GWh" is no "growth").
const std::string* word_meant(const TermField& field, const std::string& word, const StringSet& units) {
  if (utf8_char_count(word) >= kLeastMisspeltLetters) {
    if (const std::string* near = near_word(field.terms, word)) return near;
  }
  if (units.count(word) != 0) return nullptr;
  const auto form = std::find_if(field.terms.begin(), field.terms.end(),
                                 [&](const std::string& term) { return is_consonant_form_of(word, term); });
  return form == field.terms.end() ? nullptr : &*form;
}

// The words the question writes as units ("GWh", "vph"), lower case.
StringSet unit_words(const TokenList& tokens) {
  StringSet units;
  for (const Token& token : tokens) {
    if (token.kind == TokenKind::Word && units::parse_unit(token.text).ok()) units.insert(token.lower);
  }
  return units;
}

void correct_misspellings(const AskIndex& index, std::size_t position, const TokenList& tokens,
                          std::vector<std::string>& words) {
  const StringSet units = unit_words(tokens);
  for (std::string& word : words) {
    if (index.term_weights.count(word) != 0) continue;
    for (const TermField& field : index.capabilities[position].fields) {
      if (const std::string* meant = word_meant(field, word, units)) {
        word = *meant;
        break;
      }
    }
  }
}

EvidenceContext evidence_context(const AskIndex& index, const pack::Procedure& procedure, std::size_t position,
                                 const TokenList& tokens) {
  std::vector<std::string> sequence = question_words(tokens);
  correct_misspellings(index, position, tokens, sequence);
  StringSet question(sequence.begin(), sequence.end());
  const float n = static_cast<float>(index.capabilities.size());
  return EvidenceContext{index, procedure, position, std::move(sequence), std::move(question),
                         std::log(n + 1.0f) - 1e-3f};
}

// Values placed on its inputs tell it when they are several and outnumber
// what it still needs and what it left unplaced, or when values and telling
// words of its name, key or keywords are three or more. One value beside one
// word ("a circle of radius 5 cm") or numbers that mostly belong elsewhere
// ("a 2 kg ball at 3 m/s") fit too many questions of other fields, and plain
// numbers without a unit ("72 out of 90") tell nothing without two such
// words, or one when they fill every input.
bool values_tell(const EvidenceContext& c, const TokenList& tokens, const Reading& reading) {
  if (reading.inputs.empty()) return false;
  std::size_t words = 0;
  for (const std::string& word : c.question) {
    if (!c.telling(word)) continue;
    for (const TermField& field : c.fields()) {
      if (field.weight >= kKeywordFieldWeight && field.terms.count(word) != 0) {
        ++words;
        break;
      }
    }
  }
  const std::size_t placed = reading.inputs.size();
  const bool fills_it = placed >= 2 && reading.needs.empty() && reading.unread == 0;
  if (!writes_a_unit(tokens) && words < (fills_it ? 1u : 2u)) return false;
  // Values in real units fit questions of other fields too ("a 100 mm pipe at
  // 1.5 m/s"): without one telling word of its own they tell nothing.
  if (words == 0) return false;
  return (placed >= 2 && placed > reading.unread + reading.needs.size()) || (words >= 1 && placed + words >= 3);
}

// Two telling words of its name, or a phrase of its name or key
// ("braking distance", "running time").
bool name_tells(const EvidenceContext& c) {
  std::size_t name_words = 0;
  for (const std::string& word : c.index.name_words[c.position].words) {
    name_words += c.question.count(word) && c.telling(word);
  }
  if (name_words >= 2) return true;
  for (const std::string& text : {c.procedure.name, underscores_as_spaces(c.procedure.key)}) {
    if (shares_a_word_pair(content_words(text), c.sequence)) return true;
  }
  return false;
}

// "utilities ... what fraction of people pick each?": two telling words of
// its name, its keywords or the meaning of the result asked, one of them of
// its name or keywords; the result's words alone ("standard deviation of 12,
// 15, 18") are any statistics.
bool asked_result_tells(const EvidenceContext& c, const Reading& reading) {
  const auto output = std::find_if(c.procedure.outputs.begin(), c.procedure.outputs.end(),
                                   [&](const pack::OutputSpec& o) { return reading.target == o.symbol; });
  if (output == c.procedure.outputs.end()) return false;
  StringSet named;
  add_content_words(named, c.procedure.name);
  for (const std::string& keyword : c.procedure.keywords) add_content_words(named, keyword);
  StringSet asked;
  add_content_words(asked, output->meaning);
  std::size_t of_name = 0;
  std::size_t of_result = 0;
  for (const std::string& word : c.question) {
    if (!c.telling(word)) continue;
    of_name += named.count(word);
    of_result += named.count(word) == 0 && asked.count(word) != 0;
  }
  return of_name >= 1 && of_name + of_result >= 2;
}

// Another word of its texts besides `own`: a word no other capability uses
// still needs company ("tips to stay focused" is no rollover).
bool says_another_of_its_words(const EvidenceContext& c, const std::string& own) {
  for (const std::string& word : c.question) {
    if (word == own) continue;
    for (const TermField& field : c.fields()) {
      if (field.terms.count(word) != 0) return true;
    }
  }
  return false;
}

// A keyword phrase said whole; a word of its name or key, or a keyword of
// one word, that no other capability uses ("greenshields", "metro") beside
// another word of its own, or a value when values count (plain numbers
// beside "median" are any statistics). Words inside longer keywords ("how
// far to clear obstructions") are ordinary.
bool keywords_tell(const EvidenceContext& c, const Reading& reading, bool values_count) {
  auto own_word = [&](const std::string& word) {
    return c.unique_in_question(word) &&
           ((values_count && !reading.inputs.empty()) || says_another_of_its_words(c, word));
  };
  for (const std::string& keyword : c.procedure.keywords) {
    const std::vector<std::string> words = content_words(keyword);
    if (words.size() >= 2 && says_all(words, c.question)) return true;
    if (words.size() == 1 && own_word(words.front())) return true;
  }
  for (const TermField& field : c.fields()) {
    if (field.weight < kKeyFieldWeight) continue;
    for (const std::string& word : field.terms) {
      if (own_word(word)) return true;
    }
  }
  return false;
}

// A reading that names none of the capability's results, or whose asked
// words the capability lacks.
bool asks_what_it_does_not_give(const Reading& reading) {
  return !reading.target || asks_in_foreign_words(reading);
}

// "erlang b": a word and a single letter after it, as a method named after
// someone is told from its sibling ("Erlang B", "Erlang C"); "a" and "I" are words.
bool is_lettered_name(const Token& word, const Token& letter) {
  return word.kind == TokenKind::Word && utf8_char_count(word.lower) >= kLeastNamedWordChars &&
         letter.kind == TokenKind::Word && letter.lower.size() == 1 && letter.lower != "a" && letter.lower != "i" &&
         std::isalpha(static_cast<unsigned char>(letter.lower[0]));
}

// Whether the name writes the word and then the letter in capitals ("Erlang B").
bool names_with_letter(const std::string& name, const std::string& word, const std::string& letter) {
  const TokenList name_tokens = tokenize_question(name);
  for (std::size_t i = 1; i < name_tokens.size(); ++i) {
    const Token& capital = name_tokens[i];
    if (capital.text.size() == 1 && std::isupper(static_cast<unsigned char>(capital.text[0])) &&
        capital.lower == letter && name_tokens[i - 1].lower == word) {
      return true;
    }
  }
  return false;
}

// Fewer written symbols fit too many capabilities by chance ("q = 720 veh/h, t = 5 s").
constexpr std::size_t kLeastTellingSymbols = 3;

// A symbol rather than a word: short, or written with "_", a digit, a letter
// other than a-z, or a capital after its first letter ("lf", "C_D", "y₁",
// "τ", "Cmin"); "Speeds" and "flow" are words however they are followed.
bool written_like_a_symbol(const std::string& text) {
  if (utf8_char_count(text) <= 3 || letter_and_extreme(text)) return true;  // "Cmin"
  for (std::size_t k = 0; k < text.size(); ++k) {
    const unsigned char c = static_cast<unsigned char>(text[k]);
    if (c == '_' || std::isdigit(c) || c >= 0x80 || (k > 0 && std::isupper(c))) return true;
  }
  return false;
}

struct WrittenSymbol {
  std::string text;
  bool asked = false;
  std::optional<std::size_t> value_at;  // the given value's token
};

bool is_symbol_text(const Token& token, std::string_view text) { return token.kind == TokenKind::Symbol && token.text == text; }

// "P(nest)": a subscript written in brackets right after the symbol.
std::string with_bracketed_subscript(const TokenList& tokens, std::size_t at) {
  const bool bracketed = at + 3 < tokens.size() && is_symbol_text(tokens[at + 1], "(") && !tokens[at + 1].space_before &&
                         tokens[at + 2].kind == TokenKind::Word && is_symbol_text(tokens[at + 3], ")");
  return bracketed ? tokens[at].text + "_" + tokens[at + 2].text : tokens[at].text;
}

// The symbols written before "=" or ":" and a value (given) or "= ?" (asked),
// and those asked in a row after the values ("→ K and v_ch", "Cmin?").
std::vector<WrittenSymbol> written_symbols(const TokenList& tokens) {
  std::vector<WrittenSymbol> written;
  auto add = [&](std::string text, bool asked, std::optional<std::size_t> value_at) {
    if (!written_like_a_symbol(text)) return;
    for (const WrittenSymbol& symbol : written) {
      if (symbol.text == text) return;
    }
    written.push_back(WrittenSymbol{std::move(text), asked, value_at});
  };
  for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word || !(is_symbol_text(tokens[i + 1], "=") || is_symbol_text(tokens[i + 1], ":"))) continue;
    const Token& value = tokens[i + 2];
    if (value.kind == TokenKind::Number || value.kind == TokenKind::List) add(tokens[i].text, false, i + 2);
    if (is_symbol_text(tokens[i + 1], "=") && is_symbol_text(value, "?")) add(tokens[i].text, true, std::nullopt);
  }
  if (const std::optional<std::size_t> start = symbol_asked_after_values(tokens)) {
    for (std::size_t k = *start; k < tokens.size() && !is_sentence_end(tokens[k]); ++k) {
      const bool listed = k == *start || tokens[k - 1].lower == "and" || is_symbol_text(tokens[k - 1], ",");
      if (tokens[k].kind == TokenKind::Word && tokens[k].lower != "and" && listed) {
        add(with_bracketed_subscript(tokens, k), true, std::nullopt);
      }
    }
  }
  return written;
}

bool is_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "lf" of l_f, "CD" of C_D, "β" of beta, "y1" or "V_car" of an entry of the
// list y or V, "v" of v1 and v2, or a symbol its meaning lists.
bool names_input(const pack::InputSpec& input, const std::string& typed) {
  if (meaning_lists_symbol(input.meaning, typed)) return true;
  const std::string own = symbol_without_marks(input.symbol);
  const bool list = input.type != "number";
  for (const std::string& spelled : spellings_of_typed_symbol(typed)) {
    const std::string plain = symbol_without_marks(spelled);
    if (plain == own || (utf8_char_count(own) > 1 && utf8_lower(plain) == utf8_lower(own))) return true;
    if (list && plain.starts_with(own) && is_digits(std::string_view(plain).substr(own.size()))) return true;
    if (list && spelled.starts_with(input.symbol + "_")) return true;
    if (own.starts_with(plain) && is_digits(std::string_view(own).substr(plain.size()))) return true;
  }
  return false;
}

bool names_an_input(const pack::Procedure& procedure, const std::string& typed) {
  return std::any_of(procedure.inputs.begin(), procedure.inputs.end(),
                     [&](const pack::InputSpec& input) { return names_input(input, typed); });
}

bool covers(const pack::Procedure& procedure, const TokenList& tokens, const std::vector<WrittenSymbol>& written) {
  return std::all_of(written.begin(), written.end(), [&](const WrittenSymbol& symbol) {
    if (!symbol.asked) return names_an_input(procedure, symbol.text);
    return output_of_typed_symbol(procedure, symbol.text).has_value() ||
           output_of_asked_entry(procedure, tokens, symbol.text).has_value();
  });
}

// The unit written after a given value fits an input its symbol names ("r =
// 35 s" is a time, no radius); a value without a unit fits any.
bool unit_fits_named_input(const pack::Pack& pack, const pack::Procedure& procedure, const TokenList& tokens,
                           const WrittenSymbol& symbol) {
  if (symbol.asked || !symbol.value_at) return true;
  const std::optional<UnitReading> unit = read_stated_unit(tokens, *symbol.value_at);
  if (!unit) return true;
  return std::any_of(procedure.inputs.begin(), procedure.inputs.end(), [&](const pack::InputSpec& input) {
    if (!names_input(input, symbol.text)) return false;
    const auto kind = pack.kinds.find(input.kind);
    if (kind == pack.kinds.end()) return true;
    return units::is_dimensionless(kind->second.dim) ? units::is_dimensionless(unit->unit.dim)
                                                    : unit_fits_dimension(*unit, kind->second.dim);
  });
}

// Every required input is named by a given symbol.
bool given_in_full(const pack::Procedure& procedure, const std::vector<WrittenSymbol>& written) {
  return std::all_of(procedure.inputs.begin(), procedure.inputs.end(), [&](const pack::InputSpec& input) {
    return !input.required || std::any_of(written.begin(), written.end(), [&](const WrittenSymbol& symbol) {
      return !symbol.asked && names_input(input, symbol.text);
    });
  });
}

// Three symbols or more that it has tell a capability; fewer tell it only
// where they give all its inputs and ask one of its results ("V = [...] → P = ?").
bool symbols_tell(const pack::Procedure& procedure, const TokenList& tokens, const std::vector<WrittenSymbol>& written) {
  if (!covers(procedure, tokens, written)) return false;
  if (written.size() >= kLeastTellingSymbols) return true;
  const bool asks = std::any_of(written.begin(), written.end(), [](const WrittenSymbol& s) { return s.asked; });
  const bool gives = std::any_of(written.begin(), written.end(), [](const WrittenSymbol& s) { return !s.asked; });
  return asks && gives && given_in_full(procedure, written);
}

// Those of the capabilities that `fits`.
std::vector<const pack::Procedure*> only_those(const std::vector<const pack::Procedure*>& procedures,
                                               const auto& fits) {
  std::vector<const pack::Procedure*> kept;
  std::copy_if(procedures.begin(), procedures.end(), std::back_inserter(kept), fits);
  return kept;
}

}  // namespace

bool asks_in_foreign_words(const Reading& reading) {
  return std::any_of(reading.doubts.begin(), reading.doubts.end(), [](const std::string& doubt) {
    return doubt.rfind("the asked '", 0) == 0 || doubt.rfind("the question asks about '", 0) == 0;
  });
}

bool is_telling_word(const AskIndex& index, const std::string& word) {
  // ln(N / df + 1): a word that a quarter of the capabilities use is
  // ordinary ("time", "speed", "rate").
  static const float ordinary_weight = std::log(4.0f + 1.0f);
  return term_weight(index, word) > ordinary_weight;
}

namespace {

bool placed_on(const Reading& reading, const std::string& symbol) {
  return std::any_of(reading.inputs.begin(), reading.inputs.end(),
                     [&](const auto& entry) { return entry.first == symbol; });
}

// "one clerk can deal with 60 people an hour: how long does someone stand in
// line?": the everyday words of its situation, which the model keeps in the
// meanings of its inputs and results, tell it as its keywords would where
// they say both what a placed value is ("deal with" of the service rate) and
// what is asked ("stand in line" of the wait), three telling words in all.
// Words of one side alone ("radius of curvature") fit other fields too.
std::size_t telling_words_said(const EvidenceContext& c, const StringSet& words, const StringSet& apart_from) {
  return static_cast<std::size_t>(std::count_if(words.begin(), words.end(), [&](const std::string& word) {
    return apart_from.count(word) == 0 && c.question.count(word) != 0 && c.telling(word);
  }));
}

bool situation_tells(const EvidenceContext& c, const Reading& reading) {
  constexpr std::size_t kLeastSituationWords = 3;
  if (reading.inputs.empty() || !reading.target) return false;
  StringSet given;
  for (const pack::InputSpec& input : c.procedure.inputs) {
    if (placed_on(reading, input.symbol)) add_content_words(given, input.meaning);
  }
  StringSet asked;
  for (const pack::OutputSpec& output : c.procedure.outputs) {
    if (output.symbol == *reading.target) add_content_words(asked, output.meaning);
  }
  const std::size_t of_given = telling_words_said(c, given, asked);
  const std::size_t of_asked = telling_words_said(c, asked, given);
  return of_given >= 1 && of_asked >= 1 && of_given + of_asked >= kLeastSituationWords;
}

}  // namespace

bool has_own_evidence(const pack::Pack& pack, const AskIndex& index, const TokenList& tokens, const Reading& reading) {
  const pack::Procedure* procedure = pack::find_procedure(pack.procedures, reading.capability);
  const std::optional<std::size_t> position = capability_position(index, reading.capability);
  if (procedure == nullptr || !position) return true;  // a relation: its own reader judged it
  if (writes_a_symbol(*procedure, tokens) || written_symbols_tell(*procedure, tokens)) return true;
  const EvidenceContext c = evidence_context(index, *procedure, *position, tokens);
  return values_tell(c, tokens, reading) || name_tells(c) || keywords_tell(c, reading, true) ||
         situation_tells(c, reading);
}

namespace {

// The word a doubt says the question asks about in words foreign to the
// capability, folded as the index holds words: the doubt quotes it as typed
// ("road's", "PHF").
std::optional<std::string> foreign_asked_word(const std::string& doubt) {
  for (const std::string_view opening : {std::string_view("the asked '"), std::string_view("the question asks about '")}) {
    if (doubt.rfind(opening, 0) != 0) continue;
    // The closing quote is the one the template follows with " " or ",".
    std::size_t close = doubt.find('\'', opening.size());
    while (close != std::string::npos && close + 1 < doubt.size() && doubt[close + 1] != ' ' &&
           doubt[close + 1] != ',') {
      close = doubt.find('\'', close + 1);
    }
    if (close == std::string::npos) return std::nullopt;
    return normalize_word(without_apostrophes(utf8_lower(doubt.substr(opening.size(), close - opening.size()))));
  }
  return std::nullopt;
}

bool is_label_word(const pack::Pack& pack, const std::string& word) {
  return std::any_of(pack.labels.begin(), pack.labels.end(),
                     [&](const auto& label) { return phrase_occurs(phrase_words(label.first), word); });
}

// Written in capitals ("TWSC"): an abbreviation the reader may not know, not a foreign subject.
bool written_in_capitals(const TokenList& tokens, const std::string& word) {
  return std::any_of(tokens.begin(), tokens.end(), [&](const Token& token) {
    if (token.lower != word) return false;
    const std::vector<char32_t> chars = decode_chars(token.text);
    return std::all_of(chars.begin(), chars.end(), [](char32_t c) { return is_uppercase(c); });
  });
}

// "elevator acceleration 1.2 m/s2, apparent weight of a 70 kg person?": every
// value it states fits an input, yet other inputs are missing and it asks in a
// word that no capability of the model uses (nor is one edit from): it is
// about something else whose units happen to fit.
bool asks_of_no_capability(const pack::Pack& pack, const AskIndex& index, const TokenList& tokens,
                           const Reading& reading) {
  if (reading.inputs.empty() || reading.needs.empty() || reading.unread != 0) return false;
  for (const std::string& doubt : reading.doubts) {
    const std::optional<std::string> word = foreign_asked_word(doubt);
    if (!word || utf8_char_count(*word) < kLeastNamedWordChars) continue;
    const std::vector<char32_t> chars = decode_chars(*word);
    if (!std::all_of(chars.begin(), chars.end(), [](char32_t c) { return is_alphabetic(c); })) continue;
    if (written_in_capitals(tokens, *word) || is_label_word(pack, *word)) continue;
    if (!is_term_of_any_capability(index, *word)) return true;
  }
  return false;
}

}  // namespace

bool is_about_another_field(const pack::Pack& pack, const AskIndex& index, const TokenList& tokens,
                            const Reading& reading) {
  const pack::Procedure* procedure = pack::find_procedure(pack.procedures, reading.capability);
  const std::optional<std::size_t> position = capability_position(index, reading.capability);
  if (procedure == nullptr || !position || !asks_what_it_does_not_give(reading)) return false;
  // Its symbols ("kj", "qmax") are its own words however short.
  if (writes_a_symbol(*procedure, tokens) || written_symbols_tell(*procedure, tokens)) return false;
  if (asks_of_no_capability(pack, index, tokens, reading)) return true;
  // Without a value, only the words say what is asked: asked in words the
  // capability lacks ("what time does the last train leave"), it is not asked of it.
  const bool states_a_value = std::any_of(tokens.begin(), tokens.end(),
                                          [](const Token& token) { return token.kind == TokenKind::Number || token.kind == TokenKind::List; });
  if (!states_a_value && asks_in_foreign_words(reading)) return true;
  const std::vector<bool> in_unit = unit_text_tokens(tokens);
  std::vector<std::string> words;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word || in_unit[i]) continue;
    for (std::string& word : content_words(tokens[i].lower)) {
      if (utf8_char_count(word) >= 3 && !is_result_qualifier(word)) words.push_back(std::move(word));
    }
  }
  correct_misspellings(index, *position, tokens, words);
  const auto own = std::count_if(words.begin(), words.end(),
                                 [&](const std::string& word) { return is_capability_term(index, *position, word); });
  return !words.empty() && static_cast<float>(own) < kLeastOwnWordShare * static_cast<float>(words.size());
}

namespace {

// "MNL shares, V = -1.2, -0.8, -1.5", "V car -0.8, bus -1.6", "appeal
// scores (utilities) car -0.3, ...": a list input's symbol or one-word name
// written right before the run of numbers read for it (after "=", ":" or the
// first item's label) names that list as a longer symbol would. A letter
// counts only as the capability writes it ("v" is no "V"), as alone it is an
// ordinary word as often; a bracketed list after a name ("O = (200, 300)") is
// written so in formulas of several capabilities, which may set more than the
// reader reads.
bool name_heads_read_list(const pack::Procedure& procedure, const TokenList& tokens, const Reading& reading) {
  const auto heads_list = [&](std::size_t k) {
    if (k < tokens.size() && tokens[k].text == ")") ++k;
    if (k < tokens.size() && (tokens[k].text == "=" || tokens[k].text == ":")) ++k;
    if (k < tokens.size() && tokens[k].kind == TokenKind::Word && k + 1 < tokens.size()) ++k;
    // "V: car=-0.9, bus=-1.4": the first item's label with its own "=".
    if (k < tokens.size() && tokens[k].text == "=") ++k;
    return k < tokens.size() && tokens[k].kind == TokenKind::Number;
  };
  for (const pack::InputSpec& input : procedure.inputs) {
    if (input.type != "vector" && input.type != "matrix") continue;
    const bool read = std::any_of(reading.inputs.begin(), reading.inputs.end(),
                                  [&](const auto& entry) { return entry.first == input.symbol; });
    if (!read) continue;
    const StringSet names = whole_names(input);
    const auto names_input = [&](const Token& token) {
      if (token.kind != TokenKind::Word) return false;
      if (token.text.size() == 1) return token.text == input.symbol;
      return names.count(normalize_word(token.lower)) != 0;
    };
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      if (names_input(tokens[i]) && heads_list(i + 1)) return true;
    }
  }
  return false;
}

}  // namespace

bool read_from_bare_numbers(const pack::Pack& pack, const AskIndex& index, const TokenList& tokens,
                            const Reading& reading) {
  if (writes_a_unit(tokens)) return false;
  const pack::Procedure* procedure = pack::find_procedure(pack.procedures, reading.capability);
  const std::optional<std::size_t> position = capability_position(index, reading.capability);
  if (procedure == nullptr || !position) return false;
  if (writes_a_symbol(*procedure, tokens) || written_symbols_tell(*procedure, tokens)) return false;
  if (name_heads_read_list(*procedure, tokens, reading)) return false;
  const EvidenceContext c = evidence_context(index, *procedure, *position, tokens);
  // An output named by its symbol that few capabilities give ("logsum").
  for (const pack::OutputSpec& output : procedure->outputs) {
    const std::string symbol = normalize_word(output.symbol);
    if (c.question.count(symbol) != 0 && c.telling(symbol)) return false;
  }
  return !name_tells(c) && !keywords_tell(c, reading, false) && !asked_result_tells(c, reading);
}

bool written_symbols_tell(const pack::Procedure& procedure, const TokenList& tokens) {
  return symbols_tell(procedure, tokens, written_symbols(tokens));
}

std::optional<std::size_t> capability_of_written_symbols(const pack::Pack& pack, const AskIndex& index,
                                                         const TokenList& tokens) {
  const std::vector<WrittenSymbol> written = written_symbols(tokens);
  if (written.empty()) return std::nullopt;
  std::vector<const pack::Procedure*> covering;
  for (const pack::Procedure& procedure : pack.procedures) {
    if (symbols_tell(procedure, tokens, written)) covering.push_back(&procedure);
  }
  // Where several have the symbols, the units of the values and a full set
  // of inputs may leave one: "s = 1900 veh/h" is a flow, no distance.
  if (covering.size() > 1) {
    covering = only_those(covering, [&](const pack::Procedure* procedure) {
      return std::all_of(written.begin(), written.end(), [&](const WrittenSymbol& symbol) {
        return unit_fits_named_input(pack, *procedure, tokens, symbol);
      });
    });
  }
  if (covering.size() > 1) {
    covering = only_those(covering, [&](const pack::Procedure* procedure) { return given_in_full(*procedure, written); });
  }
  if (covering.size() != 1) return std::nullopt;
  return capability_position(index, covering.front()->key);
}

std::optional<std::size_t> capability_named_by_notation(const AskIndex& index, const TokenList& tokens) {
  std::optional<std::size_t> named;
  auto name = [&](std::size_t k) {
    if (named && *named != k) return false;  // two capabilities named
    named = k;
    return true;
  };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    if (is_queue_notation(token)) {
      for (std::size_t k = 0; k < index.name_words.size(); ++k) {
        const std::vector<std::string>& words = index.name_words[k].words;
        if (std::binary_search(words.begin(), words.end(), token.lower) && !name(k)) return std::nullopt;
      }
    }
    if (i > 0 && is_lettered_name(tokens[i - 1], token)) {
      for (std::size_t k = 0; k < index.capabilities.size(); ++k) {
        if (names_with_letter(index.capabilities[k].name, tokens[i - 1].lower, token.lower) && !name(k)) {
          return std::nullopt;
        }
      }
    }
  }
  return named;
}

}  // namespace qv::ask
