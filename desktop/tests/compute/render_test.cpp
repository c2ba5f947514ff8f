/*
 * Checks the path from a figure's SVG text to RGBA pixels. The first tests take the text steps one
 * at a time: number formatting, clamping of huge numbers, clipping of long polylines and the
 * colour swap for the dark theme. The RenderFigure tests then draw small documents and read single
 * pixels, sizes and failures, also from several threads. The last two query fontconfig for the
 * fonts the process knows. They draw a figure first, because fontconfig's current configuration is
 * state shared by the whole process.
 */
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <string>
#include <thread>

#include "compute/render.h"

namespace torvyn {
namespace {

TEST(CompactNumber, TwoDecimalsWithoutTrailingZeros) {
  // Zeros are dropped only after the decimal point: 2.004 rounds to 2.00 and becomes "2", while
  // 100000 keeps its zeros. A small negative value keeps its sign, so -0.001 gives "-0".
  const std::pair<double, const char*> cases[] = {
      {100000.0, "100000"}, {-3.5, "-3.5"}, {2.004, "2"}, {-0.001, "-0"}, {0.0, "0"}, {12.25, "12.25"}, {4520.0, "4520"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(compact_number(value), text) << value;
}

TEST(ClampNumbers, OnlyNumbersBeyondTheLimitChange) {
  // Numbers within 100000 either way keep their exact spelling, such as "12.50" or "1e-500". A
  // number too large for a double becomes 0, not the limit. Text that is no single number, such as
  // "1.2.3", is copied as it stands.
  const std::pair<const char*, const char*> cases[] = {
      {"250000", "100000"},
      {"-1e9", "-100000"},
      {"1e400", "0"},
      {"12.50", "12.50"},
      {"100000", "100000"},
      {"100000.5", "100000"},
      {"10,20 300000,5", "10,20 100000,5"},
      {"10-200000", "10-100000"},  // the minus after a number is a separator
      {"1.2.3", "1.2.3"},
      {"e5 -", "e5 -"},
      {"1e-500", "1e-500"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(clamp_numbers(value), expected) << value;
}

TEST(TameAttributes, GeometryAttributesAfterASpaceOnly) {
  // Two limits meet in this table. Any listed geometry number beyond 100000 is clamped, but a path
  // of absolute M and L commands is also clipped to a frame that ends at x = 4520. So L 5000 10 is
  // cut to 4520,10, while the curve and the relative path keep their 5000, which is below the
  // clamp. A path that lies inside the frame keeps its original spelling, and one whose commands
  // are incomplete is clamped at most.
  const std::pair<const char*, const char*> cases[] = {
      {R"(<rect width="250000"/>)", R"(<rect width="100000"/>)"},
      {R"(<rect x="-1e9" y="1e400"/>)", R"(<rect x="-100000" y="0"/>)"},
      {R"x(<line stroke-width="900000" font-size="900000" transform="scale(900000)"/>)x",
       R"x(<line stroke-width="900000" font-size="900000" transform="scale(900000)"/>)x"},
      {"<rect\nx=\"900000\"/>", "<rect\nx=\"900000\"/>"},
      {R"(<svg viewBox="0 0 900000 1"/>)", R"(<svg viewBox="0 0 900000 1"/>)"},
      {R"(x="900000")", R"(x="900000")"},  // a name at the very start has no space before it
      {R"(<a x="900000)", R"(<a x="900000)"},  // no closing quote: the rest is copied
      {"no attributes = here", "no attributes = here"},
      {R"(<path d="M 10 10 L 5000 10"/>)", R"(<path d="M10,10 L4520,10"/>)"},
      {R"(<path d="M 5000 5000 L 6000 6000"/>)", R"(<path d="M0,0"/>)"},
      {R"(<path d="M 10 10 L 20 20"/>)", R"(<path d="M 10 10 L 20 20"/>)"},
      {R"(<path d="M 0 0 C 5000 0 0 0 1 1"/>)", R"(<path d="M 0 0 C 5000 0 0 0 1 1"/>)"},
      {R"(<path d="m 0 0 l 5000 0"/>)", R"(<path d="m 0 0 l 5000 0"/>)"},
      {R"(<path d="M 0 0 L 200000 0 Q"/>)", R"(<path d="M 0 0 L 100000 0 Q"/>)"},
      {R"(<path d="M 0 0 L 5000"/>)", R"(<path d="M 0 0 L 5000"/>)"},
  };
  for (const auto& [svg, expected] : cases) EXPECT_EQ(tame_attributes(svg), expected) << svg;
}

TEST(ClipPolylinePath, SegmentsAreCutToTheWidenedFrame) {
  struct Case {
    // Coordinates are a flat list of x and y. Further pairs after an M continue the line, as in
    // SVG path data.
    std::vector<PathCommand> commands;
    const char* expected;
  };
  // The frame runs from x = -4000 to 4520, which is 4000 beyond each side of a figure 520 wide. In
  // the second case the line leaves at 4520,0, its next segment lies wholly outside, and the last
  // one enters at 4520,100, so a new M starts there. A path with nothing inside becomes "M0,0"
  // instead of empty data.
  const Case cases[] = {
      {{{'M', {-5000, 10, 100, 10}}}, "M-4000,10 L100,10"},
      {{{'M', {0, 0}}, {'L', {9000, 0, 9000, 100, 0, 100}}}, "M0,0 L4520,0 M4520,100 L0,100"},
      {{{'L', {10, 10, 20, 20}}}, "M10,10 L20,20"},
      {{{'M', {0, 5000}}, {'L', {1, 5000}}}, "M0,0"},
  };
  for (const Case& c : cases) EXPECT_EQ(clip_polyline_path(c.commands), c.expected) << c.expected;
}

TEST(SwapDarkGreys, OnlyTheLowerCaseGreys) {
  // Only the six colour digits are replaced, so an opacity suffix survives: #8a879455 becomes
  // #a19eac55.
  EXPECT_EQ(swap_dark_greys(".qvp-t{fill:#85828f}.l{fill:#7f7c8a}.g{stroke:#8a879455} #8A8794 #ff0000"),
            ".qvp-t{fill:#b4b1bf}.l{fill:#b9b6c4}.g{stroke:#a19eac55} #8A8794 #ff0000");
  // A heat-map number in dark grey sits on a cell that is dark in the dark
  // theme; white ones stay white.
  EXPECT_EQ(swap_dark_greys("style=\"fill:#3d3a45\" style=\"fill:#ffffff\""),
            "style=\"fill:#e6e3ee\" style=\"fill:#ffffff\"");
}

// The size text goes into the root tag as attributes. The xmlns is needed for the elements to
// count as SVG.
std::string figure(const char* size, const char* body) {
  return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" )") + size + ">" + body + "</svg>";
}

TEST(RenderFigure, SizesFollowTheDocumentAndTheScale) {
  struct Case {
    const char* size;
    float scale;
    std::uint32_t width, height;
  };
  // Each side is scaled, rounded and limited by itself: 2500 at scale 2 would be 5000 and stops at
  // 4096, while the height still doubles to 20. A side of 0.2 gives 1 pixel, not 0, and 3.5 gives
  // 4.
  const Case cases[] = {
      {R"(width="520" height="340" viewBox="0 0 520 340")", 2.0f, 1040, 680},
      {R"(width="520" height="340" viewBox="0 0 520 340")", 1.0f, 520, 340},
      {R"(width="2500" height="10")", 2.0f, 4096, 20},
      {R"(width="0.2" height="3.5")", 1.0f, 1, 4},
  };
  for (const Case& c : cases) {
    const auto image = render_figure(figure(c.size, ""), false, c.scale);
    ASSERT_TRUE(image.has_value()) << c.size;
    EXPECT_EQ(image->width, c.width) << c.size;
    EXPECT_EQ(image->height, c.height) << c.size;
    // Four bytes a pixel with no padding between rows, which the index arithmetic in the tests
    // below relies on.
    EXPECT_EQ(image->pixels.size(), std::size_t{c.width} * c.height * 4);
  }
}

TEST(RenderFigure, PixelsAreStraightRgba) {
  // At half opacity straight red stays 255; premultiplied it would be about 128. Alpha is 0.5 *
  // 255 = 127.5, so either rounding must pass.
  const auto image = render_figure(
      figure(R"(width="4" height="2")", R"(<rect x="0" y="0" width="2" height="2" fill="#ff0000" fill-opacity="0.5"/>)"),
      false, 1.0f);
  ASSERT_TRUE(image.has_value());
  const std::uint8_t* left = &image->pixels[0];
  EXPECT_EQ(left[0], 255);
  EXPECT_EQ(left[1], 0);
  EXPECT_NEAR(left[3], 128, 1);
  // The pixel at x = 3 is not next to the rectangle, which ends at x = 2. The clear pixel at x = 2
  // touches ink and so may carry its colour.
  const std::uint8_t* right = &image->pixels[3 * 4];
  EXPECT_EQ(right[0] + right[1] + right[2] + right[3], 0);
}

// A thin line (an underscore in a figure's text) keeps its colour where the
// window's linear filter mixes it with the clear pixels beside it: they carry
// the line's colour at no opacity, not black.
TEST(RenderFigure, ClearPixelsBesideInkCarryItsColour) {
  // At scale 2 the bar covers y from 6.6 to 7.8, so rows 6 and 7 are partly inked and rows 5 and 8
  // are the clear ones beside it.
  const auto image = render_figure(
      figure(R"(width="8" height="8")", R"(<rect x="1" y="3.3" width="6" height="0.6" fill="#18a874"/>)"), false, 2.0f);
  ASSERT_TRUE(image.has_value());
  const auto pixel = [&](std::uint32_t x, std::uint32_t y) { return &image->pixels[(y * image->width + x) * 4]; };
  std::size_t beside = 0;
  // The outermost rows and columns are left out so that the neighbours above and below exist.
  for (std::uint32_t y = 1; y + 1 < image->height; ++y) {
    for (std::uint32_t x = 1; x + 1 < image->width; ++x) {
      const std::uint8_t* p = pixel(x, y);
      const bool touches_ink = pixel(x, y - 1)[3] != 0 || pixel(x, y + 1)[3] != 0;
      if (p[3] != 0 || !touches_ink) continue;
      ++beside;
      EXPECT_NEAR(p[0], 0x18, 2) << x << "," << y;
      EXPECT_NEAR(p[1], 0xa8, 2) << x << "," << y;
      EXPECT_NEAR(p[2], 0x74, 2) << x << "," << y;
    }
  }
  // Without this count the test would pass even if the loop had found no pixel to compare.
  EXPECT_GT(beside, 0u);
  // Far from any ink a pixel stays clear black.
  const std::uint8_t* corner = pixel(0, 0);
  EXPECT_EQ(corner[0] + corner[1] + corner[2] + corner[3], 0);
}

TEST(RenderFigure, DarkThemeLightensTheGreys) {
  const std::string svg = figure(R"(width="1" height="1")", R"(<rect width="1" height="1" fill="#8a8794"/>)");
  const auto light = render_figure(svg, false, 1.0f);
  const auto dark = render_figure(svg, true, 1.0f);
  ASSERT_TRUE(light && dark);
  // Red is the first byte of a pixel: 8a from #8a8794 in the light theme, a1 from its replacement
  // #a19eac in the dark one.
  EXPECT_EQ(light->pixels[0], 0x8a);
  EXPECT_EQ(dark->pixels[0], 0xa1);
}

TEST(RenderFigure, UndrawableDocumentsGiveNoImage) {
  EXPECT_FALSE(render_figure("", false, 1.0f).has_value());
  EXPECT_FALSE(render_figure("<svg", false, 1.0f).has_value());
  EXPECT_FALSE(render_figure("not xml at all", false, 1.0f).has_value());
}

TEST(RenderFigure, TextRendersOnSeveralThreadsAtOnce) {
  const std::string svg = figure(R"(width="120" height="40")",
                                 R"(<text x="5" y="25" font-family="sans-serif" font-size="16">v = 27.8 m/s</text>)");
  // Each thread writes only its own element, and the flags are read after all joins, so no lock is
  // needed.
  bool inked[4] = {};
  std::thread threads[4];
  for (int i = 0; i < 4; ++i) {
    // i is captured by value because the loop goes on changing it; the other captures outlive the
    // threads, which are joined in this scope.
    threads[i] = std::thread([&, i] {
      const auto image = render_figure(svg, false, 1.0f);
      // A failed drawing leaves the flag false, which the main thread then reports.
      if (!image) return;
      // Starts at byte 3 and steps by 4, so only alpha is looked at.
      for (std::size_t at = 3; at < image->pixels.size(); at += 4) inked[i] = inked[i] || image->pixels[at] != 0;
    });
  }
  for (auto& thread : threads) thread.join();
  for (bool ink : inked) EXPECT_TRUE(ink);
}

}  // namespace
}  // namespace torvyn

namespace torvyn {
namespace {

// The renderer finds the program's own copies of the fonts, whatever the
// machine has installed.
TEST(RenderFigure, EmbeddedFontsAreRegistered) {
  // The image is not used; drawing is what makes the renderer set up its fonts before fontconfig
  // is asked about them.
  render_figure(R"(<svg xmlns="http://www.w3.org/2000/svg" width="1" height="1"/>)", false, 1.0f);
  for (const char* family : {"DejaVu Sans", "DejaVu Sans Mono"}) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    bool embedded = false;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
        // rfind with position 0 is a test for the start of the string. A path under /proc/self/fd/
        // names a descriptor this process holds open, not a font file installed on the machine.
        embedded = embedded || std::string(reinterpret_cast<const char*>(file)).rfind("/proc/self/fd/", 0) == 0;
      }
    }
    EXPECT_TRUE(embedded) << family;
    // The file names read above belong to this set and are invalid once it is destroyed.
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
  }
}

// Nothing of the machine's own font set-up is read: no configuration file, no
// font directory, no cache; every font the renderer knows is an embedded one.
TEST(RenderFigure, OnlyTheEmbeddedFontsAreKnown) {
  render_figure(R"(<svg xmlns="http://www.w3.org/2000/svg" width="1" height="1"/>)", false, 1.0f);
  // The current configuration is owned by fontconfig and must not be destroyed here, unlike the
  // lists, patterns and sets below.
  FcConfig* config = FcConfigGetCurrent();
  FcStrList* files = FcConfigGetConfigFiles(config);
  // FcStrListNext gives null at the end of a list, so null on the first call means that the list
  // is empty.
  EXPECT_EQ(FcStrListNext(files), nullptr) << "a configuration file was read";
  FcStrListDone(files);
  FcStrList* dirs = FcConfigGetFontDirs(config);
  EXPECT_EQ(FcStrListNext(dirs), nullptr) << "a font directory was scanned";
  FcStrListDone(dirs);

  // A pattern without properties matches every font, so the list below holds all that the
  // configuration knows.
  FcPattern* all = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(config, all, objects);
  ASSERT_NE(fonts, nullptr);
  EXPECT_EQ(fonts->nfont, 3);
  for (int i = 0; i < fonts->nfont; ++i) {
    FcChar8* file = nullptr;
    // The file name is read on the next line, so a font without one must end the test.
    ASSERT_EQ(FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file), FcResultMatch);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file)).rfind("/proc/self/fd/", 0), 0u) << file;
  }
  FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(all);
}

}  // namespace
}  // namespace torvyn
