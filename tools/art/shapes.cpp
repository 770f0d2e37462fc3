/*
 * Cairo drawing helpers for the painters: colours, shaded colours, path builders, outlined fills,
 * gradients and text. A single module-level FontState holds the FreeType library, the face and the
 * Cairo face. boldFace fills this state on first use and returns the cached Cairo face afterwards,
 * and useBoldFont relies on it. The path helpers add to the current path and leave stroking or
 * filling to the caller.
 */
#include "shapes.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace meadowlex::art {

// ---- module state ----

namespace {

struct FontState {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  cairo_font_face_t* cairoFace = nullptr;
};
FontState fonts;

// ---- internal helpers ----

cairo_font_face_t* boldFace() {
  if (fonts.cairoFace != nullptr) return fonts.cairoFace;
  // The library is kept once created, so a face that fails to load is tried again on the next
  // call.
  if (fonts.library == nullptr && FT_Init_FreeType(&fonts.library) != 0) return nullptr;
  if (FT_New_Face(fonts.library, MEADOWLEX_ART_FONT, 0, &fonts.face) != 0) return nullptr;
  fonts.cairoFace = cairo_ft_font_face_create_for_ft_face(fonts.face, 0);
  return fonts.cairoFace;
}

uint8_t scaleChannel(uint8_t v, double factor) {
  // Factors up to 1 scale toward black, and above 1 move toward white by factor - 1; 100 at 1.5
  // gives 178 and at 0.5 gives 50. The clamp covers factors above 2 or below 0.
  const double out = factor <= 1.0 ? v * factor : v + (255 - v) * (factor - 1.0);
  return static_cast<uint8_t>(std::clamp(std::lround(out), 0L, 255L));
}

}  // namespace

// ---- operations ----

void setColour(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

Rgb shade(Rgb c, double factor) {
  return Rgb{scaleChannel(c.r, factor), scaleChannel(c.g, factor), scaleChannel(c.b, factor)};
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // The radius is limited to half the shorter side so the corner arcs never overlap.
  const double r = std::min({radius, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void petalsPath(cairo_t* cr, double cx, double cy, int petals, double inner, double outer, double petalWidth,
                double rotation) {
  const double length = (outer - inner) / 2;
  for (int k = 0; k < petals; ++k) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // With zero rotation the petal points up, because the next translate moves along negative y.
    cairo_rotate(cr, rotation + k * 2 * M_PI / petals);
    cairo_translate(cr, 0, -(inner + length));
    // Turns the unit circle into an ellipse centred midway between inner and outer; inner 10 and
    // outer 30 give a petal from 10 to 30 out. The restore undoes only the transform, and the arc
    // stays in the path.
    cairo_scale(cr, petalWidth / 2, length);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
  }
}

void outlinedFill(cairo_t* cr, const PathFn& path, double edge, const std::function<void(cairo_t*)>& fill) {
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The stroke is centred on the path, so twice edge leaves edge pixels outside the fill.
  cairo_set_line_width(cr, edge * 2);
  setColour(cr, kInk);
  // stroke_preserve keeps the path for the fill that follows, and the save and restore undo the
  // callback's source and the line settings.
  cairo_stroke_preserve(cr);
  fill(cr);
  cairo_fill(cr);
  cairo_restore(cr);
}

void verticalGradient(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom) {
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(gradient, 0, top.r / 255.0, top.g / 255.0, top.b / 255.0);
  cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0);
  cairo_set_source(cr, gradient);
  // Cairo holds its own reference once the pattern is set as source, so releasing it here is
  // allowed; the caller still has to fill.
  cairo_pattern_destroy(gradient);
}

bool useBoldFont(cairo_t* cr, double size) {
  cairo_font_face_t* face = boldFace();
  if (face == nullptr) return false;
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, size);
  cairo_font_options_t* options = cairo_font_options_create();
  // Grey antialiasing with hinting and metric hinting off keeps glyph shapes the same at any
  // position.
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  return true;
}

void centredTextPath(cairo_t* cr, const char* text, double cx, double cy, double maxWidth) {
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text, &ext);
  // Shrinks only text wider than maxWidth, and only horizontally.
  const double squeeze = (maxWidth > 0 && ext.width > maxWidth) ? maxWidth / ext.width : 1.0;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, squeeze, 1.0);
  // Starts so the ink box is centred on the origin; with x_bearing 1 and width 40 the pen starts
  // at -21, and the ink spans -20 to 20.
  cairo_move_to(cr, -(ext.x_bearing + ext.width / 2), -(ext.y_bearing + ext.height / 2));
  cairo_text_path(cr, text);
  cairo_restore(cr);
}

void textPathAt(cairo_t* cr, const char* text, double x, double baseline) {
  cairo_move_to(cr, x, baseline);
  cairo_text_path(cr, text);
}

}  // namespace meadowlex::art
