#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "app/key_batch.h"

namespace torvyn {
namespace {

SDL_Event key(Uint32 type, SDL_Scancode code) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = code;
  return event;
}

SDL_Event text(char c) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  event.text.text[0] = c;
  return event;
}

SDL_Event button(Uint32 type, int x) {
  SDL_Event event{};
  event.type = type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = x;
  return event;
}

SDL_Event motion() {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  return event;
}

std::vector<Uint32> types(const std::vector<SDL_Event>& events) {
  std::vector<Uint32> out;
  for (const auto& event : events) out.push_back(event.type);
  return out;
}

TEST(KeyBatch, AKeyPressedAndReleasedBetweenTwoFramesIsReleasedInTheNextFrame) {
  // Ctrl+Enter typed faster than one frame: both presses now, both releases next.
  std::vector<SDL_Event> pending = {key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL), key(SDL_KEYDOWN, SDL_SCANCODE_RETURN),
                                    key(SDL_KEYUP, SDL_SCANCODE_RETURN), motion(),
                                    key(SDL_KEYUP, SDL_SCANCODE_LCTRL)};
  EXPECT_EQ(types(take_frame_events(pending)), (std::vector<Uint32>{SDL_KEYDOWN, SDL_KEYDOWN}));
  EXPECT_EQ(types(pending), (std::vector<Uint32>{SDL_KEYUP, SDL_MOUSEMOTION, SDL_KEYUP}));
  EXPECT_EQ(types(take_frame_events(pending)), (std::vector<Uint32>{SDL_KEYUP, SDL_MOUSEMOTION, SDL_KEYUP}));
  EXPECT_TRUE(pending.empty());
}

TEST(KeyBatch, AModifierReleasedAfterTheKeyItHeldWaitsForTheNextFrame) {
  // Ctrl went down a frame ago; A is pressed, then Ctrl and A are released.
  std::vector<SDL_Event> pending = {key(SDL_KEYDOWN, SDL_SCANCODE_A), key(SDL_KEYUP, SDL_SCANCODE_LCTRL),
                                    key(SDL_KEYUP, SDL_SCANCODE_A)};
  const std::vector<SDL_Event> now = take_frame_events(pending);
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now[0].key.keysym.scancode, SDL_SCANCODE_A);
  EXPECT_EQ(types(pending), (std::vector<Uint32>{SDL_KEYUP, SDL_KEYUP}));
}

TEST(KeyBatch, ReleasesOfKeysPressedInEarlierFramesPassAtOnce) {
  std::vector<SDL_Event> pending = {key(SDL_KEYUP, SDL_SCANCODE_A), motion(), key(SDL_KEYDOWN, SDL_SCANCODE_B)};
  EXPECT_EQ(take_frame_events(pending).size(), 3u);
  EXPECT_TRUE(pending.empty());
}

TEST(KeyBatch, TypingFasterThanTheFramesKeepsEveryKeyInOrder) {
  std::vector<SDL_Event> pending;
  for (SDL_Scancode code : {SDL_SCANCODE_A, SDL_SCANCODE_B}) {
    pending.push_back(key(SDL_KEYDOWN, code));
    pending.push_back(key(SDL_KEYUP, code));
  }
  std::vector<SDL_Event> seen;
  for (int frame = 0; frame < 4 && !pending.empty(); ++frame)
    for (const auto& event : take_frame_events(pending)) seen.push_back(event);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].type, static_cast<Uint32>(SDL_KEYDOWN));
  EXPECT_EQ(seen[1].type, static_cast<Uint32>(SDL_KEYUP));
  EXPECT_EQ(seen[1].key.keysym.scancode, SDL_SCANCODE_A);
  EXPECT_EQ(seen[2].key.keysym.scancode, SDL_SCANCODE_B);
  EXPECT_EQ(seen[3].key.keysym.scancode, SDL_SCANCODE_B);
}

// Every frame of a batch, in order, until nothing is pending.
std::vector<std::vector<SDL_Event>> frames_of(std::vector<SDL_Event> pending) {
  std::vector<std::vector<SDL_Event>> frames;
  const std::size_t most = pending.size();  // every frame takes at least one event
  while (!pending.empty() && frames.size() < most) frames.push_back(take_frame_events(pending));
  return frames;
}

