// The playfield frame: the sky, then either the running level (board, ground
// strip, HUD, word list, petals) or the level intro ("Level n" fading in over
// a row of spreading sparkles while the clock bar fills), and the HUD and the
// message box the end of the game shows.
#include "game/playfield.h"

#include <algorithm>
#include <cstdio>

#include "app/application.h"
#include "app/touch.h"
#include "game/assets.h"
#include "game/effects.h"
#include "game/playfield_parts.h"
#include "game/progress.h"
#include "gfx/display.h"

namespace meadowlex {

namespace {

using playfield::kCentredShadowed;
using playfield::kLayoutScale;
using playfield::kMaskSilhouette;
using playfield::kSkyRows;

// --- constants ---

constexpr int kScreenWidth = 240;
constexpr int kScreenCentreX = 120;

// HUD.
constexpr int kWordBarX = 73;
constexpr int kWordBarY = 250;
constexpr int kWordX = 120;
constexpr int kWordY = 251;
constexpr int kScoreX = 32;
constexpr int kScoreY = 7;
constexpr int kClockX = 175;
constexpr int kClockY = 8;
constexpr int kClockBarHeight = 13;
constexpr int kClockBarMax = 63;
constexpr float kClockBarScale = 0.4f;
constexpr int kClockBlinkBelow = 22;
constexpr uint32_t kPulseMs = 10;
constexpr int kPulsePeriod = 160;
constexpr int kPulseLow = 20;
// The glow around the word: four copies one pixel off the word's place.
constexpr ScreenPoint kGlowPlaces[] = {{119, 250}, {121, 250}, {119, 252}, {121, 252}};

// Intro.
constexpr int kTitleShadowX = 122;
constexpr int kTitleShadowY = 125;
constexpr int kTitleX = 120;
constexpr int kTitleY = 123;
constexpr int kSparkleLowY = 123;
constexpr int kSparkleHighY = 115;
constexpr int kSparkleCount = 5;  // sparkle pairs, at i = 0, 2, 4, 6, 8
constexpr int kSparkleLife = 3;   // pair i shows until intro step i + 3, then bursts
constexpr uint32_t kPetalFrameMs = 100;
constexpr uint32_t kPetalFrames = 12;

// Message box.
constexpr int kBoxTile = 16;
constexpr float kBoxStretch = 1.4f;
constexpr int kMaxBoxTiles = 64;
constexpr int kMessageColumns = 12;
constexpr int kMessageRows = 3;

// --- internal helpers ---

void drawBackdropRows(int firstRow, int rows) {
  tarsel::drawImageRegion(SLOT_DESKTOP, 0, firstRow, kScreenWidth, rows, 0, firstRow, tarsel::DRAW_OPAQUE,
                          tarsel::colourWhite(), -1);
}

// The selection on the word bar, glowing green while it spells a new
// dictionary word and blue while it spells one already found.
void drawWordBar(const GameState& game) {
  tarsel::drawImage(SPRITE_WORD_BAR, kWordBarX, kWordBarY, 0, tarsel::colourWhite(), -1);
  if (game.dictionaryMatch != MATCH_NONE) {
    const int phase = static_cast<int>((tarsel::elapsedMs() / kPulseMs) % kPulsePeriod);
    const auto percent = static_cast<int16_t>(kPulseLow + (phase <= kPulsePeriod / 2 ? phase : kPulsePeriod - phase));
    const tarsel::Colour glow =
        game.dictionaryMatch == MATCH_FOUND_WORD ? tarsel::packRgb(0, 0, 220) : tarsel::packRgb(0, 255, 0);
    for (const ScreenPoint& at : kGlowPlaces) {
      tarsel::drawText(at.x, at.y, game.shownText, tarsel::TEXT_CENTRE | tarsel::TEXT_TINT, glow, percent);
    }
  }
  tarsel::drawText(kWordX, kWordY, game.shownText, kCentredShadowed, tarsel::colourWhite(), -1);
}

void drawClockBar(const GameState& game) {
  if (game.clock <= 0) return;
  tarsel::drawImageRegion(SPRITE_CLOCK_BAR, 0, 0, clockBarWidth(game.clock), kClockBarHeight, kClockX, kClockY, 0,
                          tarsel::colourWhite(), -1);
  if (game.levelRunning != 0 && game.clock < kClockBlinkBelow && game.clock % 2 == 1) {
    tarsel::drawImage(SPRITE_CLOCK_BLINK, kClockX, kClockY, tarsel::DRAW_ALPHA, tarsel::colourWhite(), -1);
  }
}

// "Level n" twice: a shadow darkening the sky, then the title, both fading in.
void drawIntroTitle(const GameState& game, int step) {
  char title[24];
  std::snprintf(title, sizeof title, "Level %d", game.level + 1);
  tarsel::drawText(kTitleShadowX, kTitleShadowY, title, tarsel::TEXT_CENTRE | tarsel::TEXT_TINT,
                   tarsel::colourBlack(), static_cast<int16_t>((50 - step) * 2));
  tarsel::drawText(kTitleX, kTitleY, title, tarsel::TEXT_CENTRE | tarsel::TEXT_BLEND, tarsel::colourWhite(),
                   static_cast<int16_t>((25 - step) * 4));
}

// Five pairs of sparkles spreading out from the middle; each pair bursts
// into petals at its step. The first sparkle of an intro sounds its chime.
void drawIntroSparkles(int step) {
  const float e = std::max(static_cast<float>(step + 2) * 0.8333333f, 4.0f) * 0.5f;
  const int a = static_cast<int>(6.0f * e * static_cast<float>(kLayoutScale));
  const uint32_t now = tarsel::elapsedMs();
  for (int n = 0; n < kSparkleCount; ++n) {
    const int i = 2 * n;
    const int q = static_cast<int>(static_cast<float>(i) * e * static_cast<float>(kLayoutScale));
    const ScreenPoint low{q - a + kScreenCentreX, kSparkleLowY};
    const ScreenPoint high{q - a + static_cast<int>(0.5f * e) + kScreenCentreX, kSparkleHighY};
    if (step < i + kSparkleLife) {
      playIntroSoundOnce();
      const uint32_t sprite = SPRITE_PETAL + (now / kPetalFrameMs + static_cast<uint32_t>(i)) % kPetalFrames;
      tarsel::drawImage(sprite, low.x, low.y, kMaskSilhouette, tarsel::colourWhite(), -1);
      tarsel::drawImage(sprite, high.x, high.y, kMaskSilhouette, tarsel::colourWhite(), -1);
    } else if (step == i + kSparkleLife) {
      spawnPetals(low.x, low.y, 1);
      spawnPetals(high.x, high.y, 1);
    }
  }
}

void introFrame(const GameState& game) {
  drawHud();
  const int step = progressState().introStep;
  drawIntroTitle(game, step);
  drawIntroSparkles(step);
  introFrameStep();
  drawBackdropRows(kSkyRows, tarsel::screenHeight() - kSkyRows);
  playfield::updatePetals();
}

}  // namespace

// --- operations ---

int32_t playfield::msSince(uint32_t then) { return static_cast<int32_t>(tarsel::elapsedMs() - then); }

void introAndBoardFrame(bool lettersShown) {
  GameState& game = gameState();
  tarsel::disableAllRegions();
  playfield::clearTapPoints();
  drawBackdropRows(0, kSkyRows);
  if (game.levelRunning == 0) {
    introFrame(game);
    return;
  }
  playfield::drawBoard(lettersShown);
  drawBackdropRows(kSkyRows, tarsel::screenHeight() - kSkyRows);
  drawHud();
  playfield::drawWordList(lettersShown);
  playfield::updatePetals();
}

void drawPlayfield(bool lettersShown) {
  introAndBoardFrame(lettersShown);
  updateFlyingLetters();
}

void drawHud() {
  creditScore();
  const GameState& game = gameState();
  if (game.selectionLength > 0) drawWordBar(game);
  drawClockBar(game);
  clockWarningStep();
  char score[16];
  std::snprintf(score, sizeof score, "%d", static_cast<int>(game.score));
  tarsel::drawText(kScoreX, kScoreY, score, kCentredShadowed, tarsel::colourWhite(), -1);
}

void drawGameOverMessage() {
  drawMessageBox(kMessageColumns, kMessageRows, kScreenCentreX, 0);
  const int y = tarsel::screenHeight() / 2 - 8 * kLayoutScale;
  tarsel::drawText(kScreenCentreX, y, gameState().gameOverMessage, kCentredShadowed, tarsel::colourWhite(), -1);
}

void drawMessageBox(int columns, int rows, int centreX, int lift) {
  const int tile = kBoxTile * kLayoutScale;
  const int tileRows = std::min(static_cast<int>(static_cast<float>(rows) * kBoxStretch), kMaxBoxTiles);
  columns = std::min(columns, kMaxBoxTiles);
  const int scaledLift = static_cast<int>(static_cast<float>(lift) * kBoxStretch);
  const int centre = centreX != 0 ? kScreenCentreX : tarsel::screenWidth() / 2;
  const int left = centre - tile / 2 * columns;
  const int top = tarsel::screenHeight() / 2 - tile / 2 * tileRows - kLayoutScale * scaledLift;
  for (int row = 0; row < tileRows; ++row) {
    const int part = row == 0 ? 0 : (row == tileRows - 1 ? 2 : 1);
    for (int column = 0; column < columns; ++column) {
      const int side = column == 0 ? 0 : (column == columns - 1 ? 2 : 1);
      tarsel::drawImage(SPRITE_MESSAGE_BOX + static_cast<uint32_t>(3 * part + side), left + tile * column,
                        top + tile * row, kMaskSilhouette, tarsel::colourBlack(), 50);
    }
  }
}

bool cellTapPoint(int x, int y, int& pointX, int& pointY) { return playfield::boardTapPoint(x, y, pointX, pointY); }

void resetPlayfield() { playfield::resetBoard(); }

int clockBarWidth(int clock) {
  if (clock <= 0) return 0;
  return std::min(static_cast<int>(static_cast<float>(clock) * kClockBarScale), kClockBarMax);
}

}  // namespace meadowlex
