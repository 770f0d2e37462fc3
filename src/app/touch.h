// Touch regions: numbered rectangles of the logical screen that a screen
// declares as tappable. The table holds regionCount regions (200 unless set
// before start-up), allocated at start-up with every region cleared and freed
// at release. Invalid indices, and every call while the table is absent, are
// ignored; regionAt then returns -1.
#pragma once

#include <cstdint>

#include "gfx/rect.h"

namespace tarsel {

constexpr int16_t kDefaultRegionCount = 200;

struct TouchRegion {
  Rect rect;
  uint8_t enabled = 0;
};

// Sets the table size while the table does not exist; ignored afterwards.
void setRegionCount(int16_t n);
// The table size.
int16_t regionCount();
// Allocates the cleared table (start-up); false (table absent) on failure.
bool allocateRegions();
// Frees the table and sets the count to 0 (release).
void freeRegions();
// Defines and enables region index covering x..x+width, y..y+height.
void defineRegion(int16_t index, int16_t x, int16_t y, uint16_t width, uint16_t height);
// Disables region index (its rectangle stays).
void disableRegion(int16_t index);
// Disables every region.
void disableAllRegions();
// Index of an enabled region containing (x, y), lowest (or highest when
// lastMatch) first; -1 when none. Negative coordinates lie in no region.
int regionAt(int16_t x, int16_t y, bool lastMatch);
// regionAt at the pointer position.
int regionAtPointer(bool lastMatch);
// True when left <= x <= right and top <= y <= bottom.
bool rectContains(const Rect& rect, int32_t x, int32_t y);
// The region record, or null for an invalid index (tests and debugging).
const TouchRegion* regionRecord(int16_t index);

// Frees the table and restores the default count (tests).
void resetRegions();

}  // namespace tarsel
