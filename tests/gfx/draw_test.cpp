// drawImage and drawImageRegion against the per-pixel model of
// draw_reference.h: every mode, both pixel families, clipping on all four
// edges, origins, the key flag, and every percent boundary.
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "draw_reference.h"
#include "gfx/draw.h"
#include "gfx/draw_spans.h"
#include "gfx_core_fixture.h"

using namespace tarsel;

namespace {

constexpr uint32_t kTarget = 0;
constexpr uint32_t kSource = 1;
constexpr int kTargetWidth = 29;
constexpr int kTargetHeight = 21;

const uint8_t kModes[] = {
    0,
    DRAW_OPAQUE,
    DRAW_SILHOUETTE,
    DRAW_SILHOUETTE | DRAW_OPAQUE,
    DRAW_TINT,
    DRAW_TINT | DRAW_OPAQUE,
    DRAW_BLEND,
    DRAW_BLEND | DRAW_OPAQUE,
    DRAW_TINTED,
    DRAW_TINTED | DRAW_OPAQUE,
    DRAW_ALPHA,
    DRAW_ALPHA | DRAW_SILHOUETTE,
    DRAW_ALPHA | DRAW_OPAQUE | DRAW_BLEND,  // alpha ignores everything but the silhouette bit
    DRAW_TINT | DRAW_BLEND,                 // no such combination: nothing
    32,                                     // unknown bit: nothing
};
const int kPercents[] = {-1, -7, 0, 1, 2, 3, 47, 48, 49, 50, 51, 52, 53, 97, 98, 99, 100, 150};

struct Size {
  int w, h;
};
// Rows shorter than, equal to and longer than the eight- and sixteen-pixel
// vector groups, with and without an overlapping last group.
const Size kSizes[] = {{5, 4}, {8, 3}, {19, 9}, {16, 2}, {13, 3}, {37, 5}};

std::string describe(const drawref::Call& c, bool is555, const drawref::Image& src) {
  return std::string(is555 ? "5-5-5" : "5-6-5") + (c.region ? " region" : " image") + " mode " +
         std::to_string(c.mode) + " percent " + std::to_string(c.percent) + " at (" + std::to_string(c.x) + ", " +
         std::to_string(c.y) + ") src " + std::to_string(src.width) + "x" + std::to_string(src.height) + " rect (" +
         std::to_string(c.srcX) + ", " + std::to_string(c.srcY) + ", " + std::to_string(c.w) + ", " +
         std::to_string(c.h) + ") keyflag " + std::to_string(src.hasKeyPixels) + " mask " +
         std::to_string(!src.mask.empty());
}

class DrawTest : public gfxtest::GfxCoreTest {
 protected:
  void SetUp() override {
    gfxtest::GfxCoreTest::SetUp();
    ASSERT_TRUE(createImage(kTarget, kTargetWidth, kTargetHeight, 16));
    setTarget(kTarget);
  }

  void useFamily(bool is555) {
    family555_ = is555;
    ASSERT_TRUE(setPixelFormat(is555 ? 1 : 5));
    setColourKey(128, 0, 168);
    key_ = colourKey();
    palette_.clear();
    for (int i = 0; i < 6; ++i) palette_.push_back(randomPixel());
  }

  // Raw 16-bit values (bit 15 of a 5-5-5 pixel included), half of them from a
  // small palette so that source and target often hold equal pixels.
  uint16_t randomPixel() { return static_cast<uint16_t>(random_()); }
  uint16_t mixedPixel() { return random_() % 2 ? palette_[random_() % palette_.size()] : randomPixel(); }

  // Mask rows of runs: clear, opaque, random, and values next to the
  // thresholds h = 3 and h = 251 for the biases of the tested percents.
  uint8_t maskRun(int& left, uint8_t& value) {
    if (left-- > 0) return value;
    left = static_cast<int>(random_() % 12);
    static const uint8_t nearThresholds[] = {2,   3,   4,   5,   6,   7,   9,   10,  128, 129, 130, 131, 132,
                                             134, 135, 136, 137, 138, 139, 249, 250, 251, 252, 253, 254};
    switch (random_() % 6) {
      case 0: value = 0; break;
      case 1: value = 255; break;
      case 2: value = static_cast<uint8_t>(random_()); break;
      default: value = nearThresholds[random_() % std::size(nearThresholds)]; left = 0; break;
    }
    return value;
  }

