// The options screen: the sound volume ("Normal" / "Off") and the effects
// level ("Full" / "Reduced") as buttons that show their value, and "Back",
// which returns to whichever screen opened it and saves the settings.
#pragma once

#include <cstdint>

namespace meadowlex {

// Defines "Back" and the two labelled toggles; accepts.
bool optionsEnter(uint8_t arg);
// Draws the screen and toggles or leaves on a released button.
void optionsFrame();

}  // namespace meadowlex
