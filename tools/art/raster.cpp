/*
 * Implements sheets, canvases and the four stamps that copy a painted ARGB32 canvas into a sheet's
 * RGB pixels. Canvas reads flush the cairo surface, then read its raw memory. Keyed, light and
 * opaque stamps pass colours through awayFromKey so the key colour can't appear in a painted pixel
 * by chance. stampKeyed then darkens the sprite pixels next to the key. contentBox scans a stamped
 * rectangle for the pixels that are not key.
 */
#include "raster.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace meadowlex::art {

// ---- internal helpers ----

namespace {

// A painted colour that the 16-bit loader could dither onto the key gets a
// little green, so the key stays the only transparent value.
Rgb awayFromKey(Rgb c) {
  // For example, (130, 3, 170) falls in the band around the key and becomes (130, 8, 170). A pixel
  // with green of 8 or more is left as it is.
  const bool nearKey = c.g < 8 && c.r >= 112 && c.r <= 143 && c.b >= 152 && c.b <= 191;
  if (nearKey) c.g = 8;
  return c;
}

const uint32_t* pixelRow(cairo_surface_t* surface, int y) {
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // Rows are found by stride bytes, which may be more than four times the width. A pixel is read
  // as a native uint32 with alpha in the top byte.
  return reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface));
}

uint8_t unpremultiply(uint32_t channel, uint32_t alpha) {
  // Adding alpha / 2 rounds to nearest, and the min caps the result at 255. For example, channel
  // 64 with alpha 128 gives (16320 + 64) / 128 = 128. Alpha must not be 0, which colourAt checks
  // before calling this.
  return static_cast<uint8_t>(std::min<uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

// Opaque pixels of rect that touch the key are pulled most of the way to the
// dark edge colour, so a keyed sprite always ends in a dark rim (at most half
// brightness) whatever the coverage of its outline in that pixel was.
void darkenKeyEdges(Sheet& sheet, const SpriteRect& rect) {
  // Positions outside rect never count as key, so a sprite pixel on the rectangle's border is not
  // rimmed because of a neighbouring sprite's key.
  const auto keyAt = [&](int x, int y) {
    return x >= rect.x && y >= rect.y && x < rect.x + rect.width && y < rect.y + rect.height && sheet.at(x, y) == kKey;
  };
  std::vector<std::pair<int, int>> rim;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
      if (keyAt(x, y)) continue;
      if (keyAt(x - 1, y) || keyAt(x + 1, y) || keyAt(x, y - 1) || keyAt(x, y + 1)) rim.emplace_back(x, y);
    }
  }
  for (const auto& [x, y] : rim) {
    const Rgb c = sheet.at(x, y);
    // Each channel is 2/5 its own value and 3/5 the ink value. For example, red 255 against ink
    // red 34 gives (510 + 102) / 5 = 122.
    const auto pull = [](uint8_t v, uint8_t ink) { return static_cast<uint8_t>((v * 2 + ink * 3) / 5); };
    sheet.set(x, y, awayFromKey(Rgb{pull(c.r, kInk.r), pull(c.g, kInk.g), pull(c.b, kInk.b)}));
  }
}

}  // namespace

// ---- sheet ----

Sheet::Sheet(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3) {
  // Every pixel starts as the key, so any area no stamp writes stays transparent.
  for (size_t at = 0; at < rgb.size(); at += 3) {
    rgb[at] = kKey.r;
    rgb[at + 1] = kKey.g;
    rgb[at + 2] = kKey.b;
  }
}

Rgb Sheet::at(int x, int y) const {
  // Unlike set, this does no bounds check, so the caller must pass a position inside the sheet.
  const size_t at = (static_cast<size_t>(y) * width + x) * 3;
  return Rgb{rgb[at], rgb[at + 1], rgb[at + 2]};
}

void Sheet::set(int x, int y, Rgb colour) {
  // Writes outside the sheet are dropped, so a rectangle hanging over the edge is clipped.
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const size_t at = (static_cast<size_t>(y) * width + x) * 3;
  rgb[at] = colour.r;
  rgb[at + 1] = colour.g;
  rgb[at + 2] = colour.b;
}

// ---- canvas ----

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      context_(cairo_create(surface_)) {}

Canvas::~Canvas() {
  cairo_destroy(context_);
  cairo_surface_destroy(surface_);
}

