#include "app/window_place.h"

#include <algorithm>

namespace torvyn {
namespace {

struct Span {
  int start;
  int length;
};

// One direction of the placement: the length the window takes of `usable`
// (whose ends the decorations `before` and `after` also need) and where it starts.
Span place_along(Span usable, int before, int after, int first, int least) {
  const int room = usable.length - before - after;
  const int length = std::max(least, std::min(first, room));
  // Centred with its decorations; where they do not fit, the inner area at
  // least stays in view, and its start where not even that fits.
  const int centred = before + (room - length) / 2;
  const int offset = std::clamp(centred, 0, std::max(0, usable.length - length));
  return Span{usable.start + offset, length};
}

}  // namespace

ScreenArea first_window_area(const ScreenArea& usable, const FrameEdges& decorations) {
  const Span across = place_along({usable.x, usable.width}, decorations.left, decorations.right, kFirstWidth, kMinWidth);
  const Span down = place_along({usable.y, usable.height}, decorations.top, decorations.bottom, kFirstHeight, kMinHeight);
  return ScreenArea{across.start, down.start, across.length, down.length};
}

}  // namespace torvyn
