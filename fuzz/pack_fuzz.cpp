// Feeds arbitrary bytes to the image pack loader as a ".tpk" file, on a
// display started the way the game starts it, and checks what a load that
// succeeds leaves: a consistent slot of the expected depth whose pixels are
// the source's converted by the rule of that depth (16 bits: dithered, but a
// pixel is the colour key exactly when its source colour packs to the key).
// Every load must leave no block behind once the slot is freed.
//
// The loader never reads header byte 4 (reserved), so the target takes its
// set-up from it: bits 0-1 pick the display (fuzz_display.h; 0 is the
// game's), bits 2-3 the load flags (0: the game's, which has no depth bit so
// the screen depth applies; then 16, 24 and 8 bits asked for).
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_display.h"
#include "fuzz_file.h"
#include "gfx/image.h"
#include "gfx/pack.h"
#include "storage/memory.h"

using namespace tarsel;

namespace {

constexpr uint32_t kSlot = 10;  // the game's sheet slot
// Larger pictures only measure the allocator, not the parser.
constexpr uint64_t kMaxPixels = 1u << 20;
constexpr uint8_t kGameLoadFlags = 16;
constexpr uint8_t kLoadFlags[] = {kGameLoadFlags, PACK_DEPTH_16, PACK_DEPTH_24, PACK_DEPTH_8};

struct Header {
  uint8_t paletteFlag;
  uint16_t width;
  uint16_t height;
  uint8_t bits;
  uint8_t compression;
  uint32_t dataSize;
  size_t pixelOffset;
};

Header readHeader(const uint8_t* data) {
  Header h{};
  h.paletteFlag = data[5];
  h.width = uint16_t((data[6] << 8) | data[7]);
  h.height = uint16_t((data[8] << 8) | data[9]);
  h.bits = data[10];
  h.compression = data[11];
  h.dataSize = (uint32_t(data[12]) << 24) | (uint32_t(data[13]) << 16) | (uint32_t(data[14]) << 8) | data[15];
  h.pixelOffset = kPackHeaderBytes + (h.paletteFlag != 0 ? kPackPaletteBytes : 0);
  return h;
}

// The 24-bit source rows of a pack the loader accepted: the raw rows, or the
// inflated stream.
const uint8_t* sourceRows(const uint8_t* data, const Header& h, std::vector<uint8_t>& inflated) {
  const size_t bytes = size_t(h.width) * h.height * 3;
  if (h.compression == 0) return data + h.pixelOffset;
  inflated.resize(bytes);
  uLongf produced = bytes;
  if (uncompress(inflated.data(), &produced, data + h.pixelOffset, h.dataSize) != Z_OK || produced != bytes) {
    std::abort();  // the loader accepted a stream that does not inflate to the picture
  }
  return inflated.data();
}

uint8_t expectedBytes(uint8_t flags) {
  if (flags & PACK_DEPTH_16) return 2;
  if (flags & PACK_DEPTH_24) return 3;
  if (flags & PACK_DEPTH_8) return 1;
  return uint8_t((screenBits() + 1) / 8);
}

// One converted pixel against its source colour.
bool pixelMatches(const ImageSlot& slot, size_t i, const uint8_t* rgb) {
  const uint8_t* out = slot.pixels + i * slot.bytesPerPixel;
  switch (slot.bytesPerPixel) {
    case 1:
      return out[0] == uint8_t((rgb[0] & 0xE0) | ((rgb[1] >> 3) & 0x1C) | (rgb[2] >> 6));
    case 2: {
      Colour pixel;
      std::memcpy(&pixel, out, 2);
      return (pixel == colourKey()) == (packRgb(rgb[0], rgb[1], rgb[2]) == colourKey());
    }
    case 3:
      return std::memcmp(out, rgb, 3) == 0;
    default:
      return std::memcmp(out, rgb, 3) == 0 && out[3] == 0xFF;
  }
}

void checkConversion(const uint8_t* data, const Header& h, uint8_t flags) {
  const ImageSlot& slot = *imageSlot(kSlot);
  if (slot.bytesPerPixel != expectedBytes(flags)) std::abort();
  std::vector<uint8_t> inflated;
  const uint8_t* rgb = sourceRows(data, h, inflated);
  const size_t count = size_t(h.width) * h.height;
  for (size_t i = 0; i < count; ++i) {
    if (!pixelMatches(slot, i, rgb + 3 * i)) std::abort();
  }
}

bool setUp() {
  meadowlex_fuzz::useDisplay(0);
  setColourKey(128, 0, 168);  // the game's key
  meadowlex_fuzz::useScratchFolder("pack");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setUp();
  if (!ready || size > 1u << 20) return 0;
  const bool hasHeader = size >= kPackHeaderBytes;
  const Header header = hasHeader ? readHeader(data) : Header{};
  if (uint64_t(header.width) * header.height > kMaxPixels) return 0;
  const uint8_t setup = hasHeader ? data[4] : 0;
  meadowlex_fuzz::useDisplay(setup & 3);
  setColourKey(128, 0, 168);
  const uint8_t flags = kLoadFlags[(setup >> 2) & 3];
  if (!meadowlex_fuzz::writeInput("fuzz.tpk", data, size)) return 0;
  const int blocks = blockRecordCount();
  if (loadImagePack(kSlot, "fuzz.tpk", flags)) {
    const ImageSlot* slot = imageSlot(kSlot);
    if (slot == nullptr || !hasHeader || slot->width != header.width || slot->height != header.height) std::abort();
    if (int64_t(slot->width) * slot->height * slot->bytesPerPixel != slot->pixelBytes) std::abort();
    if (blockSize(slot->pixels) != uint32_t(slot->pixelBytes)) std::abort();
    if (header.bits == 24) checkConversion(data, header, flags);
  }
  freeImage(kSlot);
  resetPackState();
  if (blockRecordCount() != blocks) std::abort();
  return 0;
}
