/*
 * Holds one installed sound player; playGameSound forwards to it, or returns the sound id unplayed
 * while none is installed.
 */
#include "game/game_sounds.h"

namespace meadowlex {

// --- module state ---

namespace {

GameSoundPlayer installedPlayer = nullptr;

}  // namespace

// --- operations ---

void installGameSoundPlayer(GameSoundPlayer player) { installedPlayer = player; }

int32_t playGameSound(uint32_t sound, uint32_t flags) {
  if (installedPlayer == nullptr) return static_cast<int32_t>(sound);
  return installedPlayer(sound, flags);
}

}  // namespace meadowlex
