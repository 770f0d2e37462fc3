// Cutting sprites: cropping with the negated origin, brightness masks, soft
// edges and outlines, on small sheets built in the test.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "draw_reference.h"
#include "gfx/draw.h"
#include "gfx_core_fixture.h"

using namespace tarsel;

namespace {

// Slot numbers shared by every test: the sheet that is built, and the sprite cut from it.
constexpr uint32_t kSheet = 1;
constexpr uint32_t kSprite = 2;

// Each test runs on a 240 by 320 16-bit screen; key_ holds the colour key that marks transparent
// pixels.
class CutTest : public gfxtest::GfxCoreTest {
 protected:
  void SetUp() override {
    gfxtest::GfxCoreTest::SetUp();
    ASSERT_TRUE(setScreenMode(240, 320, 16, 1));
    key_ = colourKey();
  }

  // A sheet of key pixels with the listed pixels set.
  struct Dot {
    int x, y;
    uint16_t colour;
  };
  void makeSheet(int w, int h, const std::vector<Dot>& dots) {
    ASSERT_TRUE(createImage(kSheet, static_cast<uint16_t>(w), static_cast<uint16_t>(h), 16));
    fillImage(kSheet, key_, 0);
    for (const Dot& d : dots) word(kSheet, d.x, d.y) = d.colour;
    // The pixels were written directly, so the slot's key-pixel flag is recomputed from them.
    refreshKeyFlag(kSheet);
  }
  // A sheet from rows of text: '#' a solid pixel (a colour varying by place), '.' the key.
  void makeShape(const std::vector<const char*>& rows) {
    std::vector<Dot> dots;
    for (size_t y = 0; y < rows.size(); ++y) {
      for (size_t x = 0; rows[y][x] != 0; ++x) {
        if (rows[y][x] == '#') dots.push_back({int(x), int(y), static_cast<uint16_t>(0x1234 + 0x0841 * (x + 3 * y))});
      }
    }
    // The width comes from the first row, so every row must be as long as the first.
    makeSheet(int(std::strlen(rows[0])), int(rows.size()), dots);
  }
  // A reference into the 16-bit pixel store, row-major with imageWidth as the stride; it is only
  // meaningful for 2-byte images.
  static uint16_t& word(uint32_t slot, int x, int y) {
    return reinterpret_cast<uint16_t*>(imagePixels(slot))[size_t(y) * imageWidth(slot) + x];
  }

  uint16_t key_ = 0;
};

// Rectangles are left, top, right, bottom with right and bottom exclusive: a single pixel at (2,1)
// crops to {2,1,3,2}.
struct CropCase {
  const char* name;
  std::vector<const char*> rows;
  Rect in;
  bool ok;
  Rect out;
};

TEST_F(CutTest, CropToContentFindsTheExactBoundingBox) {
  // In the "inner rectangle" case the corner pixels lie outside the input, so only (1,1) and (4,1)
  // bound the result. The failures are right past the width, a negative left, and zero width.
  const CropCase cases[] = {
      {"one pixel", {".....", "..#..", "....."}, {0, 0, 5, 3}, true, {2, 1, 3, 2}},
      {"corners", {"#...", "....", "...#"}, {0, 0, 4, 3}, true, {0, 0, 4, 3}},
      // Content only in the first remaining row and column: one row and one column are kept.
      {"first row only", {"...", "#..", "...", "..."}, {0, 0, 3, 4}, true, {0, 1, 1, 2}},
      {"all key keeps the last pixel", {"...", "..."}, {0, 0, 3, 2}, true, {2, 1, 3, 2}},
      {"inner rectangle", {"#....#", ".#..#.", "......"}, {1, 1, 5, 3}, true, {1, 1, 5, 2}},
      {"past the right edge", {"..", ".."}, {0, 0, 3, 2}, false, {}},
      {"negative left", {"..", ".."}, {-1, 0, 2, 2}, false, {}},
      {"empty", {"#.", ".."}, {1, 0, 1, 2}, false, {}},
  };
  for (const CropCase& c : cases) {
    makeShape(c.rows);
    Rect r = c.in;
    EXPECT_EQ(cropToContent(kSheet, r), c.ok) << c.name;
    if (!c.ok) continue;
    EXPECT_EQ(r.left, c.out.left) << c.name;
    EXPECT_EQ(r.top, c.out.top) << c.name;
    EXPECT_EQ(r.right, c.out.right) << c.name;
    EXPECT_EQ(r.bottom, c.out.bottom) << c.name;
  }
  Rect any{0, 0, 1, 1};
  EXPECT_FALSE(cropToContent(99, any));  // an empty slot
}

TEST_F(CutTest, CroppedSpriteLandsWhereItsPixelsWereInTheSheet) {
  // The 12 by 10 sheet has content only from (4,3) to (6,5); the cut rectangle is x 2, y 1, width
  // 8, height 7.
  makeSheet(12, 10, {{4, 3, 0x1111}, {6, 5, 0x2222}, {5, 4, 0x3333}});
  const int32_t before = currentTarget();
  ASSERT_TRUE(cutImage(kSprite, kSheet, 2, 1, 8, 7, 0, 10, 0));
  // Cutting leaves the current draw target unchanged.
  EXPECT_EQ(currentTarget(), before);
  const ImageSlot* sprite = imageSlot(kSprite);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->width, 3);
  EXPECT_EQ(sprite->height, 3);
  // The cropped box starts 2 pixels right of and below the rectangle's corner, so its origin is
  // stored as -2, -2 and drawing adds that offset back.
  EXPECT_EQ(sprite->originX, -2);
  EXPECT_EQ(sprite->originY, -2);
  EXPECT_EQ(sprite->hasKeyPixels, 1);
  // Drawn at (10, 20), sheet pixel (4, 3) of a rectangle starting at (2, 1) lands on (12, 22).
  ASSERT_TRUE(createImage(0, 30, 30, 16));
  setTarget(0);
  drawImage(kSprite, 10, 20, 0, 0, -1);
  EXPECT_EQ(word(0, 12, 22), 0x1111);
  EXPECT_EQ(word(0, 13, 23), 0x3333);
  EXPECT_EQ(word(0, 14, 24), 0x2222);
  EXPECT_EQ(word(0, 13, 22), 0);  // a key pixel of the sprite leaves the target alone