uint8_t Canvas::alphaAt(int x, int y) const {
  // Flushing makes sure any pending cairo drawing is in the buffer before its raw memory is read.
  cairo_surface_flush(surface_);
  return static_cast<uint8_t>(pixelRow(surface_, y)[x] >> 24);
}

Rgb Canvas::overBlackAt(int x, int y) const {
  cairo_surface_flush(surface_);
  const uint32_t p = pixelRow(surface_, y)[x];
  // ARGB32 stores premultiplied channels, which already are the colour over black.
  return Rgb{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
}

Rgb Canvas::colourAt(int x, int y) const {
  cairo_surface_flush(surface_);
  const uint32_t p = pixelRow(surface_, y)[x];
  const uint32_t a = p >> 24;
  // A fully clear pixel returns black, which also keeps unpremultiply from dividing by zero.
  if (a == 0) return Rgb{};
  return Rgb{unpremultiply((p >> 16) & 255, a), unpremultiply((p >> 8) & 255, a), unpremultiply(p & 255, a)};
}

// ---- stamps ----

void stampKeyed(Sheet& sheet, const SpriteRect& rect, const Canvas& canvas, uint8_t threshold) {
  for (int y = 0; y < rect.height; ++y) {
    for (int x = 0; x < rect.width; ++x) {
      // With the default threshold, alpha 128 is solid and 127 becomes the key.
      const bool solid = canvas.alphaAt(x, y) >= threshold;
      sheet.set(rect.x + x, rect.y + y, solid ? awayFromKey(canvas.colourAt(x, y)) : kKey);
    }
  }
  // The rim is found only after the whole rectangle is stamped, so every neighbour it tests is
  // final.
  darkenKeyEdges(sheet, rect);
}

void stampLight(Sheet& sheet, const SpriteRect& rect, const Canvas& canvas) {
  for (int y = 0; y < rect.height; ++y) {
    // Transparent pixels come out black here, which is the light stamp's rule.
    for (int x = 0; x < rect.width; ++x) sheet.set(rect.x + x, rect.y + y, awayFromKey(canvas.overBlackAt(x, y)));
  }
}

void stampOpaque(Sheet& sheet, const SpriteRect& rect, const Canvas& canvas, Rgb backing) {
  for (int y = 0; y < rect.height; ++y) {
    for (int x = 0; x < rect.width; ++x) {
      const Rgb c = canvas.overBlackAt(x, y);
      // The uncovered share of the backing is added to the premultiplied colour. Alpha 0 gives
      // exactly the backing, and alpha 255 gives the picture. Alpha 128 leaves rest 127, so a
      // backing channel of 200 adds 99.
      const int rest = 255 - canvas.alphaAt(x, y);
      const Rgb out{static_cast<uint8_t>(c.r + backing.r * rest / 255), static_cast<uint8_t>(c.g + backing.g * rest / 255),
                    static_cast<uint8_t>(c.b + backing.b * rest / 255)};
      sheet.set(rect.x + x, rect.y + y, awayFromKey(out));
    }
  }
}

void stampMask(Sheet& sheet, const SpriteRect& rect, const Canvas& canvas, const Box& box) {
  for (int y = 0; y < rect.height; ++y) {
    for (int x = 0; x < rect.width; ++x) {
      // The box is relative to rect, like the canvas coordinates.
      const bool inside = x >= box.x && y >= box.y && x < box.x + box.width && y < box.y + box.height;
      const uint8_t a = canvas.alphaAt(x, y);
      sheet.set(rect.x + x, rect.y + y, inside ? Rgb{a, a, a} : kKey);
    }
  }
}

Box contentBox(const Sheet& sheet, const SpriteRect& rect) {
  // The bounds start inverted, so any non-key pixel shrinks them, and right still below 0 means
  // none was found.
  int left = rect.width, top = rect.height, right = -1, bottom = -1;
  for (int y = 0; y < rect.height; ++y) {
    for (int x = 0; x < rect.width; ++x) {
      if (sheet.at(rect.x + x, rect.y + y) == kKey) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return Box{};
  // For example, content in columns 3 to 5 gives x 3 and width 3.
  return Box{left, top, right - left + 1, bottom - top + 1};
}

bool writePng(const Canvas& canvas, const char* path) {
  cairo_surface_flush(canvas.surface());
  return cairo_surface_write_to_png(canvas.surface(), path) == CAIRO_STATUS_SUCCESS;
}

}  // namespace meadowlex::art
