// Feeds arbitrary bytes to the image pack loader as a ".tpk" file, with each
// depth choice. A load that succeeds must leave a consistent slot; every load
// must leave no block behind once the slot and the scratch buffer are freed.
#include <cstdlib>
#include <initializer_list>

#include "fuzz_file.h"
#include "gfx/image.h"
#include "gfx/pack.h"
#include "storage/memory.h"

using namespace tarsel;

namespace {

constexpr uint32_t kSlot = 1;
// Larger pictures only measure the allocator, not the parser.
constexpr uint64_t kMaxPixels = 1u << 22;

bool setUp() {
  setImageSlotCount(4);
  allocateImageTable();
  setPixelFormat(5);
  setStandardColours();
  setColourKey(128, 0, 168);
  return true;
}

uint64_t declaredPixels(const uint8_t* data, size_t size) {
  if (size < 10) return 0;
  return uint64_t((data[6] << 8) | data[7]) * uint64_t((data[8] << 8) | data[9]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setUp();
  if (!ready || size > 1u << 20 || declaredPixels(data, size) > kMaxPixels) return 0;
  if (!meadowlex_fuzz::writeInput("fuzz.tpk", data, size)) return 0;
  const int blocks = blockRecordCount();
  for (uint8_t flags : {uint8_t(16), uint8_t(PACK_DEPTH_24), uint8_t(PACK_DEPTH_8)}) {
    if (loadImagePack(kSlot, "fuzz.tpk", flags)) {
      const ImageSlot* slot = imageSlot(kSlot);
      if (slot == nullptr) std::abort();
      if (int64_t(slot->width) * slot->height * slot->bytesPerPixel != slot->pixelBytes) std::abort();
      if (blockSize(slot->pixels) != uint32_t(slot->pixelBytes)) std::abort();
    }
    freeImage(kSlot);
    resetPackState();
    if (blockRecordCount() != blocks) std::abort();
  }
  return 0;
}
