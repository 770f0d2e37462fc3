// The play test scenes: the play screen of a 4 x 4 level in full bloom, with
// the word "Lit" traced, and the same frame as the game ends under the
// message box. The state is fixed here (letters, sways, word slots, hints,
// score, clock) and laid out with the board geometry of the play screen.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "game/level.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "scene_painter.h"
#include "shell/asset_table.h"

namespace meadowlex::scenes {

// ---- constants ----

namespace {

using tarsel::Colour;

constexpr int kColumns = 4;
constexpr int kRows = 4;
constexpr int kPitch = 52;  // column and row pitch of a board under 5 wide
constexpr int kSkyRows = 264;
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

// ---- types ----

// Where a flower is drawn: the cell's base and its head's sway offsets.
struct Flower {
  int column, row;
  char letter;
  int growth;
  int baseX, baseY;
  int sideShift, drop;
};

// ---- internal helpers ----

Flower flowerAt(int column, int row) {
  Flower f{column, row, kBoard[row][column], kUseCount[row][column] > 0 ? kFullBloom : kFadingGrowth, 0, 0, 0, 0};
  // Four columns in use, starting at column 0: centred, upper rows leaning right.
  f.baseX = column * kPitch + 8 + 24 - 3 * row - 8;
  f.baseY = row * kPitch + 8 + 27;
  const float sway = kSway[row][column];
  f.sideShift = static_cast<int>(sway) / 2;
  f.drop = std::abs(static_cast<int>(sway / 3));
  return f;
}

bool isSelected(int column, int row) {
  for (const auto& cell : kSelection) {
    if (cell[0] == column && cell[1] == row) return true;
  }
  return false;
}

// Draw mode and percent of a flower part at growth: fading in, plain, fading out.
struct Fade {
  uint8_t mode;
  int16_t percent;
};
Fade fadeOf(int growth, uint8_t plainMode) {
  if (growth < 200) return {tarsel::DRAW_BLEND, static_cast<int16_t>(200 - growth)};
  if (growth <= 210) return {plainMode, -1};
  return {tarsel::DRAW_BLEND, static_cast<int16_t>(growth - 210)};
}

// The stem from the ground up to under the head, bending with the sway.
void drawStem(const Flower& f) {
  if (f.baseY + 21 >= 256 - f.drop) return;
  const int segments = (234 - f.drop - f.baseY) / 8 + 1;
  const float step = static_cast<float>(f.sideShift + 8 * f.row - 16) / (static_cast<float>(235 - f.baseY) * 0.125f);
  const Fade fade = fadeOf(f.growth, tarsel::DRAW_OPAQUE);
  float x = static_cast<float>(f.baseX + 33 - 8 * f.row);
  for (int k = 0; k < segments; ++k, x += step) {
    drawSprite(SPRITE_STEM, static_cast<int>(x), 256 - 8 * k, fade.mode, tarsel::colourWhite(), fade.percent);
  }
}

// Board letters are lower case.
uint32_t letterSprite(char letter) { return letter + kLetterSpriteOffset; }

// The flower's centre and letter; a selected letter with its shadow first.
void drawCentreAndLetter(const Flower& f, bool selected) {
  const int headX = f.baseX + f.sideShift;
  const int useCount = kUseCount[f.row][f.column];
  drawSprite(SPRITE_FLOWER_CENTRE + std::min(useCount - 1, static_cast<int>(kFlowerCentres) - 1), headX, f.baseY + f.drop, 0, tarsel::colourWhite(), -1);
  const uint32_t sprite = letterSprite(f.letter);
  const int labelX = f.baseX - tarsel::imageWidth(sprite) / 2 + 21 + f.sideShift;
  const int labelY = f.baseY - tarsel::imageHeight(sprite) / 2 + 21 + f.drop;
  if (selected) drawSprite(sprite, labelX + 2, labelY + 2, kMaskSilhouette, tarsel::colourBlack(), -1);
  drawSprite(sprite, labelX, labelY, tarsel::DRAW_ALPHA, tarsel::colourWhite(), -1);
}

void drawHead(const Flower& f) {
  const int headX = f.baseX + f.sideShift;
  const Fade fade = fadeOf(f.growth, 0);
  drawSprite(SPRITE_PETAL_RING, headX - 11, f.baseY + f.drop - 11, fade.mode, tarsel::colourWhite(), fade.percent);
  if (!isSelected(f.column, f.row) && kUseCount[f.row][f.column] > 0) drawCentreAndLetter(f, false);
}

void drawGlow(const Flower& f) {
  const int headX = f.baseX + f.sideShift;
  const uint32_t glow = SPRITE_GLOW + (kSceneNowMs / 140) % kGlowFrames;
  drawSprite(glow, headX, f.baseY + f.drop, kMaskSilhouette, tarsel::packRgb(150, 150, 96), -1);
  drawSprite(glow, headX - 2, f.baseY + f.drop - 2, tarsel::DRAW_ALPHA, tarsel::colourWhite(), -1);
}

// Direction from one cell to its neighbour: 0 up, then clockwise to 7 up-left.
int linkDirection(int dx, int dy) {
  static constexpr int kByOffset[3][3] = {{7, 6, 5}, {0, -1, 4}, {1, 2, 3}};  // [dx + 1][dy + 1]
  return kByOffset[dx + 1][dy + 1];
}

void drawLinks() {
  for (int i = 0; i + 1 < kSelectionLength; ++i) {
    const int x0 = kSelection[i][0], y0 = kSelection[i][1];
    const int x1 = kSelection[i + 1][0], y1 = kSelection[i + 1][1];
    const int lean = static_cast<int>(kSway[y0][x0] + kSway[y1][x1]);
    const int x = lean / 2 / 2 + (x0 + x1) * kPitch / 2 + 18 + 7;
    const int y = 8 + (y0 + y1) * kPitch / 2 + 34;
    drawSprite(SPRITE_LINK + linkDirection(x1 - x0, y1 - y0), x, y, 0, tarsel::colourWhite(), -1);
  }
}

bool hasFlower(int column, int row) { return kBoard[row][column] != ' '; }

// Stems, heads in rings from the outside in, selected heads on top, links.
void drawBoard() {
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      if (hasFlower(column, row)) drawStem(flowerAt(column, row));
    }
  }
  for (int ring = 2; ring >= 0; --ring) {
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        if (std::max(std::abs(column - 2), std::abs(row - 2)) == ring && hasFlower(column, row)) {
          drawHead(flowerAt(column, row));
        }
      }
    }
  }
  for (const auto& cell : kSelection) {
    const Flower f = flowerAt(cell[0], cell[1]);
    drawCentreAndLetter(f, true);
    drawGlow(f);
  }
  drawLinks();
}

