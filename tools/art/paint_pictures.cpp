/*
 * Paints the game logo and the three small instruction pictures, each into a w by h cairo context,
 * from a few private helpers built on shapes.h drawing calls. The board and word-bar pictures
 * start with pictureBackground, a sky gradient with a grass strip along the bottom. The word-list
 * picture paints its own grass gradient instead. Each picture then draws mini flowers, gold links,
 * bars or a stylus, and calls pictureFrame last, so the one-pixel ink border sits on top of
 * everything.
 */
#include <cmath>

#include "painters.h"
#include "shapes.h"

namespace meadowlex::art {

// ---- constants ----

namespace {

constexpr Rgb kSkyTop{120, 190, 246};
constexpr Rgb kSkyBottom{206, 236, 250};
constexpr Rgb kGrass{78, 150, 60};
constexpr Rgb kGold{255, 214, 64};
// The board picks a head colour by k % 4, so the four colours cycle. For example, k = 4 (the
// letter M) gets the first colour again.
constexpr Rgb kMiniHeads[] = {{74, 128, 230}, {150, 84, 214}, {222, 70, 150}, {236, 112, 36}};

// ---- internal helpers ----

void pictureBackground(cairo_t* cr, int w, int h, double grassFrom) {
  // The sky gradient is painted over the whole canvas first, and the grass rectangle from
  // grassFrom down is then filled over it.
  verticalGradient(cr, 0, kSkyTop, h, kSkyBottom);
  cairo_paint(cr);
  cairo_rectangle(cr, 0, grassFrom, w, h - grassFrom);
  verticalGradient(cr, grassFrom, kGrass, h, shade(kGrass, 0.7));
  cairo_fill(cr);
}

void pictureFrame(cairo_t* cr, int w, int h) {
  // The half-pixel offset and the size one less centre a 1-pixel stroke on the outermost pixels,
  // so the line lands whole on the edge instead of being split blurrily across two pixels.
  cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
  setColour(cr, kInk);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void centredLabel(cairo_t* cr, const char* text, double cx, double cy, double size) {
  useBoldFont(cr, size);
  // Clearing the path first keeps any leftover path out of the white fill, so only the text is
  // filled.
  cairo_new_path(cr);
  centredTextPath(cr, text, cx, cy);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

// A small flower with its letter; a selected one gets a golden halo.
void miniFlower(cairo_t* cr, double cx, double cy, Rgb colour, const char* letter, bool selected) {
  // The halo is drawn first, with a radius of 13.5, so the petals and the head cover its middle
  // and it shows only as a ring.
  if (selected) {
    cairo_arc(cr, cx, cy, 13.5, 0, 2 * M_PI);
    setColour(cr, kGold, 0.7);
    cairo_fill(cr);
  }
  outlinedFill(
      cr, [&](cairo_t* c) { petalsPath(c, cx, cy, 8, 4, 12, 6.5, 0); }, 0.8,
      [&](cairo_t* c) { setColour(c, shade(colour, 1.35)); });
  outlinedFill(
      cr, [&](cairo_t* c) { cairo_arc(c, cx, cy, 7.5, 0, 2 * M_PI); }, 0.8,
      [&](cairo_t* c) { setColour(c, shade(colour, 0.6)); });
  centredLabel(cr, letter, cx, cy, 10);
}

void goldLink(cairo_t* cr, double x0, double y0, double x1, double y1) {
  // The line is stroked twice on one path: 5 wide in ink, then 3 wide in gold over it.
  // cairo_stroke_preserve keeps the path for the second stroke, which leaves a dark border one
  // pixel wide on each side.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  setColour(cr, kInk);
  cairo_set_line_width(cr, 5);
  cairo_stroke_preserve(cr);
  setColour(cr, kGold);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

void miniBar(cairo_t* cr, double x, double y, double w, double h, const char* text) {
  outlinedFill(
      cr, [&](cairo_t* c) { roundedRectPath(c, x, y, w, h, h / 2); }, 1.0,
      [&](cairo_t* c) { verticalGradient(c, y, Rgb{62, 140, 60}, y + h, Rgb{32, 73, 31}); });
  centredLabel(cr, text, x + w / 2, y + h / 2, h * 0.6);
}

// A stylus tip touching (x, y) from the lower right.
void stylus(cairo_t* cr, double x, double y) {
  const auto tip = [x, y](cairo_t* c) {
    cairo_move_to(c, x, y);
    cairo_line_to(c, x + 16, y + 11);
    cairo_line_to(c, x + 12, y + 16);
    cairo_close_path(c);
  };
  outlinedFill(cr, tip, 0.8, [](cairo_t* c) { cairo_set_source_rgb(c, 0.85, 0.85, 0.9); });
  // Clearing the path drops whatever the tip fill left, so the first ring's arc does not start
  // with a line joined to it.
  cairo_new_path(cr);
  for (int ring = 1; ring <= 2; ++ring) {
    // The rings have radii 3 and 6, with alphas 0.9 and 0.45. Each stroke clears the path, so the
    // two arcs stay separate.
    cairo_arc(cr, x, y, 3.0 * ring, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9 / ring);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

}  // namespace

// ---- operations ----

void paintLogo(cairo_t* cr, int, int w, int h) {
  useBoldFont(cr, 36);
  const auto word = [&](cairo_t* c) { centredTextPath(c, "Meadowlex", w / 2.0, h / 2.0 + 3, w - 12); };
  outlinedFill(cr, word, 3.0, [&](cairo_t* c) { verticalGradient(c, 10, Rgb{255, 246, 150}, 44, Rgb{246, 150, 30}); });
  // A daisy resting on the end of the word.
  const double cx = w - 14, cy = 12;
  outlinedFill(
      cr, [&](cairo_t* c) { petalsPath(c, cx, cy, 8, 3, 11, 6, 0.2); }, 1.2,
      [](cairo_t* c) { cairo_set_source_rgb(c, 1, 1, 0.97); });
  outlinedFill(
      cr, [&](cairo_t* c) { cairo_arc(c, cx, cy, 4, 0, 2 * M_PI); }, 1.0,
      [](cairo_t* c) { cairo_set_source_rgb(c, 0.98, 0.78, 0.2); });
}

void paintPictureBoard(cairo_t* cr, int, int w, int h) {
  // A 3 x 3 board with the word STAR traced across it.
  pictureBackground(cr, w, h, h - 8);
  static const char* const kLetters[] = {"S", "T", "A", "E", "M", "R", "L", "O", "D"};
  // Columns 0, 1 and 2 give x centres of 17, 45 and 73, and rows give y centres of 16, 44 and 72.
  const auto centreX = [](int column) { return 17.0 + column * 28; };
  const auto centreY = [](int row) { return 16.0 + row * 28; };
  for (int k = 0; k < 9; ++k) {
    // Indices 0, 1, 2 and 5 are S, T, A and R: the top row, then down to the middle right.
    const bool traced = k == 0 || k == 1 || k == 2 || k == 5;
    miniFlower(cr, centreX(k % 3), centreY(k / 3), kMiniHeads[k % 4], kLetters[k], traced);
  }
  // Each link stops 9 pixels short of both centres, so it runs between the flowers. The first link
  // runs from x 26 to x 36.
  goldLink(cr, centreX(0) + 9, centreY(0), centreX(1) - 9, centreY(0));
  goldLink(cr, centreX(1) + 9, centreY(0), centreX(2) - 9, centreY(0));
  // This vertical link joins A (index 2) to R (index 5) below it.
  goldLink(cr, centreX(2), centreY(0) + 9, centreX(2), centreY(1) - 9);
  pictureFrame(cr, w, h);
}

void paintPictureWordBar(cairo_t* cr, int, int w, int h) {
  pictureBackground(cr, w, h, h - 24);
  miniFlower(cr, 20, 15, kMiniHeads[0], "A", true);
  miniFlower(cr, 48, 15, kMiniHeads[2], "R", true);
  // The flowers are centred at x 20 and 48, and this link again ends 9 pixels short of each
  // centre.
  goldLink(cr, 29, 15, 39, 15);
  miniBar(cr, 8, 36, 74, 16, "STAR");
  stylus(cr, 62, 46);
  pictureFrame(cr, w, h);
}

void paintPictureWordList(cairo_t* cr, int, int w, int h) {
  // This picture has no sky: the grass gradient covers the whole canvas.
  verticalGradient(cr, 0, kGrass, h, shade(kGrass, 0.65));
  cairo_paint(cr);
  static const char* const kWords[] = {"STAR", "----", "---", "-----", "MOLE", "---"};
  for (int k = 0; k < 6; ++k) {
    // Two columns 42 apart and three rows 18 apart. For example, k = 3 gives x = 46 and y = 24,
    // and its label is centred at x + 19.5, y + 7, the middle of the 39 by 14 pill.
    const double x = 4 + (k % 2) * 42, y = 6 + (k / 2) * 18;
    outlinedFill(
        cr, [&](cairo_t* c) { roundedRectPath(c, x, y, 39, 14, 6); }, 0.8,
        [&](cairo_t* c) { verticalGradient(c, y, Rgb{70, 156, 76}, y + 14, Rgb{38, 90, 44}); });
    centredLabel(cr, kWords[k], x + 19.5, y + 7, 9);
  }
  pictureFrame(cr, w, h);
}

}  // namespace meadowlex::art
