/*
 * Draws the animated backdrop that menu screens share: a scrolling tiled background and eight
 * falling tinted flowers, each with a spinning petal centre. It also offers small helpers for
 * headings, layout and saving the score table. The module state holds the scroll counter and the
 * flowers. The flowers are placed on the first draw, and resetFrontEnd restores the zeroed state
 * so that the next draw places them again. Every animation step advances once per draw call, so
 * speed depends on the frame rate.
 */
#include "shell/front_end.h"

#include "app/application.h"
#include "app/random.h"
#include "game/assets.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "shell/high_scores.h"
#include "shell/screen_manager.h"
#include "storage/whole_file.h"

namespace meadowlex {

using namespace tarsel;

// ---- constants ----

namespace {

// drawTiles uses scroll / 4 - 59, so rows shift from -59 (scroll 0) to 0 (scroll 239) and then
// jump back a whole 60-pixel tile, which keeps the seam invisible.
constexpr int kScrollWrap = 239;       // the counter runs 0 to 239
constexpr int kTileSize = 60;
constexpr int kTileColumns = 4;
constexpr int kTileRows = 7;
constexpr int kFlowerCount = 8;
constexpr int kFlowerSpacing = 32;
constexpr int kFlowerFrames = 3;
constexpr int kFallBottom = 320;       // a flower below this starts again above the screen
constexpr int kFallRestart = -40;
constexpr int kPetalInset = 8;         // the spinning centre sits 8 pixels into the flower
constexpr uint32_t kPetalFrameMs = 100;
constexpr uint8_t kMaskSilhouette = DRAW_ALPHA | DRAW_SILHOUETTE;
constexpr uint8_t kHeadingFlags = TEXT_CENTRE | TEXT_SHADOW;

// ---- types ----

struct FallingFlower {
  int y;
  int speed;
  int frame;
  Colour colour;
};

// ---- module state ----

struct FrontEndState {
  int scroll;
  bool flowersPlaced;
  FallingFlower flowers[kFlowerCount];
};

constexpr FrontEndState kInitialFrontEnd{};
FrontEndState frontEnd = kInitialFrontEnd;

// ---- internal helpers ----

// Red and green from 100 to 255, blue from 50 to 100: warm flower colours.
// The draws are made blue first, then green, then red.
Colour randomFlowerColour() {
  const int blue = randomRange(50, 100);
  const int green = randomRange(100, 255);
  const int red = randomRange(100, 255);
  return packRgb(static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue));
}

void placeFlowers() {
  for (FallingFlower& flower : frontEnd.flowers) {
    flower.speed = randomRange(2, 6);
    // The first placement spreads flowers over the screen height, raised by 20, so they do not all
    // start from the top.
    flower.y = randomRange(0, kFallBottom) - 20;
    flower.colour = randomFlowerColour();
    flower.frame = 0;
  }
  frontEnd.flowersPlaced = true;
}

void drawTiles() {
  if (++frontEnd.scroll > kScrollWrap) frontEnd.scroll = 0;
  for (int column = 0; column < kTileColumns; ++column) {
    for (int row = 0; row < kTileRows; ++row) {
      drawImage(SPRITE_BACKGROUND_TILE, kTileSize * column, kTileSize * row + frontEnd.scroll / 4 - 59, DRAW_OPAQUE,
                colourWhite(), -1);
    }
  }
}

void drawFlowers() {
  if (!frontEnd.flowersPlaced) placeFlowers();
  // All flowers share one petal frame that steps every 100 ms through the 12 petal sprites; at
  // 1250 ms, 12 % 12 gives frame 0.
  const uint32_t petal = SPRITE_PETAL + (elapsedMs() / kPetalFrameMs) % 12;
  for (int i = 0; i < kFlowerCount; ++i) {
    FallingFlower& flower = frontEnd.flowers[i];
    flower.y += flower.speed;
    flower.frame += 1;
    // A flower that falls past the bottom re-enters at -40, one sprite height above the screen,
    // with a new speed and colour.
    if (flower.y > kFallBottom) {
      flower.y = kFallRestart;
      flower.speed = randomRange(2, 6);
      flower.colour = randomFlowerColour();
    }
    if (flower.frame >= kFlowerFrames) flower.frame = 0;
    // Flower i sits at 32 * i - 16, from -16 for flower 0 to 208 for flower 7.
    const int x = kFlowerSpacing * i - 16;
    drawImage(SPRITE_FALLING_FLOWER + static_cast<uint32_t>(flower.frame), x, flower.y, kMaskSilhouette,
              flower.colour, -1);
    drawImage(petal, x + kPetalInset, flower.y + kPetalInset, DRAW_ALPHA, colourWhite(), -1);
  }
}

}  // namespace

// ---- operations ----

ScreenLayout screenLayout() {
  const ScreenManager& manager = screenManager();
  return {manager.layoutWidth, manager.layoutHeight, manager.uiScale};
}

void drawFrontEndBackground() {
  drawTiles();
  drawFlowers();
}

void drawHeading(int y, const char* text) {
  drawText(screenLayout().width / 2, y, text, kHeadingFlags, colourWhite(), -1);
}

bool saveScoreTable() {
  // On failure the error is reported under the scores file's name before returning false.
  if (saveScores(kScoresFileName)) return true;
  reportSaveFailure(kScoresFileName, FILE_WRITE_SAVED);
  return false;
}

void resetFrontEnd() { frontEnd = kInitialFrontEnd; }

}  // namespace meadowlex
