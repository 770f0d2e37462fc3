// Image pack loader: header, size checks, zlib decompression through the
// shared scratch buffer, and conversion of 24-bit rows to the slot's depth.
#include "gfx/pack.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "gfx/display.h"
#include "gfx/image.h"
#include "storage/files.h"
#include "storage/memory.h"
#include "storage/text.h"

namespace tarsel {

// ---------------------------------------------------------------- constants

namespace {

constexpr uint8_t kCompressedBit = 1;
// Largest buffer a load allocates (block sizes and slot sizes are 32-bit).
constexpr uint64_t kMaxBufferBytes = std::numeric_limits<int32_t>::max();

// ---------------------------------------------------------------- types

struct PackHeader {
  uint8_t paletteFlag = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t bitsPerPixel = 0;
  uint8_t compression = 0;
  uint32_t dataSize = 0;
  uint32_t remaining = 0;  // bytes of the file after the header and palette
};

// ---------------------------------------------------------------- module state

struct PackLoader {
  uint8_t* scratch = nullptr;  // compressed data of the load in progress
  uint32_t scratchBytes = 0;
};

PackLoader loader;

// ---------------------------------------------------------------- internal helpers

// Opens the lower-cased name; null when it is too long, missing or lacks ".tpk".
FileHandle openPack(const char* name) {
  char path[kPathBufferSize];
  if (textLength(name) >= sizeof path) return nullptr;
  copyText(path, name);
  lowerText(path);
  FileHandle file = openFile(path, FILE_READ_DATA);
  if (file != nullptr && findText(path, ".tpk", true) == nullptr) {
    closeFile(file);
    return nullptr;
  }
  return file;
}

bool readHeader(FileHandle file, PackHeader& header) {
  const int32_t length = fileLength(file);
  if (length < int32_t(kPackHeaderBytes)) return false;
  readBE32(file);  // the magic is not compared
  readU8(file);    // reserved
  header.paletteFlag = readU8(file);
  header.width = readBE16(file);
  header.height = readBE16(file);
  header.bitsPerPixel = readU8(file);
  header.compression = readU8(file);
  header.dataSize = readBE32(file);
  uint32_t used = kPackHeaderBytes;
  if (header.paletteFlag != 0) {
    uint8_t palette[kPackPaletteBytes];
    if (readBytes(file, palette, sizeof palette) != int32_t(sizeof palette)) return false;
    used += kPackPaletteBytes;
  }
  header.remaining = uint32_t(length) - used;
  return true;
}

// Output depth for 24-bit sources: 16 over 24 over 8 over the screen depth.
uint8_t outputBits(uint8_t flags) {
  if (flags & PACK_DEPTH_16) return 16;
  if (flags & PACK_DEPTH_24) return 24;
  if (flags & PACK_DEPTH_8) return 8;
  return screenBits();
}

bool ensureScratch(uint32_t bytes) {
  const uint32_t wanted = std::max(bytes, kPackScratchMinBytes);
  if (loader.scratch != nullptr && loader.scratchBytes >= wanted) return true;
  freeBlock(loader.scratch);
  loader.scratch = static_cast<uint8_t*>(allocBlock(wanted, 0));
  loader.scratchBytes = loader.scratch != nullptr ? wanted : 0;
  return loader.scratch != nullptr;
}

// One large sheet must not pin its scratch buffer for the rest of the run.
void trimScratch() {
  if (loader.scratchBytes <= kPackScratchKeepBytes) return;
  freeBlock(loader.scratch);
  loader.scratch = nullptr;
  loader.scratchBytes = 0;
}

// Reads the compressed stream (header.dataSize bytes) and inflates exactly
// expected bytes into target; false for a short file or a damaged stream.
bool inflatePixels(FileHandle file, const PackHeader& header, uint8_t* target, uint64_t expected) {
  const uint32_t size = header.dataSize;
  if (size == 0 || size > header.remaining || !ensureScratch(size)) return false;
  if (readBytes(file, loader.scratch, int32_t(size)) != int32_t(size)) return false;
  uLongf produced = static_cast<uLongf>(expected);
  const int result = uncompress(target, &produced, loader.scratch, size);
  return result == Z_OK && produced == expected;
}

// Converts one row of red-green-blue triples to 16 bits with error diffusion.
// A pixel that packs to the key is stored exactly and restarts the errors, so
// transparent areas survive the dither. A pixel that does not, but whose
// dithered colour would pack to the key (a colour just below the key), is
// stored undithered and restarts the errors too: it never becomes a hole.
void ditherRow(const uint8_t* rgb, uint16_t* out, uint32_t width) {
  const Colour key = colourKey();
  // Green loses 2 bits in the 5-6-5 family (also used for 24- and 32-bit
  // displays, whose pixels are drawn as 5-6-5) and 3 bits in 5-5-5.
  const int greenMask = formatId() == FORMAT_565 ? 3 : 7;
  int errorR = 0, errorG = 0, errorB = 0;
  for (uint32_t x = 0; x < width; ++x, rgb += 3) {
    const Colour plain = packRgb(rgb[0], rgb[1], rgb[2]);
    const int r = std::clamp(rgb[0] + errorR / 2, 0, 255);
    const int g = std::clamp(rgb[1] + errorG / 2, 0, 255);
    const int b = std::clamp(rgb[2] + errorB / 2, 0, 255);
    const Colour dithered = packRgb(uint8_t(r), uint8_t(g), uint8_t(b));
    if (plain == key || dithered == key) {
      out[x] = plain;
      errorR = errorG = errorB = 0;
      continue;
    }
    out[x] = dithered;
    errorR = errorR / 2 + (r & 7);
    errorG = errorG / 2 + (g & greenMask);
    errorB = errorB / 2 + (b & 7);
  }
}

void convertRow(const uint8_t* rgb, ImageSlot& slot, uint32_t row) {
  const uint32_t width = slot.width;
  uint8_t* out = slot.pixels + size_t(width) * slot.bytesPerPixel * row;
  switch (slot.bytesPerPixel) {
    case 1:  // 3-3-2
      for (uint32_t x = 0; x < width; ++x, rgb += 3) out[x] = uint8_t((rgb[0] & 0xE0) | ((rgb[1] >> 3) & 0x1C) | (rgb[2] >> 6));
      break;
    case 2:
      ditherRow(rgb, reinterpret_cast<uint16_t*>(out), width);
      break;
    case 3:
      std::memcpy(out, rgb, size_t(width) * 3);
      break;
    default:  // 4: red, green, blue and an opaque fourth byte
      for (uint32_t x = 0; x < width; ++x, rgb += 3, out += 4) {
        std::memcpy(out, rgb, 3);
        out[3] = 0xFF;
      }
      break;
  }
}

// Converts the whole image from a buffer of packed rows.
void convertImage(const uint8_t* rgb, ImageSlot& slot) {
  const size_t rowBytes = size_t(slot.width) * 3;
  for (uint32_t row = 0; row < slot.height; ++row) convertRow(rgb + rowBytes * row, slot, row);
}

// Reads and converts raw rows one at a time, so only one row is buffered.
bool convertRawRows(FileHandle file, ImageSlot& slot) {
  const uint32_t rowBytes = uint32_t(slot.width) * 3;
  auto* row = static_cast<uint8_t*>(allocBlock(rowBytes, 0));
  if (row == nullptr) return false;
  bool ok = true;
  for (uint32_t y = 0; ok && y < slot.height; ++y) {
    ok = readBytes(file, row, int32_t(rowBytes)) == int32_t(rowBytes);
    if (ok) convertRow(row, slot, y);
  }
  freeBlock(row);
  return ok;
}

bool load24(uint32_t index, FileHandle file, const PackHeader& header, uint8_t flags) {
  const uint64_t sourceBytes = uint64_t(header.width) * header.height * 3;
  if (sourceBytes > kMaxBufferBytes) return false;
  const bool compressed = header.compression != 0;
  if (!compressed && sourceBytes > header.remaining) return false;
  if (!createImage(index, header.width, header.height, outputBits(flags))) return false;
  if (compressed && !(header.compression & kCompressedBit)) return false;
  ImageSlot& slot = *imageSlot(index);
  if (!compressed) return convertRawRows(file, slot);
  auto* rgb = static_cast<uint8_t*>(allocBlock(uint32_t(sourceBytes), 0));
  if (rgb == nullptr) return false;
  const bool ok = inflatePixels(file, header, rgb, sourceBytes);
  if (ok) convertImage(rgb, slot);
  freeBlock(rgb);
  return ok;
}

// Sources other than 24-bit are stored as they are, in their own depth.
bool loadStored(uint32_t index, FileHandle file, const PackHeader& header) {
  if (!createImage(index, header.width, header.height, header.bitsPerPixel)) return false;
  ImageSlot& slot = *imageSlot(index);
  const uint32_t pixelBytes = uint32_t(slot.pixelBytes);
  if (header.compression != 0) return inflatePixels(file, header, slot.pixels, pixelBytes);
  // Raw data shorter than the image leaves the rest zero; longer data lies.
  if (header.dataSize > header.remaining || header.dataSize > pixelBytes) return false;
  return readBytes(file, slot.pixels, int32_t(header.dataSize)) == int32_t(header.dataSize);
}

}  // namespace

// ---------------------------------------------------------------- operations

bool loadImagePack(uint32_t slot, const char* name, uint8_t flags) {
  if (slot >= imageSlotCount() || imageSlotRecord(slot) == nullptr || name == nullptr || name[0] == '\0') {
    return false;
  }
  FileHandle file = openPack(name);
  if (file == nullptr) return false;
  PackHeader header;
  bool ok = readHeader(file, header);
  if (ok) ok = header.bitsPerPixel == 24 ? load24(slot, file, header, flags) : loadStored(slot, file, header);
  closeFile(file);
  trimScratch();
  return ok;
}

uint32_t packScratchBytes() { return loader.scratchBytes; }

void resetPackState() {
  freeBlock(loader.scratch);
  loader = PackLoader{};
}

}  // namespace tarsel
