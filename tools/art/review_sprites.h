// Sprites cut from painted sheets the way the engine cuts them, and a small
// software frame that draws them with the game's draw modes (for review).
#pragma once

#include <map>
#include <span>
#include <vector>

#include "raster.h"

namespace meadowlex::art {

struct CutSprite {
  int width = 0;
  int height = 0;
  int originX = 0;  // drawn at (x - originX, y - originY)
  int originY = 0;
  std::vector<Rgb> pixels;
  std::vector<uint8_t> mask;  // empty when the sprite has none
};

using SpriteSet = std::map<int, CutSprite>;

// Cuts every run of runs out of sheet into sprites (keyed crop, brightness masks).
void cutRuns(const Sheet& sheet, std::span<const SpriteRun> runs, SpriteSet& out);
// Cuts the 94 glyphs of the game font; glyph i is out[33 + i].
void cutGlyphs(const Sheet& sheet, SpriteSet& out);

class Frame {
 public:
  Frame(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  Rgb at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void fill(Rgb colour);
  // Plain keyed copy; opaque ignores the key.
  void draw(const CutSprite& s, int x, int y, bool opaque = false);
  // Mixes the sprite (or colour, silhouette) in by its mask at percent.
  void drawAlpha(const CutSprite& s, int x, int y, int percent, const Rgb* silhouette = nullptr);
  // Mixes the target under the sprite's non-key pixels with colour; percent of the background stays.
  void tint(const CutSprite& s, int x, int y, Rgb colour, int percent);
  // Keyed sprite made translucent: percent is its transparency.
  void blend(const CutSprite& s, int x, int y, int percent);
  // Text in the game font: centred on x when centre, with the dark shadow when shadow.
  void text(const SpriteSet& glyphs, int x, int y, const char* text, bool centre, bool shadow);
  int textWidth(const SpriteSet& glyphs, const char* text) const;

 private:
  template <typename Mix>
  void each(const CutSprite& s, int x, int y, Mix mix);
  int width_;
  int height_;
  std::vector<Rgb> pixels_;
};

}  // namespace meadowlex::art
