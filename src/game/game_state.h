// The game in progress: one static record shared by level generation, word
// tracing, scoring and the clock, the saved game and the play screen. It
// holds the board (5 x 5 cells indexed [column][row]), up to 80 hidden-word
// slots of the level (the first hiddenTotal are in use), the selection, the
// score and the clock, and the play screen's petals and flying letters.
// Everything here is plain data; the operations live in the modules that own
// each job (board.h, level.h, tracing.h, progress.h, saved_game.h).
#pragma once

#include <cstdint>

namespace meadowlex {

constexpr int kBoardSize = 5;
constexpr int kCellCount = kBoardSize * kBoardSize;
constexpr int kMaxHiddenWords = 80;
constexpr int kMaxSelection = 8;
constexpr int kWordTextCapacity = 9;  // 8 letters and the terminator
constexpr int kHintCount = 4;
constexpr int kPetalCount = 30;
constexpr int kLetterGroupCount = 4;
constexpr int kFlyingLetterCount = 16;
constexpr int kMessageCapacity = 32;
constexpr int kLastNameCapacity = 32;
constexpr int kMaxClock = 165;

// The letter of a cell that has no flower; 0 is a flower without a letter.
constexpr char kNoFlower = ' ';
// Selection links of the last selected letter.
constexpr int8_t kNoLink = -1;  // stored as the byte 255
// dictionaryMatch values.
constexpr uint8_t MATCH_NONE = 0;
constexpr uint8_t MATCH_NEW_WORD = 2;
constexpr uint8_t MATCH_FOUND_WORD = 3;
// wordState of a slot that holds no word; 0 is hidden, above 0 flying off.
constexpr int16_t WORD_EMPTY = -1;
constexpr int16_t WORD_HIDDEN = 0;

struct BoardCell {
  int8_t letter;
  uint8_t useCount;
  uint8_t selected;
  int16_t growth;
  float sway;
  float swayVelocity;
  uint8_t swayReturning;
  int16_t labelX;
  int16_t labelY;
};

struct Petal {
  uint8_t active;
  int16_t vx;
  int16_t vy;
  int16_t x;
  int16_t y;
};

struct FlyingLetter {
  char character;
  float x;
  float y;
  float vx;
  float vy;
};

struct LetterGroup {
  int16_t count;  // 0 = free
  uint16_t colour;
  FlyingLetter letters[kFlyingLetterCount];
};

struct GameState {
  uint32_t lastStepTime;
  int32_t score;
  int32_t pendingScore;
  int16_t levelRunning;
  int16_t level;
  int16_t wordsFound;
  int16_t difficulty;
  uint16_t selectionLength;
  int8_t selX[kMaxSelection];
  int8_t selY[kMaxSelection];
  int8_t linkX[kMaxSelection];
  int8_t linkY[kMaxSelection];
  uint8_t dictionaryMatch;
  uint8_t wordCandidate[kMaxHiddenWords];
  int16_t wordValue[kMaxHiddenWords];
  int16_t wordState[kMaxHiddenWords];
  char wordText[kMaxHiddenWords][kWordTextCapacity];
  int8_t wordPathX[kMaxHiddenWords][kMaxSelection];
  int8_t wordPathY[kMaxHiddenWords][kMaxSelection];
  int16_t wordHints[kMaxHiddenWords][kHintCount];
  int16_t hiddenRemaining;
  int16_t hiddenTotal;
  int16_t maxWordLength;
  int16_t boardRows;
  int16_t boardColumns;
  int16_t boardFirstColumn;
  int16_t clock;
  uint32_t lastClockTime;
  int16_t clockStep;
  int16_t extraWords;
  int16_t extraWordsThisLevel;
  uint8_t gameOver;
  int8_t gameOverCode;
  uint32_t gameOverTime;
  char gameOverMessage[kMessageCapacity];
  char currentText[kWordTextCapacity];
  char shownText[kWordTextCapacity];
  BoardCell cells[kBoardSize][kBoardSize];
  Petal petals[kPetalCount];
  LetterGroup letterGroups[kLetterGroupCount];
  uint8_t* saveImage;
  // The last name typed for a high score (settings value "LastNameEntry").
  char lastName[kLastNameCapacity];
};

// The one game record.
GameState& gameState();
// Back to the static-construction state: all zero, every cell's swayReturning 1
// (tests; the saved-game buffer pointer is kept).
void resetGameState();
// Length of a slot's text (0 to 8).
int wordTextLength(const GameState& game, int slot);
// True when (x, y) is a board position (0 to 4 both).
constexpr bool onBoard(int x, int y) { return x >= 0 && x < kBoardSize && y >= 0 && y < kBoardSize; }

}  // namespace meadowlex
