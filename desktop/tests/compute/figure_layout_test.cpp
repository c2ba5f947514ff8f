// Every capability's worked example drawn as the page draws it, in both
// themes, and read back from the rendered document: text inside the view box,
// no two texts on top of each other, no unit written twice, and legend
// swatches in the colour of what they name.
#include <gtest/gtest.h>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "compute/compute.h"
#include "compute/figures.h"
#include "compute/render.h"
#include "data/form.h"
#include "data/model_document.h"
#include "figure_text_checks.h"

namespace torvyn {
namespace {

struct TextBox {
  std::string cls;
  std::string text;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct Swatch {
  std::string cls;
  std::string label;
  double cx = 0, cy = 0;
};

std::string attribute(const std::string& tag, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const std::size_t at = tag.find(key);
  if (at == std::string::npos) return {};
  const std::size_t start = at + key.size();
  return tag.substr(start, tag.find('"', start) - start);
}

std::string unescape(std::string text) {
  const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
  for (const auto& [entity, plain] : entities) {
    for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
      text.replace(at, std::string_view(entity).size(), plain);
    }
  }
  return text;
}

// The document with an id on every text element, and those elements in order.
std::pair<std::string, std::vector<TextBox>> number_texts(const std::string& svg) {
  std::string out;
  std::vector<TextBox> texts;
  std::size_t at = 0;
  for (std::size_t open = svg.find("<text ", at); open != std::string::npos; open = svg.find("<text ", at)) {
    const std::size_t tag_end = svg.find('>', open);
    const std::size_t close = svg.find("</text>", tag_end);
    const std::string tag = svg.substr(open, tag_end - open);
    out += svg.substr(at, open + 5 - at);
    out += " id=\"qvtest-" + std::to_string(texts.size()) + "\"";
    out += svg.substr(open + 5, close - open - 5);
    at = close;
    texts.push_back(TextBox{attribute(tag, "class"), unescape(svg.substr(tag_end + 1, close - tag_end - 1))});
  }
  out += svg.substr(at);
  return {out, texts};
}

// Each text's inked box in view-box units, as the renderer lays it out with
// the program's fonts.
std::vector<TextBox> text_boxes(const std::string& svg) {
  render_figure(svg, false, 1.0f);  // the renderer's fonts are in place from here on
  auto [document, texts] = number_texts(svg);
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(document.data()), document.size(), &error);
  EXPECT_NE(handle, nullptr);
  if (!handle) return {};
  const RsvgRectangle viewport{0, 0, 520, 340};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    RsvgRectangle ink{};
    RsvgRectangle logical{};
    const std::string id = "#qvtest-" + std::to_string(i);
    if (rsvg_handle_get_geometry_for_layer(handle, id.c_str(), &viewport, &ink, &logical, &error)) {
      texts[i].x0 = ink.x;
      texts[i].y0 = ink.y;
      texts[i].x1 = ink.x + ink.width;
      texts[i].y1 = ink.y + ink.height;
    }
    if (error) g_clear_error(&error);
  }
  g_object_unref(handle);
  return texts;
}

constexpr std::string_view kSwatchEnd = R"(width="12" height="10"/><text class="qvp-lt")";

// Legend swatches: a 12 x 10 rectangle followed by its label.
std::vector<Swatch> swatches(const std::string& svg) {
  std::vector<Swatch> out;
  for (std::size_t at = svg.find(kSwatchEnd); at != std::string::npos; at = svg.find(kSwatchEnd, at + 1)) {
    const std::size_t rect = svg.rfind("<rect ", at);
    const std::string tag = svg.substr(rect, at - rect + kSwatchEnd.size());
    const std::size_t text_start = svg.find('>', at + kSwatchEnd.size()) + 1;
    const std::string label = svg.substr(text_start, svg.find("</text>", text_start) - text_start);
    out.push_back(Swatch{attribute(tag, "class"), unescape(label), std::stod(attribute(tag, "x")) + 6,
                         std::stod(attribute(tag, "y")) + 5});
  }
  return out;
}