// Score, clock bar and the traced word glowing green on the word bar.
void drawHud() {
  drawSprite(SPRITE_WORD_BAR, 73, 250, 0, tarsel::colourWhite(), -1);
  const int phase = static_cast<int>(kSceneNowMs / 10 % 160);
  const auto pulse = static_cast<int16_t>(20 + (phase <= 80 ? phase : 160 - phase));
  const Colour green = tarsel::packRgb(0, 255, 0);
  for (const auto& at : {std::pair{119, 250}, {121, 250}, {119, 252}, {121, 252}}) {
    tarsel::drawText(at.first, at.second, kSelectionText, tarsel::TEXT_CENTRE | tarsel::TEXT_TINT, green, pulse);
  }
  tarsel::drawText(120, 251, kSelectionText, kShadowedCentred, tarsel::colourWhite(), -1);
  tarsel::drawImageRegion(SPRITE_CLOCK_BAR, 0, 0, std::min(static_cast<int>(kClock * 0.4), 63), 13, 175, 8, 0,
                          tarsel::colourWhite(), -1);
  char score[16];
  std::snprintf(score, sizeof score, "%d", kScore);
  tarsel::drawText(32, 7, score, kShadowedCentred, tarsel::colourWhite(), -1);
}

// One hidden word's slot while "Lit" is selected. A slot whose word cannot
// start with the selection shows nothing; the others show the selection
// (solid yellow where no letter is revealed), the revealed letter, dashes,
// and the cursor after the selection. The word slants down a little.
void drawWordSlot(int k) {
  const HiddenWord& word = kHiddenWords[k];
  const int row = k / 3, column = k % 3;
  const int x = 78 * column - (row % 2 == 1 ? 4 : 0);
  const int y = 16 * row + 264 + 4 * row + 5;
  drawSprite(SPRITE_WORD_SLOT, x + 2, y, tarsel::DRAW_ALPHA, tarsel::colourWhite(), -1);
  const int length = static_cast<int>(std::strlen(word.text));
  const bool hintClashes = word.hint < kSelectionLength && std::tolower(kSelectionText[word.hint]) != word.text[word.hint];
  if (length < kSelectionLength || hintClashes) return;
  char shown[16] = {};
  for (int i = 0; i < length; ++i) {
    const char c = i < kSelectionLength ? kSelectionText[i] : (i == word.hint ? word.text[i] : '-');
    shown[i] = static_cast<char>(std::toupper(c));
  }
  int charX = x + 38 - tarsel::textWidth(shown, 0) / 2;
  for (int i = 0; i <= length; ++i) {
    const int charY = y + 4 + static_cast<int>(0.4 * i);
    if (i == kSelectionLength) tarsel::drawText(charX, charY, "_", tarsel::TEXT_SHADOW, tarsel::colourWhite(), -1);
    if (i == length) break;
    const char one[2] = {shown[i], 0};
    if (i < kSelectionLength && i != word.hint) {
      tarsel::drawText(charX, charY, one, tarsel::TEXT_SILHOUETTE | tarsel::TEXT_SHADOW, tarsel::packRgb(255, 255, 80), -1);
    } else {
      tarsel::drawText(charX, charY, one, tarsel::TEXT_SHADOW, tarsel::colourWhite(), -1);
    }
    charX += tarsel::textWidth(one, 0);
  }
}

