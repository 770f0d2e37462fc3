#include <cmath>
#include <cstring>

#include "shapes.h"
#include "sheets.h"

namespace meadowlex::art {

// ---- constants ----

namespace {

// The font is drawn a little under the cell height so descenders fit: the
// baseline sits this many pixels from the top of each 14 x 16 cell.
constexpr double kFontSize = 11;
// The game's texts run in narrow columns (120 pixels beside the instruction
// pictures, the control list across the screen), so the face is condensed;
// but the dashes that stand for the hidden letters of the word list, and the
// cursor after them, keep their full width so that each one stays a dash.
constexpr double kGlyphCondense = 0.86;
constexpr const char* kFullWidthGlyphs = "-_";
constexpr double kFontBaseline = 12;
constexpr double kGlyphEdge = 0.9;
// Rows of the desktop pack the play screen shows as they are.
constexpr int kScoreBarRows = 30;
constexpr int kListTop = 264;

constexpr Rgb kBarTop{58, 132, 62};
constexpr Rgb kBarBottom{26, 78, 34};

// ---- internal helpers ----

// Glyph of character code in its cell: white, dark-edged, its ink starting
// one pixel in from the cell's left edge so that the cropped glyphs space
// evenly at advance = width + 1.
void paintGlyph(Sheet& sheet, int code, int cellX, int cellY) {
  const FontDefinition& f = kGameFont;
  Canvas canvas(f.cellWidth, f.cellHeight);
  cairo_t* cr = canvas.cr();
  useBoldFont(cr, kFontSize);
  const char text[2] = {static_cast<char>(code), 0};
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text, &ext);
  const double room = f.cellWidth - 2 * kGlyphEdge - 1;
  const double condense = std::strchr(kFullWidthGlyphs, code) != nullptr ? 1.0 : kGlyphCondense;
  const double squeeze = ext.width * condense > room ? room / ext.width : condense;
  const auto glyph = [&](cairo_t* c) {
    cairo_save(c);
    cairo_translate(c, kGlyphEdge + 0.5 - ext.x_bearing * squeeze, kFontBaseline);
    cairo_scale(c, squeeze, 1.0);
    textPathAt(c, text, 0, 0);
    cairo_restore(c);
  };
  outlinedFill(cr, glyph, kGlyphEdge, [](cairo_t* c) { cairo_set_source_rgb(c, 1, 1, 1); });
  const SpriteRect rect{static_cast<int16_t>(cellX), static_cast<int16_t>(cellY), static_cast<int16_t>(f.cellWidth),
                        static_cast<int16_t>(f.cellHeight)};
  stampKeyed(sheet, rect, canvas);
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
