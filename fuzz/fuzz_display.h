// Graphics for the fuzz targets that load pictures: the engine's own start-up
// of the display on the headless host, in the mode the game sets (a 240 x 320
// screen of 16 bits, 1200 image slots, 3 fonts) or in another set-up, so that
// a pack is converted exactly as it is when the game loads it.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "app/application.h"
#include "gfx/display.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "platform/headless/headless_host.h"

namespace meadowlex_fuzz {

// A device and a screen depth. The game's screen is 16 bits wherever it runs;
// its pixels are drawn as 5-6-5 on 24- and 32-bit devices.
struct DisplaySetup {
  int32_t deviceBits;
  uint32_t deviceFormat;
  uint8_t screenBits;
};

// The game's own (the desktop and the headless host both report a 16-bit
// 5-6-5 device) first, then the devices the display layer also supports.
constexpr DisplaySetup kDisplaySetups[] = {
    {16, tarsel::DISPLAY_565, 16},
    {16, tarsel::DISPLAY_555, 16},
    {32, tarsel::DISPLAY_888, 16},
    {32, tarsel::DISPLAY_888, 32},  // a 32-bit screen: 24-bit sources gain an opaque fourth byte
};
constexpr int kDisplaySetupCount = sizeof kDisplaySetups / sizeof kDisplaySetups[0];

constexpr uint16_t kGameScreenWidth = 240;
constexpr uint16_t kGameScreenHeight = 320;
constexpr uint32_t kGameImageSlots = 1200;
constexpr uint32_t kGameFonts = 3;

namespace detail {

struct FuzzDisplay {
  tarsel::HeadlessHost host;
  int setup = -1;  // index of the set-up in use, -1 before start-up
};

inline FuzzDisplay& fuzzDisplay() {
  static FuzzDisplay display;
  return display;
}

inline void setFrameBuffer(tarsel::HeadlessHost& host, const DisplaySetup& setup) {
  const int32_t bytes = setup.deviceBits / 8;
  if (!host.setFrameBuffer(kGameScreenWidth, kGameScreenHeight, bytes, bytes * kGameScreenWidth, setup.deviceBits,
                           setup.deviceFormat)) {
    std::abort();
  }
}

}  // namespace detail

// Makes set-up index (0 to kDisplaySetupCount - 1) the display: the first
// call starts graphics as start-up does, later calls with another index
// rebuild the screen the way a change of screen mode does. Aborts when the
// engine refuses a set-up it supports.
inline void useDisplay(int index) {
  detail::FuzzDisplay& display = detail::fuzzDisplay();
  if (index == display.setup) return;
  const DisplaySetup& setup = kDisplaySetups[index];
  detail::setFrameBuffer(display.host, setup);
  if (display.setup < 0) {
    tarsel::setHost(&display.host);
    tarsel::setWindowActive(true);
    tarsel::setScreenMode(kGameScreenWidth, kGameScreenHeight, setup.screenBits, tarsel::DISPLAY_WINDOWED);
    tarsel::setImageSlotCount(kGameImageSlots);
    tarsel::setFontCount(kGameFonts);
    if (!tarsel::initGraphics()) std::abort();
  } else if (!tarsel::setScreenMode(kGameScreenWidth, kGameScreenHeight, setup.screenBits,
                                    tarsel::SCREEN_MODE_TOGGLE)) {
    std::abort();
  }
  display.setup = index;
}

// Moves the headless host's virtual clock on by ms.
inline void advanceClock(uint32_t ms) { detail::fuzzDisplay().host.advance(ms); }

}  // namespace meadowlex_fuzz
