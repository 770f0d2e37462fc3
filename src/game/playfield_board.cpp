// The board of the running level: every flower grows from the ground, stands
// in bloom while a hidden word needs its letter and wilts away once none
// does; heads sway, the selected heads are drawn on top with a glow, and
// links join the selected letters. Every flower that carries a letter gets
// its touch region x + 5 y again each frame.
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "app/application.h"
#include "app/random.h"
#include "app/touch.h"
#include "game/assets.h"
#include "game/effects.h"
#include "game/game_sounds.h"
#include "game/playfield.h"
#include "game/playfield_parts.h"

namespace meadowlex {

namespace {

using playfield::kFullBloom;
using playfield::kMaskSilhouette;
using tarsel::Colour;

// --- constants ---

constexpr int kNarrowPitch = 52;  // column or row pitch of a board under 5 wide (or high)
constexpr int kWidePitch = 44;
constexpr int kGrowthVisible = 100;   // nothing of a flower shows below this
constexpr int kPetalGrowthEnd = 150;  // a rising flower sheds a petal a frame until this
constexpr int kPlainGrowthEnd = 210;  // drawn without fading from full bloom to this
constexpr int kGrowthGone = 309;      // past this the wilted flower is gone
constexpr int kGrowthPerFrame = 2;
constexpr uint32_t kGrowthSoundGapMs = 200;
constexpr int kGrowthSoundCount = 3;
constexpr int kStemGround = 256;  // the lowest stem segment
constexpr int kStemStep = 8;
constexpr int kRingDrawLimit = 275;
constexpr int kCentreDrawLimit = 264;
constexpr int kHeadOffset = 11;  // the petal ring sits this far up and left of the head
constexpr int kLabelCentre = 21;
constexpr int kShadowOffset = 2;
constexpr int kRegionLeft = 8;
constexpr int kRegionTop = 5;
constexpr uint16_t kRegionWidth = 26;
constexpr uint16_t kRegionHeight = 32;
constexpr uint32_t kGlowFrameMs = 140;
constexpr uint32_t kGlowFrames = 3;
constexpr int kGlowOffset = 2;
constexpr int kMaxCentre = 4;
constexpr int kRings = 2;  // ring distance of the outermost cells from the middle one
constexpr int kMiddle = 2;

// Sway: the limit of row y is kSwayLimit + kSwayLimitPerRow x (4 - y).
constexpr float kSwayLimit = 0.5f;
constexpr float kSwayLimitPerRow = 0.04f;
constexpr float kSwayAcceleration = 0.005f;
constexpr float kSwayTopSpeed = 0.2f;

// Link sprite by step to the next letter, [dx + 1][dy + 1]; -1 for no step.
constexpr int kLinkDirection[3][3] = {{7, 6, 5}, {0, -1, 4}, {1, 2, 3}};

// --- types ---

// Where a flower is drawn this frame.
struct Flower {
  int x;
  int y;
  BoardCell* cell;
  ScreenPoint base;
  int sideShift;  // the head's lean, in pixels
  int drop;       // the head's drop: its sway and, while rising, the ground still to rise from
};

// Draw mode and percent of a flower part: fading in, plain, fading out.
struct Fade {
  uint8_t mode;
  int16_t percent;
};

// --- module state ---

struct BoardDrawState {
  bool growthSoundPlayed;
  uint32_t lastGrowthSoundTime;
  uint8_t nextGrowthSound;
  bool tapDefined[kCellCount];
  ScreenPoint tapPoint[kCellCount];
};

BoardDrawState board{};

// --- internal helpers ---

int columnPitch(const GameState& game) { return game.boardColumns < 5 ? kNarrowPitch : kWidePitch; }
int rowPitch(const GameState& game) { return game.boardRows < 5 ? kNarrowPitch : kWidePitch; }

bool hasFlower(const BoardCell& cell) { return cell.letter != kNoFlower; }
bool carriesLetter(const BoardCell& cell) { return cell.letter >= 'a' && cell.letter <= 'z'; }

Flower flowerAt(GameState& game, int x, int y) {
  BoardCell& cell = game.cells[x][y];
  const int rising = cell.growth < kFullBloom ? kFullBloom - cell.growth : 0;
  return Flower{x,
                y,
                &cell,
                cellBase(x, y),
                static_cast<int>(cell.sway) / 2,
                std::abs(static_cast<int>(cell.sway / 3.0f)) + rising};
}

Fade fadeOf(int growth, uint8_t plainMode) {
  if (growth < kFullBloom) return {tarsel::DRAW_BLEND, static_cast<int16_t>(kFullBloom - growth)};
  if (growth <= kPlainGrowthEnd) return {plainMode, -1};
  return {tarsel::DRAW_BLEND, static_cast<int16_t>(growth - kPlainGrowthEnd)};
}

void drawSprite(uint32_t sprite, int x, int y, uint8_t mode, int16_t percent) {
  tarsel::drawImage(sprite, x, y, mode, tarsel::colourWhite(), percent);
}

// A rising flower's chime: the next of the three growth sounds, at most one
// every 200 ms however many flowers reach the surface together.
void growthSound() {
  const uint32_t now = tarsel::elapsedMs();
  if (board.growthSoundPlayed && playfield::msSince(board.lastGrowthSoundTime) <= static_cast<int32_t>(kGrowthSoundGapMs)) {
    return;
  }
  playGameSound(SOUND_GROW_FIRST + board.nextGrowthSound, 0);
  board.nextGrowthSound = static_cast<uint8_t>((board.nextGrowthSound + 1) % kGrowthSoundCount);
  board.growthSoundPlayed = true;
  board.lastGrowthSoundTime = now;
}

// Growth runs up to full bloom, stays there while a hidden word needs the
// letter, then runs on until the flower is gone. False when it is gone.
bool growStep(BoardCell& cell) {
  if (cell.growth == kGrowthVisible) growthSound();
  if (cell.useCount == 0 || cell.growth < kFullBloom) cell.growth = static_cast<int16_t>(cell.growth + kGrowthPerFrame);
  if (cell.growth > kGrowthGone) {
    cell.letter = kNoFlower;
    return false;
  }
  return true;
}

// The stem from the ground up to under the head, bending with the lean.
void drawStem(const Flower& f) {
  const int top = f.base.y;
  if (top + kLabelCentre >= kStemGround - f.drop) return;
  const int segments = (234 - f.drop - top) / kStemStep + 1;
  const float shift = static_cast<float>(f.sideShift + 8 * f.y - 16) / (static_cast<float>(235 - top) * 0.125f);
  const Fade fade = fadeOf(f.cell->growth, tarsel::DRAW_OPAQUE);
  float x = static_cast<float>(f.base.x + 33 - 8 * f.y);
  for (int k = 0; k < segments; ++k) {
    drawSprite(SPRITE_STEM, static_cast<int>(x), kStemGround - kStemStep * k, fade.mode, fade.percent);
    x += shift;
  }
}

void stemPass(GameState& game) {
  for (int y = 0; y < kBoardSize; ++y) {
    for (int x = 0; x < kBoardSize; ++x) {
      BoardCell& cell = game.cells[x][y];
      if (!hasFlower(cell) || !growStep(cell)) continue;
      if (cell.growth > kGrowthVisible && cell.growth < kPetalGrowthEnd) spawnPetals(x, y, 1);
      if (cell.growth >= kGrowthVisible) drawStem(flowerAt(game, x, y));
    }
  }
}

// The centre (its colour counts the hidden words sharing the flower), the
// letter or, behind the pause and menu boxes, the cover, and the touch region.
void drawCentreAndLetter(const Flower& f, bool selected, bool lettersShown) {
  BoardCell& cell = *f.cell;
  const int headX = f.base.x + f.sideShift;
  const int headY = f.base.y + f.drop;
  const Fade centreFade = fadeOf(std::min<int>(cell.growth, kFullBloom), 0);
  drawSprite(SPRITE_FLOWER_CENTRE + std::min<int>(cell.useCount - 1, kMaxCentre), headX, headY, centreFade.mode,
             centreFade.percent);
  const uint32_t letter = static_cast<uint32_t>(cell.letter) + kLetterSpriteOffset;
  cell.labelX = static_cast<int16_t>(f.base.x - tarsel::imageWidth(letter) / 2 + kLabelCentre);
  cell.labelY = static_cast<int16_t>(f.base.y - tarsel::imageHeight(letter) / 2 + kLabelCentre);
  const uint32_t shown = lettersShown ? letter : SPRITE_LETTER_COVER;
  const int labelX = f.base.x - tarsel::imageWidth(shown) / 2 + kLabelCentre + f.sideShift;
  const int labelY = f.base.y - tarsel::imageHeight(shown) / 2 + kLabelCentre + f.drop;
  const auto percent = static_cast<int16_t>(cell.growth < kFullBloom ? cell.growth - 50 : -1);
  if (selected) {
    tarsel::drawImage(shown, labelX + kShadowOffset, labelY + kShadowOffset, kMaskSilhouette, tarsel::colourBlack(),
                      percent);
  }
  drawSprite(shown, labelX, labelY, tarsel::DRAW_ALPHA, percent);
  const int region = f.x + kBoardSize * f.y;
  tarsel::defineRegion(static_cast<int16_t>(region), static_cast<int16_t>(headX + kRegionLeft),
                       static_cast<int16_t>(f.base.y + kRegionTop), kRegionWidth, kRegionHeight);
  board.tapDefined[region] = true;
  board.tapPoint[region] = {headX + kRegionLeft + kRegionWidth / 2, f.base.y + kRegionTop + kRegionHeight / 2};
}

bool showsCentre(const Flower& f) {
  return f.cell->useCount > 0 && carriesLetter(*f.cell) && f.base.y + f.drop < kCentreDrawLimit;
}

void drawHead(GameState& game, int x, int y, bool lettersShown) {
  BoardCell& cell = game.cells[x][y];
  swayStep(cell, y);
  const Flower f = flowerAt(game, x, y);
  if (f.base.y + f.drop >= kRingDrawLimit) return;
  const Fade fade = fadeOf(cell.growth, 0);
  drawSprite(SPRITE_PETAL_RING, f.base.x + f.sideShift - kHeadOffset, f.base.y + f.drop - kHeadOffset, fade.mode,
             fade.percent);
  if (cell.selected == 0 && showsCentre(f)) drawCentreAndLetter(f, false, lettersShown);
}

void ringPass(GameState& game, bool lettersShown) {
  for (int ring = kRings; ring >= 0; --ring) {
    for (int y = 0; y < kBoardSize; ++y) {
      for (int x = 0; x < kBoardSize; ++x) {
        const BoardCell& cell = game.cells[x][y];
        if (std::max(std::abs(x - kMiddle), std::abs(y - kMiddle)) != ring) continue;
        if (hasFlower(cell) && cell.growth >= kGrowthVisible) drawHead(game, x, y, lettersShown);
      }
    }
  }
}

void drawGlow(const Flower& f) {
  const uint32_t glow = SPRITE_GLOW + (tarsel::elapsedMs() / kGlowFrameMs) % kGlowFrames;
  const int headX = f.base.x + f.sideShift;
  const int headY = f.base.y + f.drop;
  tarsel::drawImage(glow, headX, headY, kMaskSilhouette, tarsel::packRgb(150, 150, 96), -1);
  drawSprite(glow, headX - kGlowOffset, headY - kGlowOffset, tarsel::DRAW_ALPHA, -1);
}

// The selected flowers in the order they were selected, drawn over the rest.
void selectedPass(GameState& game, bool lettersShown) {
  const int length = std::min<int>(game.selectionLength, kMaxSelection);
  for (int i = 0; i < length; ++i) {
    if (!onBoard(game.selX[i], game.selY[i])) continue;
    const Flower f = flowerAt(game, game.selX[i], game.selY[i]);
    if (!hasFlower(*f.cell) || f.cell->growth < kGrowthVisible || f.cell->selected == 0) continue;
    if (showsCentre(f)) drawCentreAndLetter(f, true, lettersShown);
    drawGlow(f);
  }
}

// The link from selected letter i to the next one; links that do not join
// two neighbouring cells (a damaged saved game) are not drawn.
void drawLink(const GameState& game, int i) {
  const int x0 = game.selX[i];
  const int y0 = game.selY[i];
  const int x1 = game.linkX[i];
  const int y1 = game.linkY[i];
  if (!onBoard(x0, y0) || !onBoard(x1, y1) || std::abs(x1 - x0) > 1 || std::abs(y1 - y0) > 1) return;
  const int direction = kLinkDirection[x1 - x0 + 1][y1 - y0 + 1];
  if (direction < 0) return;
  const int lean = static_cast<int>(game.cells[x0][y0].sway + game.cells[x1][y1].sway);
  const int x = lean / 2 / 2 + ((x0 + x1) * columnPitch(game)) / 2 + (game.boardColumns < 5 ? 18 : 10) -
                (game.boardFirstColumn > 0 ? 24 : 0) + 7;
  const int y = (game.boardRows < 5 ? 8 : 0) + (game.boardRows < 4 ? 10 : 0) + ((y0 + y1) * rowPitch(game)) / 2 + 34;
  drawSprite(SPRITE_LINK + static_cast<uint32_t>(direction), x, y, 0, -1);
}

}  // namespace

// --- operations ---

ScreenPoint cellBase(int x, int y) {
  const GameState& game = gameState();
  const int baseX = x * columnPitch(game) + (game.boardColumns < 5 ? 8 : 0) + (game.boardFirstColumn < 1 ? 24 : 0) -
                    3 * y - 8;
  const int baseY = y * rowPitch(game) + (game.boardRows < 5 ? 8 : 0) + (game.boardRows < 4 ? 10 : 0) + 27;
  return {baseX, baseY};
}

void swayStep(BoardCell& cell, int row) {
  cell.sway += cell.swayVelocity;
  const float limit = kSwayLimit + kSwayLimitPerRow * static_cast<float>(4 - row);
  if (cell.swayReturning != 0) {
    if (cell.swayVelocity < kSwayTopSpeed) cell.swayVelocity += kSwayAcceleration;
    if (cell.sway > limit) cell.swayReturning = 0;
  } else {
    if (tarsel::randomRange(0, 9) > 0) cell.swayVelocity -= kSwayAcceleration;
    if (cell.sway < -limit) cell.swayReturning = 1;
  }
}

namespace playfield {

void drawBoard(bool lettersShown) {
  GameState& game = gameState();
  stemPass(game);
  ringPass(game, lettersShown);
  selectedPass(game, lettersShown);
  const int length = std::min<int>(game.selectionLength, kMaxSelection);
  for (int i = 0; i + 1 < length; ++i) drawLink(game, i);
}

void resetBoard() { board = BoardDrawState{}; }

bool boardTapPoint(int x, int y, int& pointX, int& pointY) {
  if (!onBoard(x, y)) return false;
  const int region = x + kBoardSize * y;
  const tarsel::TouchRegion* record = tarsel::regionRecord(static_cast<int16_t>(region));
  if (!board.tapDefined[region] || record == nullptr || record->enabled == 0) return false;
  pointX = board.tapPoint[region].x;
  pointY = board.tapPoint[region].y;
  return true;
}

void clearTapPoints() {
  std::fill(std::begin(board.tapDefined), std::end(board.tapDefined), false);
}

}  // namespace playfield

}  // namespace meadowlex
