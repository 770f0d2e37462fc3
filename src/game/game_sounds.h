// The word game's sounds: the ids bound by the asset table at start-up, and
// the one way the rules and the playfield play them. The shell installs the
// player (it applies the player's volume setting); with none installed the
// game is silent, so the rules never depend on the shell.
#pragma once

#include <cstdint>

#include "game/assets.h"

namespace meadowlex {

// Plays sound with flags; returns what the sound device returned.
using GameSoundPlayer = int32_t (*)(uint32_t sound, uint32_t flags);

// Routes every game sound through player; null silences the game.
void installGameSoundPlayer(GameSoundPlayer player);
// Plays sound through the installed player: its result, or sound itself when
// no player is installed (nothing played).
int32_t playGameSound(uint32_t sound, uint32_t flags);

}  // namespace meadowlex
