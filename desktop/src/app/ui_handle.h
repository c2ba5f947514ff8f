#pragma once
// What a worker thread keeps of the toolkit: a way to ask for a repaint.
namespace torvyn {

struct UiHandle {
  // Wakes the event loop so the next frame drains the result channel; safe
  // from any thread, and a no-op without a window (tests, self-test).
  void request_repaint() const;
};

}  // namespace torvyn
