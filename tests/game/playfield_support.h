// Shared set-up of the playfield tests: the word-game fixture plus the
// graphics the playfield draws with: a 240 x 320 5-6-5 frame in slot 0, the
// shipped image packs cut into the game's sprites and font, the painted
// backdrop, and the touch-region table of the game. Boards are planted
// straight into the game state.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/input.h"
#include "app/touch.h"
#include "game/assets.h"
#include "game/level.h"
#include "game/playfield.h"
#include "game_support.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/pack.h"
#include "shell/asset_table.h"
#include "shipped_art.h"

namespace meadowlex::testing {

inline void resetGraphicsForPlayfield() {
  tarsel::resetRegions();
  tarsel::resetFontState();
  tarsel::resetImageState();
  tarsel::resetDisplayState();
  tarsel::resetPackState();
}

// A frame of slot 0, packed as 16-bit pixels.
using Frame = std::vector<uint16_t>;

class PlayfieldTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    resetGraphicsForPlayfield();
    resetPlayfield();
    tarsel::setScreenMode(240, 320, 16, 1);
    tarsel::setPointerBounds(240, 320);  // as the window procedure does before each move
    tarsel::setImageSlotCount(1200);
    tarsel::setFontCount(3);
    ASSERT_TRUE(tarsel::allocateImageTable());
    ASSERT_TRUE(tarsel::allocateFontTable());
    tarsel::setPixelFormat(tarsel::FORMAT_565);
    tarsel::setStandardColours();
    tarsel::setRegionCount(120);
    ASSERT_TRUE(tarsel::allocateRegions());
    ASSERT_TRUE(tarsel::createImage(0, 240, 320, 16));
    tarsel::setTarget(0);
    const std::string root = std::filesystem::path(dataFolder()).parent_path().string();
    tarsel::setProgramDirectory(root.c_str());
    ASSERT_TRUE(loadShippedArt());
    paintLevelBackdrop(0);
    tarsel::setProgramDirectory(std::filesystem::current_path().string().c_str());
  }
  void TearDown() override {
    resetGraphicsForPlayfield();
    GameTest::TearDown();
  }

  // A running level on the shape given by rows of letters (top row first,
  // '.' = no flower, '0' = a flower without a letter): every lettered flower
  // is used by one hidden word and stands still in full bloom.
  static void plantBoard(const std::vector<std::string>& rows) {
    GameState& game = gameState();
    int first = kBoardSize;
    int columns = 0;
    for (int x = 0; x < kBoardSize; ++x) {
      for (int y = 0; y < kBoardSize; ++y) {
        BoardCell& cell = game.cells[x][y];
        const char c = y < static_cast<int>(rows.size()) && x < static_cast<int>(rows[y].size()) ? rows[y][x] : '.';
        cell = BoardCell{};
        cell.letter = c == '.' ? kNoFlower : (c == '0' ? 0 : c);
        cell.useCount = c >= 'a' && c <= 'z' ? 1 : 0;
        cell.growth = 200;
        cell.swayReturning = 1;
        if (c != '.') {
          first = std::min(first, x);
          columns = std::max(columns, x + 1);
        }
      }
    }
    game.boardRows = static_cast<int16_t>(rows.size());
    game.boardFirstColumn = static_cast<int16_t>(first);
    game.boardColumns = static_cast<int16_t>(columns - first);
    game.levelRunning = 1;
    game.clock = 120;
    for (int16_t& state : game.wordState) state = WORD_EMPTY;
  }

  // Makes slot k the hidden word text, revealing the letter at hint (-1: none).
  static void hideWord(int k, const char* text, int hint = -1) {
    GameState& game = gameState();
    std::snprintf(game.wordText[k], sizeof game.wordText[k], "%s", text);
    game.wordState[k] = WORD_HIDDEN;
    for (int16_t& h : game.wordHints[k]) h = -1;
    game.wordHints[k][0] = static_cast<int16_t>(hint);
    game.hiddenTotal = static_cast<int16_t>(std::max<int>(game.hiddenTotal, k + 1));
  }

  static Frame frame() {
    const tarsel::ImageSlot* slot = tarsel::imageSlot(0);
    const auto* pixels = reinterpret_cast<const uint16_t*>(slot->pixels);
    return Frame(pixels, pixels + 240 * 320);
  }
  // Pixels of the rectangle (x, y, width, height) of a whole frame, row by row.
  static Frame block(const Frame& f, int x, int y, int width, int height) {
    Frame out;
    for (int row = y; row < y + height; ++row) {
      for (int column = x; column < x + width; ++column) out.push_back(f[row * 240 + column]);
    }
    return out;
  }
  static int differing(const Frame& a, const Frame& b) {
    int count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i] ? 1 : 0;
    return count;
  }
};

}  // namespace meadowlex::testing
