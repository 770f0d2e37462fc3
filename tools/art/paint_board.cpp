#include <cmath>

#include "painters.h"
#include "shapes.h"

namespace meadowlex::art {

// ---- constants ----

namespace {

// Head colours by the number of hidden words sharing the letter (1 .. 5+):
// cool to hot, all dark enough under a white letter.
constexpr Rgb kHeadColours[] = {{74, 128, 230}, {150, 84, 214}, {222, 70, 150}, {236, 112, 36}, {206, 40, 44}};
constexpr Rgb kDaisyWhite{252, 248, 232};
constexpr Rgb kDaisyShadow{214, 206, 190};
constexpr Rgb kPollen{250, 204, 60};
constexpr Rgb kLinkGold{255, 214, 64};
constexpr Rgb kStemGreen{64, 150, 52};

// ---- internal helpers ----

void radialFill(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r);
  cairo_pattern_add_color_stop_rgb(p, 0, inner.r / 255.0, inner.g / 255.0, inner.b / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 1, outer.r / 255.0, outer.g / 255.0, outer.b / 255.0);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

// A soft light blob: white at the centre fading to nothing at radius r.
void softSpot(cairo_t* cr, double cx, double cy, double r, double strength) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, strength);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

}  // namespace

// ---- operations ----

void paintFlowerHead(cairo_t* cr, int index, int w, int h) {
  const Rgb colour = kHeadColours[index];
  const double cx = w / 2.0, cy = h / 2.0;
  outlinedFill(
      cr, [&](cairo_t* c) { petalsPath(c, cx, cy, 10, 9, 20, 10.5, M_PI / 10); }, 1.0,
      [&](cairo_t* c) { radialFill(c, cx, cy, 20, shade(colour, 1.45), colour); });
  outlinedFill(
      cr, [&](cairo_t* c) { cairo_arc(c, cx, cy, 13.5, 0, 2 * M_PI); }, 1.0,
      [&](cairo_t* c) { radialFill(c, cx, cy, 13.5, shade(colour, 0.8), shade(colour, 0.5)); });
}

void paintPetalRing(cairo_t* cr, int, int w, int h) {
  const double cx = w / 2.0, cy = h / 2.0;
  outlinedFill(
      cr, [&](cairo_t* c) { petalsPath(c, cx, cy, 12, 12, 28.5, 10, 0); }, 1.0,
      [&](cairo_t* c) { radialFill(c, cx, cy, 28, kDaisyWhite, kDaisyShadow); });
  // Fine lines down each petal, so the ring reads as petals where it shows.
  cairo_set_line_width(cr, 1.0);
  setColour(cr, kDaisyShadow);
  for (int k = 0; k < 12; ++k) {
    const double a = k * M_PI / 6;
    cairo_move_to(cr, cx + std::sin(a) * 22, cy - std::cos(a) * 22);
    cairo_line_to(cr, cx + std::sin(a) * 26, cy - std::cos(a) * 26);
  }
  cairo_stroke(cr);
  outlinedFill(
      cr, [&](cairo_t* c) { cairo_arc(c, cx, cy, 11, 0, 2 * M_PI); }, 1.0,
      [&](cairo_t* c) { radialFill(c, cx, cy, 11, shade(kPollen, 1.4), shade(kPollen, 0.8)); });
}

void paintBoardLetter(cairo_t* cr, int index, int w, int h) {
  const char text[2] = {static_cast<char>('A' + index), 0};
  useBoldFont(cr, 22);
  // A faint grey rim darkens light backgrounds a little round the white letter.
  centredTextPath(cr, text, w / 2.0, h / 2.0, w - 4);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 2.5);
  cairo_set_source_rgba(cr, 0.45, 0.45, 0.45, 1);
  cairo_stroke_preserve(cr);
  verticalGradient(cr, 2, Rgb{255, 255, 255}, h - 2, Rgb{255, 246, 214});
  cairo_fill(cr);
}

void paintPetal(cairo_t* cr, int index, int w, int h) {
  // A small five-petal blossom turned 6 degrees per frame: twelve frames
  // make one turn of its fivefold symmetry, so the cycle has no jump. It is
  // small and its petal tips are translucent (the mask is the brightness), so
  // that a shower of them over the board stays light and the letters show.
  const double cx = w / 2.0, cy = h / 2.0;
  const double turn = index * (2 * M_PI / 5) / 12;
  petalsPath(cr, cx, cy, 5, 1, 8, 5.5, turn);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, 8);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.98, 0.94);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.76, 0.72, 0.7);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  softSpot(cr, cx, cy, 3, 1.0);
}

void paintFallingFlower(cairo_t* cr, int index, int w, int h) {
  // Eight petals; the three frames turn by 15 degrees each (a third of the
  // 45-degree symmetry), so the animation loops smoothly.
  const double cx = w / 2.0, cy = h / 2.0;
  const double turn = index * M_PI / 12;
  petalsPath(cr, cx, cy, 8, 5, 19.5, 9, turn);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  // Darker veins give the silhouette some shape.
  cairo_set_line_width(cr, 1.2);
  cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
  for (int k = 0; k < 8; ++k) {
    const double a = turn + k * M_PI / 4;
    cairo_move_to(cr, cx + std::sin(a) * 8, cy - std::cos(a) * 8);
    cairo_line_to(cr, cx + std::sin(a) * 15, cy - std::cos(a) * 15);
  }
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, 6, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
  cairo_fill(cr);
}

