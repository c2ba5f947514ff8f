#include "ask/layout/labelled_lines.h"

#include <algorithm>
#include <array>
#include <optional>

#include "ask/layout/pasted_table.h"
#include "ask/reader/reader_sets.h"
#include "ask/reader/target.h"
#include "ask/words/words.h"
#include "text/text_util.h"
#include "text/unicode.h"
#include "text/utf8.h"
#include "values/value_reader.h"

namespace qv::ask {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// A letter, or the first byte of a character outside ASCII ("é", "λ").
bool starts_word(char c) { return is_letter(c) || static_cast<unsigned char>(c) >= 0x80; }

std::string trimmed(std::string_view text) { return std::string(trim_white_space(text)); }

// "**Find**", "*rate*" and "`36 veh/h`" are emphasis and code marks, not words;
// a star between two words or signs ("m/s**2", "2 * 3") stays.
std::string without_emphasis(std::string_view line) {
  std::string plain;
  for (const char c : line) {
    if (c != '`') plain += c;
  }
  std::string out;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] != '*' && plain[i] != '_') {
      out += plain[i];
      continue;
    }
    const std::size_t run = plain[i] == '_' ? (plain.compare(i, 2, "__") == 0 ? 2 : 0)
                                            : (plain.compare(i, 2, "**") == 0 ? 2 : 1);
    if (run == 0) {
      out += plain[i];
      continue;
    }
    const char before = i == 0 ? ' ' : plain[i - 1];
    const char after = i + run < plain.size() ? plain[i + run] : ' ';
    static constexpr std::string_view kOpenBefore = "([{\"'";
    static constexpr std::string_view kCloseAfter = ".,;:!?)]}\"'";
    const bool opens = (is_space(before) || kOpenBefore.find(before) != std::string_view::npos) && !is_space(after);
    const bool closes = !is_space(before) && (is_space(after) || kCloseAfter.find(after) != std::string_view::npos);
    if (!opens && !closes) out.append(plain, i, run);
    i += run - 1;
  }
  return out;
}

// LaTeX is layout too: "$v = 95\,\mathrm{km/h}$", "\SI{4.2}{m/s^2}",
// "\lambda", "v_{f}" are the text they typeset ("v = 95 km/h", "4.2 m/s^2",
// "λ", "v_f"), so that every reader reads them as it reads plain text.
class LatexText {
 public:
  explicit LatexText(std::string_view text) : s_(text) {}

  // Only a text that holds a command or a "$...$" of formula marks is LaTeX:
  // "$5 and $10" is money.
  static bool is_latex(std::string_view text) {
    for (std::size_t k = 0; k + 1 < text.size(); ++k) {
      if (text[k] == '\\' && (is_letter(text[k + 1]) || std::string_view(",;:!()[]%").find(text[k + 1]) != std::string_view::npos)) {
        return true;
      }
    }
    const std::size_t open = text.find('$');
    const std::size_t close = open == std::string_view::npos ? open : text.find('$', open + 1);
    return close != std::string_view::npos &&
           text.substr(open, close - open).find_first_of("=_^{") != std::string_view::npos;
  }

  std::string run() { return read_until(s_.size()); }

 private:
  std::string read_until(std::size_t end) {
    std::string out;
    while (k_ < end) {
      const char c = s_[k_];
      if (c == '$') {
        math_ = !math_;
        ++k_;
      } else if (c == '\\') {
        out += command();
      } else if (c == '{' || c == '}') {
        ++k_;
      } else if (c == '_' || c == '^') {
        ++k_;
        std::string script = argument();
        if (c == '^' && script == "\u00B0") {
          out += script;  // "^\circ"
        } else {
          script.erase(std::remove(script.begin(), script.end(), ' '), script.end());
          out += c + script;
        }
      } else if (math_ && (c == '~' || c == '&')) {
        out += ' ';
        ++k_;
      } else {
        out += c;
        unit_before_ = false;
        ++k_;
      }
    }
    return out;
  }

  // One argument: a group in braces, a command, or one character.
  std::string argument() {
    while (k_ < s_.size() && s_[k_] == ' ') ++k_;
    if (k_ >= s_.size()) return {};
    if (s_[k_] == '{') {
      const std::size_t close = group_end(k_);
      ++k_;
      std::string inside = read_until(close);
      k_ = std::min(close + 1, s_.size());
      return inside;
    }
    if (s_[k_] == '\\') return command();
    std::size_t at = k_;
    utf8_decode_next(s_, at);
    std::string one(s_.substr(k_, at - k_));
    k_ = at;
    return one;
  }

  std::size_t group_end(std::size_t open) const {
    int depth = 0;
    for (std::size_t k = open; k < s_.size(); ++k) {
      if (s_[k] == '\\') {
        ++k;
        continue;
      }
      if (s_[k] == '{') ++depth;
      if (s_[k] == '}' && --depth == 0) return k;
    }
    return s_.size();
  }

  void skip_optional_argument() {
    while (k_ < s_.size() && s_[k_] == ' ') ++k_;
    if (k_ < s_.size() && s_[k_] == '[') {
      const std::size_t close = s_.find(']', k_);
      k_ = close == std::string_view::npos ? s_.size() : close + 1;
    }
  }

  static std::string wrapped(const std::string& part) {
    return part.find_first_of(" +-*/") == std::string::npos ? part : "(" + part + ")";
  }

