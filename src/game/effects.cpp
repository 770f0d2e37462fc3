/*
 * Starts and counts the play screen's effects in the shared GameState. spawnPetals fills free
 * petal slots, placing each at a board cell's head with random spread or at a given pixel, and
 * gives it a random sideways speed and a negative vertical speed. launchLetters takes the first
 * empty letter group, colours it at random and puts each letter at its selected cell's label or on
 * a centred message line. A slot counts as busy while its count is above 0 or its active flag is
 * set.
 */
#include "game/effects.h"

#include <cstring>

#include "app/random.h"
#include "game/game_state.h"
#include "gfx/image.h"

namespace meadowlex {

// --- constants ---

namespace {

// The display scale factor of this game's layout.
constexpr int kLayoutScale = 1;
constexpr int kNarrowPitch = 52;
constexpr int kWidePitch = 44;
constexpr int kFullBloom = 200;
constexpr float kMessageLetterWidth = 11.0f;
constexpr float kScreenCentreX = 120.0f;
constexpr float kMessageY = 120.0f;

// --- internal helpers ---

Petal* freePetal(GameState& game) {
  for (Petal& petal : game.petals) {
    if (petal.active == 0) return &petal;
  }
  return nullptr;
}

// The start of a petal at the head of board cell (x, y), with a random spread.
void placeOnCell(const GameState& game, Petal& petal, int x, int y) {
  const BoardCell& cell = game.cells[x][y];
  const int columnPitch = game.boardColumns < 5 ? kNarrowPitch : kWidePitch;
  const int rowPitch = game.boardRows < 5 ? kNarrowPitch : kWidePitch;
  // Halving and then doubling drops the last bit of an odd sway: a sway of 7 shifts the petal by
  // 6.
  const int sideShift = static_cast<int>(cell.sway) / 2;
  // Narrow boards move right by 8, and a board whose first column is 0 moves by 24 more: a
  // 4-column board starting at column 0 starts at 32.
  int px = (game.boardColumns < 5 ? 8 : 0) + (game.boardFirstColumn < 1 ? 24 : 0);
  px += tarsel::randomRange(0, 28) + columnPitch * x + 2 * sideShift - 3 * y - 10 * kLayoutScale - 5;
  int py = (game.boardRows < 5 ? 8 : 0) + (game.boardRows < 4 ? 10 : 0) + rowPitch * y;
  // A flower short of full bloom lowers the petal by the shortfall: growth 150 adds 50.
  py += tarsel::randomRange(0, 28) - 10 * kLayoutScale + 34 + (cell.growth < kFullBloom ? kFullBloom - cell.growth : 0);
  petal.x = static_cast<int16_t>(px);
  petal.y = static_cast<int16_t>(py);
}

}  // namespace

// --- operations ---

void spawnPetals(int x, int y, int count) {
  GameState& game = gameState();
  // An x of 4 or less that is off the board is still taken as a pixel position.
  const bool onCell = x <= kBoardSize - 1 && onBoard(x, y);
  for (int n = 0; n < count; ++n) {
    Petal* petal = freePetal(game);
    if (petal == nullptr) return;
    if (onCell) {
      placeOnCell(game, *petal, x, y);
    } else {
      petal->x = static_cast<int16_t>(x);
      petal->y = static_cast<int16_t>(y);
    }
    petal->vx = static_cast<int16_t>(tarsel::randomRange(0, 7) - 3);
    petal->vy = static_cast<int16_t>(-tarsel::randomRange(0, 4) - 6);
    petal->active = 1;
  }
}

void launchLetters(const char* text, bool fromMessage) {
  GameState& game = gameState();
  LetterGroup* group = nullptr;
  for (LetterGroup& candidate : game.letterGroups) {
    if (candidate.count == 0) {
      group = &candidate;
      break;
    }
  }
  if (group == nullptr || text == nullptr) return;
  const int length = static_cast<int>(strnlen(text, kFlyingLetterCount));
  const auto red = static_cast<uint8_t>(tarsel::randomRange(0, 200));
  const auto green = static_cast<uint8_t>(tarsel::randomRange(0, 200));
  const auto blue = static_cast<uint8_t>(tarsel::randomRange(0, 200));
  group->colour = tarsel::packRgb(red, green, blue);
  for (int j = 0; j < length; ++j) {
    FlyingLetter& letter = group->letters[j];
    letter = FlyingLetter{text[j], 0.0f, 0.0f, 0.0f, 0.0f};
    if (fromMessage) {
      // Letters sit 11 apart, and subtracting half the line's width centres the line on 120: 4
      // letters start at 98.
      letter.x = kMessageLetterWidth * static_cast<float>(j) - 5.5f * static_cast<float>(length) + kScreenCentreX;
      letter.y = kMessageY;
    } else if (j < kMaxSelection && onBoard(game.selX[j], game.selY[j])) {
      const BoardCell& cell = game.cells[game.selX[j]][game.selY[j]];
      letter.x = cell.labelX;
      letter.y = cell.labelY;
    }
  }
  // The count is set last because a non-zero count is what marks the group busy; empty text leaves
  // the group free.
  group->count = static_cast<int16_t>(length);
}

int activeLetterGroups() {
  int active = 0;
  for (const LetterGroup& group : gameState().letterGroups) active += group.count > 0 ? 1 : 0;
  return active;
}

int activePetals() {
  int active = 0;
  for (const Petal& petal : gameState().petals) active += petal.active != 0 ? 1 : 0;
  return active;
}

}  // namespace meadowlex