void paintGlow(cairo_t* cr, int index, int w, int h) {
  // A halo round the head with eight sparkles, turned 15 degrees per frame;
  // the middle stays black so the letter underneath shows through.
  const double cx = w / 2.0 - 1, cy = h / 2.0 - 1;
  cairo_pattern_t* ring = cairo_pattern_create_radial(cx, cy, 14, cx, cy, 22);
  cairo_pattern_add_color_stop_rgba(ring, 0, 1, 1, 0.85, 0);
  cairo_pattern_add_color_stop_rgba(ring, 0.45, 1, 1, 0.85, 0.75);
  cairo_pattern_add_color_stop_rgba(ring, 1, 1, 1, 0.85, 0);
  cairo_set_source(cr, ring);
  cairo_arc(cr, cx, cy, 22, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(ring);
  for (int k = 0; k < 8; ++k) {
    const double a = index * M_PI / 12 + k * M_PI / 4;
    softSpot(cr, cx + std::sin(a) * 18, cy - std::cos(a) * 18, 4.5, 1.0);
  }
}

void paintLink(cairo_t* cr, int index, int w, int h) {
  // A bold arrow from one letter to the next; direction 0 is up, then
  // clockwise in steps of 45 degrees.
  cairo_translate(cr, w / 2.0, h / 2.0);
  cairo_rotate(cr, index * M_PI / 4);
  const double reach = (index % 2 == 0) ? 11.5 : 11.0;
  const auto arrow = [reach](cairo_t* c) {
    cairo_move_to(c, 0, -reach);
    cairo_line_to(c, 7.5, -reach + 8);
    cairo_line_to(c, 3, -reach + 8);
    cairo_line_to(c, 3, reach - 1);
    cairo_line_to(c, -3, reach - 1);
    cairo_line_to(c, -3, -reach + 8);
    cairo_line_to(c, -7.5, -reach + 8);
    cairo_close_path(c);
  };
  outlinedFill(cr, arrow, 1.2, [&](cairo_t* c) { verticalGradient(c, -reach, shade(kLinkGold, 1.5), reach, shade(kLinkGold, 0.85)); });
}

void paintStem(cairo_t* cr, int, int w, int h) {
  // Dark edges and a light middle across the width; segments stack seamlessly.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
  const Rgb edge = shade(kStemGreen, 0.55), light = shade(kStemGreen, 1.3);
  cairo_pattern_add_color_stop_rgb(p, 0, edge.r / 255.0, edge.g / 255.0, edge.b / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 0.4, light.r / 255.0, light.g / 255.0, light.b / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 1, edge.r / 255.0, edge.g / 255.0, edge.b / 255.0);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void paintLetterCover(cairo_t* cr, int, int w, int h) {
  // A closed bud hides the letter while the game is paused. The mask is the
  // brightness, so the bud is painted in light colours and its seams only a
  // little darker: it stays solid over the dark flower centre.
  const double cx = w / 2.0, top = 2, bottom = h - 3;
  const auto bud = [&](cairo_t* c) {
    cairo_move_to(c, cx, top);
    cairo_curve_to(c, cx + 5, top + 5, cx + 8.5, top + 10, cx + 8, bottom - 5);
    cairo_curve_to(c, cx + 7.5, bottom - 1, cx + 3, bottom, cx, bottom);
    cairo_curve_to(c, cx - 3, bottom, cx - 7.5, bottom - 1, cx - 8, bottom - 5);
    cairo_curve_to(c, cx - 8.5, top + 10, cx - 5, top + 5, cx, top);
    cairo_close_path(c);
  };
  bud(cr);
  cairo_pattern_t* body = cairo_pattern_create_linear(cx - 8, 0, cx + 8, 0);
  cairo_pattern_add_color_stop_rgb(body, 0, 0.96, 0.74, 0.84);
  cairo_pattern_add_color_stop_rgb(body, 0.4, 1, 0.93, 0.96);
  cairo_pattern_add_color_stop_rgb(body, 1, 0.93, 0.7, 0.8);
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  // The front petal's edges, wrapping round the bud.
  cairo_set_line_width(cr, 1.1);
  cairo_set_source_rgb(cr, 0.86, 0.56, 0.7);
  cairo_move_to(cr, cx - 1, top + 2);
  cairo_curve_to(cr, cx - 6, top + 8, cx - 6, bottom - 6, cx - 1, bottom - 1);
  cairo_move_to(cr, cx + 1, top + 2);
  cairo_curve_to(cr, cx + 6, top + 8, cx + 6, bottom - 6, cx + 1, bottom - 1);
  cairo_stroke(cr);
  // Two leaves of the calyx cup the bottom.
  const Rgb leaf{150, 214, 118};
  for (const double side : {-1.0, 1.0}) {
    cairo_move_to(cr, cx, bottom + 1);
    cairo_curve_to(cr, cx + side * 4, bottom + 1, cx + side * 8, bottom - 3, cx + side * 8.5, bottom - 8);
    cairo_curve_to(cr, cx + side * 5, bottom - 5, cx + side * 2, bottom - 4, cx, bottom - 4);
    cairo_close_path(cr);
  }
  setColour(cr, leaf);
  cairo_fill(cr);
}

void paintLetterShadow(cairo_t* cr, int, int w, int h) {
  // A soft round shade behind a flying letter (drawn as a silhouette, in the
  // word's colour and in black): dense enough at the middle that the white
  // letter reads over the light sky, fading out well inside its square.
  const double cx = w / 2.0, cy = h / 2.0, r = 12.5;
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.7);
  cairo_pattern_add_color_stop_rgba(p, 0.45, 1, 1, 1, 0.5);
  cairo_pattern_add_color_stop_rgba(p, 0.8, 1, 1, 1, 0.14);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

}  // namespace meadowlex::art