// The colour family of a class: "1" for the plain class, else its digit.
std::string family(const std::string& cls) {
  return cls.empty() || !std::isdigit(static_cast<unsigned char>(cls.back())) ? "1" : std::string(1, cls.back());
}

// The colour families of what a figure draws as series or categories (lines,
// dots, bars, bands, grid cells), legend swatches left out.
std::set<std::string> drawn_families(const std::string& svg) {
  std::set<std::string> out;
  for (const char* element : {"<path ", "<rect ", "<circle "}) {
    for (std::size_t at = svg.find(element); at != std::string::npos; at = svg.find(element, at + 1)) {
      const std::string tag = svg.substr(at, svg.find('>', at) - at + 1);
      if (tag.find(kSwatchEnd.substr(0, 24)) != std::string::npos) continue;
      const std::string cls = attribute(tag, "class");
      const bool series = cls.size() >= 5 && cls.size() <= 6 && cls.rfind("qvp-", 0) == 0 &&
                          std::string_view("cbsd").find(cls[4]) != std::string_view::npos &&
                          (cls.size() == 5 || std::isdigit(static_cast<unsigned char>(cls[5])));
      if (series) out.insert(family(cls));
    }
  }
  return out;
}

// The solid colour of each family and the pixel of a swatch's centre.
const std::map<std::string, std::array<int, 3>> kFamilyColours = {
    {"1", {0xe0, 0x30, 0x6f}}, {"2", {0x18, 0xa8, 0x74}}, {"3", {0x7a, 0x5c, 0xf0}}, {"4", {0x8a, 0x87, 0x94}}};

// The family whose solid colour is nearest to the swatch's centre pixel; the
// image has no background, so a swatch over nothing shows its own colour and
// one drawn over another colour shows the mixture.
std::string nearest_family(const FigureImage& image, double cx, double cy, bool dark) {
  const std::size_t x = static_cast<std::size_t>(cx);
  const std::size_t y = static_cast<std::size_t>(cy);
  const std::uint8_t* p = &image.pixels[(y * image.width + x) * 4];
  std::string best;
  double best_distance = 1e300;
  for (const auto& [name, colour] : kFamilyColours) {
    std::array<int, 3> c = colour;
    if (name == "4" && dark) c = {0xa1, 0x9e, 0xac};
    double d = 0;
    for (int i = 0; i < 3; ++i) d += (p[i] - c[i]) * (p[i] - c[i]);
    if (d < best_distance) best_distance = d, best = name;
  }
  return best;
}

struct Drawn {
  std::string key;
  bool dark = false;
  FigureView view;
};

// The answer rows of each capability's worked example, as the page shows them.
std::map<std::string, std::vector<ResultRow>>& answer_rows() {
  static std::map<std::string, std::vector<ResultRow>> rows;
  return rows;
}

const std::vector<Drawn>& every_figure() {
  static const std::vector<Drawn> drawn = [] {
    std::vector<Drawn> out;
    const ModelDocument& document = model_document(0);
    std::set<std::string> keys;
    for (const auto& [key, cap] : document.caps) keys.insert(key);
    for (const std::string& key : keys) {
      const std::optional<CapabilityForm> form = capability_form(key);
      if (!form) continue;
      const auto [outcome, request] = compute_capability(model_table()[0], *form);
      if (!outcome.solved) continue;
      answer_rows()[key] = outcome.rows;
      for (const bool dark : {false, true}) {
        for (FigureView& view : compute_figures(model_table()[0].model, request, dark, 1.0f)) {
          out.push_back(Drawn{key, dark, std::move(view)});
        }
      }
    }
    return out;
  }();
  return drawn;
}

std::string where(const Drawn& d) { return d.key + " " + d.view.slug + (d.dark ? " (dark)" : " (light)"); }

