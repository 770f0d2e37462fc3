// The title menu (a hopping logo over the moving meadow, the version and five
// menu buttons) and the level choice that follows "Play Game" (a new game at
// one of three difficulties, or the saved game once).
#pragma once

#include <cstdint>

namespace meadowlex {

// Title: defines the five menu buttons, 32 pixels apart; always accepts.
bool titleEnter(uint8_t arg);
// Title: hops the logo, draws the screen and acts on a released menu button.
void titleFrame();
// Level choice: "Continue Last Game" only while a saved game exists, the
// three difficulties and "Back"; always accepts.
bool chooseLevelEnter(uint8_t arg);
// Level choice: draws the screen and acts on a released button.
void chooseLevelFrame();
// The logo's hop and the last title choice back to their start (tests).
void resetTitleScreens();

}  // namespace meadowlex
