// Pixels and Bresenham lines on the current target.
#include <set>
#include <utility>
#include <vector>

#include "gfx/draw.h"
#include "gfx_core_fixture.h"

using namespace tarsel;

namespace {

// The target is 12 by 9, so painted() maps a row-major index i to column i % 12 and row i / 12.
constexpr int kWidth = 12;
constexpr int kHeight = 9;

class ShapesTest : public gfxtest::GfxCoreTest {
 protected:
  // Each test starts with slot 0 created as a 16-bit image and set as the target; a failed
  // creation stops the test before any drawing.
  void SetUp() override {
    gfxtest::GfxCoreTest::SetUp();
    ASSERT_TRUE(createImage(0, kWidth, kHeight, 16));
    setTarget(0);
  }
  // Collects every pixel of slot 0 equal to colour, so a test can compare the exact set of points
  // drawn.
  static std::set<std::pair<int, int>> painted(uint16_t colour) {
    std::set<std::pair<int, int>> points;
    const auto* pixels = reinterpret_cast<const uint16_t*>(imagePixels(0));
    for (int i = 0; i < kWidth * kHeight; ++i) {
      if (pixels[i] == colour) points.insert({i % kWidth, i / kWidth});
    }
    return points;
  }
};

TEST_F(ShapesTest, PixelsAreWrittenAndReadOnlyInsideTheTarget) {
  putPixel(3, 4, 0xABCD);
  Colour out = 1;
  EXPECT_EQ(getPixel(out, 3, 4), 0xABCD);
  EXPECT_EQ(out, 0xABCD);
  // Points one step past each edge, and 65539, which equals column 3 if cut to 16 bits.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {kWidth, 0}, {0, kHeight}, {65536 + 3, 4}}) {
    putPixel(x, y, 0x1111);
    out = 7;
    // Reads outside the target return 0 and also set out to 0.
    EXPECT_EQ(getPixel(out, x, y), 0) << x << ", " << y;
    EXPECT_EQ(out, 0);
  }
  EXPECT_TRUE(painted(0x1111).empty());
}

TEST_F(ShapesTest, LinesFollowBresenhamAndClipPointByPoint) {
  struct Case {
    int x0, y0, x1, y1;
    std::set<std::pair<int, int>> points;
  };
  const Case cases[] = {
      {0, 0, 0, 0, {{0, 0}}},
      {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},  // x-major
      {5, 2, 0, 0, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},  // backwards
      {1, 1, 3, 5, {{1, 1}, {2, 2}, {2, 3}, {3, 4}, {3, 5}}},          // y-major
      {2, 2, 5, 5, {{2, 2}, {3, 3}, {4, 4}, {5, 5}}},                  // diagonal takes the y-major branch
      {-3, 1, 2, 1, {{0, 1}, {1, 1}, {2, 1}}},                         // leaves the target on the left
      {10, 7, 14, 11, {{10, 7}, {11, 8}}},                             // and at the bottom right
  };
  for (const Case& c : cases) {
    // Clearing to 0 before each case leaves only this line's pixels for painted() to find.
    fillImage(0, 0, 0);
    drawLine(static_cast<int16_t>(c.x0), static_cast<int16_t>(c.y0), static_cast<int16_t>(c.x1),
             static_cast<int16_t>(c.y1), 0xF800, 0);
    EXPECT_EQ(painted(0xF800), c.points) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
  }
}

TEST_F(ShapesTest, HalfBlendLinesMixWithTheTargetInBothFamilies) {
  // Types 5 and 1 select the 5-6-5 and 5-5-5 pixel families.
  for (uint8_t type : {uint8_t{5}, uint8_t{1}}) {
    ASSERT_TRUE(setPixelFormat(type));
    fillImage(0, 0xFFFF, 0);
    drawLine(0, 0, 3, 0, 0x0000, LINE_HALF_BLEND);
    Colour out = 0;
    EXPECT_EQ(getPixel(out, 2, 0), halfMask()) << int(type);  // half of white plus half of black
    // The line ends at column 3, so column 4 keeps its white.
    EXPECT_EQ(getPixel(out, 4, 0), 0xFFFF);
  }
}

}  // namespace