  drawref::Image makeSource(Size size, bool withMask) {
    drawref::Image img;
    img.width = size.w;
    img.height = size.h;
    int left = 0;
    uint8_t value = 0;
    for (int i = 0; i < size.w * size.h; ++i) {
      img.pixels.push_back(random_() % 5 == 0 ? key_ : mixedPixel());
      if (withMask) img.mask.push_back(maskRun(left, value));
    }
    return img;
  }

  void load(const drawref::Image& img) {
    ASSERT_TRUE(createImage(kSource, static_cast<uint16_t>(img.width), static_cast<uint16_t>(img.height), 16));
    std::memcpy(imagePixels(kSource), img.pixels.data(), img.pixels.size() * 2);
    ImageSlot* slot = imageSlot(kSource);
    slot->originX = static_cast<int16_t>(img.originX);
    slot->originY = static_cast<int16_t>(img.originY);
    slot->hasKeyPixels = img.hasKeyPixels ? 1 : 0;
    if (!img.mask.empty()) {
      ASSERT_TRUE(createMask(kSource, static_cast<uint16_t>(img.width), static_cast<uint16_t>(img.height)));
      std::memcpy(imageSlot(kSource)->mask, img.mask.data(), img.mask.size());
    }
  }

  // The image as cutting leaves a mask-only sprite: an 8-bit slot holding
  // nothing but the mask (its pixels are never drawn).
  void loadMaskOnly(const drawref::Image& img) {
    freeImage(kSource);
    ASSERT_TRUE(createMask(kSource, static_cast<uint16_t>(img.width), static_cast<uint16_t>(img.height)));
    ASSERT_EQ(imageSlot(kSource)->bytesPerPixel, 1);
    std::memcpy(imageSlot(kSource)->mask, img.mask.data(), img.mask.size());
  }

  void fillTarget() {
    base_.resize(kTargetWidth * kTargetHeight);
    for (auto& p : base_) p = mixedPixel();
    std::memcpy(imagePixels(kTarget), base_.data(), base_.size() * 2);
  }

  // Runs one call on a fresh target and compares every pixel with the model.
  ::testing::AssertionResult drawsLikeModel(const drawref::Image& src, const drawref::Call& c) {
    fillTarget();
    std::vector<uint16_t> expected = base_;
    drawref::draw(expected, kTargetWidth, kTargetHeight, src, c, key_, family555_);
    const int32_t returned = c.region ? drawImageRegion(kSource, c.srcX, c.srcY, c.w, c.h, c.x, c.y, c.mode,
                                                        c.colour, static_cast<int16_t>(c.percent))
                                      : drawImage(kSource, c.x, c.y, c.mode, c.colour, static_cast<int16_t>(c.percent));
    if (returned != static_cast<int32_t>(kTarget)) return ::testing::AssertionFailure() << "returned " << returned;
    const auto* got = reinterpret_cast<const uint16_t*>(imagePixels(kTarget));
    for (int i = 0; i < kTargetWidth * kTargetHeight; ++i) {
      if (got[i] != expected[i]) {
        return ::testing::AssertionFailure()
               << describe(c, family555_, src) << ": pixel (" << i % kTargetWidth << ", " << i / kTargetWidth
               << ") is " << std::hex << got[i] << ", expected " << expected[i] << " (was " << base_[i]
               << ", colour " << c.colour << ")";
      }
    }
    return ::testing::AssertionSuccess();
  }

  void TearDown() override {
    allowWideKernels(true);
    allowMaskedKernels(true);
    gfxtest::GfxCoreTest::TearDown();
  }