  // With CUT_NO_CROP the whole 8 by 7 rectangle is kept at origin 0: sheet pixel (4,3) becomes
  // sprite pixel (2,2) and the corners stay key.
  ASSERT_TRUE(cutImage(kSprite, kSheet, 2, 1, 8, 7, CUT_NO_CROP, 10, 0));
  sprite = imageSlot(kSprite);
  EXPECT_EQ(sprite->width, 8);
  EXPECT_EQ(sprite->height, 7);
  EXPECT_EQ(sprite->originX, 0);
  EXPECT_EQ(sprite->originY, 0);
  EXPECT_EQ(word(kSprite, 2, 2), 0x1111);
  EXPECT_EQ(word(kSprite, 0, 0), key_);
}

TEST_F(CutTest, BadCutsFailAndLeaveTheSourceAlone) {
  makeSheet(6, 6, {{2, 2, 0x1234}});
  EXPECT_FALSE(cutImage(kSprite, 77, 0, 0, 2, 2, 0, 10, 0));     // empty source
  EXPECT_FALSE(cutImage(1200, kSheet, 0, 0, 2, 2, 0, 10, 0));    // destination out of range
  EXPECT_FALSE(cutImage(kSprite, kSheet, 4, 4, 3, 1, 0, 10, 0));  // past the source
  EXPECT_FALSE(cutImage(kSprite, kSheet, 4, 4, 3, 1, CUT_NO_CROP, 10, 0));
  EXPECT_FALSE(cutImage(kSprite, kSheet, 0, 0, 0, 3, 0, 10, 0));  // empty rectangle
  // Cutting a slot into itself would free the pixels being read.
  EXPECT_FALSE(cutImage(kSheet, kSheet, 0, 0, 6, 6, 0, 10, 0));
  // The refused self-cut left the sheet's pixels and size unchanged.
  ASSERT_TRUE(isImageValid(kSheet));
  EXPECT_EQ(word(kSheet, 2, 2), 0x1234);
  EXPECT_EQ(imageWidth(kSheet), 6);
}

