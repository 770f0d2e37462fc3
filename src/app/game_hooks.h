// The game's hooks, called by the application core (lifecycle.cpp) only.
// The game shell defines them; test programs define recording doubles.
#pragma once

namespace meadowlex {

// Fixes the engine's parameters before any device is opened.
void gameConfigure();
// Loads settings, images, sounds, word lists and scores; false ends start-up.
bool gameLoadAssets();
// Saves what must survive; called once when the application is released.
bool gameExitHook();
// Runs the current screen's frame handler and presents the frame.
void gameFrame();

}  // namespace meadowlex
