// The shipped image packs, loaded and cut by the engine exactly as the game
// does, give every sprite of the asset table at the size its rectangle has
// once cropped to its non-key pixels (worked out here from the pack's own
// pixels), with masks where the sprite is drawn with per-pixel alpha; the
// font sheet gives 94 glyphs with sensible advances.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "app/application.h"
#include "gfx/gfx_core_fixture.h"
#include "gfx/cut.h"
#include "gfx/display.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/pack.h"
#include "platform/host.h"
#include "shell/asset_table.h"
#include "storage/files.h"

using namespace meadowlex;

namespace {

using Bytes = std::vector<uint8_t>;

// ---- an independent reader of the packs, for the expected sizes ----

struct RgbPicture {
  int width = 0;
  int height = 0;
  Bytes rgb;
  bool isKey(int x, int y) const {
    const size_t at = (static_cast<size_t>(y) * width + x) * 3;
    return rgb[at] == 128 && rgb[at + 1] == 0 && rgb[at + 2] == 168;
  }
  int brightness(int x, int y) const {
    const size_t at = (static_cast<size_t>(y) * width + x) * 3;
    return rgb[at] + rgb[at + 1] + rgb[at + 2];
  }
};

// The shipped data folder, absolute: the test environment's, else the source tree's.
std::string dataDir() {
  const char* data = std::getenv("MEADOWLEX_DATA");
  return std::filesystem::absolute(data != nullptr ? data : MEADOWLEX_SOURCE_DATA).string();
}

std::string dataPath(const char* packName) {
  return dataDir() + "/" + std::filesystem::path(packName).filename().string();
}

// Reads a compressed or raw 24-bit pack without the engine.
RgbPicture readPack(const char* packName) {
  RgbPicture picture;
  std::FILE* file = std::fopen(dataPath(packName).c_str(), "rb");
  if (file == nullptr) return picture;
  Bytes bytes;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(file);
  if (bytes.size() < 16 || bytes[10] != 24) return picture;
  const int width = bytes[6] << 8 | bytes[7], height = bytes[8] << 8 | bytes[9];
  const size_t start = bytes[5] != 0 ? 16 + 768 : 16;
  Bytes rgb(static_cast<size_t>(width) * height * 3);
  if (bytes[11] & 1) {
    uLongf size = rgb.size();
    if (uncompress(rgb.data(), &size, bytes.data() + start, bytes.size() - start) != Z_OK || size != rgb.size()) {
      return picture;
    }
  } else if (bytes.size() - start >= rgb.size()) {
    std::copy(bytes.begin() + start, bytes.begin() + start + rgb.size(), rgb.begin());
  } else {
    return picture;
  }
  picture.width = width;
  picture.height = height;
  picture.rgb = std::move(rgb);
  return picture;
}

struct Size {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

// Bounding box of the non-key pixels of rect.
Size croppedBox(const RgbPicture& p, const SpriteRect& rect) {
  int left = rect.width, top = rect.height, right = -1, bottom = -1;
  for (int y = 0; y < rect.height; ++y) {
    for (int x = 0; x < rect.width; ++x) {
      if (p.isKey(rect.x + x, rect.y + y)) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  return right < 0 ? Size{} : Size{left, top, right - left + 1, bottom - top + 1};
}

// ---- engine set-up ----

std::map<int, int32_t> recordedImageIds;
void recordImageId(int entry, int32_t slot) { recordedImageIds[entry] = slot; }

class ShippedArt : public ::testing::Test {
 protected:
  void SetUp() override {
    gfxtest::resetGraphicsCore();
    // Pack names are relative to the program folder: the shipped data/ is linked here.
    std::error_code ignored;
    std::filesystem::remove("data", ignored);  // only ever our own link
    std::filesystem::create_directory_symlink(dataDir(), "data", ignored);
    tarsel::setImageSlotCount(1200);
    tarsel::setFontCount(3);
    ASSERT_TRUE(tarsel::allocateImageTable());
    ASSERT_TRUE(tarsel::allocateFontTable());
    tarsel::setScreenMode(240, 320, 16, 1);
    tarsel::setPixelFormat(5);
    tarsel::setStandardColours();
    tarsel::setColourKey(128, 0, 168);
    recordedImageIds.clear();
  }
  void TearDown() override { gfxtest::resetGraphicsCore(); }

  // Loads pack into slot, defines its sprites, and checks each against the pack's pixels.
  void checkPack(SpritePack pack, const char* name, uint32_t slot, std::span<const SpriteRun> runs) {
    SCOPED_TRACE(name);
    const RgbPicture picture = readPack(name);
    ASSERT_GT(picture.width, 0) << "unreadable pack";
    ASSERT_TRUE(tarsel::loadImagePack(slot, name, kPackLoadFlags));
    ASSERT_TRUE(defineSpritesOfPack(pack, slot, true, recordImageId));
    for (const SpriteRun& r : runs) {
      for (int index = 0; index < runSize(r); ++index) checkSprite(picture, r, index);
    }
  }

  void checkSprite(const RgbPicture& picture, const SpriteRun& r, int index) {
    const int id = runSpriteId(r, index);
    SCOPED_TRACE("sprite " + std::to_string(id));
    const SpriteRect colour = runRect(r, r.colour, index);
    const Size box = croppedBox(picture, colour);
    ASSERT_GT(box.width, 0) << "empty rectangle";
    if (r.alpha.width != 0) {
      const Size maskBox = croppedBox(picture, runRect(r, r.alpha, index));
      EXPECT_EQ(maskBox, box) << "the mask rectangle crops to another box";
    }
    const tarsel::ImageSlot* slot = tarsel::imageSlot(id);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->width, box.width);
    EXPECT_EQ(slot->height, box.height);
    if (r.kind != SpriteKind::Alpha) {
      EXPECT_EQ(slot->originX, -box.x);
      EXPECT_EQ(slot->originY, -box.y);
    }
    EXPECT_EQ(slot->mask != nullptr, r.kind != SpriteKind::Colour);
  }
};

// ---- tests ----

TEST_F(ShippedArt, EverySpriteOfTheTableIsCutAtItsCroppedSize) {
  checkPack(SpritePack::Graphics, kGraphicsPackName, SLOT_SHEET, kGraphicsRuns);
  EXPECT_EQ(recordedImageIds, (std::map<int, int32_t>{
                                  {0, SPRITE_KEY_CAP}, {3, SPRITE_BUTTON}, {4, SPRITE_FONT_BUTTON}, {5, SPRITE_FRAME_TILE}}));
  tarsel::freeImage(SLOT_SHEET);
  checkPack(SpritePack::Logo, kLogoPackName, SLOT_SHEET, kLogoRuns);
  checkPack(SpritePack::Desktop, kDesktopPackName, SLOT_DESKTOP, kDesktopRuns);
  EXPECT_EQ(tarsel::imageWidth(SLOT_DESKTOP), 240);
  EXPECT_EQ(tarsel::imageHeight(SLOT_DESKTOP), 320);
}

TEST_F(ShippedArt, TilesThatRepeatKeepTheirFullSize) {
  // Buttons and key caps are laid out by the width of their first tile, and
  // the background and stem are drawn opaque: none of them may crop.
  ASSERT_TRUE(tarsel::loadImagePack(SLOT_SHEET, kGraphicsPackName, kPackLoadFlags));
  ASSERT_TRUE(defineSpritesOfPack(SpritePack::Graphics, SLOT_SHEET, true, nullptr));
  struct Case {
    uint32_t id;
    int width, height;
  };
  for (const Case c : {Case{SPRITE_BUTTON, 16, 24}, {SPRITE_BUTTON + 1, 16, 24}, {SPRITE_BUTTON + 2, 16, 24},
                       {SPRITE_KEY_CAP, 13, 18}, {SPRITE_KEY_CAP + 1, 13, 18}, {SPRITE_KEY_CAP + 2, 13, 18},
                       {SPRITE_BACKGROUND_TILE, 60, 60}, {SPRITE_STEM, 5, 8}, {SPRITE_CLOCK_BAR, 63, 13},
                       {SPRITE_MESSAGE_BOX + 4, 16, 16}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(tarsel::imageWidth(c.id), c.width);
    EXPECT_EQ(tarsel::imageHeight(c.id), c.height);
  }
  // Opaque draws show key pixels as purple, so these hold none.
  for (const uint32_t id : {SPRITE_BACKGROUND_TILE, SPRITE_STEM, SPRITE_CLOCK_BAR}) {
    ASSERT_NE(tarsel::imageSlot(id), nullptr);
    EXPECT_EQ(tarsel::imageSlot(id)->hasKeyPixels, 0) << id;
  }
}

// Number of pixels of rect that are visible and touch a key pixel of rect
// without being dark (brightness at or above half).
int brightEdgePixels(const RgbPicture& p, const SpriteRect& rect) {
  const auto keyAt = [&](int x, int y) {
    return x >= rect.x && y >= rect.y && x < rect.x + rect.width && y < rect.y + rect.height && p.isKey(x, y);
  };
  int bright = 0;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
      if (p.isKey(x, y)) continue;
      const bool edge = keyAt(x - 1, y) || keyAt(x + 1, y) || keyAt(x, y - 1) || keyAt(x, y + 1);
      if (edge && p.brightness(x, y) >= 3 * 128) ++bright;
    }
  }
  return bright;
}

TEST_F(ShippedArt, KeyedSpritesStopAtADarkEdge) {
  // Colour sprites are drawn with the key and never blend into it: every
  // visible pixel next to a key pixel belongs to the dark outline.
  const RgbPicture graphics = readPack(kGraphicsPackName);
  ASSERT_GT(graphics.width, 0);
  for (const SpriteRun& r : kGraphicsRuns) {
    if (r.kind != SpriteKind::Colour) continue;
    for (int index = 0; index < runSize(r); ++index) {
      EXPECT_EQ(brightEdgePixels(graphics, runRect(r, r.colour, index)), 0) << "sprite " << runSpriteId(r, index);
    }
  }
}

// Whether the cell holds a key pixel that the glyph's ink encloses: one that
// no path of key pixels (through edges) joins to the border of the cell.
bool hasEnclosedKey(const RgbPicture& p, const SpriteRect& cell) {
  const int w = cell.width, h = cell.height;
  std::vector<uint8_t> reached(static_cast<size_t>(w) * h, 0);
  std::vector<int> open;
  const auto visit = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const size_t at = static_cast<size_t>(y) * w + x;
    if (reached[at] != 0 || !p.isKey(cell.x + x, cell.y + y)) return;
    reached[at] = 1;
    open.push_back(static_cast<int>(at));
  };
  for (int x = 0; x < w; ++x) visit(x, 0), visit(x, h - 1);
  for (int y = 0; y < h; ++y) visit(0, y), visit(w - 1, y);
  while (!open.empty()) {
    const int at = open.back();
    open.pop_back();
    visit(at % w - 1, at / w), visit(at % w + 1, at / w), visit(at % w, at / w - 1), visit(at % w, at / w + 1);
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (p.isKey(cell.x + x, cell.y + y) && reached[static_cast<size_t>(y) * w + x] == 0) return true;
    }
  }
  return false;
}

