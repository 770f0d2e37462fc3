// Cutting sprites out of sheets.
//
// Cutting copies a rectangle of a sheet into its own slot, cropped to the
// pixels that are not the colour key; the slot's origin holds the negated
// crop, so the sprite drawn at (x, y) lands where the uncropped rectangle
// would have. A second cut can give the sprite a per-pixel alpha mask, from
// the sheet's brightness or as a soft edge around the shape.
#pragma once

#include <cstdint>

#include "gfx/image.h"
#include "gfx/rect.h"

namespace tarsel {

// Cut flags.
constexpr uint8_t CUT_NO_CROP = 1;                // keep the rectangle as given, origin (0, 0)
constexpr uint8_t CUT_ALPHA_FROM_BRIGHTNESS = 4;  // keep the image, add a mask from the source's brightness
constexpr uint8_t CUT_SOFT_EDGE = 8;              // add a soft-edged mask around the shape
constexpr uint8_t CUT_OUTLINE = 16;               // wider soft edge coloured with outlineColour; implies CUT_NO_CROP

// Largest soft-edge parameter cutting accepts; larger values are cut to it
// (the mask costs a (2 m / 8 + 1)^2 neighbourhood per pixel).
constexpr uint16_t kMaxSoftEdgeParam = 255;

// Cuts rectangle (x, y, w, h) of slot from into slot to (see the cut flags);
// false for an invalid source, a destination out of range, a rectangle
// outside the source or empty, a failed allocation, a mask whose size differs
// from the existing image, or to == from unless only a mask is added.
bool cutImage(uint32_t to, uint32_t from, uint16_t x, uint16_t y, uint16_t w, uint16_t h, uint8_t flags,
              uint16_t softEdgeParam, Colour outlineColour);
// Shrinks rect of slot to the bounding box of its non-key pixels; false when
// the slot is invalid or rect is empty or not inside it.
bool cropToContent(uint32_t slot, Rect& rect);

}  // namespace tarsel
