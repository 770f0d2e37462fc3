/*
 * Paints the graphics sheet. Each sprite run is looked up by its first id in a table of painters
 * and finishes. Each sprite in the run is painted into its own Cairo canvas the size of its
 * rectangle and stamped into the sheet by one of four stamp modes. A run with no painter stops the
 * whole sheet with a message on stderr.
 */
#include <cstdio>
#include <span>

#include "painters.h"
#include "shapes.h"
#include "sheets.h"

namespace meadowlex::art {

// ---- types ----

namespace {

enum class Finish : uint8_t { Keyed, Opaque };

struct PainterRow {
  uint32_t firstId;
  Painter painter;
  Finish finish;
};

// ---- constants ----

// The backing under the opaque sprites' own translucent edges.
constexpr Rgb kOpaqueBacking{0, 0, 0};

// Runs are matched by first id; the two button runs share one painter, and each gets indexes
// counted from 0.
constexpr PainterRow kPainters[] = {
    {SPRITE_BACKGROUND_TILE, paintBackgroundTile, Finish::Opaque},
    {SPRITE_STEM, paintStem, Finish::Opaque},
    {SPRITE_CLOCK_BAR, paintClockBar, Finish::Opaque},
    {SPRITE_CLOCK_BLINK, paintClockBlink, Finish::Keyed},
    {SPRITE_LETTER_COVER, paintLetterCover, Finish::Keyed},
    {SPRITE_LETTER_SHADOW, paintLetterShadow, Finish::Keyed},
    {SPRITE_WORD_BAR, paintWordBar, Finish::Keyed},
    {SPRITE_TITLE_STRIP, paintTitleStrip, Finish::Keyed},
    {SPRITE_VERSION_V, paintVersionGlyph, Finish::Keyed},
    {SPRITE_WORD_SLOT, paintWordSlot, Finish::Keyed},
    {SPRITE_FLOWER_CENTRE, paintFlowerHead, Finish::Keyed},
    {SPRITE_PETAL_RING, paintPetalRing, Finish::Keyed},
    {SPRITE_LETTER_A, paintBoardLetter, Finish::Keyed},
    {SPRITE_PETAL, paintPetal, Finish::Keyed},
    {SPRITE_FALLING_FLOWER, paintFallingFlower, Finish::Keyed},
    {SPRITE_GLOW, paintGlow, Finish::Keyed},
    {SPRITE_LINK, paintLink, Finish::Keyed},
    {SPRITE_MESSAGE_BOX, paintMessageFrame, Finish::Keyed},
    {SPRITE_KEY_CAP, paintKeyCap, Finish::Keyed},
    {SPRITE_FRAME_TILE, paintFrameTile, Finish::Keyed},
    {SPRITE_BUTTON, paintButtonTile, Finish::Keyed},
    {SPRITE_FONT_BUTTON, paintButtonTile, Finish::Keyed},
    {SPRITE_LOGO, paintLogo, Finish::Keyed},
    {SPRITE_PICTURE_BOARD, paintPictureBoard, Finish::Opaque},
    {SPRITE_PICTURE_WORD_BAR, paintPictureWordBar, Finish::Opaque},
    {SPRITE_PICTURE_WORD_LIST, paintPictureWordList, Finish::Opaque},
};

// ---- internal helpers ----

const PainterRow* painterFor(uint32_t firstId) {
  for (const PainterRow& row : kPainters) {
    // A linear search that returns the first row whose id matches.
    if (row.firstId == firstId) return &row;
  }
  return nullptr;
}

// A sprite with its own mask rectangle: the colour keeps every pixel the
// shape touches at all (the mask fades it), and the mask is the shape's
// coverage inside the colour's content box, the key outside it.
void stampSplit(Sheet& sheet, const SpriteRect& colour, const SpriteRect& alpha, const Canvas& canvas) {
  // Colour is stamped first so contentBox measures the pixels just written, which bounds the mask.
  stampKeyed(sheet, colour, canvas, 1);
  stampMask(sheet, alpha, canvas, contentBox(sheet, colour));
}

void stampSprite(Sheet& sheet, const SpriteRun& r, int index, const PainterRow& row) {
  const SpriteRect rect = runRect(r, r.colour, index);
  Canvas canvas(rect.width, rect.height);
  row.painter(canvas.cr(), index, rect.width, rect.height);
  // A separate alpha rectangle wins, then masked kinds are stamped by light. Finish decides only
  // for Colour runs, between an opaque stamp over black and a keyed one.
  if (r.alpha.width != 0) {
    stampSplit(sheet, rect, runRect(r, r.alpha, index), canvas);
  } else if (r.kind != SpriteKind::Colour) {
    stampLight(sheet, rect, canvas);
  } else if (row.finish == Finish::Opaque) {
    stampOpaque(sheet, rect, canvas, kOpaqueBacking);
  } else {
    stampKeyed(sheet, rect, canvas);
  }
}

}  // namespace

// ---- operations ----

bool paintRuns(Sheet& sheet, std::span<const SpriteRun> runs) {
  for (const SpriteRun& r : runs) {
    const PainterRow* row = painterFor(r.firstId);
    if (row == nullptr) {
      std::fprintf(stderr, "meadowlex-art: no painter for sprite %d\n", r.firstId);
      return false;
    }
    for (int index = 0; index < runSize(r); ++index) stampSprite(sheet, r, index, *row);
  }
  return true;
}

Sheet paintGraphicsSheet() {
  Sheet sheet(kGraphicsSheet.width, kGraphicsSheet.height);
  // On failure the sheet is 0x0, so callers can tell it from a painted one.
  if (!paintRuns(sheet, kGraphicsRuns)) return Sheet(0, 0);
  return sheet;
}

}  // namespace meadowlex::art
