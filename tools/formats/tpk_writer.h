// Writer of ".tpk" image packs: one RGB picture per file, big-endian header
// (magic "TPK1", reserved byte, palette flag, width, height, bits per pixel,
// compression, data size), an optional 768-byte palette, then the pixel rows.
// 24-bit packs store red, green, blue triples; 16-bit packs store 5-6-5 words
// least significant byte first. Either may be one zlib stream of the rows.
#pragma once

#include <cstdint>
#include <string>

#include "formats/byte_order.h"

namespace meadowlex {

// Stored depth of a pack.
enum class TpkDepth : uint8_t { Rgb24 = 24, Rgb565 = 16 };

struct TpkOptions {
  TpkDepth depth = TpkDepth::Rgb24;
  bool compress = true;  // one zlib stream (level 9) of the whole pixel data
  bool palette = false;  // add the 256-entry palette that readers skip
};

// Size of the fixed header and of the optional palette, in bytes.
constexpr size_t kTpkHeaderBytes = 16;
constexpr size_t kTpkPaletteBytes = 768;

// Packs 8-bit channels into a 5-6-5 word as the engine's 16-bit display does.
constexpr uint16_t packRgb565Word(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Encodes width x height pixels of rgb (3 bytes each, rows top to bottom)
// into out. False (out emptied) when a size is 0, rgb holds the wrong number
// of bytes, or compression fails.
bool encodeTpk(uint16_t width, uint16_t height, const Bytes& rgb, const TpkOptions& options,
               Bytes& out);

// Encodes as encodeTpk and writes the pack to path; false on any failure.
bool writeTpk(const std::string& path, uint16_t width, uint16_t height, const Bytes& rgb,
              const TpkOptions& options);

}  // namespace meadowlex
