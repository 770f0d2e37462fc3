#include <cmath>
#include <cstdint>

#include "painters.h"
#include "shapes.h"

namespace meadowlex::art {

// ---- constants ----

namespace {

constexpr Rgb kMeadow{96, 168, 74};
constexpr Rgb kButtonTop{96, 178, 246};
constexpr Rgb kButtonBottom{28, 92, 184};
constexpr Rgb kKeyTop{70, 150, 150};
constexpr Rgb kKeyBottom{30, 88, 96};
constexpr Rgb kBarGreen{46, 104, 44};
constexpr Rgb kSlotGreen{52, 120, 58};
constexpr Rgb kFrameWood{150, 104, 60};
// Whole pieces sliced into tiles: buttons 3 x 16 wide, key caps 3 x 13.
constexpr int kButtonTiles = 3;

// ---- internal helpers ----

// Paints tile index of a piece that is tiles * w wide by h high.
void sliceOf(cairo_t* cr, int index, int w, int tiles, const std::function<void(cairo_t*, double)>& piece) {
  cairo_translate(cr, -index * w, 0);
  piece(cr, tiles * w);
}

// Small deterministic generator for scattered details (fixed seed per call).
struct Scatter {
  uint32_t state;
  double next() {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / 16777216.0;
  }
};

// Draws a motif at (x, y) and at its copies one tile away, so the tile wraps.
void wrapped(cairo_t* cr, int size, double x, double y, const std::function<void(cairo_t*, double, double)>& motif) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) motif(cr, x + dx * size, y + dy * size);
  }
}

void tinyDaisy(cairo_t* cr, double x, double y, Rgb petals) {
  petalsPath(cr, x, y, 5, 0.5, 3.6, 2.6, 0.3);
  setColour(cr, petals);
  cairo_fill(cr);
  cairo_arc(cr, x, y, 1.1, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 0.98, 0.8, 0.25);
  cairo_fill(cr);
}

void grassBlade(cairo_t* cr, double x, double y, double lean, Rgb colour) {
  cairo_move_to(cr, x - 1.2, y);
  cairo_curve_to(cr, x - 0.5, y - 3, x + lean * 0.5, y - 5, x + lean, y - 7);
  cairo_curve_to(cr, x + lean * 0.4, y - 4, x + 0.8, y - 2, x + 1.2, y);
  cairo_close_path(cr);
  setColour(cr, colour);
  cairo_fill(cr);
}

void textOnBlack(cairo_t* cr, const char* text, double size, int w, int h) {
  useBoldFont(cr, size);
  centredTextPath(cr, text, w / 2.0, h / 2.0, w - 2);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

}  // namespace

// ---- operations ----

void paintBackgroundTile(cairo_t* cr, int, int w, int h) {
  setColour(cr, kMeadow);
  cairo_paint(cr);
  Scatter blades{20240601u};
  for (int k = 0; k < 36; ++k) {
    const double x = blades.next() * w, y = blades.next() * h, lean = blades.next() * 4 - 2;
    const Rgb colour = k % 3 == 0 ? shade(kMeadow, 1.18) : shade(kMeadow, 0.82);
    wrapped(cr, w, x, y, [&](cairo_t* c, double px, double py) { grassBlade(c, px, py, lean, colour); });
  }
  constexpr Rgb kSmallFlowers[] = {{255, 255, 250}, {255, 214, 230}, {255, 240, 150}};
  Scatter flowers{77u};
  for (int k = 0; k < 5; ++k) {
    const double x = flowers.next() * w, y = flowers.next() * h;
    wrapped(cr, w, x, y, [&](cairo_t* c, double px, double py) { tinyDaisy(c, px, py, kSmallFlowers[k % 3]); });
  }
}

void paintClockBar(cairo_t* cr, int, int w, int h) {
  // Red at the left, through yellow, to green at the right: the shorter the
  // bar, the redder it looks.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.86, 0.16, 0.12);
  cairo_pattern_add_color_stop_rgb(p, 0.45, 0.98, 0.8, 0.16);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.3, 0.8, 0.24);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  cairo_rectangle(cr, 0, 2, w, 3);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, h - 3, w, 3);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 0, w, 1);
  cairo_rectangle(cr, 0, h - 1, w, 1);
  setColour(cr, kInk);
  cairo_fill(cr);
}

void paintClockBlink(cairo_t* cr, int, int w, int h) {
  cairo_rectangle(cr, 0, 1, w, h - 2);
  cairo_set_source_rgb(cr, 1, 0.5, 0.42);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 2, w, 3);
  cairo_set_source_rgb(cr, 1, 0.85, 0.8);
  cairo_fill(cr);
}

