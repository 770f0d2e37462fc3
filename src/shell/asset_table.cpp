#include "shell/asset_table.h"

#include <span>

#include "gfx/cut.h"
#include "gfx/font.h"
#include "gfx/image.h"

namespace meadowlex {

// ---- constants ----

// An interleaved run walks its partner sprite by sprite, so both must be as long.
constexpr bool interleavedRunsMatch() {
  for (size_t at = 0; at < kGraphicsRuns.size(); ++at) {
    if (!kGraphicsRuns[at].interleaveWithNext) continue;
    if (at + 1 >= kGraphicsRuns.size() || runSize(kGraphicsRuns[at]) != runSize(kGraphicsRuns[at + 1])) {
      return false;
    }
  }
  return true;
}
static_assert(interleavedRunsMatch(), "an interleaved run needs a partner run of the same size");

// ---- internal helpers ----

namespace {

// One cut of the sprite table: the colour cut (flags 0) or the mask cut (flags 4).
bool cutSprite(uint16_t id, uint32_t sourceSlot, const SpriteRect& rect, uint8_t flags) {
  return tarsel::cutImage(id, sourceSlot, static_cast<uint16_t>(rect.x), static_cast<uint16_t>(rect.y),
                          static_cast<uint16_t>(rect.width), static_cast<uint16_t>(rect.height), flags,
                          kSoftEdgeParam, tarsel::colourBlack());
}

// The rectangle the mask of sprite index of a run comes from.
SpriteRect maskRect(const SpriteRun& r, int index) {
  return r.alpha.width != 0 ? runRect(r, r.alpha, index) : runRect(r, r.colour, index);
}

bool cutColourPart(const SpriteRun& r, int index, uint32_t sourceSlot) {
  if (r.kind == SpriteKind::Alpha) return true;
  return cutSprite(runSpriteId(r, index), sourceSlot, runRect(r, r.colour, index), kCutPlain);
}

bool cutMaskPart(const SpriteRun& r, int index, uint32_t sourceSlot) {
  if (r.kind == SpriteKind::Colour) return true;
  return cutSprite(runSpriteId(r, index), sourceSlot, maskRect(r, index), kCutAlphaFromBrightness);
}

// Every sprite of one run: its colour cut, then its mask cut.
bool defineRun(const SpriteRun& r, uint32_t sourceSlot) {
  bool allCut = true;
  for (int index = 0; index < runSize(r); ++index) {
    allCut &= cutColourPart(r, index, sourceSlot);
    allCut &= cutMaskPart(r, index, sourceSlot);
  }
  return allCut;
}

// Two runs of the same size defined sprite by sprite: colour of a, colour
// of b, mask of a, mask of b (the order the button tiles are made in).
bool defineInterleaved(const SpriteRun& a, const SpriteRun& b, uint32_t sourceSlot) {
  bool allCut = true;
  for (int index = 0; index < runSize(a); ++index) {
    allCut &= cutColourPart(a, index, sourceSlot);
    allCut &= cutColourPart(b, index, sourceSlot);
    allCut &= cutMaskPart(a, index, sourceSlot);
    allCut &= cutMaskPart(b, index, sourceSlot);
  }
  return allCut;
}

std::span<const SpriteRun> runsOf(SpritePack pack) {
  switch (pack) {
    case SpritePack::Graphics: return kGraphicsRuns;
    case SpritePack::Logo: return kLogoRuns;
    case SpritePack::Desktop: return kDesktopRuns;
    case SpritePack::Font: break;
  }
  return {};
}

}  // namespace

// ---- operations ----

bool defineSpritesOfPack(SpritePack pack, uint32_t sourceSlot, bool keyboardImages,
                         ImageIdSetter setImageId) {
  const std::span<const SpriteRun> runs = runsOf(pack);
  bool allCut = true;
  for (size_t at = 0; at < runs.size(); ++at) {
    const SpriteRun& r = runs[at];
    if (r.keyboardOnly && !keyboardImages) continue;
    const bool paired = r.interleaveWithNext && at + 1 < runs.size();
    allCut &= paired ? defineInterleaved(r, runs[at + 1], sourceSlot) : defineRun(r, sourceSlot);
    const size_t last = paired ? at + 1 : at;
    for (size_t done = at; done <= last; ++done) {
      if (setImageId != nullptr && runs[done].imageIdEntry >= 0) {
        setImageId(runs[done].imageIdEntry, runs[done].firstId);
      }
    }
    at = last;
  }
  return allCut;
}

bool defineGameFont(uint32_t sheetSlot) {
  if (!tarsel::isImageValid(sheetSlot)) return false;
  tarsel::selectFont(kGameFontIndex);
  const FontDefinition& f = kGameFont;
  tarsel::defineFont(sheetSlot, f.x0, f.y0, f.cellWidth, f.cellHeight, f.cellsPerRow, f.first, f.last, f.flags,
                     kSoftEdgeParam, tarsel::colourBlack());
  return true;
}

}  // namespace meadowlex
