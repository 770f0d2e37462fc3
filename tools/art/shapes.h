// Drawing helpers shared by the painters: colours, rounded shapes, flowers,
// outlined fills and text in DejaVu Sans Bold loaded straight from its file
// (no font lookup, so every machine with the package paints the same).
#pragma once

#include <cairo.h>

#include <functional>

#include "raster.h"

namespace meadowlex::art {

void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);
// A colour scaled towards black (factor < 1) or white (factor > 1).
Rgb shade(Rgb c, double factor);

// Path helpers (they add to the current path).
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
// A ring of petals round (cx, cy): each an ellipse from radius inner to outer,
// petalWidth across, the first pointing at angle rotation (radians, 0 = up).
void petalsPath(cairo_t* cr, double cx, double cy, int petals, double inner, double outer, double petalWidth,
                double rotation);

using PathFn = std::function<void(cairo_t*)>;
// Strokes the path in ink with edge pixels of width, then fills it with the
// current source set by fill (so the outline shows edge wide outside).
void outlinedFill(cairo_t* cr, const PathFn& path, double edge, const std::function<void(cairo_t*)>& fill);
// Fills the path with a vertical gradient from top to bottom colour.
void verticalGradient(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom);

// DejaVu Sans Bold at size pixels; false when the font file cannot be loaded.
bool useBoldFont(cairo_t* cr, double size);
// Adds the outline of text to the path, its ink box centred on (cx, cy),
// squeezed horizontally to at most maxWidth pixels (0 = no limit).
void centredTextPath(cairo_t* cr, const char* text, double cx, double cy, double maxWidth = 0);
// Adds text to the path with its left end at x and its baseline at baseline.
void textPathAt(cairo_t* cr, const char* text, double x, double baseline);

}  // namespace meadowlex::art
