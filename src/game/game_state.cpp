/*
 * Holds the single game record, built zeroed except that every cell's swayReturning is 1; a reset
 * rebuilds it that way.
 */
#include "game/game_state.h"

#include <cstring>

namespace meadowlex {

// --- module state ---

namespace {

GameState makeInitialState() {
  GameState state{};
  for (auto& column : state.cells) {
    for (BoardCell& cell : column) cell.swayReturning = 1;
  }
  return state;
}

GameState game = makeInitialState();

}  // namespace

// --- operations ---

GameState& gameState() { return game; }

void resetGameState() {
  // The fresh state zeroes saveImage, so the buffer pointer is saved first and put back
  // afterwards.
  uint8_t* const saveImage = game.saveImage;
  game = makeInitialState();
  game.saveImage = saveImage;
}

int wordTextLength(const GameState& state, int slot) {
  if (slot < 0 || slot >= kMaxHiddenWords) return 0;
  // Capping at 8 keeps a slot with no terminator to at most 8 letters.
  return static_cast<int>(strnlen(state.wordText[slot], kWordTextCapacity - 1));
}

}  // namespace meadowlex