TEST(FigureLayout, EveryCapabilityDrawsFigures) {
  std::set<std::string> with_figures;
  for (const Drawn& d : every_figure()) with_figures.insert(d.key);
  EXPECT_GE(with_figures.size(), 70u);
}

TEST(FigureLayout, EveryTextLiesInsideTheViewBox) {
  for (const Drawn& d : every_figure()) {
    for (const TextBox& box : text_boxes(d.view.svg)) {
      if (box.text.empty()) continue;
      EXPECT_TRUE(box.x0 >= 0 && box.y0 >= 0 && box.x1 <= 520 && box.y1 <= 340)
          << where(d) << ": \"" << box.text << "\" at " << box.x0 << "," << box.y0 << " to " << box.x1 << ","
          << box.y1;
    }
  }
}

TEST(FigureLayout, NoTwoTextsOverlap) {
  for (const Drawn& d : every_figure()) {
    const std::vector<TextBox> boxes = text_boxes(d.view.svg);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        const TextBox& a = boxes[i];
        const TextBox& b = boxes[j];
        if (a.text.empty() || b.text.empty()) continue;
        // Half a unit of touching ink is not an overlap.
        const double w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
        const double h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
        EXPECT_FALSE(w > 0.5 && h > 0.5) << where(d) << ": \"" << a.text << "\" and \"" << b.text << "\"";
      }
    }
  }
}

TEST(FigureLayout, NoTextWritesAUnitTwice) {
  const std::set<std::string> units = known_units(model_table()[0].model());
  for (const Drawn& d : every_figure()) {
    EXPECT_EQ(repeated_unit(d.view.caption, units), std::nullopt) << where(d) << ": \"" << d.view.caption << "\"";
    std::vector<std::string> labels = {d.view.title};
    for (const TextBox& box : number_texts(d.view.svg).second) labels.push_back(box.text);
    for (const std::string& text : labels) {
      EXPECT_EQ(repeated_unit(text, units, true), std::nullopt) << where(d) << ": \"" << text << "\"";
    }
  }
}

TEST(FigureLayout, LegendSwatchesHaveTheColourOfTheirSeries) {
  for (const Drawn& d : every_figure()) {
    const std::vector<Swatch> legend = swatches(d.view.svg);
    if (legend.empty()) continue;
    const std::set<std::string> drawn = drawn_families(d.view.svg);
    std::set<std::string> seen;
    for (const Swatch& s : legend) {
      const std::string f = family(s.cls);
      EXPECT_TRUE(drawn.count(f)) << where(d) << ": swatch of \"" << s.label << "\" names no drawn series";
      EXPECT_TRUE(seen.insert(f).second) << where(d) << ": two entries share the colour of \"" << s.label << "\"";
      ASSERT_NE(d.view.image, nullptr) << where(d);
      EXPECT_EQ(nearest_family(*d.view.image, s.cx, s.cy, d.dark), f)
          << where(d) << ": the swatch of \"" << s.label << "\" does not show its colour";
    }
  }
}

// The segments of every drawn series line, in view-box units.
std::vector<std::array<double, 4>> line_segments(const std::string& svg) {
  std::vector<std::array<double, 4>> out;
  for (std::size_t at = svg.find("<path class=\"qvp-c"); at != std::string::npos;
       at = svg.find("<path class=\"qvp-c", at + 1)) {
    const std::string tag = svg.substr(at, svg.find('>', at) - at + 1);
    std::istringstream d(attribute(tag, "d"));
    std::string token;
    bool have = false;
    double px = 0, py = 0;
    while (d >> token) {
      const char command = token[0];
      const std::size_t comma = token.find(',');
      const double x = std::stod(token.substr(1, comma - 1));
      const double y = std::stod(token.substr(comma + 1));
      if (command == 'L' && have) out.push_back({px, py, x, y});
      have = true;
      px = x;
      py = y;
    }
  }
  return out;
}

