// The board and the laying of hidden words. A level's board is one of 13
// shapes of flower positions on the 5 x 5 grid; words of the common list are
// laid on it by a greedy walk through neighbouring cells, sharing cells that
// already hold the right letter. While a word is being laid its cells hold
// the markers '0' + i; a walk that fails takes back the cells it marked.
// Laying works on a bordered copy of the letters, and a try whose outcome is
// already known is not walked again (its random draws are still made), so a
// pass over the common list stays cheap without changing which words it lays.
// The neighbour table's order (entries 1 to 8) is shuffled at every board
// set-up and carries over from level to level.
#pragma once

#include <cstdint>

#include "game/game_state.h"

namespace meadowlex {

constexpr int kBoardShapeCount = 13;
constexpr int kLevelTableRows = 64;
constexpr int kNeighbourCount = 9;  // entry 0 is the cell itself
constexpr int kMinHiddenWordLength = 3;

struct Offset {
  int8_t dx;
  int8_t dy;
};

// What a level aims for: W hidden words, F of them showing their first letter.
struct LevelWords {
  int16_t words;
  int16_t firstLetters;
};

// The level table row of level (levels past 63 use row 63).
LevelWords levelWords(int level);
// Shape index of level: min(12, level / 4).
int boardShapeOf(int level);
// True when shape has a flower at (x, y).
bool shapeHasFlower(int shape, int x, int y);
// Longest word the shape accepts.
int shapeMaxWordLength(int shape);
// The neighbour table in its current order.
const Offset* neighbourOffsets();

// Marks the shape's flowers, sets the board extent fields and maxWordLength,
// empties the word list, clears the used marks and shuffles the neighbours.
void setUpBoard(int level);
// Lays free common words of minLength (at least 3) to maxWordLength letters
// until the list is exhausted or 80 are on the board; returns the count.
int chooseWords(int minLength);
// Places text on the board, leaving its markers in the cells; false when it
// does not fit (the board is then as before).
bool layWord(const char* text);
// The greedy walk of layWord from cell (x, y), leaving its markers; false
// when a letter finds no cell (the board is then as before) or text is not
// 1 to 8 letters a to z.
bool tracePath(int x, int y, const char* text);
// Turns the markers into text's letters and records its path in the next
// free slot (hiddenTotal), raising each cell's useCount.
void commitWord(const char* text);
// Orders the first count slots by wordValue, largest first (stable).
void sortHiddenWords(int count);
// Takes slot k out of the level: its cells lose one use, its text becomes "*".
void dropHiddenWord(int k);
// Slot of the hidden word equal to text among the first hiddenTotal, or -1.
int findHiddenWord(const char* text);
// Gives each flower its bloom start value and each slot its wordState.
void resetCellAnimation();
// The neighbour order and seeding memory back to their start (tests).
void resetBoardState();

}  // namespace meadowlex
