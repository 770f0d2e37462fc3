// Touch regions: a table of numbered rectangles allocated at start-up.
#include "app/touch.h"

#include <new>

#include "app/input.h"

namespace tarsel {

namespace {

// The size may change only while regions is null, so once allocated the array always holds count
// entries; every access checks regions first.
struct RegionTable {
  int16_t count = kDefaultRegionCount;
  TouchRegion* regions = nullptr;  // count entries once allocated
};

RegionTable table;

// Taking int lets a negative int16_t index fail the range test instead of wrapping.
bool validIndex(int index) { return table.regions != nullptr && index >= 0 && index < table.count; }

}  // namespace

void setRegionCount(int16_t n) {
  // A zero or negative n is stored as given; allocateRegions then refuses to allocate.
  if (table.regions == nullptr) table.count = n;
}

int16_t regionCount() { return table.count; }

bool allocateRegions() {
  if (table.regions != nullptr) return true;
  if (table.count <= 0) return false;
  // The trailing () value-initializes each region, so all start disabled, and nothrow yields null
  // instead of throwing.
  table.regions = new (std::nothrow) TouchRegion[table.count]();
  return table.regions != nullptr;
}

void freeRegions() {
  delete[] table.regions;
  table.regions = nullptr;
  // With count 0 a later allocateRegions fails until setRegionCount or resetRegions sets a size
  // again.
  table.count = 0;
}

void defineRegion(int16_t index, int16_t x, int16_t y, uint16_t width, uint16_t height) {
  if (!validIndex(index)) return;
  TouchRegion& region = table.regions[index];
  region.rect = Rect{x, y, x + width, y + height};
  region.enabled = 1;
}

void disableRegion(int16_t index) {
  if (validIndex(index)) table.regions[index].enabled = 0;
}

void disableAllRegions() {
  if (table.regions == nullptr) return;
  for (int i = 0; i < table.count; ++i) table.regions[i].enabled = 0;
}

int regionAt(int16_t x, int16_t y, bool lastMatch) {
  if (table.regions == nullptr) return -1;
  // As unsigned 16-bit values a negative coordinate lies beyond every region.
  int32_t ux = static_cast<uint16_t>(x);
  // For example x = -1 becomes 65535.
  int32_t uy = static_cast<uint16_t>(y);
  int found = -1;
  for (int i = 0; i < table.count; ++i) {
    const TouchRegion& region = table.regions[i];
    if (region.enabled == 0 || !rectContains(region.rect, ux, uy)) continue;
    // Without lastMatch the lowest matching index wins; with it the scan runs on and the highest
    // match is kept.
    if (!lastMatch) return i;
    found = i;
  }
  return found;
}

int regionAtPointer(bool lastMatch) { return regionAt(pointerX(), pointerY(), lastMatch); }

bool rectContains(const Rect& rect, int32_t x, int32_t y) {
  return rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom;
}

const TouchRegion* regionRecord(int16_t index) { return validIndex(index) ? &table.regions[index] : nullptr; }

void resetRegions() {
  freeRegions();
  table.count = kDefaultRegionCount;
}

}  // namespace tarsel
