// Hands arbitrary bytes to the saved-game reader as a correctly signed
// "meadowback.dat" and checks that a loaded game only holds values the rest
// of the game can index with: selection and word paths on the board, counts
// within their tables. A game that loads is then continued the way the
// play screen continues it, with the shipped word lists (loaded once): its
// board and HUD drawn, its selection completed, its hidden words traced
// along their paths, and the clock run.
#include <cstdlib>
#include <vector>

#include "app/touch.h"
#include "fuzz_display.h"
#include "fuzz_file.h"
#include "game/dictionary.h"
#include "game/game_state.h"
#include "game/playfield.h"
#include "game/progress.h"
#include "game/saved_game.h"
#include "game/tracing.h"

using namespace meadowlex;

namespace {

constexpr int16_t kTouchRegions = 120;  // the game's
constexpr int kClockSteps = 4;
constexpr int kTracedWords = 12;
constexpr uint32_t kFrameMs = 25;  // a little over the game's frame period

bool setUp() {
  meadowlex_fuzz::useDisplay(0);
  meadowlex_fuzz::useScratchFolder("savegame");
  tarsel::setRegionCount(kTouchRegions);
  tarsel::allocateRegions();
  const std::vector<uint8_t> common = meadowlex_fuzz::readShippedFile("english-common.dic");
  const std::vector<uint8_t> full = meadowlex_fuzz::readShippedFile("english-full.dic");
  parseWordList(common.data(), common.size(), 0, false);
  parseWordList(full.data(), full.size(), 1, true);
  return true;
}

void checkLoaded(const GameState& game) {
  if (game.selectionLength > kMaxSelection || game.hiddenTotal < 0 || game.hiddenTotal > kMaxHiddenWords) std::abort();
  for (int i = 0; i < game.selectionLength; ++i) {
    if (!onBoard(game.selX[i], game.selY[i])) std::abort();
  }
  for (int k = 0; k < game.hiddenTotal; ++k) {
    for (int i = 0; i < wordTextLength(game, k); ++i) {
      if (!onBoard(game.wordPathX[k][i], game.wordPathY[k][i])) std::abort();
    }
  }
  if (game.pendingScore != 0) std::abort();
}

// One frame of the play screen: the game's step, the playfield and the HUD.
void playFrame() {
  meadowlex_fuzz::advanceClock(kFrameMs);
  gameStep();
  drawPlayfield(true);
  drawHud();
}

// Traces the first kTracedWords hidden words along their paths as a stylus
// drag would (a frame after each).
void traceHiddenWords() {
  const GameState& game = gameState();
  for (int k = 0; k < game.hiddenTotal && k < kTracedWords && game.gameOver == 0; ++k) {
    const int length = wordTextLength(game, k);
    if (length == 0) continue;
    clearSelection(false);
    pressCell(game.wordPathX[k][0], game.wordPathY[k][0]);
    int added = 0;
    for (int i = 1; i < length; ++i) added += dragOverCell(game.wordPathX[k][i], game.wordPathY[k][i]) ? 1 : 0;
    releaseAfterDrag(added);
    playFrame();
  }
}

void continueGame() {
  startGame(true);
  playFrame();
  pressWordBar();  // the selection the game was saved with
  playFrame();
  traceHiddenWords();
  for (int i = 0; i < kClockSteps; ++i) playFrame();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setUp();
  if (!ready || !meadowlex_fuzz::writeSignedInput(kSavedGameFile, data, size)) return 0;
  resetGameState();
  if (!loadGame()) return 0;
  checkLoaded(gameState());
  // The same file once more, through the continue path of the play screen.
  resetGameState();
  resetProgressState();
  resetPlayfield();
  clearFoundWords();
  continueGame();
  return 0;
}