  static std::optional<std::string> symbol_of(std::string_view name) {
    static const std::array<std::pair<std::string_view, std::string_view>, 62> kSymbols{{
        {"times", "\u00D7"}, {"cdot", "\u00B7"}, {"approx", "\u2248"}, {"sim", "~"}, {"simeq", "\u2243"},
        {"le", "\u2264"}, {"leq", "\u2264"}, {"leqslant", "\u2264"}, {"ge", "\u2265"}, {"geq", "\u2265"},
        {"geqslant", "\u2265"}, {"pm", "\u00B1"}, {"mp", "\u2213"}, {"to", "\u2192"}, {"rightarrow", "\u2192"},
        {"Rightarrow", "\u2192"}, {"longrightarrow", "\u2192"}, {"circ", "\u00B0"}, {"degree", "\u00B0"},
        {"percent", "%"}, {"infty", "\u221E"}, {"quad", " "}, {"qquad", " "}, {"enspace", " "},
        {"thinspace", " "}, {"alpha", "\u03B1"}, {"beta", "\u03B2"}, {"gamma", "\u03B3"}, {"delta", "\u03B4"},
        {"epsilon", "\u03B5"}, {"varepsilon", "\u03B5"}, {"zeta", "\u03B6"}, {"eta", "\u03B7"},
        {"theta", "\u03B8"}, {"kappa", "\u03BA"}, {"lambda", "\u03BB"}, {"mu", "\u03BC"}, {"nu", "\u03BD"},
        {"xi", "\u03BE"}, {"pi", "\u03C0"}, {"rho", "\u03C1"}, {"sigma", "\u03C3"}, {"tau", "\u03C4"},
        {"phi", "\u03C6"}, {"varphi", "\u03C6"}, {"chi", "\u03C7"}, {"psi", "\u03C8"}, {"omega", "\u03C9"},
        {"Gamma", "\u0393"}, {"Delta", "\u0394"}, {"Theta", "\u0398"}, {"Lambda", "\u039B"}, {"Pi", "\u03A0"},
        {"Sigma", "\u03A3"}, {"Phi", "\u03A6"}, {"Psi", "\u03A8"}, {"Omega", "\u03A9"}, {"ell", "l"},
        {"prime", "'"}, {"div", "\u00F7"}, {"neq", "\u2260"}, {"colon", ":"},
    }};
    for (const auto& [command, symbol] : kSymbols) {
      if (command == name) return std::string(symbol);
    }
    return std::nullopt;
  }

  // siunitx's unit macros: "\kilo\metre\per\hour" is "km/h".
  static std::optional<std::string> unit_macro(std::string_view name) {
    static const std::array<std::pair<std::string_view, std::string_view>, 24> kUnits{{
        {"metre", "m"}, {"meter", "m"}, {"second", "s"}, {"hour", "h"}, {"minute", "min"}, {"gram", "g"},
        {"kilogram", "kg"}, {"tonne", "t"}, {"newton", "N"}, {"watt", "W"}, {"joule", "J"}, {"pascal", "Pa"},
        {"radian", "rad"}, {"hertz", "Hz"}, {"litre", "L"}, {"liter", "L"}, {"kilo", "k"}, {"mega", "M"},
        {"milli", "m"}, {"centi", "c"}, {"micro", "\u00B5"}, {"squared", "^2"}, {"cubed", "^3"}, {"per", "/"},
    }};
    for (const auto& [macro, unit] : kUnits) {
      if (macro == name) return std::string(unit);
    }
    return std::nullopt;
  }

  std::string command() {
    ++k_;  // the backslash
    if (k_ >= s_.size()) return {};
    const char c = s_[k_];
    if (!is_letter(c)) {
      ++k_;
      if (c == ',' || c == ';' || c == ':' || c == ' ') return " ";
      if (c == '!') return {};
      if (c == '(' || c == '[') {
        math_ = true;
        return {};
      }
      if (c == ')' || c == ']') {
        math_ = false;
        return {};
      }
      if (c == '\\') return "\n";
      return std::string(1, c);  // "\%", "\{", "\_", "\&"
    }
    const std::size_t from = k_;
    while (k_ < s_.size() && is_letter(s_[k_])) ++k_;
    const std::string_view name = s_.substr(from, k_ - from);
    static constexpr std::array<std::string_view, 20> kTextCommands{
        "mathrm", "text",  "textrm", "mathit", "mathbf",       "mathsf", "textit",   "textbf", "operatorname", "mbox",
        "unit",   "si",    "num",    "mathup", "textup",       "emph",   "boldsymbol", "bm",   "ensuremath",   "textnormal"};
    if (std::find(kTextCommands.begin(), kTextCommands.end(), name) != kTextCommands.end()) {
      skip_optional_argument();
      return argument();
    }
    if (name == "SI" || name == "qty") {
      skip_optional_argument();
      std::string value = argument();
      unit_before_ = false;
      return value + " " + argument();
    }
    if (name == "frac" || name == "dfrac" || name == "tfrac") {
      const std::string top = argument();
      return wrapped(top) + "/" + wrapped(argument());
    }
    static constexpr std::array<std::string_view, 14> kLayoutOnly{
        "left", "right", "bigl", "bigr", "Bigl", "Bigr", "big", "Big", "displaystyle", "textstyle", "limits",
        "nolimits", "mathstrut", "noindent"};
    if (std::find(kLayoutOnly.begin(), kLayoutOnly.end(), name) != kLayoutOnly.end()) return {};
    if (std::optional<std::string> symbol = symbol_of(name)) return *symbol;
    if (std::optional<std::string> unit = unit_macro(name)) return unit_written(name, *unit);
    return std::string(name);  // "\sin": the word it names
  }

