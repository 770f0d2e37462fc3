// Event queues, the key translation table, hold times, modifiers, the
// pointer and text entry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/application.h"
#include "app/input.h"
#include "platform/headless/headless_host.h"

using namespace tarsel;

namespace {

class Input : public ::testing::Test {
 protected:
  // setHost comes first, so the time base and input state are reset against this test's headless
  // clock; host.advance then measures from zero, and the pointer range becomes 0-239 by 0-319.
  void SetUp() override {
    setHost(&host);
    resetApplicationState();
    startTimeBase();
    resetInput();
    setPointerBounds(240, 320);
  }
  // Detaching the host keeps later code from reaching it once the fixture and its host are
  // destroyed.
  void TearDown() override { setHost(nullptr); }
  HeadlessHost host;
};

TEST_F(Input, KeyTableTranslatesVirtualKeys) {
  struct Case {
    uint32_t virtualKey;
    int key;
  };
  const Case cases[] = {
      {0x0D, 78},  {0x01, 0},   {0x04, 3},   {0xC2, 4},   {0x09, 5},   {0x10, 8},   {0x12, 10},
      {0xC3, 11},  {0x1B, 13},  {0xC1, 14},  {0x21, 15},  {0x29, 23},  {0x2E, 25},  {0xC4, 26},
      {0x30, 27},  {0x39, 36},  {0x41, 37},  {0x5A, 62},  {0x5B, 63},  {0x5D, 65},  {0x60, 66},
      {0x6B, 77},  {0x6D, 79},  {0x6F, 81},  {0x70, 82},  {0x87, 105}, {0x90, 106}, {0x91, 107},
      {0xA0, 108}, {0xA5, 113}, {0xBD, 114}, {0xC0, 119}, {0xC5, 120}, {0xBC, 121}, {0xDC, 125},
      {0x20, kNoKey}, {0x08, kNoKey}, {0x6C, kNoKey}, {0xFF, kNoKey}, {0x10D, kNoKey},
  };
  for (const Case& c : cases) EXPECT_EQ(translateKey(c.virtualKey), c.key) << std::hex << c.virtualKey;
  // Every engine key but the first Return maps back to itself.
  for (int n = 0; n < kKeyCount; ++n) {
    // Engine key 7 is skipped because virtualKeyOf(7) is 0x0D, which translates to 78, not 7.
    if (n == 7) continue;
    EXPECT_EQ(translateKey(virtualKeyOf(n)), n) << n;
  }
  EXPECT_EQ(virtualKeyOf(7), 0x0Du);
  EXPECT_EQ(virtualKeyOf(126), 0u);
}

// Each queue holds ten events: eleven characters, twenty pointer events and twenty-two key events
// are offered.
TEST_F(Input, QueuesDropTheEleventhEvent) {
  for (int i = 0; i < 11; ++i) characterTyped('a' + i);
  for (int i = 0; i < 10; ++i) {  // 20 events offered
    pointerDown(0);
    pointerUp(0);
  }
  for (int i = 0; i < 11; ++i) {
    keyDown(0x41 + i);
    keyUp(0x41 + i);
  }
  // After one pop there is room for exactly one more.
  EXPECT_EQ(nextCharacter(), 'a');
  characterTyped('z');
  characterTyped('y');
  std::string text;
  for (uint8_t c = nextCharacter(); c != 0; c = nextCharacter()) text += static_cast<char>(c);
  // 'k' was dropped when it arrived; popping 'a' made room for 'z', and 'y' was dropped as well.
  EXPECT_EQ(text, "bcdefghijz");
  int pointerEvents = 0;
  while (nextPointerEvent().kind != EVENT_NONE) ++pointerEvents;
  EXPECT_EQ(pointerEvents, 10);
  InputEvent first = nextKeyEvent();
  // The oldest key event kept is the press of virtual key 0x41, which the table maps to 37.
  EXPECT_EQ(first.code, 37);
  EXPECT_EQ(first.kind, EVENT_PRESS);
  int keyEvents = 1;
  while (nextKeyEvent().kind != EVENT_NONE) ++keyEvents;
  EXPECT_EQ(keyEvents, 10);
}

TEST_F(Input, ClearingEmptiesOneQueue) {
  keyDown(0x41);
  characterTyped('x');
  pointerDown(0);
  clearKeyEvents();
  clearPointerEvents();
  EXPECT_EQ(nextKeyEvent().kind, EVENT_NONE);
  EXPECT_EQ(nextPointerEvent().kind, EVENT_NONE);
  // Clearing the key and pointer queues leaves the character queue alone.
  EXPECT_EQ(nextCharacter(), 'x');
  characterTyped('q');
  clearCharacters();
  EXPECT_EQ(nextCharacter(), 0);
}

TEST_F(Input, AutoRepeatKeepsTheFirstPressTime) {
  host.advance(100);
  keyDown(0x41);
  host.advance(50);
  keyDown(0x41);
  host.advance(250);
  keyUp(0x41);
  keyUp(0x41);  // a release without a press is ignored
  EXPECT_EQ(nextKeyEvent().kind, EVENT_PRESS);
  EXPECT_EQ(nextKeyEvent().kind, EVENT_PRESS);
  InputEvent release = nextKeyEvent();
  EXPECT_EQ(release.kind, EVENT_RELEASE);
  // The repeated press at 150 ms keeps the first press time of 100 ms, so the release at 400 ms
  // reports 300.
  EXPECT_EQ(release.duration, 300u);
  EXPECT_EQ(nextKeyEvent().kind, EVENT_NONE);
}

TEST_F(Input, KeyPressedAtTimeZeroIsStillReleased) {
  keyDown(0x10);
  keyDown(0x41);
  EXPECT_EQ(currentModifiers(), MOD_SHIFT);
  host.advance(40);
  keyUp(0x41);
  nextKeyEvent();
  InputEvent a = nextKeyEvent();
  // The second event is the 0x41 press, which carries the Shift held before it.
  EXPECT_EQ(a.modifiers, MOD_SHIFT);
  InputEvent release = nextKeyEvent();
  EXPECT_EQ(release.kind, EVENT_RELEASE);
  // A press recorded at time 0 still counts as held, so its release 40 ms later reports 40.
  EXPECT_EQ(release.duration, 40u);
}

TEST_F(Input, ModifiersFollowShiftAndControl) {
  host.advance(10);
  keyDown(0x10);  // Shift alone: no shift bit on its own press
  keyDown(0xA2);  // left Control
  keyDown(0x41);
  keyUp(0x10);    // the released Shift still counts
  keyUp(0xA2);
  keyDown(0x42);
  // Each event carries the modifiers held before it takes effect: Shift's own press has none,
  // Shift's release still shows Shift, and the 0x42 press, after both releases, has none.
  const uint16_t expected[] = {0, MOD_SHIFT, MOD_SHIFT | MOD_CONTROL, MOD_SHIFT | MOD_CONTROL, MOD_CONTROL, 0};
  for (uint16_t modifiers : expected) EXPECT_EQ(nextKeyEvent().modifiers, modifiers);
}

TEST_F(Input, PointerIsClampedAndButtonsTracked) {
  struct Case {
    int x, y, px, py;
  };
  // With bounds 240 by 320, coordinates are clamped to 0-239 and 0-319.
  const Case cases[] = {{250, -3, 239, 0}, {-50, 400, 0, 319}, {120, 160, 120, 160}, {239, 319, 239, 319}};
  for (const Case& c : cases) {
    pointerMoved(c.x, c.y);
    EXPECT_EQ(pointerX(), c.px);
    EXPECT_EQ(pointerY(), c.py);
  }
  host.advance(5);
  pointerDown(0);
  pointerDown(0);  // already down: queued again, first press time kept
  pointerDown(7);  // buttons 7 and above do not exist
  pointerUp(-1);
  host.advance(70);
  pointerMoved(30, 40);
  pointerUp(0);
  pointerUp(0);    // not down any more
  EXPECT_EQ(nextPointerEvent().kind, EVENT_PRESS);
  EXPECT_EQ(nextPointerEvent().kind, EVENT_PRESS);
  InputEvent release = nextPointerEvent();
  EXPECT_EQ(release.kind, EVENT_RELEASE);
  // The release time is measured from the first press at 5 ms, and the release takes the position
  // set just before it.
  EXPECT_EQ(release.duration, 70u);
  EXPECT_EQ(release.x, 30);
  EXPECT_EQ(release.y, 40);
  EXPECT_EQ(nextPointerEvent().kind, EVENT_NONE);
  EXPECT_FALSE(pointerButtonDown(0));
}

TEST_F(Input, EditTextAppliesQueuedCharacters) {
  struct Case {
    const char* start;
    const char* typed;
    int maxLength;
    const char* result;
    bool goesOn;
    const char* left;  // characters still queued
  };
  // The cases show that '=', '\\' and 0x08 each delete one character; maxLength caps the text;
  // '\r' ends editing with false and leaves the rest queued; 0x01 and 0x1F are dropped; 0xE9 is
  // kept; and "toolong" is cut to "too" before 'x' can be added.
  const Case cases[] = {
      {"ab", "=", 8, "a", true, ""},
      {"ab", "\\\x08", 8, "", true, ""},
      {"", "\x08", 8, "", true, ""},
      {"abc", "de", 4, "abcd", true, ""},
      {"", "hi\rthere", 8, "hi", false, "there"},
      {"", "a\x01\x1f" "b", 8, "ab", true, ""},
      {"", "\xe9", 8, "\xe9", true, ""},
      {"toolong", "x", 3, "too", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    clearCharacters();
    char buffer[16] = {};
    std::strcpy(buffer, c.start);
    for (const char* t = c.typed; *t != '\0'; ++t) characterTyped(static_cast<uint8_t>(*t));
    EXPECT_EQ(editText(buffer, c.maxLength), c.goesOn);
    EXPECT_STREQ(buffer, c.result);
    std::string left;
    for (uint8_t ch = nextCharacter(); ch != 0; ch = nextCharacter()) left += static_cast<char>(ch);
    EXPECT_EQ(left, c.left);
  }
  characterTyped('x');
  EXPECT_TRUE(editText(nullptr, 4));
  EXPECT_EQ(nextCharacter(), 'x');  // a null buffer leaves the queue alone
}

}  // namespace
