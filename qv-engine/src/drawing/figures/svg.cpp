/*
 * Turns a builder's markup into a standalone SVG document and supplies the style sheet,
 * fixed-point number text and a segment-against-box test. wrap_svg_figure numbers each document by
 * its place in the shared list, and that number goes into its ids and slug, which keeps figures of
 * one request apart.
 */
#include "figures/svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "figures/text.h"
#include "num/sigfig.h"

namespace qv::fig {

std::string_view plot_style_sheet() {
  // Static storage keeps the returned view valid for the whole run.
  static constexpr std::string_view kSheet =
      ".qvp-g{stroke:#8a879455;stroke-width:1}"
      ".qvp-f{fill:none;stroke:#8a8794}"
      ".qvp-t{fill:#85828f;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:14px}"
      ".qvp-l{fill:#7f7c8a;font-size:15px;font-weight:600}"
      ".qvp-c{fill:none;stroke:#e0306f;stroke-width:2.6;stroke-linejoin:round;stroke-linecap:round}"
      ".qvp-c2,.qvp-c3,.qvp-c4{fill:none;stroke-width:2.4;stroke-linejoin:round;stroke-linecap:round}"
      ".qvp-c2{stroke:#18a874}"
      ".qvp-c3{stroke:#7a5cf0}"
      ".qvp-c4{stroke:#8a8794;stroke-width:1.8}"
      ".qvp-m{fill:#18a874;stroke:#8a8794;stroke-width:1}"
      ".qvp-mt{fill:#18a874;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:15px;font-weight:600}"
      ".qvp-d{fill:#e0306f}"
      ".qvp-d2{fill:#18a874}"
      ".qvp-d3{fill:#7a5cf0}"
      ".qvp-d4{fill:#8a8794}"
      ".qvp-b{fill:#e0306f99}"
      ".qvp-b2{fill:#18a87499}"
      ".qvp-b3{fill:#7a5cf099}"
      ".qvp-b4{fill:#8a879473}"
      ".qvp-s{fill:#e0306f40}"
      ".qvp-s2{fill:#18a87440}"
      ".qvp-s3{fill:#7a5cf040}"
      ".qvp-s4{fill:#8a879440}"
      ".qvp-bt{fill:#7f7c8a;font-size:13px;font-weight:600}"
      ".qvp-lt{fill:#7f7c8a;font-size:13px}"
      ".qvp-k{fill:none;stroke:#8a8794;stroke-width:2}"
      ".qvp-vt{fill:#18a874;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:13px}"
      ".qvp-wt{fill:#18a874;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:18px}"
      ".qvp-hp{fill:#e0306f}"
      ".qvp-hn{fill:#7a5cf0}"
      ".qvp-ht{fill:#7f7c8a;font-family:ui-monospace,Menlo,Consolas,monospace}";
  return kSheet;
}

std::string fixed(double x, int decimals) {
  // Values that are not finite get fixed words, whatever number of decimals is asked for.
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  return decimal_text(x, std::chars_format::fixed, decimals);
}

namespace {

// The search goes on behind each match in the source, so inserted text is not searched again.
// `from` must not be empty: an empty match would never move the position on.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t at = 0;
  while (true) {
    std::size_t found = text.find(from, at);
    if (found == std::string_view::npos) break;
    out.append(text.substr(at, found - at));
    out.append(to);
    at = found + from.size();
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace

void wrap_svg_figure(std::string_view caption_suffix, std::string_view stem, std::vector<Figure>& figures,
                     std::optional<FigureBody> body) {
  if (!body) return;
  std::string caption = body->caption + std::string(caption_suffix);
  // The cap of four is kept here, so callers may go on offering bodies; a surplus one is dropped.
  if (figures.size() >= 4) return;
  const std::string number = std::to_string(figures.size() + 1);
  // With the stem "free-fall" and one figure in the list, the id is "qvr-free-fall-2" and the slug
  // "free-fall-live-2".
  const std::string id = "qvr-" + std::string(stem) + "-" + number;
  std::string svg;
  svg.reserve(body->svg_body.size() + 2000);
  svg += "<svg class=\"qvp\" viewBox=\"0 0 520 340\" role=\"img\" aria-labelledby=\"" + id + "-t\" aria-describedby=\"" +
         id +
         "-d\" xmlns=\"http://www.w3.org/2000/svg\" font-family=\"system-ui, sans-serif\" font-size=\"12\" "
         "width=\"520\" height=\"340\">";
  svg += "<style>";
  svg += plot_style_sheet();
  svg += "</style>";
  svg += "<title id=\"" + id + "-t\">" + xml_escape(body->title) + "</title>";
  // Title and caption are plain text and are escaped for the markup, while the Figure record keeps
  // them unescaped. The body below is already markup and goes in as it is.
  svg += "<desc id=\"" + id + "-d\">" + xml_escape(caption) + "</desc>";
  // Every placeholder in the body gets the same id, so a clip path and the references to it still
  // match.
  svg += replace_all(body->svg_body, "CLIPID", id + "-k");
  svg += "</svg>";
  figures.push_back(Figure{std::string(stem) + "-live-" + number, std::move(body->title), std::move(svg),
                           std::move(caption)});
}

// Clips the segment against the four box edges in turn; t0 to t1 is the part still inside, as
// fractions of the way from a to b. From (0, 0) to (10, 0), a box with x from 4 to 6 and y from -1
// to 1 leaves 0.4 to 0.6, so it crosses. Merely touching the box counts too.
bool segment_crosses(double ax, double ay, double bx, double by, const TextBox& box) {
  double t0 = 0.0;
  double t1 = 1.0;
  const double dx = bx - ax;
  const double dy = by - ay;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - box.x0, box.x1 - ax, ay - box.y0, box.y1 - ay};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this edge, so dividing is impossible: it lies wholly on one
    // side, and a negative q means outside. A segment of length zero is tested as a point this
    // way.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // A negative p means the segment is entering across this edge, which raises t0; a positive one
    // means it is leaving, which lowers t1.
    if (p[i] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    // It would leave before it has entered, so no part lies inside.
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace qv::fig
