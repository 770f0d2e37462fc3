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
  uint16_t firstId;
  Painter painter;
  Finish finish;
};

// ---- constants ----

// The backing under the opaque sprites' own translucent edges.
constexpr Rgb kOpaqueBacking{0, 0, 0};

constexpr PainterRow kPainters[] = {
    {15, paintBackgroundTile, Finish::Opaque}, {89, paintStem, Finish::Opaque},
    {49, paintClockBar, Finish::Opaque},       {83, paintClockBlink, Finish::Keyed},
    {88, paintLetterCover, Finish::Keyed},     {87, paintLetterShadow, Finish::Keyed},
    {50, paintWordBar, Finish::Keyed},         {1, paintTitleStrip, Finish::Keyed},
    {191, paintVersionGlyph, Finish::Keyed},   {35, paintWordSlot, Finish::Keyed},
    {16, paintFlowerHead, Finish::Keyed},      {59, paintPetalRing, Finish::Keyed},
    {400, paintBoardLetter, Finish::Keyed},    {37, paintPetal, Finish::Keyed},
    {84, paintFallingFlower, Finish::Keyed},   {24, paintGlow, Finish::Keyed},
    {27, paintLink, Finish::Keyed},            {170, paintMessageFrame, Finish::Keyed},
    {100, paintKeyCap, Finish::Keyed},         {182, paintFrameTile, Finish::Keyed},
    {90, paintButtonTile, Finish::Keyed},      {95, paintButtonTile, Finish::Keyed},
    {7, paintLogo, Finish::Keyed},             {8, paintPictureBoard, Finish::Opaque},
    {9, paintPictureWordBar, Finish::Opaque},  {12, paintPictureWordList, Finish::Opaque},
};

// ---- internal helpers ----

const PainterRow* painterFor(uint16_t firstId) {
  for (const PainterRow& row : kPainters) {
    if (row.firstId == firstId) return &row;
  }
  return nullptr;
}

// A sprite with its own mask rectangle: the colour keeps every pixel the
// shape touches at all (the mask fades it), and the mask is the shape's
// coverage inside the colour's content box, the key outside it.
void stampSplit(Sheet& sheet, const SpriteRect& colour, const SpriteRect& alpha, const Canvas& canvas) {
  stampKeyed(sheet, colour, canvas, 1);
  stampMask(sheet, alpha, canvas, contentBox(sheet, colour));
}

void stampSprite(Sheet& sheet, const SpriteRun& r, int index, const PainterRow& row) {
  const SpriteRect rect = runRect(r, r.colour, index);
  Canvas canvas(rect.width, rect.height);
  row.painter(canvas.cr(), index, rect.width, rect.height);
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
  if (!paintRuns(sheet, kGraphicsRuns)) return Sheet(0, 0);
  return sheet;
}

}  // namespace meadowlex::art