TEST_F(CutTest, BrightnessMaskIsAddedWithoutTouchingThePixels) {
  const uint16_t white = packRgb(255, 255, 255), grey = packRgb(100, 60, 30), dark = packRgb(8, 0, 0);
  makeSheet(5, 4, {{1, 1, white}, {2, 1, grey}, {3, 2, dark}});
  ASSERT_TRUE(cutImage(kSprite, kSheet, 0, 0, 5, 4, 0, 10, 0));
  // The plain crop is 3 by 2, from (1,1) to (3,2), so six pixels are saved for comparison.
  std::vector<uint16_t> pixels(reinterpret_cast<uint16_t*>(imagePixels(kSprite)),
                               reinterpret_cast<uint16_t*>(imagePixels(kSprite)) + 3 * 2);
  ASSERT_TRUE(cutImage(kSprite, kSheet, 0, 0, 5, 4, CUT_ALPHA_FROM_BRIGHTNESS, 10, 0));
  const ImageSlot* sprite = imageSlot(kSprite);
  ASSERT_NE(sprite->mask, nullptr);
  EXPECT_EQ(0, std::memcmp(sprite->pixels, pixels.data(), pixels.size() * 2));
  // Model of the mask value: (r + g + b) * 10 / 29, clamped to 0..255.
  const auto brightness = [](uint16_t p) {
    const drawref::Rgb c = drawref::unpack(p, false);
    return std::clamp(int((c.r + c.g + c.b) * 10.0 / 29.0), 0, 255);
  };
  // The mask covers the cropped box (1, 1)-(4, 3); key pixels count by their own colour.
  EXPECT_EQ(sprite->mask[0], 255);  // white: 748 * 10 / 29 saturates
  EXPECT_EQ(sprite->mask[1], brightness(grey));
  // Mask index 5 is row 1, column 2 of the 3-wide box, which is sheet pixel (3,2).
  EXPECT_EQ(sprite->mask[5], brightness(dark));
  EXPECT_EQ(sprite->mask[2], brightness(key_));
  // The same rectangle without its crop has another size: refused.
  EXPECT_FALSE(cutImage(kSprite, kSheet, 0, 0, 5, 4, CUT_ALPHA_FROM_BRIGHTNESS | CUT_NO_CROP, 10, 0));
  // Into an empty slot the mask comes with an 8-bit image of the box.
  ASSERT_TRUE(cutImage(3, kSheet, 0, 0, 5, 4, CUT_ALPHA_FROM_BRIGHTNESS, 10, 0));
  // A slot created only for the mask holds one byte per pixel.
  EXPECT_EQ(imageSlot(3)->bytesPerPixel, 1);
  EXPECT_EQ(imageSlot(3)->mask[1], brightness(grey));
}

TEST_F(CutTest, SoftEdgeOfASquareWorkedByHand) {
  // Radius 1, w = 6 / 11, base 2, H = 10 + 24 / 11: corners (5 + 3w), edges (7 + 4w), centre (10 + 5w).
  makeShape({".....", ".###.", ".###.", ".###.", "....."});
  ASSERT_TRUE(cutImage(kSprite, kSheet, 0, 0, 5, 5, CUT_SOFT_EDGE, 10, 0));
  const ImageSlot* sprite = imageSlot(kSprite);
  ASSERT_EQ(sprite->width, 3);
  // Row-major 3 by 3: corners 139, edges 192, centre clamped at 255.
  const uint8_t expected[9] = {139, 192, 139, 192, 255, 192, 139, 192, 139};
  EXPECT_EQ(0, std::memcmp(sprite->mask, expected, 9));
}

// The soft-edge formula, written out independently.
std::vector<uint8_t> modelEdge(const std::vector<bool>& solid, int w, int h, int param, bool outline) {
  const auto dist = [](int a, int b) { return int(std::sqrt(double(a * a + b * b))); };
  // For param 10, m is 10 for a soft edge (r 1, weight 6/11, base 2) and 16 for an outline (r 2,
  // weight 6/17, base 3).
  const int m = outline ? int(param * 1.6) : param;
  const int r = std::max(m / 8, 1);
  const double weight = 6.0 / (m + 1);
  const int base = dist(r, r) + 1;
  std::vector<uint8_t> mask(size_t(w) * h);
  for (int py = 0; py < h; ++py) {
    for (int px = 0; px < w; ++px) {
      // A soft edge leaves non-solid pixels at 0, while an outline computes every pixel, so it can
      // spread into the key area.
      if (!outline && !solid[py * w + px]) continue;
      double H = 4 * weight, J = 0;
      for (int k = -r; k <= r; ++k) {
        for (int l = -r; l <= r; ++l) {
          const int M = base - dist(k, l);
          H += M;
          const int qx = px + k, qy = py + l;
          if (qx < 0 || qy < 0 || qx >= w || qy >= h || !solid[qy * w + qx]) continue;
          J += M;
          if (std::abs(k) + std::abs(l) <= 1) J += weight;
        }
      }
      // The ratio is truncated and then clamped, so a fully solid neighbourhood with J above H
      // gives 255.
      mask[py * w + px] = uint8_t(std::clamp(int(256 / H * J), 0, 255));
    }
  }
  return mask;
}