// The edges of a network figure: lines with the outline or a series class.
std::vector<std::array<double, 4>> edge_lines(const std::string& svg) {
  std::vector<std::array<double, 4>> out;
  for (std::size_t at = svg.find("<line class=\"qvp-"); at != std::string::npos;
       at = svg.find("<line class=\"qvp-", at + 1)) {
    const std::string tag = svg.substr(at, svg.find('>', at) - at + 1);
    if (attribute(tag, "class") == "qvp-g") continue;  // grid and stems
    out.push_back({std::stod(attribute(tag, "x1")), std::stod(attribute(tag, "y1")), std::stod(attribute(tag, "x2")),
                   std::stod(attribute(tag, "y2"))});
  }
  return out;
}

bool crosses(const std::array<double, 4>& s, const TextBox& box) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = s[2] - s[0], dy = s[3] - s[1];
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {s[0] - box.x0, box.x1 - s[0], s[1] - box.y0, box.y1 - s[1]};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

// The user's point is labelled, and a network's edges weighed, where no line
// strikes the text through.
TEST(FigureLayout, NoLineCrossesTheMarkerLabelOrAWeight) {
  for (const Drawn& d : every_figure()) {
    if (d.dark) continue;
    std::vector<std::array<double, 4>> segments = line_segments(d.view.svg);
    const std::vector<std::array<double, 4>> edges = edge_lines(d.view.svg);
    segments.insert(segments.end(), edges.begin(), edges.end());
    if (segments.empty()) continue;
    for (const TextBox& box : text_boxes(d.view.svg)) {
      const bool marker_label = box.cls == "qvp-mt" && box.y1 >= 30;  // the top note stands above the frame
      const bool weight = box.cls == "qvp-wt" && !edges.empty();
      if (!marker_label && !weight) continue;
      const TextBox inner{box.cls, box.text, box.x0 + 1, box.y0 + 1, box.x1 - 1, box.y1 - 1};
      for (const auto& segment : segments) {
        if (crosses(segment, inner)) {
          ADD_FAILURE() << where(d) << ": a line crosses \"" << box.text << "\" from " << segment[0] << ","
                        << segment[1] << " to " << segment[2] << "," << segment[3];
          break;
        }
      }
    }
  }
}

// Titles and texts speak of quantities, never of the runtime's kinds of value.
TEST(FigureLayout, NoKindNameIsShown) {
  for (const Drawn& d : every_figure()) {
    if (d.dark) continue;
    std::vector<std::string> texts = {d.view.title, d.view.caption};
    for (const TextBox& box : number_texts(d.view.svg).second) texts.push_back(box.text);
    for (const std::string& text : texts) {
      for (const std::string& word : bare_words(text)) {
        for (const char* kind : {"List", "Dict", "Tuple", "BigInt", "Float", "Str", "NoneType"}) {
          EXPECT_NE(word, kind) << where(d) << ": \"" << text << "\"";
        }
      }
    }
  }
}

// A category (a band or a grid cell's answer) keeps its colour in every
// figure of one page.
TEST(FigureLayout, ACategoryKeepsItsColourOnAPage) {
  std::map<std::pair<std::string, std::string>, std::string> colour_of;  // (key, label) to family
  for (const Drawn& d : every_figure()) {
    if (d.dark) continue;
    for (const Swatch& s : swatches(d.view.svg)) {
      const auto [it, fresh] = colour_of.emplace(std::make_pair(d.key, s.label), family(s.cls));
      EXPECT_EQ(it->second, family(s.cls)) << where(d) << ": \"" << s.label << "\" changes colour";
    }
  }
}

