// What the screens around the game share: the moving meadow behind every
// front-end screen (a scrolling tile and eight falling flowers, whose state
// runs on across screens and visits), the centred heading, the layout the
// screens place their buttons against, and the release test that makes a
// button fire when the stylus is lifted over it.
#pragma once

#include <cstdint>

#include "game/assets.h"
#include "shell/buttons.h"

namespace meadowlex {

// The menus' clicks: the first five selection clips, "Sel1.wav" to "Sel5.wav".
constexpr uint32_t SOUND_SEL1 = SOUND_FIRST_SELECT;
constexpr uint32_t SOUND_SEL2 = SOUND_FIRST_SELECT + 1;
constexpr uint32_t SOUND_SEL3 = SOUND_FIRST_SELECT + 2;
constexpr uint32_t SOUND_SEL4 = SOUND_FIRST_SELECT + 3;
constexpr uint32_t SOUND_SEL5 = SOUND_FIRST_SELECT + 4;
constexpr uint32_t SOUND_SEL8 = SOUND_FIRST_SELECT + 7;
// A disabled button keeps the flag bit 0 every button is defined with.
constexpr uint8_t kButtonFaded = BUTTON_SHOWN | BUTTON_DISABLED;

// The screen manager's layout: width W, height H and the layout scale s.
struct ScreenLayout {
  int width;
  int height;
  int scale;
};

// The layout the screen manager holds now.
ScreenLayout screenLayout();
// Advances and draws the scrolling tile and the falling flowers (placed on
// the first call).
void drawFrontEndBackground();
// text centred on the layout's middle at y, shadowed, in white.
void drawHeading(int y, const char* text);
// Saves the high-score table to "scores.ths"; false when it was not saved,
// which the game does not show (the old file stays) but tells on standard
// error.
bool saveScoreTable();
// Background scroll and flowers back to their start (tests).
void resetFrontEnd();

}  // namespace meadowlex
