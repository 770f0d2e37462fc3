// Image pack files (".tpk"): one picture per file, optionally zlib-compressed.
//
// Header, big-endian: magic "TPK1" (4, not compared; a file that fails to
// load and does not begin with it is reported as a bad magic), reserved (1),
// paletteFlag (1; non-zero: 768 palette bytes follow the header and are
// skipped), width (2), height (2), bitsPerPixel (1), compression (1; bit 0 =
// one zlib stream of the whole image), dataSize (4; compressed size, or the raw
// size of sources other than 24-bit). Pixel rows follow, packed.
//
// 24-bit sources (red, green, blue) are converted to the requested depth: 16
// bits with an error-diffusion dither that keeps key-coloured pixels exact and
// never turns any other pixel into the key, 24 unchanged, 8 as 3-3-2. Other sources are stored as they are. Every size in
// the header is checked against the file and against overflow before use.
//
// Compressed data goes through one scratch buffer shared by all loads: at
// least max(compressed size, 32768) bytes, kept between loads and released
// after a load that grew it beyond 65536 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarsel {

// Depth flags of loadImagePack for 24-bit sources; 4 wins over 8, 8 over 2.
constexpr uint8_t PACK_DEPTH_8 = 2;
constexpr uint8_t PACK_DEPTH_16 = 4;
constexpr uint8_t PACK_DEPTH_24 = 8;

constexpr uint32_t kPackHeaderBytes = 16;
constexpr uint32_t kPackPaletteBytes = 768;
constexpr uint32_t kPackScratchMinBytes = 32768;
constexpr uint32_t kPackScratchKeepBytes = 65536;

// Why the latest loadImagePack failed.
enum class PackFailure : uint8_t {
  None,            // it succeeded, or no load was made yet
  BadSlot,         // the slot is out of range
  BadName,         // no name, too long, or without ".tpk"
  OpenFailed,      // the file could not be opened (missing, a folder, no permission)
  ShortHeader,     // shorter than the 16-byte header
  ShortPalette,    // the palette is cut short
  BadImageSize,    // width, height and depth make no image
  ShortPixels,     // the pixel data runs past the end of the file
  LongPixels,      // more raw pixel data than the image holds
  BadCompression,  // compression bits other than one zlib stream
  InflateFailed,   // the zlib stream is damaged or cut short
  WrongLength,     // the stream inflates to another size than the image
  OutOfMemory,
};

// Loads the pack name (relative to the data folder, any case, must contain
// ".tpk") into slot; false when the slot is out of range, the file is missing,
// short or inconsistent, the stream is damaged or memory runs out
// (lastPackFailure tells which).
bool loadImagePack(uint32_t slot, const char* name, uint8_t flags);
// Why the latest load failed; PackFailure::None after a load that succeeded.
PackFailure lastPackFailure();
// One line on the latest failed load into out (capacity bytes, cut to fit):
// the file's path on this machine and the reason, "missing", "unreadable
// (...)" or "damaged: ..." (a bad magic, a bad size, a failed
// decompression); false (out empty) when the latest load succeeded.
bool describePackFailure(char* out, size_t capacity);
// Size of the scratch buffer kept between loads (0 when none).
uint32_t packScratchBytes();
// Releases the scratch buffer; graphics shutdown calls it so that the
// release sweep never leaves the loader holding a freed block.
void resetPackState();

}  // namespace tarsel
