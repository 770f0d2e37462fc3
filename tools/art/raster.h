// Pack sheets and the ways a painted sprite is put into them.
//
// A sheet is a plain RGB picture that starts out filled with the colour key.
// Painters draw each sprite with cairo into an ARGB surface the size of its
// rectangle; a stamp then turns that surface into sheet pixels the way the
// engine will read them back:
// - keyed: coverage at or above one half becomes an opaque pixel, anything
//   less the key, so no pixel is ever a blend against the key;
// - light: the picture over black, whose brightness becomes the mask;
// - opaque: the picture over a backing colour, filling the whole rectangle;
// - mask: the coverage as grey inside a box, the key outside it, so that the
//   mask rectangle crops to the same box as its colour rectangle.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "shell/asset_table.h"

namespace meadowlex::art {

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};

// The transparent colour of the game's sheets.
constexpr Rgb kKey{128, 0, 168};
// The dark edge every keyed sprite blends into.
constexpr Rgb kInk{34, 30, 44};

struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Box&) const = default;
};

struct Sheet {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes per pixel, rows top to bottom

  Sheet(int w, int h);
  Rgb at(int x, int y) const;
  void set(int x, int y, Rgb colour);
};

// An ARGB32 cairo surface and its context, released together.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  cairo_t* cr() const { return context_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Coverage 0..255 and straight (unpremultiplied) colour of pixel (x, y).
  uint8_t alphaAt(int x, int y) const;
  Rgb colourAt(int x, int y) const;
  // Premultiplied colour: the pixel composited over black.
  Rgb overBlackAt(int x, int y) const;

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* context_;
};

// Coverage at or above this becomes an opaque pixel of a keyed sprite.
constexpr uint8_t kKeyThreshold = 128;

void stampKeyed(Sheet& sheet, const SpriteRect& rect, const Canvas& canvas, uint8_t threshold = kKeyThreshold);
void stampLight(Sheet& sheet, const SpriteRect& rect, const Canvas& canvas);
void stampOpaque(Sheet& sheet, const SpriteRect& rect, const Canvas& canvas, Rgb backing);
// Coverage of canvas as grey inside box (relative to rect), the key outside.
void stampMask(Sheet& sheet, const SpriteRect& rect, const Canvas& canvas, const Box& box);

// Bounding box (relative to rect) of the non-key pixels of rect; empty when none.
Box contentBox(const Sheet& sheet, const SpriteRect& rect);

// Writes the canvas as a PNG file; false on failure.
bool writePng(const Canvas& canvas, const char* path);

}  // namespace meadowlex::art
