// Image slots and pixel formats: the slot table, the current target, the
// pixel format state and the standard colours.
#include "gfx/image.h"

#include <cstring>
#include <limits>
#include <new>

#include "gfx/draw.h"
#include "storage/memory.h"

namespace tarsel {

// ---------------------------------------------------------------- constants

namespace {

// Largest pixel buffer a slot may hold (pixelBytes is a signed 32-bit field).
constexpr uint64_t kMaxPixelBytes = std::numeric_limits<int32_t>::max();

// Format types the display layer passes to setPixelFormat.
constexpr uint8_t kType555 = 1;
constexpr uint8_t kType565 = 5;
constexpr uint8_t kType888 = 9;
constexpr uint8_t kType8888 = 11;

// ---------------------------------------------------------------- types

struct StandardColours {
  Colour white = 0;
  Colour black = 0;
  Colour red = 0;
  Colour green = 0;
  Colour blue = 0;
  Colour key = 0;
};

// ---------------------------------------------------------------- module state

struct ImageTable {
  ImageSlot* slots = nullptr;  // imageSlotCount records, or null before start-up
  uint32_t slotCount = kDefaultImageSlotCount;
  int32_t targetIndex = 0;
  PixelFormat format{};
  StandardColours colours{};
};

ImageTable images;

// ---------------------------------------------------------------- internal helpers

// Bytes per pixel of a depth the engine handles, 0 for any other depth.
uint8_t bytesForBits(uint8_t bits) {
  // Each handled depth maps to (bits + 1) / 8 bytes: 8 gives 9 / 8 = 1, 15 gives 16 / 8 = 2, 16
  // gives 17 / 8 = 2, 24 gives 25 / 8 = 3 and 32 gives 33 / 8 = 4.
  switch (bits) {
    case 8:
    case 15:
    case 16:
    case 24:
    case 32:
      return static_cast<uint8_t>((bits + 1) / 8);
    default:
      return 0;
  }
}

void releasePixels(ImageSlot& slot) {
  // A slot whose size fields disagree with its buffer is not touched: its
  // pixels are not ours to free.
  const int64_t expected = int64_t{slot.bytesPerPixel} * slot.width * slot.height;
  // The expected size is taken in 64 bits so that a 65535 x 65535 x 4 slot cannot wrap and falsely
  // match; on a mismatch the size fields are left as they were.
  if (slot.pixels == nullptr || expected != slot.pixelBytes) return;
  freeBlock(slot.pixels);
  slot.pixels = nullptr;
  slot.pixelBytes = 0;
  slot.bytesPerPixel = 0;
  slot.width = 0;
  slot.height = 0;
}

// The mask pointer and size are cleared whether or not a mask was held.
void releaseMask(ImageSlot& slot) {
  if (slot.mask != nullptr) freeBlock(slot.mask);
  slot.mask = nullptr;
  slot.maskBytes = 0;
}

// Writes the 16-bit colour over count bytes (a trailing odd byte gets the low byte).
void fillWords(uint8_t* bytes, uint32_t count, Colour colour) {
  // Low byte first, then high byte, in pairs; with count 5 the pairs land at bytes 0-1 and 2-3,
  // and byte 4 gets the low byte alone.
  const uint8_t low = static_cast<uint8_t>(colour & 0xFF);
  const uint8_t high = static_cast<uint8_t>(colour >> 8);
  uint32_t i = 0;
  for (; i + 1 < count; i += 2) {
    bytes[i] = low;
    bytes[i + 1] = high;
  }
  if (i < count) bytes[i] = low;
}

void applyFormat(uint8_t family, uint8_t type, uint8_t red, uint8_t green, uint8_t blue, uint8_t bits) {
  PixelFormat& f = images.format;
  f.formatType = type;
  f.redBits = red;
  f.greenBits = green;
  f.blueBits = blue;
  f.pixelBits = bits;
  // 16 bits give 2 bytes, 24 give 3 and 32 give 4.
  f.formatBytes = static_cast<uint8_t>(bits / 8);
  f.formatId = family;
  // Only the 5-5-5 family packs as 5-5-5; every other family gets the 5-6-5 pack, unpack and half
  // mask.
  const bool is555 = family == FORMAT_555;
  f.pack = is555 ? packRgb555 : packRgb565;
  f.unpack = is555 ? unpackRgb555 : unpackRgb565;
  f.halfMask = is555 ? kHalfMask555 : kHalfMask565;
}

}  // namespace

// ---------------------------------------------------------------- operations

uint32_t setImageSlotCount(uint32_t count) {
  // The clamp applies to the stored count only; the caller's unclamped count is returned, and
  // nothing changes once the table exists.
  if (images.slots == nullptr) images.slotCount = count < kMaxImageSlotCount ? count : kMaxImageSlotCount;
  return count;
}

uint32_t imageSlotCount() { return images.slotCount; }

bool allocateImageTable() {
  // A zero count builds nothing and reports failure; the target is reset to 0 even when the
  // allocation fails.
  if (images.slots != nullptr || images.slotCount == 0) return false;
  images.slots = new (std::nothrow) ImageSlot[images.slotCount];
  images.targetIndex = 0;
  return images.slots != nullptr;
}

bool imageTableExists() { return images.slots != nullptr; }

ImageSlot* imageSlotRecord(uint32_t index) {
  if (images.slots == nullptr || index >= images.slotCount) return nullptr;
  return &images.slots[index];
}

ImageSlot* imageSlot(uint32_t index) {
  ImageSlot* slot = imageSlotRecord(index);
  return slot != nullptr && slot->pixels != nullptr ? slot : nullptr;
}

bool isImageValid(uint32_t index) { return imageSlot(index) != nullptr; }

uint8_t* imagePixels(uint32_t index) {
  const ImageSlot* slot = imageSlot(index);
  return slot != nullptr ? slot->pixels : nullptr;
}

uint16_t imageWidth(uint32_t index) {
  const ImageSlot* slot = imageSlot(index);
  return slot != nullptr ? slot->width : 0;
}

uint16_t imageHeight(uint32_t index) {
  const ImageSlot* slot = imageSlot(index);
  return slot != nullptr ? slot->height : 0;
}

uint64_t imageBytesNeeded(uint16_t width, uint16_t height, uint8_t bits) {
  return uint64_t{width} * height * bytesForBits(bits);
}

bool createImage(uint32_t index, uint16_t width, uint16_t height, uint8_t bits) {
  ImageSlot* slot = imageSlotRecord(index);
  if (slot == nullptr) return false;
  releasePixels(*slot);
  releaseMask(*slot);
  // A slot left inconsistent by outside hands is emptied rather than reused.
  *slot = ImageSlot{};
  const uint8_t bytes = bytesForBits(bits);
  const uint64_t size = imageBytesNeeded(width, height, bits);
  // Size is 0 for an unhandled depth or a zero side; the cap keeps the size within pixelBytes, so
  // 65535 x 65535 x 4 (about 17 billion bytes) is refused.
  if (size == 0 || size > kMaxPixelBytes) return false;
  auto* pixels = static_cast<uint8_t*>(allocBlock(static_cast<uint32_t>(size), MEM_ZERO));
  if (pixels == nullptr) return false;
  slot->pixels = pixels;
  slot->pixelBytes = static_cast<int32_t>(size);
  slot->width = width;
  slot->height = height;
  slot->bytesPerPixel = bytes;
  // A fresh image counts as possibly holding key pixels until refreshKeyFlag rescans it.
  slot->hasKeyPixels = 1;
  return true;
}

bool createMask(uint32_t index, uint16_t width, uint16_t height) {
  ImageSlot* slot = imageSlotRecord(index);
  if (slot == nullptr) return false;
  // The old mask goes first, so any failure below leaves the slot with no mask.
  releaseMask(*slot);
  if (slot->pixels == nullptr && !createImage(index, width, height, 8)) return false;
  // The mask size comes from the arguments, not from an existing image; the 32-bit product cannot
  // overflow since 65535 x 65535 is below 2^32.
  const uint32_t size = uint32_t{width} * height;
  if (size == 0) return false;
  auto* mask = static_cast<uint8_t*>(allocBlock(size, MEM_ZERO));
  if (mask == nullptr) return false;
  slot->mask = mask;
  slot->maskBytes = static_cast<int32_t>(size);
  return true;
}

void fillImage(uint32_t index, const Colour& colour, uint16_t rows) {
  ImageSlot* slot = imageSlot(index);
  if (slot == nullptr) return;
  if (rows == 0 || rows > slot->height) rows = slot->height;
  const uint32_t stride = uint32_t{slot->width} * slot->bytesPerPixel;
  if (slot->bytesPerPixel == 1) {
    // One-byte pixels are set to the colour's low byte.
    std::memset(slot->pixels, colour & 0xFF, size_t{stride} * rows);
    return;
  }
  // Wider pixels get the 16-bit pattern written across the first row by fillWords, whatever
  // bytesPerPixel is, and that row is then copied down to the remaining rows.
  fillWords(slot->pixels, stride, colour);
  for (uint32_t row = 1; row < rows; ++row) std::memcpy(slot->pixels + size_t{stride} * row, slot->pixels, stride);
}

void freeImage(uint32_t index) {
  ImageSlot* slot = imageSlot(index);
  // Slot 0 holds the back buffer and is never freed here; an empty slot is skipped.
  if (slot == nullptr || index == 0) return;
  releasePixels(*slot);
}

void freeAllImages() {
  if (images.slots == nullptr) return;
  for (uint32_t i = 0; i < images.slotCount; ++i) {
    releasePixels(images.slots[i]);
    releaseMask(images.slots[i]);
  }
  // The table is deleted after every slot is released, so slots that releasePixels refused keep
  // their buffers unfreed.
  delete[] images.slots;
  images.slots = nullptr;
}

void copyImage(uint32_t from, uint32_t to, uint16_t rows) {
  const ImageSlot* source = imageSlot(from);
  if (from == to || source == nullptr) return;
  if (rows == 0 || rows > source->height) rows = source->height;
  ImageSlot* target = imageSlot(to);
  // Fast path: same width and depth and a target at least rows tall, so the rows are copied in
  // place and the target keeps its buffer and height.
  if (target != nullptr && target->width == source->width && target->height >= rows &&
      target->bytesPerPixel == source->bytesPerPixel) {
    std::memcpy(target->pixels, source->pixels, size_t{source->width} * source->bytesPerPixel * rows);
    target->originX = source->originX;
    target->originY = source->originY;
    refreshKeyFlag(to);
    return;
  }
  // The origin is read from the source before the cut and written into the rebuilt target after
  // it.
  const int16_t originX = source->originX;
  const int16_t originY = source->originY;
  // Flags 0 and soft-edge parameter 0 make a plain cropped cut; if the cut fails, the target's
  // origin is not set.
  if (!cutImage(to, from, 0, 0, source->width, rows, 0, 0, colourBlack())) return;
  ImageSlot* rebuilt = imageSlotRecord(to);
  rebuilt->originX = originX;
  rebuilt->originY = originY;
}

void refreshKeyFlag(uint32_t index) {
  ImageSlot* slot = imageSlot(index);
  if (slot == nullptr) return;
  // The flag is cleared first, so it becomes 1 only when a match is found.
  slot->hasKeyPixels = 0;
  const Colour key = images.colours.key;
  if (slot->bytesPerPixel == 1) {
    const uint8_t low = static_cast<uint8_t>(key & 0xFF);
    // One-byte pixels are searched for the key's low byte.
    slot->hasKeyPixels = std::memchr(slot->pixels, low, static_cast<size_t>(slot->pixelBytes)) != nullptr ? 1 : 0;
    return;
  }
  const auto* words = reinterpret_cast<const uint16_t*>(slot->pixels);
  // Wider slots are scanned as 16-bit words; with an odd pixelBytes the last byte is not compared.
  const int32_t count = slot->pixelBytes / 2;
  for (int32_t i = 0; i < count; ++i) {
    if (words[i] == key) {
      slot->hasKeyPixels = 1;
      return;
    }
  }
}

void setTarget(uint32_t index) {
  // An empty or out-of-range index leaves the target unchanged.
  if (isImageValid(index)) images.targetIndex = static_cast<int32_t>(index);
}

int32_t currentTarget() {
  // A negative or out-of-range index falls back to slot 0 and is stored as such.
  if (images.targetIndex < 0 || static_cast<uint32_t>(images.targetIndex) >= images.slotCount) images.targetIndex = 0;
  return images.targetIndex;
}

// Null when slot 0 is the target and holds no pixels.
ImageSlot* targetSlot() { return imageSlot(static_cast<uint32_t>(currentTarget())); }

bool setPixelFormat(uint8_t type) {
  switch (type) {
    case kType555:
      applyFormat(FORMAT_555, type, 5, 5, 5, 16);
      return true;
    case kType565:
      applyFormat(FORMAT_565, type, 5, 6, 5, 16);
      return true;
    // Types 9 and 11 record 8-bit channels and 24 or 32 pixel bits, but pack and blend as 5-6-5.
    // Colours packed before the switch keep their old family until setStandardColours and
    // setColourKey are called again.
    case kType888:
      applyFormat(FORMAT_565, type, 8, 8, 8, 24);
      return true;
    case kType8888:
      applyFormat(FORMAT_565, type, 8, 8, 8, 32);
      return true;
    default:
      return false;
  }
}

const PixelFormat& pixelFormat() { return images.format; }
uint8_t formatId() { return images.format.formatId; }
uint16_t halfMask() { return images.format.halfMask; }

// Goes through the pack function chosen by applyFormat, so the result follows the last successful
// setPixelFormat.
Colour packRgb(uint8_t r, uint8_t g, uint8_t b) { return images.format.pack(r, g, b); }

void unpackRgb(Colour colour, uint8_t& r, uint8_t& g, uint8_t& b) { images.format.unpack(colour, r, g, b); }

void makeColour(Colour& out, uint8_t r, uint8_t g, uint8_t b) { out = packRgb(r, g, b); }

// The colour key is not re-packed here; setColourKey does that.
void setStandardColours() {
  StandardColours& c = images.colours;
  c.white = packRgb(255, 255, 255);
  c.black = packRgb(0, 0, 0);
  c.red = packRgb(255, 0, 0);
  c.green = packRgb(0, 255, 0);
  c.blue = packRgb(0, 0, 255);
}

void setColourKey(uint8_t r, uint8_t g, uint8_t b) { images.colours.key = packRgb(r, g, b); }

Colour colourWhite() { return images.colours.white; }
Colour colourBlack() { return images.colours.black; }
Colour colourRed() { return images.colours.red; }
Colour colourGreen() { return images.colours.green; }
Colour colourBlue() { return images.colours.blue; }
Colour colourKey() { return images.colours.key; }
Colour clearColour() { return 0; }

void resetImageState() {
  // Slots are released before the table is reset, which puts the slot count back to 500, the
  // format back to 5-6-5 and the target back to 0.
  freeAllImages();
  images = ImageTable{};
}

}  // namespace tarsel