  // "\kilo\metre\per\hour" is "km/h", "\newton\second\per\metre" "N·s/m".
  std::string unit_written(std::string_view name, const std::string& unit) {
    static constexpr std::array<std::string_view, 5> kPrefixes{"kilo", "mega", "milli", "centi", "micro"};
    if (name == "per" || std::find(kPrefixes.begin(), kPrefixes.end(), name) != kPrefixes.end()) {
      const std::string joined = unit_before_ && name != "per" ? "\u00B7" + unit : unit;
      unit_before_ = false;
      return joined;
    }
    if (name == "squared" || name == "cubed") return unit;
    const std::string joined = unit_before_ ? "\u00B7" + unit : unit;
    unit_before_ = true;
    return joined;
  }

  std::string_view s_;
  std::size_t k_ = 0;
  bool math_ = false;
  bool unit_before_ = false;  // a unit macro was the last thing read
};

std::string without_latex_markup(std::string_view text) {
  return LatexText::is_latex(text) ? LatexText(text).run() : std::string(text);
}

// The length of a mark that opens a line: "## ", "- ", "* ", "+ ".
std::size_t heading_mark(std::string_view line) {
  std::size_t k = 0;
  while (k < line.size() && line[k] == '#') ++k;
  return k >= 1 && k <= 6 && k < line.size() && is_space(line[k]) ? k + 1 : 0;
}

std::size_t bullet_mark(std::string_view line) {
  if (line.size() < 2 || (line[0] != '-' && line[0] != '*' && line[0] != '+') || !is_space(line[1])) return 0;
  return 2;
}

// The numbering of a listed line: "2.", "1)", "(3)", "(a)", "b)", "(iv)".
std::size_t list_number(std::string_view line) {
  std::size_t k = line.starts_with('(') ? 1 : 0;
  const std::size_t first = k;
  while (k < line.size() && is_digit(line[k]) && k - first < 2) ++k;
  const bool digits = k > first;
  if (!digits) {
    while (k < line.size() && (line[k] >= 'a' && line[k] <= 'z') && k - first < 4) ++k;
    const std::string_view letters = line.substr(first, k - first);
    const bool roman = !letters.empty() && letters.find_first_not_of("ivx") == std::string_view::npos;
    if (letters.size() != 1 && !roman) return 0;
  }
  if (k >= line.size()) return 0;
  const bool closed = line[k] == ')' || (digits && first == 0 && line[k] == '.');
  if (!closed || (first == 1 && line[k] != ')')) return 0;
  ++k;
  return k < line.size() && is_space(line[k]) ? k + 1 : 0;
}

// The number of a section heading: "3.1 ", "4.2.1 ", "3.1. ".
std::size_t section_number(std::string_view line) {
  std::size_t k = 0;
  std::size_t groups = 0;
  while (true) {
    const std::size_t from = k;
    while (k < line.size() && is_digit(line[k])) ++k;
    if (k == from) return 0;
    ++groups;
    if (k < line.size() && line[k] == '.' && k + 1 < line.size() && is_digit(line[k + 1])) {
      ++k;
      continue;
    }
    break;
  }
  if (groups < 2) return 0;
  if (k < line.size() && line[k] == '.') ++k;
  return k < line.size() && is_space(line[k]) ? k + 1 : 0;
}

// Whether a word names a quantity some input of the model takes ("time",
// "speed"), so that a number before it may be its value.
bool names_an_input(const pack::Pack& pack, std::string_view word) {
  const std::string normal = normalize_word(utf8_lower(word));
  if (normal.empty() || is_stop_word(normal) || is_generic_data_word(normal)) return false;
  for (const pack::Procedure& procedure : pack.procedures) {
    for (const pack::InputSpec& input : procedure.inputs) {
      if (input_word_set(input).count(normal) != 0) return true;
    }
  }
  return false;
}

// A section number heads a title ("3.1 Design data") or a labelled line ("3.2
// Speed: 55 mph"), capitalised as headings are. Before the name of a quantity
// ("1.5 Reaction time"), or a word in lower case that may go on a sentence
// wrapped across lines, it may be a value and stays one.
bool section_number_is_numbering(const pack::Pack& pack, std::string_view rest) {
  if (rest.empty() || !(rest[0] >= 'A' && rest[0] <= 'Z')) return false;
  const TokenList tokens = tokenize_question(rest);
  std::optional<std::string_view> last_word;
  for (const Token& token : tokens) {
    if (token.kind == TokenKind::Symbol && (token.text == "=" || token.text == ":")) return true;  // its own label
    if (token.kind == TokenKind::Number || token.kind == TokenKind::List) return false;
    if (token.kind == TokenKind::Word) last_word = token.text;
  }
  return last_word && !names_an_input(pack, *last_word);
}

struct Line {
  std::string text;
  bool item = false;     // one value or one entry: its clause ends with the line
  bool heading = false;  // a title, a sentence of its own
};

