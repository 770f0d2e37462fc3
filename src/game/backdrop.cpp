// The sky behind each level: a vertical gradient from a top colour through a
// middle colour to a bottom colour, blended between two palette rows so that
// the sky changes gradually every six levels.
#include <algorithm>

#include "game/assets.h"
#include "game/level.h"
#include "gfx/draw.h"
#include "gfx/image.h"

namespace meadowlex {

// --- constants ---

namespace {

constexpr int kPaletteRows = 8;
constexpr int kSkyTop = 30;
constexpr int kBandRows = 117;
constexpr int16_t kSkyRight = 239;
// Close to, but not exactly, 1/117: the last row of a band stops just short
// of the next colour.
constexpr float kBandStep = 0.008547247f;

// --- types ---

struct SkyColour {
  float red;
  float green;
  float blue;
};

struct BackdropRow {
  SkyColour top;
  SkyColour middle;
  SkyColour bottom;
};

constexpr BackdropRow kBackdropPalette[kPaletteRows] = {
    {{48, 116, 180}, {48, 148, 222}, {48, 179, 255}},
    {{248, 154, 154}, {158, 218, 128}, {47, 175, 255}},
    {{140, 0, 0}, {255, 64, 32}, {255, 255, 0}},
    {{110, 0, 240}, {234, 20, 246}, {255, 154, 16}},
    {{255, 43, 43}, {255, 255, 32}, {100, 28, 28}},
    {{110, 250, 250}, {225, 247, 247}, {16, 16, 112}},
    {{253, 229, 229}, {225, 247, 247}, {255, 255, 255}},
    {{64, 64, 255}, {100, 116, 170}, {150, 216, 150}},
};

// --- internal helpers ---

SkyColour mix(const SkyColour& a, float u, const SkyColour& b, float v) {
  return {u * a.red + v * b.red, u * a.green + v * b.green, u * a.blue + v * b.blue};
}

uint8_t channel(float value) { return static_cast<uint8_t>(std::clamp(static_cast<int>(value), 0, 255)); }

// One band of rows from colour from towards colour to.
void paintBand(int firstRow, const SkyColour& from, const SkyColour& to) {
  for (int i = 0; i < kBandRows; ++i) {
    const float t = static_cast<float>(i) * kBandStep;
    const tarsel::Colour colour = tarsel::packRgb(channel(from.red + t * (to.red - from.red)),
                                                  channel(from.green + t * (to.green - from.green)),
                                                  channel(from.blue + t * (to.blue - from.blue)));
    const auto y = static_cast<int16_t>(firstRow + i);
    tarsel::drawLine(0, y, kSkyRight, y, colour, 0);
  }
}

}  // namespace

// --- operations ---

void paintLevelBackdrop(int level) {
  if (!tarsel::isImageValid(SLOT_DESKTOP)) return;
  level = std::max(level, 0);
  const int p = std::min(level / 6, kPaletteRows - 1);
  const int q = std::min((level + 6) / 6, kPaletteRows - 1);
  const float u = level == 6 * q ? 0.0f : static_cast<float>(6 * q - level) * 0.125f;
  const float v = 1.0f - u;
  const BackdropRow& a = kBackdropPalette[p];
  const BackdropRow& b = kBackdropPalette[q];
  const SkyColour top = mix(a.top, u, b.top, v);
  const SkyColour middle = mix(a.middle, u, b.middle, v);
  const SkyColour bottom = mix(a.bottom, u, b.bottom, v);
  tarsel::setTarget(SLOT_DESKTOP);
  paintBand(kSkyTop, top, middle);
  paintBand(kSkyTop + kBandRows, middle, bottom);
  tarsel::setTarget(SLOT_FRAME);
}

}  // namespace meadowlex
