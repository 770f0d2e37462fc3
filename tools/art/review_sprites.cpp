/*
 * Cuts sprites from painted sheets and draws them into a software frame. Colour pixels are cropped
 * to their content and reduced to display precision. Masks come from pixel brightness, and origins
 * record where each crop sits inside its rectangle. Frame's draw modes share one clipped per-pixel
 * walk (each) and differ only in how a source pixel is mixed into the target. The text routines
 * measure and place glyphs from a glyph set that must hold 'A' and 'e'.
 */
#include "review_sprites.h"

#include <algorithm>

namespace meadowlex::art {

// ---- internal helpers ----

namespace {

// The colour as the 16-bit screen keeps it (low bits dropped).
Rgb asDisplayed(Rgb c) {
  // For example, a red of 55 (0x37) is kept as 48 (0x30).
  return Rgb{static_cast<uint8_t>(c.r & 0xF8), static_cast<uint8_t>(c.g & 0xFC), static_cast<uint8_t>(c.b & 0xF8)};
}

uint8_t brightnessMask(Rgb c) {
  const Rgb d = asDisplayed(c);
  // Brightness comes from the display-precision channels; white sums to 748, which scales past 255
  // and is clamped to 255.
  return static_cast<uint8_t>(std::clamp(static_cast<int>((d.r + d.g + d.b) * 0.3448275862068966), 0, 255));
}

uint8_t mixChannel(uint8_t dst, uint8_t src, int weight) {
  // The weight applies to src; with dst 0, src 200 and weight 128, the result is 100. Even at
  // weight 255 the >> 8 leaves src slightly low (255 becomes 254).
  return static_cast<uint8_t>((dst * (255 - weight) + src * weight) >> 8);
}

Rgb mix(Rgb dst, Rgb src, int weight) {
  return Rgb{mixChannel(dst.r, src.r, weight), mixChannel(dst.g, src.g, weight), mixChannel(dst.b, src.b, weight)};
}

SpriteRect cropped(const Sheet& sheet, const SpriteRect& rect) {
  const Box box = contentBox(sheet, rect);
  // An empty rectangle becomes a 1x1 crop at its corner, so no sprite has zero size.
  if (box.width == 0) return SpriteRect{rect.x, rect.y, 1, 1};
  return SpriteRect{static_cast<int16_t>(rect.x + box.x), static_cast<int16_t>(rect.y + box.y),
                    static_cast<int16_t>(box.width), static_cast<int16_t>(box.height)};
}

void cutColour(const Sheet& sheet, const SpriteRect& rect, CutSprite& s) {
  const SpriteRect r = cropped(sheet, rect);
  s.width = r.width;
  s.height = r.height;
  // The origin is zero or negative; a crop 3 pixels into its rectangle gets originX = -3, so
  // drawing at x puts it at x + 3.
  s.originX = rect.x - r.x;
  s.originY = rect.y - r.y;
  s.pixels.clear();
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) s.pixels.push_back(asDisplayed(sheet.at(r.x + x, r.y + y)));
  }
}

void cutMask(const Sheet& sheet, const SpriteRect& rect, CutSprite& s) {
  const SpriteRect r = cropped(sheet, rect);
  // The mask is sized to the colour crop, and only a sprite with no colour pixels takes the mask
  // crop's own size.
  if (s.pixels.empty()) {  // mask-only sprite: an image of the mask's size
    s.width = r.width;
    s.height = r.height;
    s.pixels.assign(static_cast<size_t>(r.width) * r.height, Rgb{});
  }
  s.mask.clear();
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      // The mask is read from the mask crop's top-left, and cells beyond the mask crop get 0.
      const bool inside = x < r.width && y < r.height;
      s.mask.push_back(inside ? brightnessMask(sheet.at(r.x + x, r.y + y)) : 0);
    }
  }
}

}  // namespace

// ---- operations ----

void cutRuns(const Sheet& sheet, std::span<const SpriteRun> runs, SpriteSet& out) {
  for (const SpriteRun& r : runs) {
    for (int index = 0; index < runSize(r); ++index) {
      // operator[] creates the entry when the id is new.
      CutSprite& s = out[runSpriteId(r, index)];
      const SpriteRect colour = runRect(r, r.colour, index);
      // Alpha runs cut only a mask, Colour runs only colour, and other kinds cut both; colour
      // comes first so cutMask sees the pixels.
      if (r.kind != SpriteKind::Alpha) cutColour(sheet, colour, s);
      // Without a separate alpha rectangle, the mask is taken from the brightness of the colour
      // rectangle itself.
      if (r.kind != SpriteKind::Colour) cutMask(sheet, r.alpha.width ? runRect(r, r.alpha, index) : colour, s);
    }
  }
}

