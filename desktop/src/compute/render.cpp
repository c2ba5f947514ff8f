#include "compute/render.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <librsvg/rsvg.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "data/embedded_files.h"

#if defined(__SANITIZE_ADDRESS__)
// The font libraries behind the SVG renderer keep process-wide caches that
// they never free; those are not leaks of this program.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libpango-1.0.so\nleak:libpangoft2-1.0.so\nleak:libpangocairo-1.0.so\n";
}
#endif

namespace torvyn {

namespace {

constexpr std::uint32_t kLargestSide = 4096;

// The generic families, the root's own "system-ui" and the renderer's default
// all resolve to the embedded faces, so a figure looks the same on every machine.
constexpr const char* kFontAliases = R"(<?xml version="1.0"?>
<fontconfig>
  <alias binding="same"><family>serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>system-ui</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
  <alias binding="same"><family>Times New Roman</family><prefer><family>DejaVu Sans</family></prefer></alias>
</fontconfig>
)";

// Hands one embedded font to the font database without a file on disk: an
// anonymous in-memory file that stays open for the life of the process.
void add_embedded_font(FcConfig* config, std::string_view bytes) {
  if (bytes.empty()) return;
  const int fd = memfd_create("torvyn-font", 0);
  if (fd < 0) return;
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) {
      close(fd);
      return;
    }
    written += static_cast<std::size_t>(n);
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()));
}

struct SvgOptions {
  bool fonts_ready = false;
};

// A font configuration of its own, made current before anything asks for the
// default one: the system's configuration files, font directories and caches
// are never read, so the embedded faces are the only fonts there are.
const SvgOptions& svg_options() {
  static std::once_flag guard;
  static SvgOptions options;
  std::call_once(guard, [] {
    FcConfig* config = FcConfigCreate();
    if (!config) return;
    for (std::string_view name : {"sans", "bold", "mono"}) add_embedded_font(config, qv::data::embedded_font(name));
    FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFontAliases), FcTrue);
    options.fonts_ready = FcConfigSetCurrent(config) == FcTrue;
    FcConfigDestroy(config);  // the current configuration holds its own reference
  });
  return options;
}

std::uint32_t image_side(double length, float scale) {
  const double scaled = std::ceil(length * static_cast<double>(scale));
  std::uint32_t side = 0;
  if (scaled >= static_cast<double>(std::numeric_limits<std::uint32_t>::max())) {
    side = std::numeric_limits<std::uint32_t>::max();
  } else if (scaled > 0.0) {  // also false for not-a-number
    side = static_cast<std::uint32_t>(scaled);
  }
  return std::clamp<std::uint32_t>(side, 1, kLargestSide);
}

// Cairo's premultiplied native-endian ARGB to straight RGBA bytes.
std::vector<std::uint8_t> straight_rgba(cairo_surface_t* surface, std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (std::uint32_t y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint32_t argb = row[x];
      const std::uint32_t alpha = argb >> 24;
      std::uint32_t channels[3] = {(argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff};
      if (alpha == 0) {
        channels[0] = channels[1] = channels[2] = 0;
      } else if (alpha != 255) {
        for (std::uint32_t& c : channels) c = std::min<std::uint32_t>(255, (c * 255 + alpha / 2) / alpha);
      }
      std::uint8_t* out = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
      out[0] = static_cast<std::uint8_t>(channels[0]);
      out[1] = static_cast<std::uint8_t>(channels[1]);
      out[2] = static_cast<std::uint8_t>(channels[2]);
      out[3] = static_cast<std::uint8_t>(alpha);
    }
  }
  return pixels;
}

// A clear pixel takes the colour of its most opaque neighbour. The window
// scales the image with a linear filter, which mixes each clear pixel into
// its inked neighbours: black there would darken every edge, and a thin line
// such as an underscore, all edge, would fade almost away.
void bleed_into_clear(std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height) {
  const std::vector<std::uint8_t> drawn = pixels;
  const auto at = [&](std::uint32_t x, std::uint32_t y) { return &drawn[(static_cast<std::size_t>(y) * width + x) * 4]; };
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      if (at(x, y)[3] != 0) continue;
      const std::uint8_t* best = nullptr;
      for (std::uint32_t ny = y == 0 ? 0 : y - 1; ny <= y + 1 && ny < height; ++ny)
        for (std::uint32_t nx = x == 0 ? 0 : x - 1; nx <= x + 1 && nx < width; ++nx)
          if (at(nx, ny)[3] != 0 && (best == nullptr || at(nx, ny)[3] > best[3])) best = at(nx, ny);
      if (best != nullptr) std::copy(best, best + 3, &pixels[(static_cast<std::size_t>(y) * width + x) * 4]);
    }
  }
}

std::optional<FigureImage> rasterise(const std::string& document, float scale) {
  svg_options();
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(document.data()), document.size(),
                                                 &error);
  if (!handle) {
    if (error) g_error_free(error);
    return std::nullopt;
  }
  gdouble width = 0.0;
  gdouble height = 0.0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) width = height = 0.0;

  FigureImage image;
  image.width = image_side(width, scale);
  image.height = image_side(height, scale);
  image.scale = scale;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(image.width),
                                                        static_cast<int>(image.height));
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  const RsvgRectangle viewport{0.0, 0.0, width, height};
  const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  if (drawn) {
    image.pixels = straight_rgba(surface, image.width, image.height);
    bleed_into_clear(image.pixels, image.width, image.height);
  }
  cairo_surface_destroy(surface);
  if (error) g_error_free(error);
  g_object_unref(handle);
  if (!drawn) return std::nullopt;
  return image;
}

}  // namespace

std::optional<FigureImage> render_figure(std::string_view svg, bool dark, float scale) {
  if (svg.empty()) return std::nullopt;
  std::string document = tame_attributes(svg);
  if (dark) document = swap_dark_greys(std::move(document));
  return rasterise(document, scale);
}

}  // namespace torvyn