// The line's text after a heading mark or a bullet, and what those make it.
Line without_marks(std::string_view raw) {
  Line line;
  std::string text = trimmed(raw);
  if (const std::size_t mark = heading_mark(text); mark != 0) {
    text = trimmed(std::string_view(text).substr(mark));
    line.heading = true;
  } else if (const std::size_t bullet = bullet_mark(text); bullet != 0 && bullet < text.size() && !is_digit(text[bullet]) && text[bullet] != '.') {
    text = trimmed(std::string_view(text).substr(bullet));
    line.item = true;
  }
  line.text = std::move(text);
  return line;
}

// The numbering of a listed line, where the text after it begins with a word.
std::size_t list_number_before_word(std::string_view text) {
  const std::size_t listed = list_number(text);
  return listed != 0 && listed < text.size() && (starts_word(text[listed]) || text[listed] == '*' || text[listed] == '`')
             ? listed
             : 0;
}

// The line without the marks that lay it out: a heading's "#", a bullet, the
// numbering of a line in a numbered list (two numbered lines or more) or of a
// section, emphasis and code marks.
Line without_layout(const pack::Pack& pack, std::string_view raw, bool numbered_list) {
  Line line = without_marks(raw);
  std::string text = std::move(line.text);
  const std::size_t listed = numbered_list ? list_number_before_word(text) : 0;
  const std::size_t section = section_number(text);
  const std::string_view rest = std::string_view(text).substr(listed != 0 ? listed : section);
  if (listed != 0 || (section != 0 && section_number_is_numbering(pack, rest))) {
    line.item = line.item || listed != 0;
    line.heading = line.heading || listed == 0;
    text = trimmed(rest);
  }
  line.text = without_emphasis(text);
  return line;
}

// Where a label ends: the first "=", or a ":" before a space or the end, outside
// brackets ("10:15" and "M/M/1" hold none).
std::optional<std::size_t> label_end(std::string_view line) {
  int depth = 0;
  for (std::size_t k = 0; k < line.size(); ++k) {
    const char c = line[k];
    if (c == '(' || c == '[') ++depth;
    if (c == ')' || c == ']') --depth;
    if (depth != 0) continue;
    if (c == '=') return k;
    if (c == ':' && (k + 1 == line.size() || is_space(line[k + 1]))) return k;
  }
  return std::nullopt;
}

// A label as its name and the unit its brackets write: "Design speed, V (mph)"
// gives "Design speed V" and "mph"; a label that holds a number or a bracket
// that is no unit ("(M/M/1)") is none.
struct Label {
  std::string name;
  std::string unit;  // as written; empty where none is
  bool symbol = false;  // "name, symbol": the name ends with the symbol
};

std::optional<Label> label_of(std::string_view text) {
  Label label;
  std::string name = trimmed(text);
  if (!name.empty() && (name.back() == ')' || name.back() == ']')) {
    const char open = name.back() == ')' ? '(' : '[';
    const std::size_t at = name.rfind(open);
    if (at == std::string::npos || at == 0) return std::nullopt;
    const std::string inside = trimmed(std::string_view(name).substr(at + 1, name.size() - at - 2));
    if (!unit_written_alone(inside)) return std::nullopt;
    label.unit = inside;
    name = trimmed(std::string_view(name).substr(0, at));
  }
  // "name, symbol": the symbol is one word after the last comma.
  if (const std::size_t comma = name.rfind(','); comma != std::string::npos) {
    const TokenList symbol = tokenize_question(std::string_view(name).substr(comma + 1));
    if (symbol.size() != 1 || symbol.front().kind != TokenKind::Word) return std::nullopt;
    name = trimmed(std::string_view(name).substr(0, comma)) + " " + symbol.front().text;
    label.symbol = true;
  }
  const TokenList tokens = tokenize_question(name);
  if (tokens.empty() || tokens.front().kind != TokenKind::Word) return std::nullopt;
  if (std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind != TokenKind::Word && t.text != "-"; })) {
    return std::nullopt;
  }
  label.name = std::move(name);
  return label;
}

// A calculation sheet's leader between a label and its value: "Design speed
// ........ 90 km/h", "Radius ……… 280 m": where it starts and ends, with the
// spaces around it.
struct Leader {
  std::size_t start = 0;
  std::size_t end = 0;
};

std::optional<Leader> dot_leader(std::string_view line) {
  std::size_t at = line.find("..");
  // "CG to front axle . 1.20 m": a leader cut to one dot, set apart.
  if (at == std::string_view::npos) at = line.find(" . ");
  if (at == std::string_view::npos || at == 0) return std::nullopt;
  Leader leader{at, at};
  while (leader.end < line.size() && (line[leader.end] == '.' || is_space(line[leader.end]))) ++leader.end;
  while (leader.start > 0 && is_space(line[leader.start - 1])) --leader.start;
  // "1.5..." or "...": no label before it.
  if (leader.start == 0 || is_digit(line[at - 1])) return std::nullopt;
  return leader;
}

// "Design speed        90 km/h": a run of three spaces or more, the only one
// of the line, parts a label from its value as a leader does.
std::optional<Leader> space_leader(std::string_view line) {
  const std::size_t at = line.find("   ");
  if (at == std::string_view::npos || at == 0) return std::nullopt;
  Leader leader{at, at};
  while (leader.end < line.size() && is_space(line[leader.end])) ++leader.end;
  if (leader.end == line.size() || line.find("   ", leader.end) != std::string_view::npos) return std::nullopt;
  const std::optional<Label> label = label_of(line.substr(0, at));
  if (!label || label_end(line) || !read_value_text(trimmed(line.substr(leader.end))).value) return std::nullopt;
  return leader;
}

