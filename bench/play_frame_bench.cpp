// A whole play frame as the play screen runs it (the playfield with the
// board, HUD, word list and petals, then the flying letters, then the game
// step), drawn into the 16-bit frame buffer with the shipped art: a full
// 5 x 5 board in bloom, five letters selected, nine hidden words, all 30
// petals falling and all four groups of flying letters on their way. Petals
// and letter groups that finish are started again, so every frame carries
// the full load. The virtual clock advances 25 ms a frame (40 frames a
// second), so the glow and the pulse animate as in play.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/application.h"
#include "app/touch.h"
#include "game/assets.h"
#include "game/effects.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/playfield.h"
#include "game/progress.h"
#include "game/shipped_art.h"
#include "game/tracing.h"
#include "gfx/display.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "platform/headless/headless_host.h"

namespace {

namespace fs = std::filesystem;
using namespace meadowlex;

constexpr uint32_t kFrameMs = 25;
constexpr const char* kBoardRows[kBoardSize] = {"sprin", "gtale", "morow", "blend", "first"};
constexpr const char* kHiddenWords[] = {"spring", "tale", "morrow", "blend", "first", "glow", "rest", "ping", "lend"};
constexpr int kSelection[][2] = {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}};  // b, l, e, n, d

fs::path shippedData() {
  const char* data = std::getenv("MEADOWLEX_DATA");
  return data != nullptr ? fs::path(data) : fs::path(__FILE__).parent_path().parent_path() / "data";
}

// The engine's tables, the frame buffer and the shipped art, as start-up makes them.
bool loadEngineAndArt() {
  tarsel::setScreenMode(240, 320, 16, 1);
  tarsel::setImageSlotCount(1200);
  tarsel::setFontCount(3);
  tarsel::setRegionCount(120);
  if (!tarsel::allocateImageTable() || !tarsel::allocateFontTable() || !tarsel::allocateRegions()) return false;
  tarsel::setPixelFormat(tarsel::FORMAT_565);
  tarsel::setStandardColours();
  if (!tarsel::createImage(SLOT_FRAME, 240, 320, 16)) return false;
  tarsel::setProgramDirectory(fs::absolute(shippedData()).parent_path().string().c_str());
  return testing::loadShippedArt();
}

void plantFullBoard(GameState& game) {
  for (int y = 0; y < kBoardSize; ++y) {
    for (int x = 0; x < kBoardSize; ++x) {
      BoardCell& cell = game.cells[x][y];
      cell = BoardCell{};
      cell.letter = kBoardRows[y][x];
      cell.useCount = static_cast<uint8_t>(1 + (x + y) % 4);
      cell.growth = 200;
      cell.swayVelocity = static_cast<float>((x * 3 + y) % 7 - 3) * 0.1f;
      cell.swayReturning = 1;
    }
  }
  game.boardRows = kBoardSize;
  game.boardColumns = kBoardSize;
  game.boardFirstColumn = 0;
  game.hiddenTotal = 0;
  for (const char* word : kHiddenWords) {
    const int k = game.hiddenTotal++;
    std::snprintf(game.wordText[k], sizeof game.wordText[k], "%s", word);
    game.wordState[k] = WORD_HIDDEN;
    game.wordHints[k][0] = 0;
    game.wordHints[k][1] = 3;
    game.wordHints[k][2] = game.wordHints[k][3] = -1;
  }
  game.hiddenRemaining = game.hiddenTotal;
}

// A level in play: full board, a selection, petals and letters in flight.
void setUpLevel() {
  resetGameState();
  resetProgressState();
  resetPlayfield();
  GameState& game = gameState();
  game.level = 50;
  game.difficulty = 2;
  game.levelRunning = 1;
  game.clock = 120;
  game.clockStep = 30000;  // the clock must not run out while measuring
  game.score = 12345;
  plantFullBoard(game);
  paintLevelBackdrop(game.level);
  for (const auto& cell : kSelection) selectCell(cell[0], cell[1]);
  game.dictionaryMatch = MATCH_NEW_WORD;
}

// Keeps all 30 petals falling and all 4 letter groups flying.
void keepEffectsBusy() {
  if (activePetals() < kPetalCount) spawnPetals(120, 200, kPetalCount);
  static const char* const kMessages[] = {"blend", "Skip a Level!", "morrow", "spring"};
  for (int g = 0; activeLetterGroups() < kLetterGroupCount && g < kLetterGroupCount; ++g) {
    launchLetters(kMessages[g], true);
  }
}

void BM_PlayFrame(benchmark::State& state) {
  tarsel::HeadlessHost host;
  host.setTickCount(1000);
  tarsel::setHost(&host);
  if (!loadEngineAndArt()) {
    state.SkipWithError("the shipped packs did not load (is data/ there?)");
    tarsel::setHost(nullptr);
    return;
  }
  setUpLevel();
  keepEffectsBusy();
  for (auto _ : state) {
    introAndBoardFrame(true);
    updateFlyingLetters();
    benchmark::DoNotOptimize(gameStep());
    keepEffectsBusy();
    host.advance(kFrameMs);
  }
  state.counters["petals"] = activePetals();
  state.counters["letterGroups"] = activeLetterGroups();
  tarsel::resetRegions();
  tarsel::resetFontState();
  tarsel::resetImageState();
  tarsel::setHost(nullptr);
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
