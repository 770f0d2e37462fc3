#include <algorithm>
#include <cmath>

#include "shapes.h"
#include "sheets.h"

namespace meadowlex::art {

// ---- constants ----

namespace {

// The game font: DejaVu Sans Bold at 12 pixels, its baseline this many
// pixels from the top of each 14 x 16 cell, so descenders fit.
constexpr double kFontSize = 12;
constexpr double kFontBaseline = 12;
// Glyph pixels the letter covers at least this much (of 255) are ink; the
// coverage from there up shades the ink from kGlyphEdgeGrey to white.
constexpr int kGlyphInk = 128;
constexpr int kGlyphEdgeGrey = 150;

// Rows of the desktop pack the play screen shows as they are.
constexpr int kScoreBarRows = 30;
constexpr int kListTop = 264;

constexpr Rgb kBarTop{58, 132, 62};
constexpr Rgb kBarBottom{26, 78, 34};

// ---- internal helpers ----

// Coverage of the white glyph of code, painted into a canvas wider than a
// cell with its ink starting at about x = 2; squeezed when it is wider than
// the cell.
void paintGlyphCoverage(Canvas& canvas, int code) {
  cairo_t* cr = canvas.cr();
  cairo_set_source_rgb(cr, 1, 1, 1);
  if (code == '-' || code == '_') {
    // The word list shows a hidden letter as a dash and the cursor after the
    // letters as a low line: each a solid bar two pixels thick, so that a row
    // of them, one pixel apart, counts the letters.
    const bool dash = code == '-';
    cairo_rectangle(cr, 2, dash ? 8 : 13, dash ? 4 : 6, 2);
    cairo_fill(cr);
    return;
  }
  useBoldFont(cr, kFontSize);
  const char text[2] = {static_cast<char>(code), 0};
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text, &ext);
  const double room = kGameFont.cellWidth - 1;
  const double squeeze = ext.width > room ? room / ext.width : 1.0;
  cairo_translate(cr, 2 - ext.x_bearing * squeeze, kFontBaseline);
  cairo_scale(cr, squeeze, 1.0);
  textPathAt(cr, text, 0, 0);
  cairo_fill(cr);
}

// Glyph of character code in its cell: a plain white letter without an
// outline. Texts get their contrast from the drop shadow the game draws under
// them, and a letter drawn as a solid silhouette (the candidate letters of
// the word list) keeps its counters open only when no dark rim fills them.
// The ink starts in the cell's first column for every glyph: a glyph is drawn
// where its ink lies in the cell but advances by its cropped width plus one,
// so a glyph whose ink started a column further in or out would stand two
// pixels from one neighbour and none from the other.
void paintGlyph(Sheet& sheet, int code, int cellX, int cellY) {
  const FontDefinition& f = kGameFont;
  Canvas canvas(2 * f.cellWidth, f.cellHeight);
  paintGlyphCoverage(canvas, code);
  int left = canvas.width(), right = -1;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (canvas.alphaAt(x, y) < kGlyphInk) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  // A one-pixel stroke (the apostrophe, the bar) is doubled, so that it shows
  // as well as the two-pixel strokes of the other glyphs.
  const bool doubled = right == left;
  for (int y = 0; y < f.cellHeight; ++y) {
    for (int x = 0; x < f.cellWidth; ++x) {
      const int from = doubled && x == 1 ? left : left + x;
      const int a = from < canvas.width() ? canvas.alphaAt(from, y) : 0;
      if (a < kGlyphInk) continue;
      const int v = kGlyphEdgeGrey + (a - kGlyphInk) * (255 - kGlyphEdgeGrey) / (255 - kGlyphInk);
      const auto grey = static_cast<uint8_t>(v);
      sheet.set(cellX + x, cellY + y, Rgb{grey, grey, static_cast<uint8_t>(std::min(255, v + 4))});
    }
  }
}

void paintScoreBar(cairo_t* cr, int w) {
  cairo_rectangle(cr, 0, 0, w, kScoreBarRows);
  verticalGradient(cr, 0, kBarTop, kScoreBarRows, kBarBottom);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 1, w, 1);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, kScoreBarRows - 1, w, 1);
  setColour(cr, kInk);
  cairo_fill(cr);
  // The score plate (text centred at x 32) and the trough of the clock bar
  // (drawn at 175, 8, up to 63 x 13 pixels).
  outlinedFill(
      cr, [](cairo_t* c) { roundedRectPath(c, 3, 4, 58, 21, 7); }, 1.0,
      [](cairo_t* c) { cairo_set_source_rgba(c, 0.05, 0.2, 0.08, 0.85); });
  outlinedFill(
      cr, [](cairo_t* c) { roundedRectPath(c, 173, 6, 66, 17, 4); }, 1.0,
      [](cairo_t* c) { cairo_set_source_rgb(c, 0.1, 0.16, 0.12); });
  // A little clock face beside the bar.
  outlinedFill(
      cr, [](cairo_t* c) { cairo_arc(c, 160, 14.5, 7, 0, 2 * M_PI); }, 1.0,
      [](cairo_t* c) { cairo_set_source_rgb(c, 0.98, 0.96, 0.88); });
  cairo_move_to(cr, 160, 14.5);
  cairo_line_to(cr, 160, 9.5);
  cairo_move_to(cr, 160, 14.5);
  cairo_line_to(cr, 163.5, 16);
  setColour(cr, kInk);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

void paintListGround(cairo_t* cr, int w, int h) {
  cairo_rectangle(cr, 0, kListTop, w, h - kListTop);
  verticalGradient(cr, kListTop, Rgb{92, 164, 66}, h, Rgb{46, 100, 40});
  cairo_fill(cr);
  // Grass tufts along the top edge, spaced regularly.
  setColour(cr, Rgb{60, 128, 48});
  for (int x = 2; x < w; x += 7) {
    const double lean = ((x * 37) % 5) - 2.0;
    cairo_move_to(cr, x - 2, kListTop + 3);
    cairo_line_to(cr, x + lean, kListTop - 3);
    cairo_line_to(cr, x + 2, kListTop + 3);
    cairo_close_path(cr);
  }
  cairo_fill(cr);
}

}  // namespace

// ---- operations ----

Sheet paintLogoSheet() {
  Sheet sheet(kLogoSheet.width, kLogoSheet.height);
  if (!paintRuns(sheet, kLogoRuns)) return Sheet(0, 0);
  return sheet;
}

Sheet paintFontSheet() {
  Sheet sheet(kFontSheet.width, kFontSheet.height);
  const FontDefinition& f = kGameFont;
  for (int code = f.first; code <= f.last; ++code) {
    const int index = code - f.first;
    paintGlyph(sheet, code, f.x0 + (index % f.cellsPerRow) * f.cellWidth, f.y0 + (index / f.cellsPerRow) * f.cellHeight);
  }
  return sheet;
}

Sheet paintDesktopSheet() {
  const int w = kDesktopSheet.width, h = kDesktopSheet.height;
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  // The middle rows are the sky the game repaints per level; this one is
  // only seen before the first level's sky is painted.
  verticalGradient(cr, kScoreBarRows, Rgb{110, 180, 240}, kListTop, Rgb{214, 238, 250});
  cairo_paint(cr);
  paintScoreBar(cr, w);
  paintListGround(cr, w, h);
  Sheet sheet(w, h);
  stampOpaque(sheet, SpriteRect{0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h)}, canvas, Rgb{});
  if (!paintRuns(sheet, kDesktopRuns)) return Sheet(0, 0);
  return sheet;
}

}  // namespace meadowlex::art