  std::mt19937 random_{20240611};
  bool family555_ = false;
  uint16_t key_ = 0;
  std::vector<uint16_t> palette_;
  std::vector<uint16_t> base_;
};

// The kernel builds the model tests run with: the widest the machine has,
// the AVX2 build without the AVX-512 kernels, and the baseline build (on a
// machine without AVX-512 or AVX2 some runs are the same).
enum class KernelBuild { Wide, Avx2, Baseline };

class DrawModelTest : public DrawTest, public ::testing::WithParamInterface<KernelBuild> {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    allowWideKernels(GetParam() != KernelBuild::Baseline);
    allowMaskedKernels(GetParam() == KernelBuild::Wide);
  }
};

std::string kernelBuildName(const ::testing::TestParamInfo<KernelBuild>& info) {
  if (info.param == KernelBuild::Wide) return "Wide";
  return info.param == KernelBuild::Avx2 ? "Avx2" : "Baseline";
}

INSTANTIATE_TEST_SUITE_P(Kernels, DrawModelTest,
                         ::testing::Values(KernelBuild::Wide, KernelBuild::Avx2, KernelBuild::Baseline),
                         kernelBuildName);

TEST_P(DrawModelTest, WholeImagesMatchTheModelInEveryModePercentFamilyAndClipping) {
  // Interior, each edge, each corner, and fully outside on either side.
  const int positions[][2] = {{5, 6},   {-7, 3},  {kTargetWidth - 6, 4}, {3, -5}, {2, kTargetHeight - 3},
                              {-3, -2}, {kTargetWidth - 4, kTargetHeight - 2},  {kTargetWidth, 0},
                              {0, kTargetHeight}, {-19, 0}, {0, -9}};
  for (bool is555 : {false, true}) {
    useFamily(is555);
    for (Size size : kSizes) {
      for (bool keyFlag : {true, false}) {
        drawref::Image src = makeSource(size, true);
        src.hasKeyPixels = keyFlag;
        src.originX = keyFlag ? 0 : -2;
        src.originY = keyFlag ? 0 : 3;
        load(src);
        for (uint8_t mode : kModes) {
          for (int percent : kPercents) {
            for (const auto& pos : positions) {
              drawref::Call c;
              c.mode = mode;
              c.percent = percent;
              c.x = pos[0];
              c.y = pos[1];
              c.colour = mixedPixel();
              ASSERT_TRUE(drawsLikeModel(src, c));
            }
          }
        }
      }
    }
  }
}

TEST_P(DrawModelTest, RegionsMatchTheModelIncludingRectanglesPastTheSource) {
  for (bool is555 : {false, true}) {
    useFamily(is555);
    for (Size size : kSizes) {
      const drawref::Image src = makeSource(size, true);
      load(src);
      for (uint8_t mode : kModes) {
        for (int percent : kPercents) {
          drawref::Call c;
          c.region = true;
          c.mode = mode;
          c.percent = percent;
          c.colour = mixedPixel();
          c.srcX = static_cast<int>(random_() % (size.w + 4)) - 2;
          c.srcY = static_cast<int>(random_() % (size.h + 4)) - 2;
          c.w = static_cast<int>(random_() % (size.w + 5)) - 1;
          c.h = static_cast<int>(random_() % (size.h + 5)) - 1;
          c.x = static_cast<int>(random_() % (kTargetWidth + size.w)) - size.w;
          c.y = static_cast<int>(random_() % (kTargetHeight + size.h)) - size.h;
          ASSERT_TRUE(drawsLikeModel(src, c));
        }
      }
    }
  }
}

TEST_P(DrawModelTest, AlphaWithoutAMaskFallsBackToTheOtherBits) {
  for (bool is555 : {false, true}) {
    useFamily(is555);
    const drawref::Image src = makeSource({19, 9}, false);
    load(src);
    for (bool region : {false, true}) {
      for (uint8_t mode : {DRAW_ALPHA, uint8_t(DRAW_ALPHA | DRAW_BLEND), uint8_t(DRAW_ALPHA | DRAW_SILHOUETTE)}) {
        for (int percent : kPercents) {
          drawref::Call c;
          c.region = region;
          c.srcX = 1, c.srcY = 1, c.w = 17, c.h = 7;
          c.x = 4, c.y = 3, c.mode = mode, c.percent = percent, c.colour = mixedPixel();
          ASSERT_TRUE(drawsLikeModel(src, c));
        }
      }
    }
  }
}

