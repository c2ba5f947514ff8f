// The window's first size and place on displays of several sizes.
#include <gtest/gtest.h>

#include "app/window_place.h"

namespace torvyn {
namespace {

TEST(FirstWindowArea, FitsTheUsableAreaOfItsDisplay) {
  const FrameEdges frame{4, 40, 4, 4};
  const struct {
    const char* display;
    ScreenArea usable;
    ScreenArea expected;
  } cases[] = {
      // Room to spare: the first size, centred with its title bar.
      {"1920x1080 with a task bar", {0, 0, 1920, 1040}, {300, 108, 1320, 860}},
      // A laptop: the full width fits, the height is what the task bar leaves.
      {"1366x768 with a task bar", {0, 0, 1366, 728}, {23, 40, 1320, 684}},
      // No room for decorations at the minimum size: the inner area stays in view.
      {"760x520", {0, 0, 760, 520}, {0, 0, 760, 520}},
      // Smaller than the minimum: the minimum size from the upper left corner.
      {"640x480", {0, 0, 640, 480}, {0, 0, 760, 520}},
      // A second monitor, left of and below the first one's origin.
      {"1600x900 at -1600,200", {-1600, 200, 1600, 900}, {-1460, 240, 1320, 856}},
      {"1280x1024 at 1920,0", {1920, 0, 1280, 1024}, {1924, 100, 1272, 860}},
  };
  for (const auto& c : cases) {
    const ScreenArea got = first_window_area(c.usable, frame);
    EXPECT_EQ(got.x, c.expected.x) << c.display;
    EXPECT_EQ(got.y, c.expected.y) << c.display;
    EXPECT_EQ(got.width, c.expected.width) << c.display;
    EXPECT_EQ(got.height, c.expected.height) << c.display;
    // Wholly in view wherever the display is at least the minimum size.
    if (c.usable.width >= kMinWidth && c.usable.height >= kMinHeight) {
      EXPECT_GE(got.x, c.usable.x) << c.display;
      EXPECT_GE(got.y, c.usable.y) << c.display;
      EXPECT_LE(got.x + got.width, c.usable.x + c.usable.width) << c.display;
      EXPECT_LE(got.y + got.height, c.usable.y + c.usable.height) << c.display;
    }
  }
}

}  // namespace
}  // namespace torvyn
