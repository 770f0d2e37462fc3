// Sprites and drawing.
//
// A sprite is an image slot cut out of a sheet once at start-up and drawn by
// slot number from then on. Cutting crops the rectangle to its non-key pixels
// and stores the negated crop in the slot's origin, so a cropped sprite lands
// where the uncropped rectangle would have. Masks for per-pixel alpha come
// from the source's brightness or from a soft edge around the shape.
//
// All drawing goes to the current target (image.h) and works on 16-bit
// pixels in the current family (5-6-5 or 5-5-5); slots of other depths are
// not drawn, except for the plain opaque copy between slots of equal depth,
// which copies bytes, and DRAW_ALPHA | DRAW_SILHOUETTE, which reads only the
// mask and so also draws mask-only (8-bit) slots onto a 16-bit target.
// Every call clips once against source and target, then runs one kernel
// chosen for the mode, percent and family over the rows.
#pragma once

#include <cstdint>

#include "gfx/cut.h"
#include "gfx/image.h"
#include "gfx/rect.h"

namespace tarsel {

// Draw modes (bit set).
constexpr uint8_t DRAW_OPAQUE = 1;      // no colour-key test
constexpr uint8_t DRAW_SILHOUETTE = 2;  // counted pixels take the colour
constexpr uint8_t DRAW_TINT = 4;        // the target under the shape is mixed with the colour
constexpr uint8_t DRAW_BLEND = 8;       // translucent source; percent is its transparency
constexpr uint8_t DRAW_TINTED = 16;     // source drawn, then mixed with the colour
constexpr uint8_t DRAW_ALPHA = 64;      // mixed in by the slot's mask; no colour key

// drawLine mode that mixes each point 50 % with the pixel already there.
constexpr uint8_t LINE_HALF_BLEND = 4;

// Draws the whole slot with its top-left at (x - originX, y - originY);
// percent -1 is the mode's default. Returns the current target index
// (also when nothing is drawn).
int32_t drawImage(uint32_t slot, int32_t x, int32_t y, uint8_t drawMode, Colour colour, int16_t percent);
// Draws the source rectangle (srcX, srcY, w, h) with source pixel (srcX, srcY)
// on target pixel (dstX, dstY), origin not applied; returns the current target index.
int32_t drawImageRegion(uint32_t slot, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int32_t dstX,
                        int32_t dstY, uint8_t drawMode, Colour colour, int16_t percent);

// Writes one target pixel when (x, y) lies inside the target; otherwise nothing.
void putPixel(int32_t x, int32_t y, Colour colour);
// Reads one target pixel into out and returns it; 0 (and out = 0) outside the target.
Colour getPixel(Colour& out, int32_t x, int32_t y);
// Draws a Bresenham line point by point through putPixel (clipped per point);
// lineMode LINE_HALF_BLEND mixes each point 50 % with the target.
void drawLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, Colour colour, uint8_t lineMode);

}  // namespace tarsel