// "Side friction demand ...... = ?", "PSD → ?", "Mean wait Wq = ?": the line
// that asks, written as its question ("Side friction demand?").
std::optional<std::string> asked_line(std::string_view line) {
  std::string text = trimmed(line);
  if (!text.ends_with('?')) return std::nullopt;
  text.pop_back();
  text = trimmed(text);
  bool marked = false;
  for (const std::string_view mark : {"=", "\u2192", "->", ":", "\u2248"}) {
    if (text.ends_with(mark)) {
      text = trimmed(std::string_view(text).substr(0, text.size() - mark.size()));
      marked = true;
      break;
    }
  }
  if (const std::optional<Leader> leader = dot_leader(text); leader && leader->end == text.size()) {
    text = trimmed(std::string_view(text).substr(0, leader->start));
    marked = true;
  }
  if (!marked || text.empty() || !starts_word(text[0])) return std::nullopt;
  return text + "?";
}

// The headings of a calculation sheet's sections: what is given ("INPUT",
// "DATA") and what is asked ("OUTPUT", "REQUIRED"), as an exam heads them.
std::optional<std::string> section_heading(std::string_view line) {
  std::string word = utf8_lower(trimmed(line));
  if (word.ends_with(':')) word.pop_back();
  static const std::array<std::string_view, 6> kGiven{"input", "inputs", "data", "given", "known", "input data"};
  static const std::array<std::string_view, 8> kAsked{"output", "outputs", "result", "results",
                                                      "required", "find",   "wanted", "to find"};
  if (std::find(kGiven.begin(), kGiven.end(), word) != kGiven.end()) return std::string("Given:");
  if (std::find(kAsked.begin(), kAsked.end(), word) != kAsked.end()) return std::string("Find:");
  return std::nullopt;
}

// "Design speed, V (mph) = 55" as "Design speed V = 55 mph" and "Reaction
// time [s]: 2.5" as "Reaction time 2.5 s": a symbol names its value after "=",
// and a name stands right before it, so that a word the value reader does not
// know there stops the value as it would in prose. The label's
// unit is the value's unless the value writes its own; a unit of another kind
// than the label's is asked back.
// A label that is a symbol ("V", "λ", "t_r", "vmax") names its value after "="
// or ":"; any other name stands right before its value.
bool is_symbol_label(const pack::Pack& pack, const Label& label) {
  if (label.symbol) return true;
  if (label.name.find(' ') != std::string::npos) return false;
  if (utf8_char_count(label.name) <= 2) return true;
  const std::string lower = utf8_lower(label.name);
  for (const pack::Procedure& procedure : pack.procedures) {
    for (const pack::InputSpec& input : procedure.inputs) {
      const std::string symbol = utf8_lower(input.symbol);
      if (symbol == lower || joined_symbol(symbol) == lower) return true;
    }
  }
  return false;
}

std::optional<std::string> labelled_value(const pack::Pack& pack, std::string_view line,
                                          std::vector<std::string>& doubts) {
  const std::optional<std::size_t> end = label_end(line);
  if (!end || *end == 0) return std::nullopt;
  const std::optional<Label> label = label_of(line.substr(0, *end));
  const std::string value = trimmed(line.substr(*end + 1));
  if (!label || value.empty()) return std::nullopt;
  const ValueTextReading reading = read_value_text(value);
  if (!reading.value) return std::nullopt;
  const std::string head =
      label->name + (is_symbol_label(pack, *label) ? std::string(" ") + line[*end] : "") + " " + value;
  if (label->unit.empty()) return head;
  if (!reading.value->unit) return head + " " + label->unit;
  const ValueTextReading unit = read_value_text("1 " + label->unit);
  if (unit.value && unit.value->unit &&
      !units::dimension_eq(unit.value->unit->unit.dim, reading.value->unit->unit.dim)) {
    doubts.push_back("'" + label->name + "' is labelled in " + label->unit + " but its value is written as " + value +
                     ": write one unit");
    return label->name;  // the value is in doubt: no input takes it
  }
  return head;
}

// A Markdown table: its cells, without the outer pipes.
std::vector<std::string> pipe_cells(std::string_view line) {
  std::string text = trimmed(line);
  if (text.starts_with('|')) text.erase(0, 1);
  if (text.ends_with('|')) text.pop_back();
  std::vector<std::string> cells;
  for (const std::string& cell : split_text(text, '|')) cells.push_back(trimmed(without_emphasis(cell)));
  return cells;
}

bool is_rule_row(std::string_view line) {
  if (line.find('|') == std::string_view::npos && line.find('-') == std::string_view::npos) return false;
  const std::vector<std::string> cells = pipe_cells(line);
  return std::all_of(cells.begin(), cells.end(), [](const std::string& cell) {
    return cell.find('-') != std::string::npos && cell.find_first_not_of("-: ") == std::string::npos;
  });
}

// The columns of a table of named values ("| input | value | unit |").
struct NamedValueColumns {
  std::size_t name = 0;
  std::size_t value = 0;
  std::optional<std::size_t> unit;
  std::optional<std::size_t> symbol;
};

