/*
 * Sorts a single lower-case word by how it can stand in the text around a written value: as a
 * remark on the value's source, as the opener of a phrase or of a further thought, or as part of a
 * clause. Each of the four public tests takes one word, looks it up in fixed sets and keeps
 * nothing between calls, so they can be asked in any order. The clause test is the widest: besides
 * its listed words it strips regular endings and looks for the plain verb that is left. The groups
 * overlap, so a word may pass more than one test: "measured" is a remark word and also a form of
 * "measure".
 */
#include "values/clause_words.h"

#include <string>
#include <unordered_set>

namespace qv::ask {

namespace {

// Verbs of vehicles, traffic, measuring and of how a question is told, in
// their plain form; their regular forms are read from it.
constexpr std::string_view kVerbs[] = {
    "accelerate", "accept",  "assume",    "calculate", "compute",   "consider",  "determine", "evaluate",
    "find",       "give",      "obtain",    "post",      "suppose",
    // where a thing is and what it gets ("is located 8 m from", "gained 40 m on")
    "appear",     "gain",      "get",       "locate",    "situate",   "position",  "mount",     "install",
    // how a result comes about ("what queue develops", "the shock wave that emerges")
    "arise",      "develop",   "emerge",    "propagate",
    "achieve",   "act",       "add",       "allow",     "apply",     "approach",
    "arrive",     "ask",       "assign",    "attract",   "average",   "avoid",     "become",    "begin",
    "block",      "board",     "brake",     "break",     "bring",     "build",     "buy",       "call",
    "carry",      "catch",     "cause",     "change",    "charge",    "check",     "choose",    "clear",
    "climb",      "close",     "coast",     "collect",   "come",      "complete",  "connect",   "contain",
    "continue",   "cost",      "count",     "cover",     "crash",     "create",    "cross",     "cruise",
    "cut",        "deal",      "decelerate", "decide",   "decline",   "decrease",  "deliver",   "demand",
    "depart",     "depend",    "descend",   "design",    "discharge", "dissipate", "divide",    "double",
    "drag",       "draw",      "drive",     "drop",      "earn",      "ease",      "empty",     "end",
    "enter",      "estimate",  "exceed",    "exit",      "expect",    "experience", "face",     "fail",
    "fall",       "feed",      "feel",      "fill",      "finish",    "fit",       "flow",      "fly",
    "follow",     "form",      "generate",  "go",        "grow",      "guess",     "halve",     "handle",
    "happen",     "hang",      "head",      "hear",      "help",      "hit",       "hold",      "hope",
    "hurry",      "improve",   "include",   "increase",  "indicate",  "join",      "keep",      "know",
    "land",       "last",      "lay",       "lead",      "leave",     "lie",       "lift",      "limit",
    "line",       "link",      "load",      "lock",      "look",      "lose",      "make",      "manage",
    "mean",       "measure",   "meet",      "merge",     "mind",      "miss",      "move",      "need",
    "note",       "notice",    "observe",   "occupy",    "occur",     "offer",     "open",      "operate",
    "overtake",   "own",       "park",      "pass",      "pay",       "perform",   "pick",      "place",
    "plan",       "plot",      "point",     "power",     "predict",   "prefer",    "produce",   "process",
    "provide",    "pull",      "push",      "put",       "queue",     "raise",     "reach",     "read",
    "receive",    "record",    "reduce",    "release",   "remain",    "report",    "require",   "rest",
    "return",     "ride",      "rise",      "roll",      "rotate",    "run",       "save",      "say",
    "score",      "see",        "seem",      "sell",      "send",      "serve",     "service",   "set",       "settle",
    "share",      "shift",     "show",      "shut",      "sit",       "skid",      "slide",     "slip",
    "slow",       "speed",     "spend",     "spin",      "split",     "stand",     "start",     "stay",
    "steer",      "stop",      "store",     "suggest",   "suit",      "supply",    "support",   "take",      "tell",
    "tend",       "think",     "tip",       "tow",       "trail",     "travel",    "treat",     "try",
    "turn",       "unload",    "use",       "vary",      "wait",      "walk",      "want",      "wear",
    "weigh",      "wish",      "work",      "yield",
};

// Forms no rule of suffixes gives.
constexpr std::string_view kIrregularForms[] = {
    "am",     "found",  "gave",   "began",  "begun",  "became", "bought", "broke",   "broken", "brought", "built",  "came",
    "caught", "chose",  "chosen", "dealt",  "drew",   "drawn",   "drove",  "driven",  "fell",   "fallen",
    "fed",    "felt",   "flew",   "flown",  "gone",   "got",     "gotten", "grew",    "grown",  "heard",
    "held",   "hung",   "kept",   "knew",   "known",  "laid",    "lain",   "lay",     "led",    "left",
    "lost",   "made",   "meant",  "met",    "paid",   "ran",     "rode",   "ridden",  "rose",   "risen",
    "said",   "sat",    "saw",    "seen",   "sent",   "sold",    "spent",  "spun",    "stood",  "slid",
    "taken",  "took",   "told",   "thought", "went",  "wore",    "worn",   "being",   "having", "doing",
    "done",   "goes",   "overtook", "overtaken",
};

// Words that join the clause after a value to it, or say when or how often.
constexpr std::string_view kJoiningWords[] = {
    "but",        "yet",       "while",     "whilst",    "whereas",   "although",  "though",    "because",
    "since",      "unless",    "once",      "until",     "hence",     "thus",      "therefore", "however",
    "instead",    "otherwise", "again",     "still",     "normally",  "usually",   "typically", "currently",
    "initially",  "finally",   "now",       "today",     "afterwards", "afterward", "already",   "always",    "often",     "later",     "earlier",
    "first",      "next",      "last",      "together",  "even",      "both",      "either",    "neither",
};

using WordSet = std::unordered_set<std::string_view>;

// Exact lookup of a plain form, with no suffix handled here. The set is built on the first call
// and holds views of the string literals, which last as long as the program. A word listed twice
// in the table does no harm, since a set keeps one copy.
bool is_verb(std::string_view stem) {
  static const WordSet verbs(std::begin(kVerbs), std::end(kVerbs));
  return verbs.count(stem) != 0;
}

// The word must be longer than the tail, so whatever is cut off later leaves at least one
// character: "red" ends with "ed", but "ed" itself does not. The size test also has to come first,
// because the subtraction after it would wrap round for a shorter word.
bool ends_with(std::string_view word, std::string_view tail) {
  return word.size() > tail.size() && word.substr(word.size() - tail.size()) == tail;
}

// A stem with its suffix taken off, its dropped "e" put back ("taking",
// "measured") or its doubled last letter undone ("stopped", "running").
bool stem_is_verb(std::string_view word, std::string_view suffix) {
  // Past this check the word is longer than the suffix, so the subtraction below cannot wrap and
  // the stem is not empty.
  if (!ends_with(word, suffix)) return false;
  const std::string_view stem = word.substr(0, word.size() - suffix.size());
  // The bare stem is tried before any repair: "passing" gives "pass" at once, while "taking" gives
  // "tak", which matches only as "take". The joined string is a temporary that lives until the
  // lookup is done, so no view of it may be kept.
  if (is_verb(stem) || is_verb(std::string(stem) + "e")) return true;
  const std::size_t n = stem.size();
  // "stopped" leaves "stopp", whose last two letters agree, so "stop" is looked up. The length
  // test guards the index n - 2 for a stem of one letter, as "red" leaves.
  return n >= 2 && stem[n - 1] == stem[n - 2] && is_verb(stem.substr(0, n - 1));
}

// Tells whether a word is a listed verb or a regular form of one. Spelling alone decides, so a
// noun spelt like a verb counts too: "speed", "loads" and "queues" all pass. A new verb needs just
// its plain form in the table, unless it has irregular forms.
bool is_verb_form(std::string_view word) {
  if (is_verb(word)) return true;
  if (ends_with(word, "ies") || ends_with(word, "ied")) {
    // "carried" loses three letters to "carr" and becomes "carry". The general rules below could
    // not find it, since they would try "carri", "carrie" and the like.
    return is_verb(std::string(word.substr(0, word.size() - 3)) + "y");
  }
  if (ends_with(word, "es") && is_verb(word.substr(0, word.size() - 2))) return true;  // "reaches"
  // Also serves verbs that end in "e": "arrives" fails above as "arriv" and is found here as
  // "arrive".
  if (ends_with(word, "s") && is_verb(word.substr(0, word.size() - 1))) return true;
  return stem_is_verb(word, "ed") || stem_is_verb(word, "ing");
}

}  // namespace

// Judges one word on its own, so a remark of several words has to be asked about word by word: in
// "measured by tape" the first and last pass and "by" does not. Matching is exact, so a capital
// letter makes a word fail.
bool is_remark_word(std::string_view lower) {
  // Remarks on where a value comes from or how it was got, which leave it as
  // written ("(measured)", "- design value", "(as given)").
  static const WordSet remarks{"measured", "observed", "recorded", "surveyed", "counted", "design",  "designed",
                               "assumed",  "estimated", "nominal", "typical", "given",   "stated",  "quoted",
                               "rounded",  "field",    "site",     "survey",  "value",   "figure",  "reading",
                               "data",     "default",  "known",    "posted",  "spec",    "model",   "relationship",
                               "method",   "formula",  "equation", "assumption"};
  // Where it was read or who gave it: a document, an instrument, a party, or
  // how firm the figure is ("(brochure)", "(measured by tape)", "(police
  // estimate)", "- rough guess -"); none says what the value is of.
  static const WordSet sources{"source",     "manual",      "handbook",   "brochure",  "catalogue", "catalog",
                               "datasheet",  "sheet",       "drawing",    "report",    "study",     "standard",
                               "guideline",  "guidelines",  "logbook",    "log",       "tape",      "gps",
                               "radar",      "laser",       "decelerometer", "accelerometer", "tachograph",
                               "weighbridge", "speedometer", "police",    "agency",    "supplier",  "manufacturer",
                               "maker",      "witness",     "rated",      "rating",    "guess",     "rough",
                               "estimate",   "local"};
  // Both sets give the same answer; the split is for the reader, and a word can move from one to
  // the other without changing any result.
  return remarks.count(lower) != 0 || sources.count(lower) != 0;
}

// Prepositions, articles and the two plain conjunctions. No word here is also in the set of
// opens_next_thought, so a word passes at most one of these two tests.
bool is_phrase_opener(std::string_view lower) {
  static const WordSet kOpeners{"and", "or",  "at", "on", "in",   "to",    "from", "of",
                                "for", "by",  "over", "under", "a", "an", "the",  "per"};
  return kOpeners.count(lower) != 0;
}

// Words that start a subordinate clause, a comparison or a "with" phrase. "while", "unless" and
// "whereas" are joining words as well, so is_clause_word accepts them too; where a caller treats
// the two answers differently, the order in which it asks decides.
bool opens_next_thought(std::string_view lower) {
  static const WordSet kNextThought{"with", "while", "when", "where", "which", "who",
                                    "whose", "if",   "unless", "than", "whereas"};
  return kNextThought.count(lower) != 0;
}

// Irregular forms need their own list because suffix rules cannot reach them: "broken" has no
// ending that is_verb_form strips.
bool is_clause_word(std::string_view lower) {
  static const WordSet irregular(std::begin(kIrregularForms), std::end(kIrregularForms));
  static const WordSet joining(std::begin(kJoiningWords), std::end(kJoiningWords));
  // The two plain lookups come before the suffix rules, which may build strings and search several
  // times. The order affects the cost, not the answer.
  return joining.count(lower) != 0 || irregular.count(lower) != 0 || is_verb_form(lower);
}

}  // namespace qv::ask