// A few results worked out by hand, so that the model itself is checked.
TEST_F(DrawTest, HandWorkedPixels565) {
  useFamily(false);
  struct Case {
    uint8_t mode;
    int percent;
    uint16_t src, dst, colour;
    uint8_t mask;
    uint16_t expected;
  };
  const Case cases[] = {
      // 30 %: a = 76, i = 179; white over black gives (173, 176, 173) -> 21, 44, 21.
      {DRAW_BLEND, 30, 0xFFFF, 0x0000, 0, 255, (21 << 11) | (44 << 5) | 21},
      {DRAW_BLEND, 1, 0xFFFF, 0x0000, 0, 255, 0xFFFF},   // below 2: plain copy
      {DRAW_BLEND, 99, 0xFFFF, 0x0000, 0, 255, 0x0000},  // above 98: nothing
      {DRAW_BLEND, 50, 0xFFFF, 0x0000, 0, 255, 0x7BEF},  // half blend
      // Where the half blend and the 50 % mix differ: blue 2 and 2 halve to 1 + 1,
      // while (16 * 128 + 16 * 127) >> 8 = 15 would give blue 1.
      {DRAW_BLEND, 50, 0x0802, 0x0002, 0, 255, 0x0002},
      {DRAW_TINT, 50, 0xFFFF, 0x0002, 0x0802, 255, 0x0002},
      {DRAW_TINTED, 50, 0x0802, 0x0000, 0x0002, 255, 0x0002},
      {DRAW_BLEND, 50, 0x1234, 0x1234, 0, 255, 0x1234},  // equal pixels left alone
      {DRAW_TINT, 0, 0x0000, 0xFFFF, 0xF800, 255, 0xF800},   // 0 %: the shape in the colour
      {DRAW_TINTED, 100, 0x07E0, 0x0000, 0x001F, 255, 0x001F},  // q = 0: silhouette
      {DRAW_TINTED, 0, 0x07E0, 0x0000, 0x001F, 255, 0x07E0},    // q = 100: plain image
      {DRAW_SILHOUETTE, -1, 0x8015, 0x0000, 0xFFFF, 255, 0x0000},  // the key is not counted
      // Alpha at 100 %: mask 128 mixes white into black with h = 128: 248 * 128 >> 8 = 124.
      {DRAW_ALPHA, -1, 0xFFFF, 0x0000, 0, 128, (15 << 11) | (31 << 5) | 15},
      {DRAW_ALPHA, -1, 0xFFFF, 0x0000, 0, 252, 0xFFFF},  // h > 251 copies
      {DRAW_ALPHA, -1, 0xFFFF, 0x0000, 0, 3, 0x0000},    // h <= 3 leaves the target
      {DRAW_ALPHA, 50, 0xFFFF, 0x0000, 0, 131, 0x0000},  // bias 127: h = 4 - 0 -> mixes to black
      // Black over white at 50 %: h = 4 mixes (248 * 251 >> 8 = 243, 252 * 251 >> 8 = 247),
      // h = 3 leaves the target.
      {DRAW_ALPHA, 50, 0x0000, 0xFFFF, 0, 131, (30 << 11) | (61 << 5) | 30},
      {DRAW_ALPHA, 50, 0x0000, 0xFFFF, 0, 130, 0xFFFF},
  };
  ASSERT_TRUE(createImage(kSource, 1, 1, 16));
  ASSERT_TRUE(createMask(kSource, 1, 1));
  for (const Case& c : cases) {
    std::memcpy(imagePixels(kSource), &c.src, 2);
    imageSlot(kSource)->mask[0] = c.mask;
    refreshKeyFlag(kSource);
    std::memcpy(imagePixels(kTarget), &c.dst, 2);
    drawImage(kSource, 0, 0, c.mode, c.colour, static_cast<int16_t>(c.percent));
    uint16_t got;
    std::memcpy(&got, imagePixels(kTarget), 2);
    EXPECT_EQ(got, c.expected) << "mode " << int(c.mode) << " percent " << c.percent;
  }
}

