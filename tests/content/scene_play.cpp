// The play test scenes: the play screen of a 4 x 4 level in full bloom, with
// the word "Lit" traced, and the same frame as the game ends under the
// message box. The state is fixed here (letters, sways, word slots, hints,
// score, clock, petals) and drawn by the game's own playfield at a fixed
// time, so the frame follows the play screen's drawing exactly.
#include <cstdio>
#include <iterator>

#include "game/game_state.h"
#include "game/level.h"
#include "game/playfield.h"
#include "game/progress.h"
#include "game/tracing.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "scene_painter.h"

namespace meadowlex::scenes {

// ---- constants ----

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 4;
constexpr int kLevel = 3;
constexpr int kScore = 1230;
constexpr int kClock = 120;

// Letters by row; ' ' is a cell whose flower has gone.
constexpr const char* kBoard[kRows] = {"rose", "atin", "plum", "s ed"};
// Hidden words sharing each cell (the flower's centre colour), by row.
constexpr int kUseCount[kRows][kColumns] = {{2, 3, 2, 3}, {2, 3, 4, 2}, {1, 1, 0, 1}, {1, 0, 1, 1}};
// Sway of each flower, by row: sets its lean and drop.
constexpr float kSway[kRows][kColumns] = {
    {0.4f, -1.6f, 2.7f, -0.8f}, {-2.2f, 1.1f, 0.0f, 3.4f}, {1.9f, -3.5f, 0.6f, -1.1f}, {2.4f, 0.0f, -2.9f, 1.3f}};
// The flower of 'u' has lost its words and is fading out; the rest stand in full bloom.
constexpr int kFullBloom = 200;
constexpr int kFadingGrowth = 240;

// The traced selection: l, i, t.
constexpr int kSelection[][2] = {{1, 2}, {2, 1}, {1, 1}};
constexpr const char* kSelectionText = "Lit";
constexpr int kSelectionLength = 3;

// One hidden word of the list, with its revealed letter.
struct HiddenWord {
  const char* text;
  int hint;  // position of the revealed letter
};
constexpr HiddenWord kHiddenWords[] = {{"ratios", 4}, {"patio", 0}, {"mine", 1},
                                       {"rose", 3},   {"sled", 2},  {"tine", 1}};
constexpr int kHiddenTotal = 6;

struct PetalAt {
  int x, y;
};
constexpr PetalAt kPetals[] = {{148, 176}, {63, 118}, {205, 84}, {112, 232}};

// ---- internal helpers ----

// The fixed level: cells, selection, word list, score, clock and petals.
void setUpPlayState() {
  resetGameState();
  resetProgressState();
  resetPlayfield();
  GameState& game = gameState();
  game.level = kLevel;
  game.levelRunning = 1;
  game.score = kScore;
  game.clock = kClock;
  game.boardColumns = kColumns;
  game.boardRows = kRows;
  game.boardFirstColumn = 0;
  for (int x = 0; x < kBoardSize; ++x) {
    for (int y = 0; y < kBoardSize; ++y) {
      BoardCell& cell = game.cells[x][y];
      const bool inShape = x < kColumns && y < kRows;
      cell.letter = inShape ? kBoard[y][x] : kNoFlower;
      cell.useCount = inShape ? static_cast<uint8_t>(kUseCount[y][x]) : 0;
      // The frame grows a wilting flower by 2 before it draws it.
      cell.growth = static_cast<int16_t>(cell.useCount > 0 ? kFullBloom : kFadingGrowth - 2);
      cell.sway = inShape ? kSway[y][x] : 0.0f;
      cell.swayVelocity = 0.0f;
    }
  }
  for (int k = 0; k < kMaxHiddenWords; ++k) game.wordState[k] = WORD_EMPTY;
  for (int k = 0; k < kHiddenTotal; ++k) {
    std::snprintf(game.wordText[k], sizeof game.wordText[k], "%s", kHiddenWords[k].text);
    game.wordState[k] = WORD_HIDDEN;
    game.wordHints[k][0] = static_cast<int16_t>(kHiddenWords[k].hint);
    for (int h = 1; h < kHintCount; ++h) game.wordHints[k][h] = -1;
  }
  game.hiddenTotal = kHiddenTotal;
  game.hiddenRemaining = kHiddenTotal;
  for (int i = 0; i < kSelectionLength; ++i) {
    const int x = kSelection[i][0], y = kSelection[i][1];
    game.cells[x][y].selected = 1;
    game.selX[i] = static_cast<int8_t>(x);
    game.selY[i] = static_cast<int8_t>(y);
    game.linkX[i] = static_cast<int8_t>(i + 1 < kSelectionLength ? kSelection[i + 1][0] : kNoLink);
    game.linkY[i] = static_cast<int8_t>(i + 1 < kSelectionLength ? kSelection[i + 1][1] : kNoLink);
  }
  game.selectionLength = kSelectionLength;
  std::snprintf(game.currentText, sizeof game.currentText, "%s", kSelectionText);
  updateMatches(game.currentText);
  game.dictionaryMatch = MATCH_NEW_WORD;  // "lit" is a word of the full list, not yet found
  for (int i = 0; i < std::ssize(kPetals); ++i) {
    game.petals[i] = Petal{1, 0, 0, static_cast<int16_t>(kPetals[i].x), static_cast<int16_t>(kPetals[i].y)};
  }
}

// One frame of the real playfield at the scene's time, with the letters shown.
void drawPlayfieldFrame() {
  static tarsel::HeadlessHost host;
  tarsel::setHost(&host);
  host.setTickCount(kSceneNowMs);
  paintLevelBackdrop(kLevel);
  introAndBoardFrame(true);
  tarsel::setHost(nullptr);
}

}  // namespace

// ---- operations ----

void drawPlayScene() {
  setUpPlayState();
  drawPlayfieldFrame();
}

void drawMessageScene() {
  setUpPlayState();
  drawPlayfieldFrame();
  std::snprintf(gameState().gameOverMessage, kMessageCapacity, "%s", "Out of Time!");
  drawGameOverMessage();
}

}  // namespace meadowlex::scenes
