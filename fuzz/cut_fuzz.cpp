// Cuts sprites and glyphs out of a pack loaded from arbitrary bytes, on the
// game's display: the game's own sprite table and font against whatever
// sheet the bytes make, then one cut and one font whose rectangles, flags and
// soft edge come from the input, and draws the results. Every slot must stay
// consistent (pixels and mask of the sizes their fields give) and nothing may
// stay allocated once the tables are rebuilt.
//
// Input: kParameterBytes of cut parameters (see Parameters), then the pack.
#include <cstdlib>
#include <cstring>

#include "fuzz_display.h"
#include "fuzz_file.h"
#include "game/assets.h"
#include "gfx/cut.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/pack.h"
#include "shell/asset_table.h"
#include "storage/memory.h"

using namespace tarsel;
using namespace meadowlex;
using meadowlex_fuzz::kGameScreenHeight;
using meadowlex_fuzz::kGameScreenWidth;

namespace {

constexpr size_t kParameterBytes = 18;
// The game's largest sheet is 361 x 331 and no rectangle of its tables lies
// beyond it: larger sheets only make every input slower.
constexpr uint64_t kMaxSheetPixels = 400 * 400;
// Soft edges cost (2 m / 8 + 1)^2 per masked pixel: beyond this many steps
// in one call the input only measures the loop.
constexpr uint64_t kMaxSoftEdgeWork = 1u << 18;
// Free in the game's table: past the sprites, below the glyphs of font 2.
constexpr uint32_t kCutSlot = 300;
constexpr uint32_t kFuzzFont = 1;
constexpr const char* kSampleText = "Meadowlex, the quick brown fox: 0123456789 AEIOU e!?";
constexpr uint8_t kSampleTextFlags[] = {0, TEXT_CENTRE | TEXT_SHADOW, TEXT_FIXED | TEXT_BLEND, TEXT_TINTED,
                                        TEXT_SILHOUETTE | TEXT_SHADOW, TEXT_TINT};
constexpr uint8_t kDrawModes[] = {0, DRAW_OPAQUE, DRAW_ALPHA, DRAW_ALPHA | DRAW_SILHOUETTE, DRAW_BLEND, DRAW_TINT};

struct Parameters {
  uint16_t x, y, width, height;
  uint8_t cutFlags;
  uint16_t softEdge;  // up to 510: values above 255 are cut to it
  uint8_t firstChar, lastChar, cellWidth, cellHeight, cellsPerRow, fontFlags;
  Colour outline;
};

uint16_t be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

Parameters readParameters(const uint8_t* p) {
  return Parameters{be16(p),  be16(p + 2), be16(p + 4), be16(p + 6), p[8],  uint16_t(p[9] * 2),
                    p[10],    p[11],       p[12],       p[13],       p[14], p[15],
                    be16(p + 16)};
}

uint64_t softEdgeKernel(uint16_t param) {
  const uint64_t m = param < kMaxSoftEdgeParam ? param : kMaxSoftEdgeParam;
  const uint64_t side = 2 * m / 8 + 1;
  return side * side;
}

// Drops the soft-edge flags of a cut whose mask would take too long.
uint8_t boundedFlags(uint8_t flags, uint64_t pixels, uint16_t softEdge) {
  if ((flags & (CUT_SOFT_EDGE | CUT_OUTLINE)) != 0 && pixels * softEdgeKernel(softEdge) > kMaxSoftEdgeWork) {
    flags = uint8_t(flags & ~(CUT_SOFT_EDGE | CUT_OUTLINE));
  }
  return flags;
}

void checkSlots() {
  for (uint32_t i = 0; i < imageSlotCount(); ++i) {
    const ImageSlot& slot = *imageSlotRecord(i);
    const int64_t pixels = int64_t(slot.width) * slot.height;
    if (slot.pixels != nullptr &&
        (pixels * slot.bytesPerPixel != slot.pixelBytes || blockSize(slot.pixels) != uint32_t(slot.pixelBytes))) {
      std::abort();
    }
    // Freeing a slot's pixels keeps its mask (image.h), so a mask may stay
    // without pixels; beside pixels it covers them exactly.
    if (slot.mask != nullptr && (blockSize(slot.mask) != uint32_t(slot.maskBytes) ||
                                 (slot.pixels != nullptr && slot.maskBytes != pixels))) {
      std::abort();
    }
  }
}

// The game's cuts: every sprite run of every pack and the game font.
void cutAsTheGameDoes() {
  for (SpritePack pack : {SpritePack::Graphics, SpritePack::Logo, SpritePack::Desktop}) {
    defineSpritesOfPack(pack, SLOT_SHEET, true, nullptr);
  }
  defineGameFont(SLOT_SHEET);
}

void cutFromParameters(const Parameters& p) {
  const uint8_t flags = boundedFlags(p.cutFlags, uint64_t(p.width) * p.height, p.softEdge);
  cutImage(kCutSlot, SLOT_SHEET, p.x, p.y, p.width, p.height, flags, p.softEdge, p.outline);
  const uint64_t glyphs = p.lastChar >= p.firstChar ? p.lastChar - p.firstChar + 1u : 0u;
  const uint8_t fontFlags = boundedFlags(p.fontFlags, glyphs * p.cellWidth * p.cellHeight, p.softEdge);
  selectFont(kFuzzFont);
  defineFont(SLOT_SHEET, p.x, p.y, p.cellWidth, p.cellHeight, p.cellsPerRow, p.firstChar, p.lastChar, fontFlags,
             p.softEdge, p.outline);
}

void drawResults(const Parameters& p) {
  setTarget(0);
  const int32_t x = p.x % (kGameScreenWidth + 64) - 32;
  const int32_t y = p.y % (kGameScreenHeight + 64) - 32;
  for (uint8_t mode : kDrawModes) drawImage(kCutSlot, x, y, mode, p.outline, 50);
  for (uint32_t font : {kGameFontIndex, kFuzzFont}) {
    selectFont(font);
    for (uint8_t flags : kSampleTextFlags) drawText(x, y, kSampleText, flags, p.outline, 40);
    drawTextWrapped(x, y, p.width, kSampleText, TEXT_CENTRE, p.outline, -1);
  }
}

// Back to start-up's empty tables and cleared screen.
void rebuildTables() {
  freeFontTable();
  freeAllImages();
  resetPackState();
  if (!allocateImageTable() || !allocateFontTable() || !createImage(0, kGameScreenWidth, kGameScreenHeight, 16)) {
    std::abort();
  }
  setTarget(0);
}

bool setUp() {
  meadowlex_fuzz::useDisplay(0);
  setColourKey(128, 0, 168);  // the game's key
  meadowlex_fuzz::useScratchFolder("cut");
  rebuildTables();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setUp();
  static const int blocks = blockRecordCount();
  if (!ready || size < kParameterBytes || size > (1u << 20) + kParameterBytes) return 0;
  const uint8_t* pack = data + kParameterBytes;
  const size_t packSize = size - kParameterBytes;
  if (packSize >= 10 && uint64_t(be16(pack + 6)) * be16(pack + 8) > kMaxSheetPixels) return 0;
  if (!meadowlex_fuzz::writeInput("sheet.tpk", pack, packSize)) return 0;
  if (loadImagePack(SLOT_SHEET, "sheet.tpk", kPackLoadFlags)) {
    const Parameters parameters = readParameters(data);
    cutAsTheGameDoes();
    cutFromParameters(parameters);
    drawResults(parameters);
    checkSlots();
  }
  rebuildTables();
  if (blockRecordCount() != blocks) std::abort();
  return 0;
}