TEST_F(CutTest, SoftEdgesAndOutlinesMatchTheModel) {
  // The shape has a hole and a notch, so edges face every direction; CUT_NO_CROP keeps mask
  // indices equal to sheet indices.
  const std::vector<const char*> shape = {"..........", "...####...", "..######..", ".###..###.",
                                          "..######..", "...#.##...", "....##....", ".........."};
  makeShape(shape);
  const int w = 10, h = 8;
  std::vector<bool> solid;
  for (const char* row : shape) {
    for (int x = 0; x < w; ++x) solid.push_back(row[x] == '#');
  }
  const uint16_t outlineColour = packRgb(20, 40, 200);
  for (int param : {1, 10, 24, 40}) {
    for (bool outline : {false, true}) {
      const uint8_t flags = (outline ? CUT_OUTLINE : CUT_SOFT_EDGE) | CUT_NO_CROP;
      ASSERT_TRUE(cutImage(kSprite, kSheet, 0, 0, w, h, flags, static_cast<uint16_t>(param), outlineColour));
      const std::vector<uint8_t> expected = modelEdge(solid, w, h, param, outline);
      const ImageSlot* sprite = imageSlot(kSprite);
      for (int i = 0; i < w * h; ++i) {
        ASSERT_EQ(sprite->mask[i], expected[i]) << "param " << param << " outline " << outline << " at " << i;
        uint16_t colour = word(kSheet, i % w, i / w);
        const int a = expected[i];
        // Only partly covered outline pixels change colour: key pixels take the outline colour,
        // and solid ones are blended toward it twice (first p*a + o*(255 - a), then p*a + that *
        // (255 - a), each shifted down 8).
        if (outline && a > 0 && a < 255) {
          if (colour == key_) {
            colour = outlineColour;
          } else {
            const drawref::Rgb p = drawref::unpack(colour, false), o = drawref::unpack(outlineColour, false);
            const auto twice = [a](int pc, int oc) { return (pc * a + ((pc * a + oc * (255 - a)) >> 8) * (255 - a)) >> 8; };
            colour = drawref::pack({twice(p.r, o.r), twice(p.g, o.g), twice(p.b, o.b)}, false);
          }
        }
        ASSERT_EQ(word(kSprite, i % w, i / w), colour) << "param " << param << " outline " << outline << " at " << i;
      }
    }
  }
  // Outlines never crop, even without CUT_NO_CROP.
  ASSERT_TRUE(cutImage(kSprite, kSheet, 0, 0, w, h, CUT_OUTLINE, 10, outlineColour));
  EXPECT_EQ(imageWidth(kSprite), w);
  EXPECT_EQ(imageSlot(kSprite)->originX, 0);
}

TEST_F(CutTest, SoftEdgeParameterIsBoundedSoHugeValuesStayCheap) {
  makeShape({"......", ".####.", ".####.", "......"});
  // The parameter is capped at kMaxSoftEdgeParam, so 65535 must give the same mask as the cap.
  ASSERT_TRUE(cutImage(kSprite, kSheet, 0, 0, 6, 4, CUT_OUTLINE, kMaxSoftEdgeParam, 0));
  const std::vector<uint8_t> bounded(imageSlot(kSprite)->mask, imageSlot(kSprite)->mask + 24);
  ASSERT_TRUE(cutImage(kSprite, kSheet, 0, 0, 6, 4, CUT_OUTLINE, 65535, 0));
  EXPECT_EQ(std::vector<uint8_t>(imageSlot(kSprite)->mask, imageSlot(kSprite)->mask + 24), bounded);
}

TEST_F(CutTest, OtherDepthsCutByBytesButGetNoMask) {
  ASSERT_TRUE(createImage(kSheet, 4, 3, 24));
  // The 4 by 3 24-bit sheet has a row stride of 12 bytes, and each byte holds its own index.
  for (int i = 0; i < 36; ++i) imagePixels(kSheet)[i] = static_cast<uint8_t>(i);
  ASSERT_TRUE(cutImage(kSprite, kSheet, 1, 1, 2, 2, 0, 10, 0));  // 24-bit: copied uncropped
  ASSERT_EQ(imageSlot(kSprite)->bytesPerPixel, 3);
  // Rows 1 and 2 from x 1: bytes 12 + 3 to 20 and 24 + 3 to 32.
  const uint8_t expected[12] = {15, 16, 17, 18, 19, 20, 27, 28, 29, 30, 31, 32};
  EXPECT_EQ(0, std::memcmp(imagePixels(kSprite), expected, 12));
  // Soft edges need a 16-bit source, so this cut is refused.
  EXPECT_FALSE(cutImage(kSprite, kSheet, 1, 1, 2, 2, CUT_SOFT_EDGE, 10, 0));
}

}  // namespace