void paintWordBar(cairo_t* cr, int, int w, int h) {
  outlinedFill(
      cr, [&](cairo_t* c) { roundedRectPath(c, 1, 1, w - 2, h - 2, 10); }, 1.0,
      [&](cairo_t* c) { verticalGradient(c, 1, shade(kBarGreen, 1.35), h - 1, shade(kBarGreen, 0.7)); });
  roundedRectPath(cr, 6, 3, w - 12, 4, 2);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
  cairo_fill(cr);
}

void paintWordSlot(cairo_t* cr, int, int w, int h) {
  // A leaf-green pill under the word's letters. The game draws the slot two
  // pixels right of the word's place and centres the word 38 pixels in, so
  // the pill is centred 36 pixels into the sprite (plus one for the text's
  // shadow); it is 16 pixels high so the slots of the 16-pixel rows of a long
  // list do not overlap, and it stays inside the screen where a shifted row
  // starts 2 pixels left of it.
  (void)h;
  constexpr double kLeft = 2, kTop = 3, kHigh = 16;
  const double wide = w - 13;
  outlinedFill(
      cr, [&](cairo_t* c) { roundedRectPath(c, kLeft, kTop, wide, kHigh, kHigh / 2); }, 1.0,
      [&](cairo_t* c) { verticalGradient(c, kTop, shade(kSlotGreen, 1.3), kTop + kHigh, shade(kSlotGreen, 0.75)); });
}

void paintTitleStrip(cairo_t* cr, int, int w, int h) {
  textOnBlack(cr, "Link the letters, find the words!", 10.5, w, h);
}

void paintVersionGlyph(cairo_t* cr, int index, int w, int h) {
  static const char* const kGlyphs[] = {"v", ".", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  useBoldFont(cr, 10);
  const auto glyph = [&](cairo_t* c) {
    cairo_text_extents_t ext;
    cairo_text_extents(c, kGlyphs[index], &ext);
    textPathAt(c, kGlyphs[index], (w - ext.width) / 2 - ext.x_bearing, h - 2);
  };
  outlinedFill(cr, glyph, 0.8, [](cairo_t* c) { cairo_set_source_rgb(c, 1, 1, 1); });
}

void paintButtonTile(cairo_t* cr, int index, int w, int h) {
  sliceOf(cr, index, w, kButtonTiles, [h](cairo_t* c, double width) {
    outlinedFill(
        c, [&](cairo_t* p) { roundedRectPath(p, 1, 1, width - 2, h - 2, 10); }, 1.0,
        [&](cairo_t* p) { verticalGradient(p, 1, kButtonTop, h - 1, kButtonBottom); });
    roundedRectPath(c, 5, 3, width - 10, 5, 2.5);
    cairo_set_source_rgba(c, 1, 1, 1, 0.3);
    cairo_fill(c);
  });
}

void paintKeyCap(cairo_t* cr, int index, int w, int h) {
  sliceOf(cr, index, w, kButtonTiles, [h](cairo_t* c, double width) {
    outlinedFill(
        c, [&](cairo_t* p) { roundedRectPath(p, 0.5, 0.5, width - 1, h - 1, 4); }, 1.0,
        [&](cairo_t* p) { verticalGradient(p, 0, kKeyTop, h, kKeyBottom); });
    cairo_rectangle(c, 2, 2, width - 4, 1);
    cairo_set_source_rgba(c, 1, 1, 1, 0.3);
    cairo_fill(c);
  });
}

void paintMessageFrame(cairo_t* cr, int index, int w, int h) {
  // Nine parts of one rounded box: a dark rim two pixels wide, the inside a
  // little lighter. The mask is all that counts (drawn as a black silhouette).
  const int column = index % 3, row = index / 3;
  cairo_translate(cr, -column * w, -row * h);
  roundedRectPath(cr, 0.5, 0.5, 3 * w - 1, 3 * h - 1, 9);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  roundedRectPath(cr, 2.5, 2.5, 3 * w - 5, 3 * h - 5, 7);
  cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
  cairo_fill(cr);
}

void paintFrameTile(cairo_t* cr, int index, int w, int h) {
  // Nine parts of a wooden panel; edges and middle repeat without seams.
  const int column = index % 3, row = index / 3;
  cairo_translate(cr, -column * w, -row * h);
  const double size = 3.0 * w;
  outlinedFill(
      cr, [&](cairo_t* c) { roundedRectPath(c, 0.5, 0.5, size - 1, 3.0 * h - 1, 6); }, 1.0,
      [&](cairo_t* c) { setColour(c, kFrameWood); });
  roundedRectPath(cr, 4, 4, size - 8, 3.0 * h - 8, 3);
  setColour(cr, Rgb{246, 236, 206});
  cairo_fill_preserve(cr);
  setColour(cr, shade(kFrameWood, 0.6));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

}  // namespace meadowlex::art