// What tells two events apart in these tests.
std::vector<std::tuple<Uint32, int, int>> identities(const std::vector<SDL_Event>& events) {
  std::vector<std::tuple<Uint32, int, int>> out;
  for (const auto& e : events) {
    const bool is_button = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP;
    out.emplace_back(e.type, e.type == SDL_TEXTINPUT ? int{e.text.text[0]} : int{e.key.keysym.scancode},
                     is_button ? e.button.x : 0);
  }
  return out;
}

TEST(KeyBatch, FastHandsKeepTheOrderOfKeysAndClicks) {
  auto typed = [](SDL_Scancode code, char c) {
    return std::vector<SDL_Event>{key(SDL_KEYDOWN, code), text(c), key(SDL_KEYUP, code)};
  };
  auto click = [](int x) {
    return std::vector<SDL_Event>{motion(), button(SDL_MOUSEBUTTONDOWN, x), button(SDL_MOUSEBUTTONUP, x)};
  };
  auto join = [](std::initializer_list<std::vector<SDL_Event>> parts) {
    std::vector<SDL_Event> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  const std::vector<SDL_Event> select_all = {key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL), key(SDL_KEYDOWN, SDL_SCANCODE_A),
                                             key(SDL_KEYUP, SDL_SCANCODE_A), key(SDL_KEYUP, SDL_SCANCODE_LCTRL)};
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
  };
  const std::vector<Case> cases = {
      // Click a field, select all, type 4 5 6 7, click Compute: all between two frames.
      {"typed then Compute", join({click(100), select_all, typed(SDL_SCANCODE_4, '4'), typed(SDL_SCANCODE_5, '5'),
                                   typed(SDL_SCANCODE_6, '6'), typed(SDL_SCANCODE_7, '7'), click(900)})},
      // The last key still held when the other field is clicked.
      {"click before the release", join({click(100), typed(SDL_SCANCODE_3, '3'),
                                         {key(SDL_KEYDOWN, SDL_SCANCODE_5), text('5'), button(SDL_MOUSEBUTTONDOWN, 400),
                                          key(SDL_KEYUP, SDL_SCANCODE_5), button(SDL_MOUSEBUTTONUP, 400)}})},
      {"typed right after a click", join({click(100), {key(SDL_KEYDOWN, SDL_SCANCODE_9), text('9')}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto frames = frames_of(c.events);
    std::vector<SDL_Event> handled;
    for (const auto& frame : frames) {
      ASSERT_FALSE(frame.empty());
      // Within one frame the toolkit sees no key or text before a click, nor a click before one.
      bool typed_in_frame = false, clicked_in_frame = false;
      for (const auto& e : frame) {
        const bool is_button = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP;
        const bool is_typing = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
        EXPECT_FALSE(is_button && typed_in_frame);
        EXPECT_FALSE(is_typing && clicked_in_frame);
        typed_in_frame = typed_in_frame || is_typing;
        clicked_in_frame = clicked_in_frame || is_button;
      }
      handled.insert(handled.end(), frame.begin(), frame.end());
    }
    EXPECT_EQ(identities(handled), identities(c.events));  // nothing lost, nothing moved
  }
}

// While a field is about to take the focus, keys and text wait for it, and so
// does everything after them; what comes before them goes on.
TEST(KeyBatch, KeysWaitWhileAFieldTakesTheFocus) {
  std::vector<SDL_Event> pending = {motion(), key(SDL_KEYUP, SDL_SCANCODE_TAB), key(SDL_KEYDOWN, SDL_SCANCODE_TAB),
                                    text('x'), motion()};
  EXPECT_EQ(types(take_frame_events(pending, true)), (std::vector<Uint32>{SDL_MOUSEMOTION}));
  EXPECT_EQ(pending.size(), 4u);
  // The release of the Tab held over, then the next press in a frame of its own.
  EXPECT_EQ(types(take_frame_events(pending)), (std::vector<Uint32>{SDL_KEYUP}));
  EXPECT_EQ(types(take_frame_events(pending)), (std::vector<Uint32>{SDL_KEYDOWN, SDL_TEXTINPUT, SDL_MOUSEMOTION}));
}

}  // namespace
}  // namespace torvyn
