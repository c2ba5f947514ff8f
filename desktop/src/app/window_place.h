#pragma once
// Where the window first opens: its inner size and position on the screen,
// worked out from the usable area of the display it opens on.

namespace torvyn {

struct ScreenArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// What the window manager adds around the inner area (title bar, borders).
struct FrameEdges {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

inline constexpr int kFirstWidth = 1320, kFirstHeight = 860;
inline constexpr int kMinWidth = 760, kMinHeight = 520;
// Room kept for the decorations of a common desktop; the real ones are not
// known before the window is shown.
inline constexpr FrameEdges kDecorationRoom{4, 40, 4, 4};

// The inner area of the window when it first opens on a display whose usable
// area is `usable`: the first size where it fits with its decorations, else
// what the usable area leaves, but never below the minimum size; centred,
// and always inside the usable area. A display smaller than the minimum size
// shows the window's upper left corner, where the question box is.
ScreenArea first_window_area(const ScreenArea& usable, const FrameEdges& decorations);

}  // namespace torvyn
