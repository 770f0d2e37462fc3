// Touch regions: containment with inclusive edges, tie-breaks, disabling and
// the table's lifetime.
#include <gtest/gtest.h>

#include "app/input.h"
#include "app/touch.h"

using namespace tarsel;

namespace {

class Touch : public ::testing::Test {
 protected:
  // Each test gets a fresh 120-entry table, and TearDown frees it so later tests start with none.
  void SetUp() override {
    resetRegions();
    setRegionCount(120);
    ASSERT_TRUE(allocateRegions());
  }
  void TearDown() override { resetRegions(); }
};

TEST_F(Touch, RegionIncludesItsRightAndBottomEdges) {
  defineRegion(0, 10, 10, 20, 20);
  struct Case {
    int16_t x, y;
    int region;
  };
  // A region at (10, 10) with size 20 spans 10 to 30 on both axes. Both 30s are inside; 31 and 9
  // are outside.
  const Case cases[] = {{10, 10, 0}, {30, 30, 0}, {30, 10, 0}, {31, 30, -1}, {9, 10, -1}, {20, 31, -1}};
  for (const Case& c : cases) EXPECT_EQ(regionAt(c.x, c.y, false), c.region) << c.x << "," << c.y;
}

TEST_F(Touch, OverlapsResolveByLowestOrHighestIndex) {
  defineRegion(3, 0, 0, 50, 50);
  defineRegion(5, 20, 20, 50, 50);
  EXPECT_EQ(regionAt(25, 25, false), 3);
  // With the last argument true, the highest matching index (5) wins; otherwise the lowest (3)
  // does.
  EXPECT_EQ(regionAt(25, 25, true), 5);
  disableRegion(3);
  EXPECT_EQ(regionAt(25, 25, false), 5);
  ASSERT_NE(regionRecord(3), nullptr);
  EXPECT_EQ(regionRecord(3)->rect.right, 50);  // the rectangle stays
  disableAllRegions();
  EXPECT_EQ(regionAt(25, 25, true), -1);
}

TEST_F(Touch, NegativePointsAndBadIndicesMatchNothing) {
  defineRegion(0, 0, 0, 100, 100);
  // x = -1 lies outside even a region that starts at 0.
  EXPECT_EQ(regionAt(-1, 5, false), -1);
  // Indices 120 and -1 fall outside the 120-entry table and are ignored, as is disabling 500, so
  // region 0 still matches.
  defineRegion(120, 0, 0, 10, 10);
  defineRegion(-1, 0, 0, 10, 10);
  EXPECT_EQ(regionRecord(120), nullptr);
  disableRegion(500);
  EXPECT_EQ(regionAt(5, 5, false), 0);
  pointerMoved(50, 60);
  // regionAtPointer tests the position last given to pointerMoved.
  EXPECT_EQ(regionAtPointer(false), 0);
}

TEST_F(Touch, CountIsFixedOnceTheTableExists) {
  // The count cannot change while the table exists. After freeRegions it reads 0 and definitions
  // are ignored.
  setRegionCount(10);
  EXPECT_EQ(regionCount(), 120);
  freeRegions();
  EXPECT_EQ(regionCount(), 0);
  defineRegion(0, 0, 0, 5, 5);
  EXPECT_EQ(regionAt(1, 1, false), -1);
  setRegionCount(4);
  ASSERT_TRUE(allocateRegions());
  defineRegion(3, 0, 0, 5, 5);
  // Index 4 is past the new four-entry table, so only region 3 is defined.
  defineRegion(4, 0, 0, 5, 5);
  EXPECT_EQ(regionAt(1, 1, true), 3);
}

TEST(RectContains, EdgesAreInside) {
  // Points on any of the four edges at -5 and 5 count as inside.
  Rect r{-5, -5, 5, 5};
  EXPECT_TRUE(rectContains(r, -5, 5));
  EXPECT_TRUE(rectContains(r, 5, -5));
  EXPECT_FALSE(rectContains(r, 6, 0));
  EXPECT_FALSE(rectContains(r, 0, -6));
}

}  // namespace
