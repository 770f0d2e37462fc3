// Image slots and pixel formats.
//
// Every picture lives in one numbered slot of a single table: slot 0 is the
// screen back buffer, then pack sheets, sprites, and at the top of the table
// the 256 glyph slots of each font. The table is allocated once by graphics
// start-up with `imageSlotCount` empty slots and destroyed by freeAllImages.
// A slot is valid when the table exists, the index is below the count and the
// slot holds pixels. Pixel and mask buffers are memory-manager blocks owned by
// their slot; rows are packed (stride = width * bytesPerPixel).
//
// The pixel format state says how a 16-bit `Colour` packs red, green and blue:
// the 5-6-5 family (formatId 5) or the 5-5-5 family (formatId 1). Drawing
// works on 16-bit pixels only; 24- and 32-bit displays draw in 5-6-5.
#pragma once

#include <cstdint>

namespace tarsel {

// A pixel value in the current display format (see packRgb).
using Colour = uint16_t;

// Default table size when the game sets none.
constexpr uint32_t kDefaultImageSlotCount = 500;
// Largest table the engine agrees to build.
constexpr uint32_t kMaxImageSlotCount = 65536;

// Pixel format families (formatId).
constexpr uint8_t FORMAT_555 = 1;
constexpr uint8_t FORMAT_565 = 5;

// Half masks of the fast 50 % blend: ((a >> 1) & m) + ((b >> 1) & m).
constexpr uint16_t kHalfMask565 = 0x7BEF;
constexpr uint16_t kHalfMask555 = 0x3DEF;

struct ImageSlot {
  int16_t originX = 0;  // an image drawn at (x, y) starts at (x - originX, y - originY)
  int16_t originY = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t bytesPerPixel = 0;
  int32_t pixelBytes = 0;     // width * height * bytesPerPixel
  uint8_t* pixels = nullptr;  // null while the slot is empty
  uint8_t* mask = nullptr;    // one alpha byte per pixel (0 clear .. 255 opaque), or null
  int32_t maskBytes = 0;      // width * height
  uint8_t hasKeyPixels = 0;   // 1 when some pixel may equal the colour key
};

// --- packing of both families (low bits of unpacked channels are zero) ---
constexpr Colour packRgb565(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<Colour>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
constexpr Colour packRgb555(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<Colour>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}
inline void unpackRgb565(Colour p, uint8_t& r, uint8_t& g, uint8_t& b) {
  r = static_cast<uint8_t>((p >> 8) & 0xF8);
  g = static_cast<uint8_t>((p >> 3) & 0xFC);
  b = static_cast<uint8_t>((p << 3) & 0xFF);
}
inline void unpackRgb555(Colour p, uint8_t& r, uint8_t& g, uint8_t& b) {
  r = static_cast<uint8_t>((p >> 7) & 0xF8);
  g = static_cast<uint8_t>((p >> 2) & 0xF8);
  b = static_cast<uint8_t>((p << 3) & 0xFF);
}

// Full-range channels of a colour of the family (5-5-5 or 5-6-5), low bits
// filled by bit replication so that white becomes (255, 255, 255).
inline void expandRgb(Colour p, uint8_t family, uint8_t& r, uint8_t& g, uint8_t& b) {
  if (family == FORMAT_555) {
    unpackRgb555(p, r, g, b);
    g = static_cast<uint8_t>(g | (g >> 5));
  } else {
    unpackRgb565(p, r, g, b);
    g = static_cast<uint8_t>(g | (g >> 6));
  }
  r = static_cast<uint8_t>(r | (r >> 5));
  b = static_cast<uint8_t>(b | (b >> 5));
}

using PackRgbFunction = Colour (*)(uint8_t r, uint8_t g, uint8_t b);
using UnpackRgbFunction = void (*)(Colour colour, uint8_t& r, uint8_t& g, uint8_t& b);

struct PixelFormat {
  uint8_t formatId = FORMAT_565;  // family used by the drawing kernels
  uint8_t formatType = 0;         // raw type last passed to setPixelFormat
  uint8_t redBits = 5;
  uint8_t greenBits = 6;
  uint8_t blueBits = 5;
  uint8_t pixelBits = 16;
  uint8_t formatBytes = 2;
  uint16_t halfMask = kHalfMask565;
  PackRgbFunction pack = packRgb565;
  UnpackRgbFunction unpack = unpackRgb565;
};

// --- the slot table ---
// Stores the table size if the table does not exist yet; returns count.
uint32_t setImageSlotCount(uint32_t count);
// The table size (the stored count).
uint32_t imageSlotCount();
// Builds the table of empty slots (graphics start-up); false when it exists or allocation fails.
bool allocateImageTable();
// True while the table exists.
bool imageTableExists();
// True when the slot is valid (table exists, index in range, pixels present).
bool isImageValid(uint32_t index);
// The slot record when valid, else null.
ImageSlot* imageSlot(uint32_t index);
// The slot record of any index below the count (empty or not), else null.
ImageSlot* imageSlotRecord(uint32_t index);
// The pixel buffer, or null when invalid.
uint8_t* imagePixels(uint32_t index);
// Size of a valid slot, or 0.
uint16_t imageWidth(uint32_t index);
uint16_t imageHeight(uint32_t index);
// Bytes of pixels an image of width x height at bits takes; 0 for a depth other than 8/15/16/24/32.
uint64_t imageBytesNeeded(uint16_t width, uint16_t height, uint8_t bits);
// Makes a zero-filled image of bits 8/15/16/24/32; false when out of range, bad depth or no memory.
bool createImage(uint32_t index, uint16_t width, uint16_t height, uint8_t bits);
// Replaces the slot's mask by a zero mask, making an 8-bit image first when empty; false on failure.
bool createMask(uint32_t slot, uint16_t width, uint16_t height);
// Fills the first rows rows (0 or too many = all) with colour; nothing when invalid.
void fillImage(uint32_t index, const Colour& colour, uint16_t rows);
// Frees the pixels of a valid slot other than 0 (the mask stays).
void freeImage(uint32_t index);
// Frees every slot's pixels and mask and destroys the table.
void freeAllImages();
// Copies rows of from into to, or rebuilds to as a cropped cut of from; nothing when invalid.
void copyImage(uint32_t from, uint32_t to, uint16_t rows);
// Recomputes hasKeyPixels of a valid slot.
void refreshKeyFlag(uint32_t slot);

// --- current target ---
// Makes a valid slot the target; otherwise the target stays.
void setTarget(uint32_t index);
// The target index (reset to 0 first when it is out of range).
int32_t currentTarget();
// The target slot record when it is valid, else null.
ImageSlot* targetSlot();

// --- pixel format and colours ---
// Selects format type 1 (5-5-5), 5 (5-6-5), 9 or 11 (8-8-8, drawn as 5-6-5); false for others.
bool setPixelFormat(uint8_t type);
const PixelFormat& pixelFormat();
uint8_t formatId();
uint16_t halfMask();
// Packs 8-bit channels with the current format.
Colour packRgb(uint8_t r, uint8_t g, uint8_t b);
// Unpacks a colour with the current format.
void unpackRgb(Colour colour, uint8_t& r, uint8_t& g, uint8_t& b);
// out = packRgb(r, g, b).
void makeColour(Colour& out, uint8_t r, uint8_t g, uint8_t b);
// Re-packs the five standard colours with the current format.
void setStandardColours();
// Sets the transparent colour; existing key flags are not refreshed.
void setColourKey(uint8_t r, uint8_t g, uint8_t b);
Colour colourWhite();
Colour colourBlack();
Colour colourRed();
Colour colourGreen();
Colour colourBlue();
Colour colourKey();
// The colour a fresh screen is cleared to (black).
Colour clearColour();

// Drops the table, the format and the colours back to their start state (tests).
void resetImageState();

}  // namespace tarsel
