// The game's hooks as the engine sees them: four plain function pointers that
// the program's entry hands over before the application starts. The engine
// never names the game; lifecycle.cpp is the only caller of these pointers.
// A missing hook does nothing (a missing asset hook counts as success), so a
// program or a test runs the engine with as few hooks as it needs.
#pragma once

namespace tarsel {

struct GameHooks {
  // Fixes the engine's parameters before any device is opened.
  void (*configure)() = nullptr;
  // Loads settings, images, sounds and game data; false ends start-up.
  bool (*loadAssets)() = nullptr;
  // Runs one frame of the game: draws it and presents it.
  void (*frame)() = nullptr;
  // Saves what must survive; called once when the application is released,
  // and only when the assets loaded.
  bool (*exit)() = nullptr;
};

using ExitHook = bool (*)();

// Hands the game's hooks to the engine, replacing the ones installed before.
void installGameHooks(const GameHooks& hooks);
// Replaces only the exit hook (null: none); the configuration hook may set it.
void setExitHook(ExitHook hook);

}  // namespace tarsel
