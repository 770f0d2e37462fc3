// The front-end test scenes (title, instruction pages), the asset loading
// they share with the play scenes, and the pieces every screen draws alike:
// menu buttons and the message box.
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "gfx/draw.h"
#include "gfx/font.h"
#include "game/playfield.h"
#include "gfx/pack.h"
#include "scene_painter.h"
#include "shell/asset_table.h"

namespace meadowlex::scenes {

// ---- constants ----

namespace {

using tarsel::Colour;


// One falling flower of the front-end background, frozen mid-fall.
struct FallingFlower {
  // Top edge of the flower in scene pixels; it may be negative (-12) so that a flower is shown
  // entering from above the screen.
  int y;
  // Offset from SPRITE_FALLING_FLOWER; the table uses frames 0 to 2.
  int frame;
  uint8_t red, green, blue;
};
// The x position is not stored: flower i is drawn at 32 * i - 16, so the eight columns run from
// -16 to 208.
constexpr FallingFlower kFallingFlowers[8] = {
    {212, 0, 231, 180, 62}, {38, 1, 140, 226, 90}, {271, 2, 255, 120, 71}, {96, 0, 190, 110, 95},
    {-12, 1, 250, 230, 55}, {164, 2, 120, 200, 88}, {59, 0, 222, 140, 66}, {233, 1, 176, 246, 74},
};
// Scroll counter of the background and the logo's hop in this frame.
constexpr int kScrollCounter = 37;
constexpr int kLogoHeight = 3;

constexpr const char* kTitleMenu[] = {"Play Game", "High Scores", "Options", "Instructions", "Exit"};

// Ids in the order they were first drawn without an image, each listed once; only
// clearMissingSprites empties it.
std::vector<uint32_t> missing;

// ---- internal helpers ----

bool loadSheet(uint32_t slot, const char* pack) { return tarsel::loadImagePack(slot, pack, kPackLoadFlags); }

// One button of kind 0 that the stylus is not over: shadow and face per tile,
// then the centred text; a disabled one is drawn faded and one pixel in.
void drawMenuButton(int centreX, int top, int tiles, const char* text, bool disabled) {
  const int tileWidth = tarsel::imageWidth(SPRITE_BUTTON);
  const int tileHeight = tarsel::imageHeight(SPRITE_BUTTON);
  // The row of tiles is centred on centreX: for example, 7 tiles 16 wide centred at 120 start at
  // 120 - 56 = 64.
  const int left = centreX - tileWidth * tiles / 2;
  const int face = disabled ? 1 : 0;
  for (int k = 0; k < tiles; ++k) {
    // The first tile takes frame 0 and the last takes frame 2; every middle tile takes frame 1, so
    // a row of any length gets a left cap, a stretch and a right cap.
    const uint32_t tile = SPRITE_BUTTON + (k == 0 ? 0 : (k == tiles - 1 ? 2 : 1));
    const int x = left + tileWidth * k;
    if (disabled) {
      drawSprite(tile, x + face, top + face, tarsel::DRAW_BLEND, tarsel::colourBlack(), 75);
      continue;
    }
    // The shadow is offset by 3 pixels at 50 percent and drawn before the face, so the face covers
    // all but its lower-right rim.
    drawSprite(tile, x + 3, top + 3, kMaskSilhouette, tarsel::colourBlack(), 50);
    drawSprite(tile, x, top, tarsel::DRAW_ALPHA, tarsel::colourWhite(), -1);
  }
  const uint8_t flags = disabled ? tarsel::TEXT_CENTRE | tarsel::TEXT_BLEND : kShadowedCentred;
  // The text is centred vertically in the tile: a 24-pixel tile with a 16-pixel line puts it (24 -
  // 16) / 2 = 4 pixels below the top.
  tarsel::drawText(centreX + face, top + face + (tileHeight - tarsel::lineHeight()) / 2, text, flags,
                   tarsel::colourWhite(), -1);
}

// The scrolling tiles and the eight falling flowers with their petals.
void drawFrontEndBackground() {
  for (int x = 0; x < kSceneWidth; x += 60) {
    for (int k = 0; k <= 6; ++k) {
      // The rows are 60 pixels apart from 9 - 59 = -50, and seven of them reach past the bottom of
      // the 320-pixel scene. The first row starts above the screen so the scroll offset never
      // leaves a gap at the top.
      drawSprite(SPRITE_BACKGROUND_TILE, x, 60 * k + kScrollCounter / 4 - 59, tarsel::DRAW_OPAQUE, tarsel::colourWhite(), -1);
    }
  }
  // All flowers share one petal frame, picked by the frozen clock in steps of 100 ms.
  const uint32_t petal = SPRITE_PETAL + (kSceneNowMs / 100) % kPetalFrames;
  for (int i = 0; i < 8; ++i) {
    const FallingFlower& f = kFallingFlowers[i];
    const int x = 32 * i - 16;
    drawSprite(SPRITE_FALLING_FLOWER + f.frame, x, f.y, kMaskSilhouette, tarsel::packRgb(f.red, f.green, f.blue), -1);
    drawSprite(petal, x + 8, f.y + 8, tarsel::DRAW_ALPHA, tarsel::colourWhite(), -1);
  }
}

void drawHeading(int y, const char* text) {
  tarsel::drawText(kSceneWidth / 2, y, text, kShadowedCentred, tarsel::colourWhite(), -1);
}

// "v1.0.1" from the version glyphs, right of centre at the top.
void drawVersion(const char* version) {
  int x = kSceneWidth - 32 - tarsel::imageHeight(SPRITE_VERSION_V);
  for (const char* c = version; *c != 0; ++c) {
    // The lookup expects only 'v', '.' and digit characters; a digit picks the sprite at
    // SPRITE_VERSION_DIGIT plus its value.
    const uint32_t glyph =
        *c == 'v' ? SPRITE_VERSION_V : (*c == '.' ? SPRITE_VERSION_DOT : SPRITE_VERSION_DIGIT + (*c - '0'));
    drawSprite(glyph, x, 8, tarsel::DRAW_BLEND, tarsel::colourWhite(), -1);
    // A dot advances 4 pixels and every other glyph advances 6.
    x += *c == '.' ? 4 : 6;
  }
}

// An instruction page: the box, the heading, the page buttons (the first
// page's "<" disabled), the texts beside their pictures.
struct PageText {
  int x, y, width;
  const char* text;
};
struct PagePicture {
  uint32_t sprite;
  int x, y;
};
void drawInstructionPage(int page, const PageText (&texts)[2], const PagePicture (&pictures)[2]) {
  drawFrontEndBackground();
  drawMessageBox(19, 14, 0, 0);
  char heading[32];
  // The heading counts pages from 1 out of 4, and snprintf keeps it within the 32 bytes.
  std::snprintf(heading, sizeof heading, "Instructions (%d/%d)", page + 1, 4);
  drawHeading(25, heading);
  for (const PageText& t : texts) {
    tarsel::drawTextWrapped(t.x, t.y, static_cast<uint16_t>(t.width), t.text, kShadowedCentred,
                            tarsel::colourWhite(), -1);
  }
  for (const PagePicture& p : pictures) drawSprite(p.sprite, p.x, p.y, tarsel::DRAW_OPAQUE, tarsel::colourWhite(), -1);
  // The "<" button is disabled on the first page and ">" on the last, index 3.
  drawMenuButton(30, 20, 2, "<", page == 0);
  drawMenuButton(kSceneWidth / 2, kSceneHeight - 40, 4, "Back", false);
  drawMenuButton(kSceneWidth - 30, 20, 2, ">", page == 3);
}

}  // namespace

// ---- operations ----

bool loadSceneAssets() {
  // The frame slot is created before any pack is loaded, so that every early return leaves it in
  // place as the drawing target.
  if (!tarsel::createImage(SLOT_FRAME, kSceneWidth, kSceneHeight, 16)) return false;
  tarsel::setColourKey(128, 0, 168);
  if (!loadSheet(SLOT_SHEET, kGraphicsPackName)) return false;
  tarsel::setTarget(SLOT_FRAME);
  // The result is folded into defined with the call written first, so every later definition still
  // runs after one fails. A failed pack load returns at once, leaving the packs loaded before it
  // in place.
  bool defined = defineSpritesOfPack(SpritePack::Graphics, SLOT_SHEET, true, nullptr);
  // The graphics sheet is freed once its sprites are cut, before the next pack is loaded into the
  // same slot.
  tarsel::freeImage(SLOT_SHEET);
  if (!loadSheet(SLOT_SHEET, kLogoPackName)) return false;
  defined = defineSpritesOfPack(SpritePack::Logo, SLOT_SHEET, true, nullptr) && defined;
  if (!loadSheet(SLOT_SHEET, kFontPackName)) return false;
  defined = defineGameFont(SLOT_SHEET) && defined;
  tarsel::freeImage(SLOT_SHEET);
  if (!loadSheet(SLOT_DESKTOP, kDesktopPackName)) return false;
  defined = defineSpritesOfPack(SpritePack::Desktop, SLOT_DESKTOP, true, nullptr) && defined;
  // The target is set back to the frame after the desktop pack is loaded into its own slot.
  tarsel::setTarget(SLOT_FRAME);
  return defined;
}

const std::vector<uint32_t>& missingSprites() { return missing; }
void clearMissingSprites() { missing.clear(); }

void drawSprite(uint32_t id, int32_t x, int32_t y, uint8_t mode, Colour colour, int16_t percent) {
  // The sprite is only noted here; drawImage is still called with the id.
  if (!tarsel::isImageValid(id) && std::find(missing.begin(), missing.end(), id) == missing.end()) {
    missing.push_back(id);
  }
  tarsel::drawImage(id, x, y, mode, colour, percent);
}

void drawTitleScene() {
  drawFrontEndBackground();
  // The logo sits at 30 minus its hop, 27 pixels from the top.
  drawSprite(SPRITE_LOGO, kSceneWidth / 2 - tarsel::imageWidth(SPRITE_LOGO) / 2, 30 - kLogoHeight, tarsel::DRAW_ALPHA,
             tarsel::colourWhite(), -1);
  drawSprite(SPRITE_TITLE_STRIP, kSceneWidth / 2 - tarsel::imageWidth(SPRITE_TITLE_STRIP) / 2, kSceneHeight - 19,
             kMaskSilhouette, tarsel::colourWhite(), 75);
  drawVersion("v1.0.1");
  const int count = static_cast<int>(std::size(kTitleMenu));
  // With five entries the spacing is 160 / 5 = 32 and the first button top is 160 - 30 - 16 = 114,
  // so the buttons run from 114 to 242.
  const int spacing = 160 / count;
  int y = kSceneHeight / 2 - 30 - spacing / 2;
  for (const char* text : kTitleMenu) {
    drawMenuButton(kSceneWidth / 2, y, 7, text, false);
    y += spacing;
  }
}

void drawInstructionsScene() {
  drawInstructionPage(0,
                      {{8, 70, 120, "Tap adjacent letters to link them. Find the hidden words to complete a level!"},
                       {8, 160, 120,
                        "Tap the last letter again or tap the word bar (bottom of screen) to complete a word! "}},
                      {{SPRITE_PICTURE_BOARD, 140, 80}, {SPRITE_PICTURE_WORD_BAR, 140, 180}});
}

void drawInstructionsSecondPage() {
  drawInstructionPage(1,
                      {{8, 80, 120, "Locate all the hidden words before the time runs out!"},
                       {8, 160, 120, "Make bonus points and extra time by finding extra words!"}},
                      {{SPRITE_PICTURE_WORD_BAR, 140, 80}, {SPRITE_PICTURE_WORD_LIST, 140, 150}});
}

}  // namespace meadowlex::scenes
