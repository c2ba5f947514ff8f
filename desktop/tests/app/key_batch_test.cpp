#include <gtest/gtest.h>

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
  EXPECT_EQ(types(take_frame_events(pending)), (std::vector<Uint32>{SDL_KEYDOWN, SDL_KEYDOWN, SDL_MOUSEMOTION}));
  EXPECT_EQ(types(pending), (std::vector<Uint32>{SDL_KEYUP, SDL_KEYUP}));
  EXPECT_EQ(types(take_frame_events(pending)), (std::vector<Uint32>{SDL_KEYUP, SDL_KEYUP}));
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

}  // namespace
}  // namespace torvyn
