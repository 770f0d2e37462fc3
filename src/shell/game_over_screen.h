// The game-over screen: the summary of the finished game over the moving
// meadow; for a new high score the on-screen keyboard takes the player's
// name (starting from the last name typed) and the entry is stored; then
// "Restart" (a new game at the same difficulty) or "End" (the title). A game
// ended by saving goes straight to the title.
#pragma once

#include <cstdint>

namespace meadowlex {

constexpr int kNameEntryLength = 20;

// Decides whether the score enters the table (it beats the 15th entry) and
// defines the name field; accepts.
bool gameOverEnter(uint8_t arg);
// Draws the summary and runs the name entry or the two closing buttons.
void gameOverFrame();
// True while the screen waits for a high-score name.
bool newHighScorePending();

}  // namespace meadowlex
