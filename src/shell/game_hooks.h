// The game's four hooks. The program's entry hands them to the engine as the
// record kGameHooks; nothing else calls them.
#pragma once

#include "app/game_hooks.h"

namespace meadowlex {

// Fixes the engine's parameters before any device is opened.
void gameConfigure();
// Loads settings, images, sounds, word lists and scores; false ends start-up.
bool gameLoadAssets();
// Saves what must survive; called once when the application is released.
bool gameExitHook();
// Runs the current screen's frame handler and presents the frame.
void gameFrame();

// The four hooks as the engine takes them (tarsel::installGameHooks).
inline constexpr tarsel::GameHooks kGameHooks = {gameConfigure, gameLoadAssets, gameFrame, gameExitHook};

}  // namespace meadowlex