// The first fault of a shown text: a note for the question reader in
// brackets (other names, "give v or R"), two brackets in a row, or a symbol
// of the capability with its underscore turned into a blank ("d r" for d_r).
// A caption (`sentence`) may explain itself in brackets, also after a bracketed
// vector ("(1, 0.5) (answers drawn bold)"); a label brackets only its unit.
std::optional<std::string> label_fault(const std::string& text, const std::set<std::string>& units,
                                       const std::vector<std::string>& symbols, bool sentence = false) {
  if (!sentence && text.find(") (") != std::string::npos) return "two brackets in a row";
  if (text.find("(give ") != std::string::npos) return "a note on which input to give";
  for (std::size_t open = text.find(" ("); !sentence && open != std::string::npos; open = text.find(" (", open + 1)) {
    const std::size_t close = text.find(')', open);
    if (close == std::string::npos) break;
    const std::string inside = text.substr(open + 2, close - open - 2);
    if (inside.find('(') != std::string::npos) continue;  // a formula such as "(sum exp V)"
    const bool size = inside.find(" x ") != std::string::npos && std::isdigit(static_cast<unsigned char>(inside[0]));
    const bool counted = inside.find("solutions") != std::string::npos || inside.find(" of ") != std::string::npos;
    if (!units.count(inside) && !size && !counted && !std::isdigit(static_cast<unsigned char>(inside[0])))
      return "a note in brackets: (" + inside + ")";
  }
  const std::vector<std::string> words = bare_words(text);
  for (const std::string& symbol : symbols) {
    const std::size_t underscore = symbol.find('_');
    if (underscore == std::string::npos) continue;
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
      if (words[i] == symbol.substr(0, underscore) && words[i + 1] == symbol.substr(underscore + 1))
        return "the symbol " + symbol + " without its underscore";
  }
  return std::nullopt;
}

// Every shown unit, as a bracket may write it.
std::set<std::string> bracket_units() {
  std::set<std::string> units = known_units(model_table()[0].model());
  for (const char* extra : {"veh", "veh h", "veh s", "deg/g", "trains/h", "kN", "kW", "t", "m per %", "% percent",
                            "utility per money unit", "per money unit", "rad*s^2/m"})
    units.insert(extra);
  return units;
}

// The symbols of a capability's inputs and outputs.
std::vector<std::string> capability_symbols(const std::string& key) {
  std::vector<std::string> symbols;
  if (const std::optional<CapabilityForm> form = capability_form(key))
    for (const FormRow& row : form->rows) symbols.push_back(row.symbol);
  for (const Output& output : model_document(0).caps.at(key).outputs) symbols.push_back(output.symbol);
  return symbols;
}

TEST(FigureLayout, LabelsReadAsWritten) {
  EXPECT_EQ(label_fault("Design speed (give v or R) (km/h)", {"km/h"}, {}), "two brackets in a row");
  EXPECT_EQ(label_fault("Side friction factor demanded as design speed (speed) varies", {"km/h"}, {}),
            "a note in brackets: (speed)");
  EXPECT_EQ(label_fault("SSD = 182.9 m;  d r = 69.44 m", {"m"}, {"d_r"}), "the symbol d_r without its underscore");
  EXPECT_EQ(label_fault("Track width (m)", {"m"}, {"t_w"}), std::nullopt);
}

TEST(FigureLayout, NoTitleAxisOrFieldLabelCarriesNotesOrLosesAnUnderscore) {
  const std::set<std::string> units = bracket_units();
  for (const Drawn& d : every_figure()) {
    if (d.dark) continue;
    const std::vector<std::string> symbols = capability_symbols(d.key);
    std::vector<std::string> texts = {d.view.title};
    for (const TextBox& box : number_texts(d.view.svg).second) texts.push_back(box.text);
    for (const std::string& text : texts)
      EXPECT_EQ(label_fault(text, units, symbols), std::nullopt) << where(d) << ": \"" << text << "\"";
    EXPECT_EQ(label_fault(d.view.caption, units, symbols, true), std::nullopt) << where(d) << ": \"" << d.view.caption
                                                                                << "\"";
  }
  std::size_t forms = 0;
  for (const auto& [key, cap] : model_document(0).caps) {
    const std::optional<CapabilityForm> form = capability_form(key);
    if (!form) continue;
    ++forms;
    for (const FormRow& row : form->rows)
      EXPECT_EQ(label_fault(row.label, units, capability_symbols(key)), std::nullopt) << key << " " << row.symbol
                                                                                      << ": \"" << row.label << "\"";
  }
  EXPECT_EQ(forms, 77u);
}