TEST_F(ShippedArt, GlyphsKeepTheirCountersOpen) {
  // The word list draws the letters of a candidate as solid silhouettes: every
  // pixel of the glyph takes the colour, so a letter reads as itself only if
  // its counters are see-through, not filled by a rim round the ink.
  const RgbPicture font = readPack(kFontPackName);
  ASSERT_GT(font.width, 0);
  const FontDefinition& f = kGameFont;
  for (const char c : std::string("ABDOPQR0468abdegopq")) {
    const int i = c - f.first;
    const SpriteRect cell{static_cast<int16_t>(f.x0 + i % f.cellsPerRow * f.cellWidth),
                          static_cast<int16_t>(f.y0 + i / f.cellsPerRow * f.cellHeight),
                          static_cast<int16_t>(f.cellWidth), static_cast<int16_t>(f.cellHeight)};
    EXPECT_TRUE(hasEnclosedKey(font, cell)) << "glyph " << c;
  }
}

TEST_F(ShippedArt, GlyphsSpaceEvenly) {
  // A glyph is drawn where its ink lies in its cell and advances by its
  // cropped width plus one, so texts space evenly only when every glyph's ink
  // starts in the same column: its cut then has the same origin.
  ASSERT_TRUE(tarsel::loadImagePack(SLOT_SHEET, kFontPackName, kPackLoadFlags));
  ASSERT_TRUE(defineGameFont(SLOT_SHEET));
  const tarsel::Font* font = tarsel::currentFont();
  ASSERT_NE(font, nullptr);
  const int16_t first = tarsel::imageSlot(font->firstGlyphSlot)->originX;
  for (int i = 0; i < font->glyphCount; ++i) {
    const tarsel::ImageSlot* glyph = tarsel::imageSlot(font->firstGlyphSlot + i);
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->originX, first) << "glyph " << static_cast<char>(font->firstChar + i);
  }
}