void cutGlyphs(const Sheet& sheet, SpriteSet& out) {
  const FontDefinition& f = kGameFont;
  for (int code = f.first; code <= f.last; ++code) {
    const int index = code - f.first;
    // Glyph cells are laid out row-major from (x0, y0), cellsPerRow to a row.
    const SpriteRect cell{static_cast<int16_t>(f.x0 + (index % f.cellsPerRow) * f.cellWidth),
                          static_cast<int16_t>(f.y0 + (index / f.cellsPerRow) * f.cellHeight),
                          static_cast<int16_t>(f.cellWidth), static_cast<int16_t>(f.cellHeight)};
    cutColour(sheet, cell, out[code]);
  }
}

Frame::Frame(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

void Frame::fill(Rgb colour) { std::fill(pixels_.begin(), pixels_.end(), asDisplayed(colour)); }

template <typename Mix>
void Frame::each(const CutSprite& s, int x, int y, Mix mixPixel) {
  // Every mode runs through this loop; pixels outside the frame are skipped one by one, and a
  // sprite with no mask passes full weight 255.
  const int left = x - s.originX, top = y - s.originY;
  for (int sy = 0; sy < s.height; ++sy) {
    for (int sx = 0; sx < s.width; ++sx) {
      const int tx = left + sx, ty = top + sy;
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
      const size_t at = static_cast<size_t>(sy) * s.width + sx;
      Rgb& target = pixels_[static_cast<size_t>(ty) * width_ + tx];
      mixPixel(target, s.pixels[at], s.mask.empty() ? 255 : s.mask[at]);
    }
  }
}

void Frame::draw(const CutSprite& s, int x, int y, bool opaque) {
  // Sprite pixels are stored at display precision, so the key must be reduced the same way to
  // compare equal.
  const Rgb key = asDisplayed(kKey);
  each(s, x, y, [&](Rgb& t, Rgb src, int) {
    if (opaque || !(src == key)) t = src;
  });
}

void Frame::drawAlpha(const CutSprite& s, int x, int y, int percent, const Rgb* silhouette) {
  // Lower percents shift the mask down; at 50 percent the bias is 127, so a full mask of 255 mixes
  // at 128. At 100 percent or more the bias is 0.
  const int bias = percent < 100 ? static_cast<int>(255 - percent * 2.56) : 0;
  each(s, x, y, [&](Rgb& t, Rgb src, int m) {
    const Rgb from = silhouette != nullptr ? asDisplayed(*silhouette) : src;
    const int h = m - bias;
    // Weights above 251 copy outright and weights of 3 or less leave the target, which avoids the
    // slight darkening of mix near the ends.
    if (h > 251) t = from;
    else if (h > 3) t = asDisplayed(mix(t, from, h));
  });
}

void Frame::tint(const CutSprite& s, int x, int y, Rgb colour, int percent) {
  const Rgb key = asDisplayed(kKey);
  // The weight goes to the target; at 50 percent, keep = 127, so about half the background stays
  // under the colour. The mask is ignored.
  const int keep = static_cast<int>(percent * 2.55);
  each(s, x, y, [&](Rgb& t, Rgb src, int) {
    if (!(src == key)) t = asDisplayed(mix(colour, t, keep));
  });
}

void Frame::blend(const CutSprite& s, int x, int y, int percent) {
  const Rgb key = asDisplayed(kKey);
  const int keep = static_cast<int>(percent * 2.55);
  each(s, x, y, [&](Rgb& t, Rgb src, int) {
    // Same weighting as tint, but mixes in the sprite's own colour.
    if (!(src == key)) t = asDisplayed(mix(src, t, keep));
  });
}

int Frame::textWidth(const SpriteSet& glyphs, const char* text) const {
  int width = 0;
  // A character missing from the set advances half the width of 'A', rounded up; with 'A' 9 wide
  // that is 5. Each present glyph adds its width plus 1.
  const int space = (glyphs.at('A').width + 1) / 2;
  for (const char* c = text; *c != 0; ++c) {
    const auto it = glyphs.find(static_cast<unsigned char>(*c));
    width += it == glyphs.end() ? space : it->second.width + 1;
  }
  return width;
}

void Frame::text(const SpriteSet& glyphs, int x, int y, const char* text, bool centre, bool shadow) {
  if (centre) x -= textWidth(glyphs, text) / 2;
  // The shadow count grows with the width of 'e': widths 0 to 7 give one shadow, 8 to 15 give two.
  const int shadows = glyphs.at('e').width / 8 + 1;
  const int space = (glyphs.at('A').width + 1) / 2;
  for (const char* c = text; *c != 0; ++c) {
    const auto it = glyphs.find(static_cast<unsigned char>(*c));
    if (it == glyphs.end()) {
      x += space;
      continue;
    }
    // Shadows are tinted from the farthest offset inward at 50 percent black, then the glyph is
    // drawn keyed on top.
    for (int k = shadow ? shadows : 0; k >= 1; --k) tint(it->second, x + k, y + k, Rgb{}, 50);
    draw(it->second, x, y);
    x += it->second.width + 1;
  }
}

}  // namespace meadowlex::art