// The unit a figure text writes after "name = number", if any: the words up to
// the next separator, when they read as a unit.
std::optional<std::string> unit_after(const std::string& text, std::size_t number_end, const std::set<std::string>& units) {
  std::size_t end = text.find_first_of(";,", number_end);
  if (end == std::string::npos) end = text.size();
  std::string rest = text.substr(number_end, end - number_end);
  while (!rest.empty() && rest.front() == ' ') rest.erase(rest.begin());
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '.')) rest.pop_back();
  if (rest.find(" at ") != std::string::npos) rest = rest.substr(0, rest.find(" at "));
  if (rest.empty() || !units.count(rest)) return std::nullopt;
  return rest;
}

// Every unit a figure writes for one of the answer's values: after "name =
// number" and, when the value alone has its meaning (`own_meaning`) and a unit,
// in an axis title that names it by that meaning.
std::vector<std::pair<std::string, std::string>> units_written(const std::string& text, const ResultRow& row,
                                                              const std::set<std::string>& units,
                                                              bool own_meaning = true) {
  std::vector<std::pair<std::string, std::string>> out;  // (where, unit)
  const std::string lead = row.name + " = ";
  for (std::size_t at = text.find(lead); at != std::string::npos; at = text.find(lead, at + 1)) {
    if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) continue;
    std::size_t end = at + lead.size();
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) ||
                                 std::string_view(".-+e").find(text[end]) != std::string_view::npos))
      ++end;
    if (end == at + lead.size()) continue;  // a list or a word, not a number
    if (const std::optional<std::string> unit = unit_after(text, end, units)) out.emplace_back(text.substr(at), *unit);
  }
  if (own_meaning && !row.meaning.empty()) {
    std::string title = row.meaning;
    title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    if (text.rfind(title + " (", 0) == 0 && text.back() == ')') {
      const std::string unit = text.substr(title.size() + 2, text.size() - title.size() - 3);
      if (!row.unit.empty() || units.count(unit)) out.emplace_back(text, unit);
    }
  }
  return out;
}

TEST(FigureLayout, UnitsFoundAreRead) {
  const std::set<std::string> units = {"m", "1/km", "veh/km", "h", "veh h", "deg", "deg/g"};
  const ResultRow kj{"kj", "jam density", "120.141", "120.141", "veh/km", "", "120.141", 0};
  EXPECT_EQ(units_written("vf = 95.35 km/h;  kj = 120.1 1/km", kj, units),
            (std::vector<std::pair<std::string, std::string>>{{"kj = 120.1 1/km", "1/km"}}));
  EXPECT_TRUE(units_written("q_max = 3000 at kj = 120", kj, units).empty());
  EXPECT_TRUE(units_written("kj = [1, 2] veh/km", kj, units).empty());
  EXPECT_EQ(units_written("Jam density (1/km)", kj, units),
            (std::vector<std::pair<std::string, std::string>>{{"Jam density (1/km)", "1/km"}}));
  // A value the answer shows bare is found with the unit a figure gives it.
  const ResultRow queue{"Q_max", "longest queue", "700", "700", "", "", "700", 0};
  EXPECT_EQ(units_written("Longest queue (veh)", queue, {"veh"}),
            (std::vector<std::pair<std::string, std::string>>{{"Longest queue (veh)", "veh"}}));
  EXPECT_TRUE(units_written("Longest queue (entry 2 of 5)", queue, {"veh"}).empty());
}