std::optional<NamedValueColumns> named_value_columns(const std::vector<std::string>& headings) {
  NamedValueColumns columns;
  std::optional<std::size_t> value;
  std::optional<std::size_t> name;
  for (std::size_t c = 0; c < headings.size(); ++c) {
    const std::string heading = utf8_lower(headings[c]);
    if (heading == "value" || heading == "values") {
      if (value) return std::nullopt;
      value = c;
    } else if ((heading == "unit" || heading == "units") && !columns.unit) {
      columns.unit = c;
    } else if (heading == "symbol" && !columns.symbol) {
      columns.symbol = c;
    } else if (!name) {
      name = c;
    } else {
      return std::nullopt;
    }
  }
  if (!value || !name) return std::nullopt;
  columns.value = *value;
  columns.name = *name;
  return columns;
}

// A sheet's cell that asks for its row's value: "?", "= ?", or a formula
// shown as text ("=B2^2/(2*B3)"), which computes what the row names.
bool asks_for_value(std::string_view cell) {
  const std::string text = trimmed(cell);
  return text == "?" || text == "=?" || text == "= ?" || (text.size() > 1 && text.front() == '=');
}

// A row of named values as the labelled line it stands for: "radius (m): 350".
// A row whose value cell asks ("braking distance | ? | m") is the line that
// asks ("braking distance = ?"), its formula a line of its own, so that it is
// set aside and said; a row named "Result" or "Find" names the asked result.
std::string row_as_labelled_line(const std::vector<std::string>& cells, const NamedValueColumns& columns) {
  const std::string& value = cells[columns.value];
  const std::string name = utf8_lower(trimmed(cells[columns.name]));
  if ((name == "result" || name == "find" || name == "required" || name == "output") && !value.empty() &&
      !read_value_text(value).value) {
    return value + " = ?";
  }
  std::string line = cells[columns.name];
  if (columns.symbol && !cells[*columns.symbol].empty()) line += ", " + cells[*columns.symbol];
  if (asks_for_value(value)) {
    const std::string text = trimmed(value);
    const bool formula = text.size() > 1 && text.front() == '=' && text != "=?" && text != "= ?";
    return line + " = ?" + (formula ? "\n" + text : "");
  }
  if (columns.unit && !cells[*columns.unit].empty()) line += " (" + cells[*columns.unit] + ")";
  return line + ": " + value;
}

// A Markdown table's lines from `at` (its heading line, over a rule row):
// a table of named values gives one labelled line a row; any other table is
// written with tabs between its fields, for the pasted-table reader.
std::optional<std::size_t> pipe_table(const std::vector<std::string>& lines, std::size_t at,
                                      std::vector<std::string>& out, std::vector<bool>& rows_named) {
  if (lines[at].find('|') == std::string::npos || at + 1 >= lines.size() || !is_rule_row(lines[at + 1])) {
    return std::nullopt;
  }
  const std::vector<std::string> headings = pipe_cells(lines[at]);
  if (headings.size() < 2 || pipe_cells(lines[at + 1]).size() != headings.size()) return std::nullopt;
  const std::optional<NamedValueColumns> named = named_value_columns(headings);
  std::size_t end = at + 2;
  std::vector<std::vector<std::string>> rows;
  while (end < lines.size() && lines[end].find('|') != std::string::npos) {
    std::vector<std::string> cells = pipe_cells(lines[end]);
    if (cells.size() != headings.size()) break;
    rows.push_back(std::move(cells));
    ++end;
  }
  if (rows.empty()) return std::nullopt;
  auto tabbed = [](const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t c = 0; c < cells.size(); ++c) line += (c == 0 ? "" : "\t") + cells[c];
    return line;
  };
  if (!named) {
    out.push_back(tabbed(headings));
    rows_named.push_back(false);
  }
  for (const std::vector<std::string>& cells : rows) {
    for (std::string& line : split_text(named ? row_as_labelled_line(cells, *named) : tabbed(cells), '\n')) {
      out.push_back(std::move(line));
      rows_named.push_back(named.has_value());
    }
  }
  return end;
}

// A sheet's range of named values pasted with tabs, semicolons or commas
// between its cells ("Parameter\tValue\tUnit" over "Speed\t88\tkm/h"): one
// labelled line a row, as a Markdown table of named values gives.
std::optional<std::size_t> separated_named_table(const std::vector<std::string>& lines, std::size_t at,
                                                 std::vector<std::string>& out, std::vector<bool>& rows_named) {
  for (const char separator : {'\t', ';', ','}) {
    if (lines[at].find(separator) == std::string::npos) continue;
    std::vector<std::string> headings;
    for (const std::string& cell : split_text(lines[at], separator)) headings.push_back(trimmed(cell));
    const std::optional<NamedValueColumns> named = named_value_columns(headings);
    if (!named) continue;
    std::size_t end = at + 1;
    std::vector<std::string> read;
    while (end < lines.size()) {
      std::vector<std::string> cells;
      for (const std::string& cell : split_text(lines[end], separator)) cells.push_back(trimmed(cell));
      if (cells.size() != headings.size() || cells[named->name].empty()) break;
      for (const std::string& line : split_text(row_as_labelled_line(cells, *named), '\n')) read.push_back(line);
      ++end;
    }
    if (end == at + 1) continue;
    for (std::string& line : read) {
      out.push_back(std::move(line));
      rows_named.push_back(true);
    }
    return end;
  }
  return std::nullopt;
}

bool ends_clause(std::string_view text);

