// The browser host's translations: DOM keys against the desktop host's key
// map, typed characters, page points to the logical screen, the canvas's
// pixels against the screenshot's colour expansion, and the canvas scale.
#include "platform/web/web_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "gfx/image.h"
#include "platform/sdl/sdl_host.h"

using namespace tarsel;

namespace {

// Every key the desktop host maps, as a browser names it, gives the desktop
// host's code; keys the desktop ignores are ignored too.
TEST(WebInputKeys, DomKeysGiveTheDesktopHostsVirtualKeys) {
  struct Case {
    const char* key;
    const char* code;
    int32_t sdlKey;
  };
  const Case cases[] = {
      {"a", "KeyA", SDLK_a},           {"A", "KeyA", SDLK_a},          {"z", "KeyZ", SDLK_z},
      {"q", "KeyA", SDLK_q},  // a French layout: the key value decides, as on the desktop
      {"0", "Digit0", SDLK_0},         {"9", "Numpad9", SDLK_9},        {"&", "Digit1", SDLK_1},
      {"Escape", "Escape", SDLK_ESCAPE}, {"Enter", "Enter", SDLK_RETURN}, {"Enter", "NumpadEnter", SDLK_KP_ENTER},
      {"Backspace", "Backspace", SDLK_BACKSPACE}, {"Tab", "Tab", SDLK_TAB},
      {"Shift", "ShiftLeft", SDLK_LSHIFT}, {"Shift", "ShiftRight", SDLK_RSHIFT},
      {"Control", "ControlLeft", SDLK_LCTRL}, {"Alt", "AltLeft", SDLK_LALT},
      {"ArrowLeft", "ArrowLeft", SDLK_LEFT}, {"ArrowUp", "ArrowUp", SDLK_UP},
      {"ArrowRight", "ArrowRight", SDLK_RIGHT}, {"ArrowDown", "ArrowDown", SDLK_DOWN},
      {"PageUp", "PageUp", SDLK_PAGEUP}, {"PageDown", "PageDown", SDLK_PAGEDOWN},
      {"Home", "Home", SDLK_HOME},     {"End", "End", SDLK_END},        {"Insert", "Insert", SDLK_INSERT},
      {"Delete", "Delete", SDLK_DELETE}, {"F1", "F1", SDLK_F1},          {"F10", "F10", SDLK_F10},
      {"F12", "F12", SDLK_F12},        {"F13", "F13", SDLK_F13},        {" ", "Space", SDLK_SPACE},
      {"CapsLock", "CapsLock", SDLK_CAPSLOCK}, {"é", "Digit2", SDLK_2}, {"Dead", "BracketLeft", SDLK_CARET},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(virtualKeyForDomKey(c.key, c.code), virtualKeyForSdlKey(c.sdlKey)) << c.key << " " << c.code;
  }
  EXPECT_EQ(virtualKeyForDomKey("F1", "F1"), 0x70u);
  EXPECT_EQ(virtualKeyForDomKey("p", "KeyP"), static_cast<uint32_t>('P'));
  for (const char* name : {"", "F0", "F1x", "Digit", "Numpad10", "Unidentified"})
    EXPECT_EQ(virtualKeyForDomKey(name, name), 0u) << name;
  EXPECT_EQ(virtualKeyForDomKey(nullptr, nullptr), 0u);
}

TEST(WebInputKeys, TypedCharactersAreLatin1AndShortcutsTypeNothing) {
  struct Case {
    const char* key;
    bool control, alt, meta;
    int32_t typed;
  };
  const Case cases[] = {
      {"a", false, false, false, 'a'},      {"Z", false, false, false, 'Z'},
      {" ", false, false, false, ' '},      {"~", false, false, false, '~'},
      {"\xC3\xA9", false, false, false, 0xE9},  // é
      {"\xC3\xBF", false, false, false, 0xFF},  // ÿ, the last Latin-1 character
      {"\xC4\x80", false, false, false, -1},    // beyond Latin-1
      {"\xE2\x82\xAC", false, false, false, -1},  // the euro sign
      {"\xF0\x9F\x8C\xBC", false, false, false, -1},
      {"\xC3", false, false, false, -1},        // cut short
      {"\x80", false, false, false, -1},        // a lone continuation byte
      {"ab", false, false, false, -1},          {"", false, false, false, -1},
      {"\x7F", false, false, false, -1},        {"\t", false, false, false, -1},
      {"Shift", false, false, false, -1},       {"Dead", false, false, false, -1},
      {"Backspace", false, false, false, 8},    {"Enter", false, false, false, 13},
      {"c", true, false, false, -1},            {"v", false, false, true, -1},
      {"@", true, true, false, '@'},            // AltGr
      {"a", false, true, false, 'a'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(typedCharacter(c.key, c.control, c.alt, c.meta), c.typed) << c.key << c.control << c.alt << c.meta;
  EXPECT_EQ(typedCharacter(nullptr, false, false, false), -1);
}

// A 240 x 320 screen shown three times its size at (10, 20): client points
// map through the box, outside points map outside the screen.
TEST(WebInputPointer, ClientPointsMapThroughTheCanvasBox) {
  const CanvasBox box{10, 20, 720, 960};
  struct Case {
    double x, y;
    int logicalX, logicalY;
  };
  const Case cases[] = {{10, 20, 0, 0},      {12.9, 22.9, 0, 0},  {13, 23, 1, 1},   {729.9, 979.9, 239, 319},
                        {730, 980, 240, 320}, {9, 19, -1, -1},     {370, 500, 120, 160}, {1e9, -1e9, 32767, -32768}};
  for (const Case& c : cases) {
    int x = 99, y = 99;
    ASSERT_TRUE(logicalPoint(box, c.x, c.y, 240, 320, x, y));
    EXPECT_EQ(x, c.logicalX) << c.x;
    EXPECT_EQ(y, c.logicalY) << c.y;
  }
  int x = 0, y = 0;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ASSERT_TRUE(logicalPoint(box, nan, nan, 240, 320, x, y));
  EXPECT_EQ(x, -32768);
  EXPECT_FALSE(logicalPoint(CanvasBox{0, 0, 0, 960}, 1, 1, 240, 320, x, y));
  EXPECT_FALSE(logicalPoint(CanvasBox{0, 0, 720, nan}, 1, 1, 240, 320, x, y));
  EXPECT_FALSE(logicalPoint(box, 1, 1, 0, 320, x, y));
}

// Every 5-6-5 value becomes the colour a screenshot of the same frame holds.
TEST(WebInputPixels, CanvasPixelsMatchTheScreenshotExpansion) {
  std::vector<uint16_t> all(65536);
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint16_t>(i);
  std::vector<uint8_t> rgba(all.size() * 4);
  expandFrameToRgba(all.data(), all.size(), rgba.data());
  for (size_t i = 0; i < all.size(); ++i) {
    uint8_t r = 0, g = 0, b = 0;
    expandRgb(all[i], FORMAT_565, r, g, b);
    ASSERT_EQ(rgba[4 * i], r) << i;
    ASSERT_EQ(rgba[4 * i + 1], g) << i;
    ASSERT_EQ(rgba[4 * i + 2], b) << i;
    ASSERT_EQ(rgba[4 * i + 3], 255) << i;
  }
  EXPECT_EQ(rgba[4 * 0xFFFF], 255);
  EXPECT_EQ(rgba[4 * 0xFFFF + 1], 255);
  // Counts that leave a tail after the groups of eight, at odd offsets.
  for (size_t count : {1u, 7u, 9u, 15u, 17u}) {
    std::vector<uint8_t> part(4 * count + 4, 0xAB);
    expandFrameToRgba(all.data() + 4097, count, part.data());
    EXPECT_TRUE(std::equal(part.begin(), part.begin() + 4 * count, rgba.begin() + 4 * 4097)) << count;
    EXPECT_EQ(part[4 * count], 0xAB) << count;  // nothing written past the end
  }
}

TEST(WebInputScale, CanvasScaleIsTheLargestWholeDeviceFactorThatFits) {
  struct Case {
    double width, height, ratio;
    int scale;
  };
  const Case cases[] = {{800, 1000, 1, 3}, {800, 1000, 2, 6},   {720, 960, 1, 3},    {719, 960, 1, 2},
                        {1920, 1080, 1.5, 5}, {360, 640, 3, 4}, {200, 200, 1, 1},    {0, 0, 1, 1},
                        {800, 1000, 0, 3}, {800, 1000, -2, 3},  {1e9, 1e9, 1, 64}};
  for (const Case& c : cases) EXPECT_EQ(canvasDeviceScale(c.width, c.height, c.ratio, 240, 320), c.scale) << c.width << "x" << c.height << "@" << c.ratio;
  EXPECT_EQ(canvasDeviceScale(800, 1000, 1, 0, 320), 1);
}

}  // namespace