// A value shows the same unit in the answer and in every figure of the page.
// An input the answer repeats is left out: the figures write it as it was typed.
TEST(FigureLayout, FiguresWriteEachValueInTheAnswersUnit) {
  std::set<std::string> units = bracket_units();
  for (const char* extra : {"1/km", "1/h", "1/s", "1/m"}) units.insert(extra);
  std::size_t checked = 0;
  for (const Drawn& d : every_figure()) {
    if (d.dark) continue;
    std::vector<std::string> texts = {d.view.title, d.view.caption};
    for (const TextBox& box : number_texts(d.view.svg).second) texts.push_back(box.text);
    const std::vector<ResultRow>& rows = answer_rows().at(d.key);
    const std::optional<CapabilityForm> form = capability_form(d.key);
    for (const ResultRow& row : rows) {
      if (std::any_of(form->rows.begin(), form->rows.end(), [&](const FormRow& input) { return input.symbol == row.name; }))
        continue;
      const bool own_meaning =
          std::count_if(rows.begin(), rows.end(), [&](const ResultRow& other) { return other.meaning == row.meaning; }) == 1;
      for (const std::string& text : texts) {
        for (const auto& [where, unit] : units_written(text, row, units, own_meaning)) {
          ++checked;
          EXPECT_EQ(unit, row.unit) << d.key << " " << d.view.slug << ": " << row.name << " is " << row.full_text
                                    << " " << row.unit << " in the answer, \"" << where << "\" in the figure";
        }
      }
    }
  }
  EXPECT_GT(checked, 100u);
  EXPECT_EQ(answer_rows().size(), 77u);
}

// A label names one quantity: what explains it (notes after ";", a clause
// or other names after ",", a formula) stands in its tooltip or the
// explanation, and nothing of it is cut ("..."). A closing bracket holds its
// unit only; a "/" belongs to a unit ("veh/h"), never to a formula cut in
// half ("buffer index/mean"). A figure's own additions (", entry 2", ", row 1
// column 2") are no part of the name.
std::optional<std::string> name_fault(std::string text, const std::set<std::string>& units) {
  for (const std::string_view added : {", entry ", ", row "}) {
    const std::size_t at = text.find(added);
    if (at == std::string::npos) continue;
    std::size_t end = at + added.size();
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text.compare(end, 8, " column ") == 0))
      end += text.compare(end, 8, " column ") == 0 ? 8 : 1;
    text.erase(at, end - at);
  }
  if (text.find("...") != std::string::npos || text.find("\u2026") != std::string::npos) return "cut short";
  if (text.find(';') != std::string::npos) return "notes after ';'";
  if (!text.empty() && text.back() == ')') {
    const std::size_t open = text.rfind(" (");
    if (open != std::string::npos && units.count(text.substr(open + 2, text.size() - open - 3))) text.resize(open);
  }
  if (text.find(',') != std::string::npos) return "a clause or other names after ','";
  if (text.find(" (") != std::string::npos) return "a note in brackets";
  for (const std::string& word : bare_words(text))
    if (word.find('/') != std::string::npos && !units.count(word)) return "a '/' that cuts a formula: " + word;
  return std::nullopt;
}

TEST(FigureLayout, NameFaultsAreFound) {
  const std::set<std::string> units = {"veh", "veh/h", "s", "1/s"};
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"buffer index/mean", "a '/' that cuts a formula: index/mean"},
      {"service rate; the mean service time is 1/mu", "notes after ';'"},
      {"number of servers, accepted from 1 to 200", "a clause or other names after ','"},
      {"perception-reaction time, brake reaction time", "a clause or other names after ','"},
      {"capacity of each interval (veh), or one value for all", "a clause or other names after ','"},
      {"Speed at the obstacle, 0 if the vehicle stops...", "cut short"},
      {"static stability factor t / (2h)", "a note in brackets"},
      {"Capacity (veh/h)", std::nullopt},
      {"Longest queue, entry 3 (veh)", std::nullopt},
      {"Base, row 1 column 2", std::nullopt},
      {"P(headway >= h)", std::nullopt},
  };
  for (const auto& [text, fault] : cases) EXPECT_EQ(name_fault(text, units), fault) << text;
}