// A configuration's key: letters, digits, "_", "." and "-", a letter first,
// in quotes or not ("speed_kmh", "\"decel_mps2\"", "road.grade_pct").
std::optional<std::string> config_key(std::string_view text) {
  std::string key = trimmed(text);
  if (key.size() >= 2 && (key.front() == '"' || key.front() == '\'') && key.back() == key.front()) {
    key = key.substr(1, key.size() - 2);
  }
  if (key.empty() || !is_letter(key.front())) return std::nullopt;
  const bool plain = std::all_of(key.begin(), key.end(), [](char c) {
    return is_letter(c) || is_digit(c) || c == '_' || c == '.' || c == '-';
  });
  return plain ? std::optional<std::string>(key) : std::nullopt;
}

// Where a remark opens after a configuration's value ("90  # design", "2.0 //
// AASHTO", "3.4 ; wet"): a mark after a space, outside quotes.
std::size_t remark_start(std::string_view value) {
  bool quoted = false;
  for (std::size_t k = 0; k < value.size(); ++k) {
    if (value[k] == '"') quoted = !quoted;
    if (quoted || k == 0 || !is_space(value[k - 1])) continue;
    if (value[k] == '#' || value[k] == ';' || value.substr(k).starts_with("//")) return k;
  }
  return value.size();
}

// A configuration's line read as a labelled line and its remark: YAML, INI and
// TOML ("speed_kmh: 90", "speed_kmh = 90  # design"), a JSON member
// ("\"decel_mps2\": 3.4,"). A key that ends with a unit gives its value that
// unit ("reaction_s: 2.0" is "reaction: 2.0 s"), a quoted value is read as
// written ("\"105 km/h\""), and a remark is a line of its own. None where the
// line is no key and value, or is written as any labelled line is.
std::optional<std::vector<std::string>> config_line(std::string_view line) {
  const std::string text = trimmed(line);
  std::size_t mark = std::string::npos;
  bool quoted = false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '"') quoted = !quoted;
    if (!quoted && (text[k] == ':' || text[k] == '=')) {
      mark = k;
      break;
    }
  }
  if (mark == std::string::npos || mark == 0) return std::nullopt;
  const std::optional<std::string> key = config_key(std::string_view(text).substr(0, mark));
  if (!key) return std::nullopt;
  std::string value = trimmed(std::string_view(text).substr(mark + 1));
  const std::size_t remark = remark_start(value);
  std::string said = remark < value.size() ? trimmed(std::string_view(value).substr(remark)) : "";
  value = trimmed(std::string_view(value).substr(0, remark));
  const bool member = value.ends_with(',');
  if (member) value = trimmed(std::string_view(value).substr(0, value.size() - 1));
  const bool quoted_value = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                            value.back() == value.front();
  if (quoted_value) value = trimmed(std::string_view(value).substr(1, value.size() - 2));
  const bool config = key->find_first_of("_.") != std::string::npos || text.front() == '"' || quoted_value ||
                      member || !said.empty();
  const ValueTextReading reading = read_value_text(value);
  if (!config || value.empty() || !reading.value) return std::nullopt;
  const NameAndUnit name = name_and_unit_of(*key);
  std::string label;
  for (const std::string& word : name.words) label += (label.empty() ? "" : " ") + word;
  std::string labelled = label + ": " + value;
  if (!reading.value->unit && !name.unit.empty()) labelled += " " + name.unit;
  std::vector<std::string> lines{labelled};
  // A remark that holds a number ("# was 2.5") is a line of its own, so that
  // its number is read, or asked back; any other is the value's remark, read
  // as one in brackets is ("# per lane" may change the value).
  while (!said.empty() && (said.front() == '#' || said.front() == ';' || said.front() == '/')) said.erase(0, 1);
  said = trimmed(said);
  if (said.find_first_of("0123456789") != std::string::npos) {
    lines.push_back(said + (ends_clause(said) ? "" : "."));
  } else if (!said.empty()) {
    said.erase(std::remove_if(said.begin(), said.end(), [](char c) { return c == '(' || c == ')'; }), said.end());
    lines.front() += " (" + said + ")";
  }
  return lines;
}

// A line of a configuration that only lays it out: a JSON brace or bracket
// ("{", "},", "]"), or an INI section ("[inputs]") that heads what follows.
bool config_structure(std::string_view line) {
  const std::string text = trimmed(line);
  static const std::array<std::string_view, 6> kBraces{"{", "}", "},", "[", "]", "],"};
  return std::find(kBraces.begin(), kBraces.end(), text) != kBraces.end();
}

// A comment line of a configuration ("// units in SI", "; design values"),
// or an INI section ("[inputs]"): its words. "#" comments are read as
// headings are.
std::optional<std::string> config_comment(std::string_view line) {
  const std::string text = trimmed(line);
  if (text.size() > 2 && text.front() == '[' && text.back() == ']' &&
      std::all_of(text.begin() + 1, text.end() - 1, [](char c) { return is_letter(c) || c == '_' || c == ' '; })) {
    std::string words = text.substr(1, text.size() - 2);
    std::replace(words.begin(), words.end(), '_', ' ');
    return words;
  }
  if (text.starts_with("//")) return trimmed(std::string_view(text).substr(2));
  if (text.starts_with(";") && text.size() > 1 && is_space(text[1])) return trimmed(std::string_view(text).substr(1));
  return std::nullopt;
}