TEST_F(ShippedArt, TheFontHas94GlyphsWithSensibleAdvances) {
  ASSERT_TRUE(tarsel::loadImagePack(SLOT_SHEET, kFontPackName, kPackLoadFlags));
  ASSERT_TRUE(defineGameFont(SLOT_SHEET));
  const tarsel::Font* font = tarsel::currentFont();
  ASSERT_NE(font, nullptr);
  ASSERT_TRUE(font->loaded);
  EXPECT_EQ(font->glyphCount, 94);
  EXPECT_EQ(font->firstChar, 33);
  EXPECT_EQ(tarsel::lineHeight(), 16);
  const auto advance = [font](char c) { return font->advance[static_cast<unsigned char>(c) - 33]; };
  for (int i = 0; i < 94; ++i) {
    SCOPED_TRACE(static_cast<char>(33 + i));
    EXPECT_TRUE(tarsel::isImageValid(font->firstGlyphSlot + i));
    EXPECT_GE(font->advance[i], 3);
    EXPECT_LE(font->advance[i], kGameFont.cellWidth + 1);
  }
  // Proportional: narrow glyphs advance less than wide ones.
  EXPECT_LT(advance('i'), advance('m'));
  EXPECT_LT(advance('.'), advance('W'));
  EXPECT_LT(advance('l'), advance('M'));
  const uint16_t title = tarsel::textWidth("Meadowlex High Scores", 0);
  EXPECT_GT(title, 120);
  EXPECT_LT(title, 230);  // fits the 240-pixel screen
}

}  // namespace