// The units a model's own text gives a value: its bracketed pieces that are
// units ("longest queue (maximum queue, veh)", "power (kW)").
std::vector<std::string> units_in_meaning(const std::string& meaning, const std::set<std::string>& units) {
  std::vector<std::string> out;
  for (std::size_t open = meaning.find('('); open != std::string::npos; open = meaning.find('(', open + 1)) {
    const std::size_t close = meaning.find(')', open);
    if (close == std::string::npos) break;
    std::string piece;
    for (const char c : meaning.substr(open + 1, close - open - 1) + ",") {
      if (c == ',' || c == ';') {
        while (!piece.empty() && piece.front() == ' ') piece.erase(piece.begin());
        if (units.count(piece)) out.push_back(piece);
        piece.clear();
      } else {
        piece += c;
      }
    }
  }
  return out;
}

// Every capability's field labels, answer meanings and figure texts, by the
// same rules: each label one name, each value with the unit the model gives it
// (in the answer as on the axis, a percentage with "%"), no note lost from the
// form, and no chart text cut.
TEST(FigureLayout, EveryLabelIsOneNameAndEveryValueShowsItsUnit) {
  const std::set<std::string> units = bracket_units();
  const qv::pack::Pack& pack = model_table()[0].model();
  const std::vector<Drawn>& figures = every_figure();  // computes every worked example's answer too
  std::size_t capabilities = 0;
  for (const qv::pack::Procedure& procedure : pack.procedures) {
    const std::string& key = procedure.key;
    const std::optional<CapabilityForm> form = capability_form(key);
    ASSERT_TRUE(form) << key;
    ++capabilities;
    for (std::size_t i = 0; i < form->rows.size(); ++i) {
      const FormRow& row = form->rows[i];
      EXPECT_EQ(name_fault(row.label, units), std::nullopt) << key << " " << row.symbol << ": \"" << row.label << "\"";
      // A unit the model writes for the input stands in its unit box or after its label.
      if (!units_in_meaning(procedure.inputs[i].meaning, units).empty() && !has_unit_box(row)) {
        EXPECT_TRUE(row.label.ends_with(")")) << key << " " << row.symbol << ": \"" << row.label << "\" shows no unit";
      }
    }
    const auto rows = answer_rows().find(key);
    ASSERT_NE(rows, answer_rows().end()) << key << ": the worked example does not solve";
    for (const ResultRow& row : rows->second) {
      EXPECT_EQ(name_fault(row.meaning, units), std::nullopt) << key << " " << row.name << ": \"" << row.meaning << "\"";
      for (const qv::pack::OutputSpec& output : procedure.outputs) {
        if (output.symbol != row.name) continue;
        const std::vector<std::string> written = units_in_meaning(output.meaning, units);
        if (!written.empty()) {
          EXPECT_FALSE(row.unit.empty()) << key << " " << row.name << " = " << row.display_text << " shows no unit, though \""
                                         << output.meaning << "\" gives " << written.front();
        }
      }
    }
  }
  EXPECT_EQ(capabilities, 77u);
  for (const Drawn& d : figures) {
    if (d.dark) continue;
    for (const TextBox& box : number_texts(d.view.svg).second) {
      if (box.cls == "qvp-l") {
        EXPECT_EQ(name_fault(box.text, units), std::nullopt) << where(d) << ": \"" << box.text << "\"";
      }
      if (box.cls == "qvp-mt") {
        EXPECT_EQ(box.text.find("..."), std::string::npos) << where(d) << ": \"" << box.text << "\"";
      }
    }
    EXPECT_EQ(d.view.title.find("..."), std::string::npos) << where(d) << ": \"" << d.view.title << "\"";
  }
}

}  // namespace
}  // namespace torvyn