TEST_F(DrawTest, ClippedDrawsTouchOnlyTheVisiblePartAndInvalidSlotsNothing) {
  useFamily(false);
  // A 10-wide image at x = -5 puts its right five columns at target columns 0..4.
  ASSERT_TRUE(createImage(kSource, 10, 1, 16));
  auto* src = reinterpret_cast<uint16_t*>(imagePixels(kSource));
  for (int i = 0; i < 10; ++i) src[i] = static_cast<uint16_t>(100 + i);
  refreshKeyFlag(kSource);
  fillImage(kTarget, 7, 0);
  drawImage(kSource, -5, 0, 0, 0, -1);
  const auto* dst = reinterpret_cast<const uint16_t*>(imagePixels(kTarget));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(dst[i], 105 + i);
  EXPECT_EQ(dst[5], 7);
  EXPECT_EQ(drawImage(77, 0, 0, 0, 0, -1), 0);  // empty slot: nothing, the target index back
  EXPECT_EQ(drawImage(100000, 0, 0, 0, 0, -1), 0);
  EXPECT_EQ(dst[0], 105);
}

TEST_P(DrawModelTest, MaskOnlyImagesDrawTheColourByTheirMask) {
  const int positions[][2] = {{4, 3}, {-6, 2}, {kTargetWidth - 5, kTargetHeight - 2}};
  for (bool is555 : {false, true}) {
    useFamily(is555);
    for (Size size : kSizes) {
      const drawref::Image src = makeSource(size, true);
      loadMaskOnly(src);
      for (int percent : kPercents) {
        for (const auto& pos : positions) {
          for (bool region : {false, true}) {
            drawref::Call c;
            c.region = region;
            c.w = size.w - 1;
            c.h = size.h;
            c.srcX = 1;
            c.mode = DRAW_ALPHA | DRAW_SILHOUETTE;
            c.percent = percent;
            c.x = pos[0];
            c.y = pos[1];
            c.colour = mixedPixel();
            ASSERT_TRUE(drawsLikeModel(src, c));
          }
        }
      }
    }
  }
}

TEST_F(DrawTest, ImagesThatAreNot16BitAreNeitherReadNorWrittenAsWords) {
  useFamily(false);
  ASSERT_TRUE(createImage(kSource, 3, 3, 8));  // one byte per pixel
  ASSERT_TRUE(createMask(kSource, 3, 3));
  std::memset(imageSlot(kSource)->mask, 255, 9);
  fillImage(kTarget, 0x1111, 0);
  for (uint8_t mode : kModes) {
    if (mode == (DRAW_ALPHA | DRAW_SILHOUETTE)) continue;  // reads only the mask: see MaskOnlyImages...
    drawImage(kSource, 0, 0, mode, 0xFFFF, -1);
  }
  const auto* target = reinterpret_cast<const uint16_t*>(imagePixels(kTarget));
  for (int i = 0; i < kTargetWidth * kTargetHeight; ++i) ASSERT_EQ(target[i], 0x1111) << "pixel " << i;
  // An 8-bit target takes nothing either, and an opaque copy between equal depths works byte for byte.
  ASSERT_TRUE(createImage(2, 3, 3, 8));
  setTarget(2);
  fillImage(kSource, 0x42, 0);
  drawImage(kSource, 0, 0, DRAW_OPAQUE, 0, -1);
  EXPECT_EQ(imagePixels(2)[8], 0x42);
  ASSERT_TRUE(createImage(kSource, 3, 3, 16));
  drawImage(kSource, 0, 0, DRAW_BLEND, 0, 30);
  EXPECT_EQ(imagePixels(2)[8], 0x42);
}

}  // namespace