// Petals drifting down, drawn as white shapes.
void drawPetals() {
  for (const PetalAt& p : kPetals) drawSprite(SPRITE_PETAL, p.x, p.y, kMaskSilhouette, tarsel::colourWhite(), -1);
}

// The frame of the running level: sky, board, ground, HUD, word list, petals.
void drawPlayfield() {
  paintLevelBackdrop(kLevel);
  tarsel::drawImageRegion(SLOT_DESKTOP, 0, 0, kSceneWidth, kSkyRows, 0, 0, tarsel::DRAW_OPAQUE, tarsel::colourWhite(), -1);
  drawBoard();
  tarsel::drawImageRegion(SLOT_DESKTOP, 0, kSkyRows, kSceneWidth, kSceneHeight - kSkyRows, 0, kSkyRows,
                          tarsel::DRAW_OPAQUE, tarsel::colourWhite(), -1);
  drawHud();
  for (int k = 0; k < kHiddenTotal; ++k) drawWordSlot(k);
  drawPetals();
}

}  // namespace

// ---- operations ----

void drawPlayScene() { drawPlayfield(); }

void drawMessageScene() {
  drawPlayfield();
  drawMessageBox(12, 3, 120, 0);
  const int centreY = kSceneHeight / 2 - 8;
  tarsel::drawText(120, centreY - 9, "Out of Time!", kShadowedCentred, tarsel::colourWhite(), -1);
  char score[32];
  std::snprintf(score, sizeof score, "Final Score: %d", kScore);
  tarsel::drawText(120, centreY + 9, score, kShadowedCentred, tarsel::colourWhite(), -1);
}

}  // namespace meadowlex::scenes
