// Image pack loader: header, size checks, zlib decompression through the
// shared scratch buffer, and conversion of 24-bit rows to the slot's depth.
#include "gfx/pack.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "gfx/display.h"
#include "gfx/image.h"
#include "platform/file_faults.h"
#include "storage/files.h"
#include "storage/memory.h"
#include "storage/text.h"

namespace tarsel {

// ---------------------------------------------------------------- constants

namespace {

constexpr uint8_t kCompressedBit = 1;
constexpr uint32_t kPackMagic = 0x54504B31;  // "TPK1", read big-endian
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

// What the latest load met, kept to describe its failure.
struct PackFailureNote {
  PackFailure failure = PackFailure::None;
  char name[kPathBufferSize] = {};  // the lower-cased name opened
  bool foreignMagic = false;        // the header did not begin with "TPK1"
  int fileError = 0;                // errno of a failed open
  int zlibResult = Z_OK;            // uncompress's result of a failed stream
  int32_t fileBytes = 0;
  uint16_t width = 0, height = 0;
  uint8_t bits = 0, compression = 0;
  uint64_t produced = 0, expected = 0;  // bytes inflated and bytes the image needs
  uint32_t dataSize = 0;
};

struct PackLoader {
  uint8_t* scratch = nullptr;  // compressed data of the load in progress
  uint32_t scratchBytes = 0;
  PackFailureNote note;
};

PackLoader loader;

// ---------------------------------------------------------------- internal helpers

// Records why the load fails; returns false for the caller to pass on.
bool fail(PackFailure failure) {
  loader.note.failure = failure;
  return false;
}

// A createImage that failed: no image of that size, or no memory for it.
bool failCreate(uint16_t width, uint16_t height, uint8_t bits) {
  loader.note.width = width;
  loader.note.height = height;
  loader.note.bits = bits;
  const uint64_t bytes = imageBytesNeeded(width, height, bits);
  return fail(bytes == 0 || bytes > kMaxBufferBytes ? PackFailure::BadImageSize : PackFailure::OutOfMemory);
}

// Opens the lower-cased name; null when it is too long, missing or lacks ".tpk".
FileHandle openPack(const char* name) {
  char* path = loader.note.name;
  if (textLength(name) >= sizeof loader.note.name) {
    fail(PackFailure::BadName);
    return nullptr;
  }
  copyText(path, name);
  lowerText(path);
  noteFileError(0);
  FileHandle file = openFile(path, FILE_READ_DATA);
  if (file == nullptr) {
    loader.note.fileError = lastFileError();
    fail(PackFailure::OpenFailed);
  } else if (findText(path, ".tpk", true) == nullptr) {
    closeFile(file);
    fail(PackFailure::BadName);
    return nullptr;
  }
  return file;
}

bool readHeader(FileHandle file, PackHeader& header) {
  const int32_t length = fileLength(file);
  loader.note.fileBytes = length;
  if (length < int32_t(kPackHeaderBytes)) return fail(PackFailure::ShortHeader);
  // The magic is not compared; it only names the likely cause of a failure.
  loader.note.foreignMagic = readBE32(file) != kPackMagic;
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
    if (readBytes(file, palette, sizeof palette) != int32_t(sizeof palette)) return fail(PackFailure::ShortPalette);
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
  loader.note.dataSize = size;
  if (size == 0 || size > header.remaining) return fail(PackFailure::ShortPixels);
  if (!ensureScratch(size)) return fail(PackFailure::OutOfMemory);
  if (readBytes(file, loader.scratch, int32_t(size)) != int32_t(size)) return fail(PackFailure::ShortPixels);
  uLongf produced = static_cast<uLongf>(expected);
  const int result = uncompress(target, &produced, loader.scratch, size);
  loader.note.zlibResult = result;
  loader.note.produced = produced;
  loader.note.expected = expected;
  if (result == Z_MEM_ERROR) return fail(PackFailure::OutOfMemory);
  if (result != Z_OK) return fail(PackFailure::InflateFailed);
  return produced == expected || fail(PackFailure::WrongLength);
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
  if (row == nullptr) return fail(PackFailure::OutOfMemory);
  bool ok = true;
  for (uint32_t y = 0; ok && y < slot.height; ++y) {
    ok = readBytes(file, row, int32_t(rowBytes)) == int32_t(rowBytes);
    if (ok) convertRow(row, slot, y);
  }
  freeBlock(row);
  return ok || fail(PackFailure::ShortPixels);
}

bool load24(uint32_t index, FileHandle file, const PackHeader& header, uint8_t flags) {
  const uint64_t sourceBytes = uint64_t(header.width) * header.height * 3;
  if (sourceBytes > kMaxBufferBytes) return failCreate(header.width, header.height, header.bitsPerPixel);
  const bool compressed = header.compression != 0;
  if (!compressed && sourceBytes > header.remaining) return fail(PackFailure::ShortPixels);
  const uint8_t bits = outputBits(flags);
  if (!createImage(index, header.width, header.height, bits)) return failCreate(header.width, header.height, bits);
  if (compressed && !(header.compression & kCompressedBit)) return fail(PackFailure::BadCompression);
  ImageSlot& slot = *imageSlot(index);
  if (!compressed) return convertRawRows(file, slot);
  auto* rgb = static_cast<uint8_t*>(allocBlock(uint32_t(sourceBytes), 0));
  if (rgb == nullptr) return fail(PackFailure::OutOfMemory);
  const bool ok = inflatePixels(file, header, rgb, sourceBytes);
  if (ok) convertImage(rgb, slot);
  freeBlock(rgb);
  return ok;
}

// Sources other than 24-bit are stored as they are, in their own depth.
bool loadStored(uint32_t index, FileHandle file, const PackHeader& header) {
  if (!createImage(index, header.width, header.height, header.bitsPerPixel)) {
    return failCreate(header.width, header.height, header.bitsPerPixel);
  }
  ImageSlot& slot = *imageSlot(index);
  const uint32_t pixelBytes = uint32_t(slot.pixelBytes);
  if (header.compression != 0) return inflatePixels(file, header, slot.pixels, pixelBytes);
  // Raw data shorter than the image leaves the rest zero; longer data lies.
  loader.note.dataSize = header.dataSize;
  if (header.dataSize > header.remaining) return fail(PackFailure::ShortPixels);
  if (header.dataSize > pixelBytes) return fail(PackFailure::LongPixels);
  const bool read = readBytes(file, slot.pixels, int32_t(header.dataSize)) == int32_t(header.dataSize);
  return read || fail(PackFailure::ShortPixels);
}

// What went wrong in the stream, in words.
const char* inflateProblem(int zlibResult) {
  switch (zlibResult) {
    case Z_DATA_ERROR:  // also a stream that stops before its end
      return "the zlib stream is corrupt or cut short";
    case Z_BUF_ERROR:
      return "the zlib stream holds more than the image";
    default:
      return "zlib could not read the stream";
  }
}

// The damage found, the words after "damaged: ", into out.
void describeDamage(const PackFailureNote& note, char* out, size_t capacity) {
  switch (note.failure) {
    case PackFailure::ShortHeader:
      std::snprintf(out, capacity, "bad size (%d bytes, shorter than the %u-byte header)", note.fileBytes,
                    kPackHeaderBytes);
      break;
    case PackFailure::ShortPalette:
      std::snprintf(out, capacity, "bad size (the %u-byte palette is cut short)", kPackPaletteBytes);
      break;
    case PackFailure::BadImageSize:
      std::snprintf(out, capacity, "bad size (%u x %u pixels at %u bits per pixel make no image)", note.width,
                    note.height, note.bits);
      break;
    case PackFailure::ShortPixels:
      std::snprintf(out, capacity, "bad size (the pixel data runs past the end of the %d-byte file)", note.fileBytes);
      break;
    case PackFailure::LongPixels:
      std::snprintf(out, capacity, "bad size (%u bytes of pixel data, more than the image holds)", note.dataSize);
      break;
    case PackFailure::BadCompression:
      std::snprintf(out, capacity, "unknown compression %u", note.compression);
      break;
    case PackFailure::InflateFailed:
      std::snprintf(out, capacity, "decompression failed (%s)", inflateProblem(note.zlibResult));
      break;
    default:  // WrongLength
      std::snprintf(out, capacity, "decompression failed (the pixels come to %llu bytes, the image needs %llu)",
                    static_cast<unsigned long long>(note.produced), static_cast<unsigned long long>(note.expected));
      break;
  }
}

// The reason of a failed load, without the file's name, into out.
void describeFailure(const PackFailureNote& note, char* out, size_t capacity) {
  switch (note.failure) {
    case PackFailure::None:
      std::snprintf(out, capacity, "loaded");
      return;
    case PackFailure::BadSlot:
      std::snprintf(out, capacity, "no image slot to load it into");
      return;
    case PackFailure::BadName:
      std::snprintf(out, capacity, "not an image pack name (it needs \".tpk\")");
      return;
    case PackFailure::OpenFailed:
      if (note.fileError == ENOENT || note.fileError == 0) {
        std::snprintf(out, capacity, "missing");
      } else {
        std::snprintf(out, capacity, "unreadable (%s)", std::strerror(note.fileError));
      }
      return;
    case PackFailure::OutOfMemory:
      std::snprintf(out, capacity, "out of memory while loading it");
      return;
    default:
      break;
  }
  char damage[192];
  describeDamage(note, damage, sizeof damage);
  // A file that does not begin with the magic is most likely no pack at all.
  std::snprintf(out, capacity, "damaged: %s%s", note.foreignMagic ? "bad magic (it does not begin with \"TPK1\"), " : "",
                damage);
}

}  // namespace

// ---------------------------------------------------------------- operations

bool loadImagePack(uint32_t slot, const char* name, uint8_t flags) {
  loader.note = PackFailureNote{};
  if (slot >= imageSlotCount() || imageSlotRecord(slot) == nullptr) return fail(PackFailure::BadSlot);
  if (name == nullptr || name[0] == '\0') return fail(PackFailure::BadName);
  FileHandle file = openPack(name);
  if (file == nullptr) return false;
  PackHeader header;
  bool ok = readHeader(file, header);
  loader.note.compression = header.compression;
  if (ok) ok = header.bitsPerPixel == 24 ? load24(slot, file, header, flags) : loadStored(slot, file, header);
  closeFile(file);
  trimScratch();
  return ok;
}

PackFailure lastPackFailure() { return loader.note.failure; }

bool describePackFailure(char* out, size_t capacity) {
  if (out == nullptr || capacity == 0) return false;
  out[0] = '\0';
  const PackFailureNote& note = loader.note;
  if (note.failure == PackFailure::None) return false;
  char path[kPathBufferSize];
  const char* shown = note.name[0] == '\0' ? "(no pack name)" : note.name;
  if (note.name[0] != '\0' && mapFilePath(note.name, FILE_READ_DATA, path)) shown = path;
  char reason[320];
  describeFailure(note, reason, sizeof reason);
  std::snprintf(out, capacity, "%s: %s", shown, reason);
  return true;
}

uint32_t packScratchBytes() { return loader.scratchBytes; }

void resetPackState() {
  freeBlock(loader.scratch);
  loader = PackLoader{};
}

}  // namespace tarsel
