// The text passes that run over a figure document before it is parsed.
#include <charconv>
#include <cmath>
#include <optional>

#include "compute/render.h"
#include "figures/charts.h"

namespace torvyn {

namespace {

// The limit is inclusive: write_token copies a number of exactly this size as written and clamps
// only what lies beyond it.
constexpr double kLargestKept = 100000.0;
// A path is rewritten only once a coordinate passes this size. The trigger lies well inside the
// clip rectangle, so a path with smaller coordinates keeps its exact text.
constexpr double kClipTrigger = 3000.0;
constexpr double kClipLeft = -4000.0;
// With the margin of 4000 taken off, the right and bottom edges imply a frame of 520 by 340 that
// starts at the origin.
constexpr double kClipRight = 4520.0;
constexpr double kClipTop = -4000.0;
constexpr double kClipBottom = 4340.0;

// Names are matched exactly and with case. The path attribute "d" is absent because
// tame_attributes sends it to path_value instead.
constexpr std::string_view kTamedNames[] = {"x",  "y",  "r",  "cx", "cy",    "x1",     "y1",
                                            "x2", "y2", "rx", "ry", "width", "height", "points"};

bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_tamed_name(std::string_view name) {
  for (std::string_view tamed : kTamedNames) {
    if (tamed == name) return true;
  }
  return false;
}

// A decimal float read from the whole text, locale-free; an exponent too large
// gives an infinity and one too small a zero. None when the text is no number.
std::optional<double> read_decimal(std::string_view text) {
  // from_chars accepts a leading minus but no leading plus, so the sign is taken off here and
  // applied at the end.
  std::string_view body = text;
  bool negative = false;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  // A second sign is refused here, because from_chars would otherwise read the rest of "+-5" as
  // -5.
  if (body.empty() || body[0] == '+' || body[0] == '-') return std::nullopt;
  double value = 0.0;
  const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
  if (end != body.data() + body.size()) return std::nullopt;
  // On a range error from_chars leaves value untouched, so the exponent's sign decides: "1e999"
  // becomes infinite and "1e-999" becomes 0.
  if (error == std::errc::result_out_of_range) {
    const std::size_t exponent = body.find_first_of("eE");
    const bool huge = exponent != std::string_view::npos && exponent + 1 < body.size() && body[exponent + 1] != '-';
    value = huge ? HUGE_VAL : 0.0;
  } else if (error != std::errc()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

// A token that is no number, such as "1.2.3", is copied unchanged; 250000 is written as "100000"
// and -250000 as "-100000".
void write_token(std::string& out, std::string_view token) {
  const std::optional<double> value = read_decimal(token);
  if (!value || std::fabs(*value) <= kLargestKept) {
    out += token;
  } else if (std::isinf(*value)) {
    out += '0';
  } else {
    out += compact_number(*value > 0 ? kLargestKept : -kLargestKept);
  }
}

// The commands of a path value; false when it is not a plain polyline.
bool read_polyline(std::string_view value, std::vector<PathCommand>& commands) {
  std::string pending;
  bool number_before_command = false;
  bool all_numbers_read = true;
  const auto flush = [&] {
    if (pending.empty()) return;
    const std::optional<double> number = read_decimal(pending);
    if (!number) all_numbers_read = false;
    if (commands.empty()) {
      number_before_command = true;
    } else if (number) {
      commands.back().numbers.push_back(*number);
    }
    pending.clear();
  };
  for (char c : value) {
    if (is_ascii_letter(c) && c != 'e' && c != 'E') {
      flush();
      commands.push_back(PathCommand{c, {}});
    } else if (c == ' ' || c == ',') {
      flush();
    } else if (c == '-') {
      // A minus after an exponent letter belongs to the number, as in "1e-5"; elsewhere it starts
      // a new one, so "10-5" reads as 10 and -5.
      if (!pending.empty() && (pending.back() == 'e' || pending.back() == 'E')) {
        pending += c;
      } else {
        flush();
        pending += c;
      }
    } else {
      pending += c;
    }
  }
  flush();
  if (number_before_command || !all_numbers_read) return false;
  // The clipper treats numbers as absolute x,y pairs, so lowercase letters and odd counts such as
  // "L5" are refused.
  for (const PathCommand& command : commands) {
    if ((command.letter != 'M' && command.letter != 'L') || command.numbers.size() % 2 != 0) return false;
  }
  return true;
}

// A value that is no plain polyline has its numbers clamped one by one. A polyline is clipped
// instead, since clamping x and y separately would change the slope of its lines.
std::string path_value(std::string_view value) {
  std::vector<PathCommand> commands;
  if (!read_polyline(value, commands)) return clamp_numbers(value);
  for (const PathCommand& command : commands) {
    for (double number : command.numbers) {
      if (!(std::fabs(number) <= kClipTrigger)) return clip_polyline_path(commands);
    }
  }
  return std::string(value);
}

struct Point {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const Point&) const = default;
};

bool inside_clip(Point p) { return p.x >= kClipLeft && p.x <= kClipRight && p.y >= kClipTop && p.y <= kClipBottom; }

// Liang–Barsky: the part of the segment inside the clip rectangle, if any.
std::optional<std::pair<Point, Point>> clip_segment(Point from, Point to) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  // A negative p means the segment runs inward across that edge, a positive one outward; q is the
  // start point's distance inside the edge, negative when it lies outside.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {from.x - kClipLeft, kClipRight - from.x, from.y - kClipTop, kClipBottom - from.y};
  double enter = 0.0;
  double leave = 1.0;
  for (int edge = 0; edge < 4; ++edge) {
    // A segment parallel to this edge never crosses it, so it is dropped when outside and
    // otherwise left to the other edges. This also avoids dividing by zero.
    if (p[edge] == 0.0) {
      if (q[edge] < 0.0) return std::nullopt;
      continue;
    }
    // From (0,0) to (10000,0), the right edge gives 4520 / 10000 = 0.452, so leave drops to 0.452
    // and the segment ends at x = 4520.
    const double r = q[edge] / p[edge];
    if (p[edge] < 0.0) {
      if (r > leave) return std::nullopt;
      if (r > enter) enter = r;
    } else {
      if (r < enter) return std::nullopt;
      if (r < leave) leave = r;
    }
  }
  if (enter > leave) return std::nullopt;
  return std::make_pair(Point{from.x + enter * dx, from.y + enter * dy}, Point{from.x + leave * dx, from.y + leave * dy});
}

void write_point(std::string& out, char command, Point p) {
  out += command;
  out += compact_number(p.x);
  out += ',';
  out += compact_number(p.y);
  out += ' ';
}

}  // namespace

std::string compact_number(double value) {
  char buffer[512];
  // The largest double has 309 digits before the point, so with sign, point and two decimals it
  // fits the buffer.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  std::string text = error == std::errc() ? std::string(buffer, end) : std::string();
  while (!text.empty() && text.back() == '0') text.pop_back();
  while (!text.empty() && text.back() == '.') text.pop_back();
  if (text.empty() || text == "-") return "0";
  return text;
}

// Characters that cannot belong to a number end the current token and are copied through, which
// keeps separators as they were. A token such as the "10e" of "10em" is no number to read_decimal
// and is also kept.
std::string clamp_numbers(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  std::string token;
  const auto close = [&] {
    if (token.empty()) return;
    write_token(out, token);
    token.clear();
  };
  for (char c : value) {
    if ((c >= '0' && c <= '9') || c == '.') {
      token += c;
    } else if (c == '+' || c == '-') {
      if (token.empty() || token.back() == 'e' || token.back() == 'E') {
        token += c;
      } else {
        // A sign right after a number is written directly and the digits after it form their own
        // token: "10-500000" becomes "10-100000".
        close();
        out += c;
      }
    } else if ((c == 'e' || c == 'E') && !token.empty()) {
      token += c;
    } else {
      close();
      out += c;
    }
  }
  close();
  return out;
}

std::string clip_polyline_path(const std::vector<PathCommand>& commands) {
  std::string out;
  // previous is the last point of the input, even one outside the rectangle, while pen is the last
  // point written. Both are needed to find where a line comes back in.
  std::optional<Point> previous;
  bool pen_down = false;
  Point pen;
  for (const PathCommand& command : commands) {
    for (std::size_t at = 0; at + 1 < command.numbers.size(); at += 2) {
      const Point point{command.numbers[at], command.numbers[at + 1]};
      // Further pairs after an M are lines, as SVG defines them. An L with no point before it has
      // nothing to start from and counts as a move.
      const bool move = (command.letter == 'M' && at == 0) || (command.letter == 'L' && !previous);
      if (move) {
        // A move to a point outside writes nothing; the next visible segment then writes its own M
        // at the place where it enters.
        pen_down = inside_clip(point);
        if (pen_down) {
          write_point(out, 'M', point);
          pen = point;
        }
      } else if (auto segment = clip_segment(*previous, point)) {
        // The M is left out when the pen already stands at the segment's start, so connected lines
        // stay one stroke.
        if (!(pen_down && pen == segment->first)) write_point(out, 'M', segment->first);
        write_point(out, 'L', segment->second);
        pen_down = true;
        pen = segment->second;
      }
      previous = point;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  // When nothing is visible, a lone move keeps the path data well formed and draws no line.
  return out.empty() ? "M0,0" : out;
}

// This scans for the characters =" and does not parse the markup, so attributes in single quotes
// pass through unchanged. Everything outside the tamed values is copied byte for byte.
std::string tame_attributes(std::string_view svg) {
  std::string out;
  out.reserve(svg.size());
  std::size_t cursor = 0;
  for (;;) {
    const std::size_t equals = svg.find("=\"", cursor);
    if (equals == std::string_view::npos) {
      out.append(svg.substr(cursor));
      return out;
    }
    std::size_t name_start = equals;
    while (name_start > 0 && is_name_char(svg[name_start - 1])) --name_start;
    const std::size_t value_start = equals + 2;
    const std::size_t value_end = svg.find('"', value_start);
    if (value_end == std::string_view::npos) {
      out.append(svg.substr(cursor));
      return out;
    }
    out.append(svg.substr(cursor, value_start - cursor));
    const std::string_view name = svg.substr(name_start, equals - name_start);
    const std::string_view value = svg.substr(value_start, value_end - value_start);
    // The character before the name must be a space, so the "x" of a prefixed name such as "a:x"
    // is not taken for the plain attribute.
    const bool eligible = name_start > 0 && svg[name_start - 1] == ' ';
    if (eligible && is_tamed_name(name)) {
      out += clamp_numbers(value);
    } else if (eligible && name == "d") {
      out += path_value(value);
    } else {
      out.append(value);
    }
    out += '"';
    // Searching resumes after the closing quote, so an equals sign inside a value is not read as
    // another attribute.
    cursor = value_end + 1;
  }
}

std::string swap_dark_greys(std::string text) {
  static constexpr std::pair<std::string_view, std::string_view> kSwaps[] = {
      {"#85828f", "#b4b1bf"}, {"#7f7c8a", "#b9b6c4"}, {"#8a8794", "#a19eac"}, {qv::fig::kHeatTextDark, "#e6e3ee"}};
  // The pairs run one after another over the whole text, so a replacement equal to a later pair's
  // grey would be swapped again. Matching is by exact case, wherever the text occurs.
  for (const auto& [light, dark] : kSwaps) {
    std::string swapped;
    swapped.reserve(text.size());
    std::size_t at = 0;
    for (std::size_t found; (found = text.find(light, at)) != std::string::npos; at = found + light.size()) {
      swapped.append(text, at, found - at);
      swapped += dark;
    }
    swapped.append(text, at, std::string::npos);
    text = std::move(swapped);
  }
  return text;
}

}  // namespace torvyn