// The lines of a configuration read as labelled lines; a JSON object on one
// line ("{\"speed_kmh\": 90, \"decel_mps2\": 3.4}") is a line a member.
std::vector<std::string> with_config_lines_read(const std::vector<std::string>& raw) {
  std::vector<std::string> lines;
  for (const std::string& line : raw) {
    std::string text = trimmed(line);
    std::vector<std::string> members{line};
    if (text.size() > 2 && text.front() == '{' && text.back() == '}' && text.find(':') != std::string::npos) {
      members = split_text(std::string_view(text).substr(1, text.size() - 2), ',');
      for (std::string& m : members) m = trimmed(m) + ",";
    }
    for (const std::string& m : members) {
      if (config_structure(m)) continue;
      if (std::optional<std::string> comment = config_comment(m)) {
        lines.push_back(*comment);
      } else if (std::optional<std::vector<std::string>> read = config_line(m)) {
        lines.insert(lines.end(), read->begin(), read->end());
      } else {
        lines.push_back(m);
      }
    }
  }
  return lines;
}

bool ends_clause(std::string_view text) {
  return !text.empty() && std::string_view(".;:!?,").find(text.back()) != std::string_view::npos;
}

}  // namespace

std::string with_labelled_lines_read(const pack::Pack& pack, std::string_view question,
                                     std::vector<std::string>& doubts) {
  const std::string text_read = without_latex_markup(question);
  const std::string_view question_text = text_read;
  if (question_text.find('\n') == std::string_view::npos) return without_emphasis(question_text);
  std::vector<std::string> raw = split_text(question_text, '\n');
  for (std::string& line : raw) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  raw = with_config_lines_read(raw);
  // Markdown tables first: their rows become lines of their own.
  std::vector<std::string> lines;
  std::vector<bool> table_rows;  // a row of named values, read as a labelled line
  for (std::size_t at = 0; at < raw.size();) {
    std::optional<std::size_t> end = pipe_table(raw, at, lines, table_rows);
    if (!end) end = separated_named_table(raw, at, lines, table_rows);
    if (end) {
      at = *end;
      continue;
    }
    lines.push_back(raw[at++]);
    table_rows.push_back(false);
  }
  const bool numbered_list = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
                               return list_number_before_word(without_marks(l).text) != 0;
                             }) >= 2;
  std::vector<Line> read;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // A tabbed row of a pasted table is read by the table reader, as written.
    if (lines[k].find('\t') != std::string::npos && !table_rows[k]) {
      read.push_back(Line{lines[k], false, false});
      continue;
    }
    Line line = without_layout(pack, lines[k], numbered_list);
    // A sheet's section headings and the line that asks ("Braking distance
    // d ...... = ?") read as an exam's "Given:" and "Find:" and its question.
    if (std::optional<std::string> heading = section_heading(line.text)) {
      read.push_back(Line{*heading, false, false});
      continue;
    }
    if (std::optional<std::string> asked = asked_line(line.text)) {
      if (read.empty() || read.back().text != "Find:") read.push_back(Line{"Find:", false, false});
      read.push_back(Line{*asked, false, false});
      continue;
    }
    std::optional<Leader> leader = dot_leader(line.text);
    if (!leader) leader = space_leader(line.text);
    if (leader) {
      line.text = line.text.substr(0, leader->start) + ": " + line.text.substr(leader->end);
      line.item = true;
    }
    if (std::optional<std::string> labelled = labelled_value(pack, line.text, doubts)) {
      line.text = std::move(*labelled);
      line.item = true;
      line.heading = false;
    }
    line.item = line.item || table_rows[k];
    read.push_back(std::move(line));
  }
  // A sheet's title over its items ("CURVE CHECK, Job 118") heads them.
  for (std::size_t k = 0; k + 1 < read.size(); ++k) {
    const std::string& title = read[k].text;
    const bool over_items = read[k + 1].item || read[k + 1].text == "Given:";
    if (over_items && !read[k].item && !read[k].heading && !title.empty() && title.find('?') == std::string::npos &&
        !ends_clause(title)) {
      read[k].heading = true;
    }
  }
  // "52 48 61 km/h" over "85th percentile speed?": a line of data ends its
  // clause before a question of its own.
  for (std::size_t k = 0; k + 1 < read.size(); ++k) {
    const std::string& next = read[k + 1].text;
    const bool asks = next.ends_with('?') && !next.empty() && (is_digit(next[0]) || (next[0] >= 'A' && next[0] <= 'Z'));
    // A row of a pasted table ("E,66") is the table reader's, as written.
    const std::string& data = read[k].text;
    if (asks && data.find_first_of("0123456789") != std::string::npos && data.find_first_of(",;\t|") == std::string::npos) {
      read[k].item = true;
    }
  }
  // A line of one item ends its clause with the line, and a heading heads
  // what follows it as a "Given:" does; prose that wraps runs on across its
  // line breaks.
  std::size_t last = read.size();
  while (last > 0 && trim_white_space(read[last - 1].text).empty()) --last;
  std::string text;
  for (std::size_t k = 0; k < read.size(); ++k) {
    std::string line = read[k].text;
    if (k + 1 < last && (read[k].item || read[k].heading) && !line.empty() && !ends_clause(line)) {
      line += read[k].heading ? ":" : ";";
    }
    text += (k == 0 ? "" : "\n") + line;
  }
  return text;
}

}  // namespace qv::ask
