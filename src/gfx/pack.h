// Image pack files (".tpk"): one picture per file, optionally zlib-compressed.
//
// Header, big-endian: magic "TPK1" (4, not compared), reserved (1),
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

// Loads the pack name (relative to the data folder, any case, must contain
// ".tpk") into slot; false when the slot is out of range, the file is missing,
// short or inconsistent, the stream is damaged or memory runs out.
bool loadImagePack(uint32_t slot, const char* name, uint8_t flags);
// Size of the scratch buffer kept between loads (0 when none).
uint32_t packScratchBytes();
// Releases the scratch buffer; graphics shutdown calls it so that the
// release sweep never leaves the loader holding a freed block.
void resetPackState();

}  // namespace tarsel
