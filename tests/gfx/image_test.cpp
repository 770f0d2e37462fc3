// Image slots, pixel formats, colours, the current target and PNG shots.
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/png_shot.h"
#include "gfx_core_fixture.h"

using namespace tarsel;

namespace {

// Exercises the image-slot table directly: slots are created, filled and inspected through raw
// pixel pointers, with wordAt and setWord reading and writing single 16-bit pixels at the slot's
// own width. Most tests run in ImageTest on the shared fixture's 1200-slot table in 5-6-5 with key
// 128, 0, 168, which packs to 0x8015; the table-lifetime test resets the core and builds its own.
// The last tests write a slot as PNG and read it back through libpng's simplified reader.
class ImageTest : public gfxtest::GfxCoreTest {};

uint16_t wordAt(uint32_t slot, int x, int y) {
  uint16_t value;
  // Two bytes per pixel, so only for 16-bit slots; the stride comes from imageWidth.
  std::memcpy(&value, imagePixels(slot) + (size_t(y) * imageWidth(slot) + x) * 2, 2);
  return value;
}

void setWord(uint32_t slot, int x, int y, uint16_t value) {
  std::memcpy(imagePixels(slot) + (size_t(y) * imageWidth(slot) + x) * 2, &value, 2);
}

TEST(ImageTableTest, NothingWorksBeforeTheTableAndTheCountFreezesAfterIt) {
  gfxtest::resetGraphicsCore();
  // Before any table exists the count reports the default.
  EXPECT_EQ(imageSlotCount(), kDefaultImageSlotCount);
  // Nothing can be created without a table.
  EXPECT_FALSE(createImage(1, 4, 4, 16));
  EXPECT_FALSE(isImageValid(0));
  EXPECT_EQ(imagePixels(0), nullptr);
  EXPECT_EQ(setImageSlotCount(10), 10u);
  ASSERT_TRUE(allocateImageTable());
  // After allocation the setter still returns the requested value, but the table keeps its 10
  // slots.
  EXPECT_EQ(setImageSlotCount(20), 20u);
  EXPECT_EQ(imageSlotCount(), 10u);
  EXPECT_TRUE(createImage(9, 2, 2, 16));
  // Slot 10 is one past a 10-slot table.
  EXPECT_FALSE(createImage(10, 2, 2, 16));
  EXPECT_FALSE(isImageValid(10));
  EXPECT_FALSE(isImageValid(8));  // in range but empty
  // freeAllImages also drops the table itself.
  freeAllImages();
  EXPECT_FALSE(imageTableExists());
  EXPECT_FALSE(isImageValid(9));
  gfxtest::resetGraphicsCore();
}

TEST_F(ImageTest, CreateImageSizesBuffersByDepthAndRejectsOthers) {
  struct Case {
    uint8_t bits;
    uint8_t bytes;
  };
  // Depth 15 rounds up to 2 bytes per pixel like 16.
  for (const Case c : {Case{8, 1}, Case{15, 2}, Case{16, 2}, Case{24, 3}, Case{32, 4}}) {
    SCOPED_TRACE(int(c.bits));
    ASSERT_TRUE(createImage(3, 5, 7, c.bits));
    const ImageSlot* slot = imageSlot(3);
    EXPECT_EQ(slot->bytesPerPixel, c.bytes);
    EXPECT_EQ(slot->pixelBytes, 5 * 7 * c.bytes);
    // A new image starts flagged as holding key pixels.
    EXPECT_EQ(slot->hasKeyPixels, 1);
    EXPECT_EQ(slot->originX, 0);
    EXPECT_EQ(imageWidth(3), 5);
    EXPECT_EQ(imageHeight(3), 7);
    const std::vector<uint8_t> zeros(size_t(slot->pixelBytes), 0);
    // New pixel buffers are zero-filled.
    EXPECT_EQ(std::memcmp(slot->pixels, zeros.data(), zeros.size()), 0);
  }
  for (uint8_t bits : {0, 1, 12, 33}) {
    EXPECT_FALSE(createImage(3, 5, 7, bits)) << int(bits);
    // The failed create also leaves slot 3 empty, though it held a 32-bit image from the loop
    // above.
    EXPECT_FALSE(isImageValid(3));
  }
  // A zero width is refused.
  EXPECT_FALSE(createImage(4, 0, 7, 16));
  // 65535 * 65535 * 4 does not fit a slot; it must fail, not wrap.
  EXPECT_FALSE(createImage(4, 65535, 65535, 32));
  EXPECT_FALSE(isImageValid(4));
}

TEST_F(ImageTest, FillImageFillsTheRequestedRows) {
  struct Case {
    uint16_t rows;
    int filled;
  };
  const Colour colour = 0xA55A;
  // Rows 0 means every row, and a count above the height, 9, fills only the 4 rows there are.
  for (const Case c : {Case{0, 4}, Case{2, 2}, Case{4, 4}, Case{9, 4}}) {
    SCOPED_TRACE(c.rows);
    ASSERT_TRUE(createImage(1, 3, 4, 16));
    fillImage(1, colour, c.rows);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 3; ++x) EXPECT_EQ(wordAt(1, x, y), y < c.filled ? colour : 0) << x << "," << y;
    }
  }
  ASSERT_TRUE(createImage(2, 3, 2, 8));
  // An 8-bit pixel takes the colour's low byte, 0x5A; with rows 1 only the first 3-byte row is
  // set, so byte 3 stays 0.
  fillImage(2, colour, 1);
  const uint8_t* bytes = imagePixels(2);
  EXPECT_EQ(bytes[0], 0x5A);
  EXPECT_EQ(bytes[2], 0x5A);
  EXPECT_EQ(bytes[3], 0);
  // A 24-bit row of odd byte length: words, then the low byte at its end.
  ASSERT_TRUE(createImage(3, 3, 2, 24));
  fillImage(3, colour, 0);
  bytes = imagePixels(3);
  EXPECT_EQ(bytes[0], 0x5A);
  EXPECT_EQ(bytes[1], 0xA5);
  // Each 9-byte row takes the word little-endian in bytes 0 to 7 and the low byte alone at byte 8;
  // row 1 starts the pattern again at byte 9 and ends with 0x5A at byte 17.
  EXPECT_EQ(bytes[8], 0x5A);
  EXPECT_EQ(bytes[9], 0x5A);
  EXPECT_EQ(bytes[17], 0x5A);
  fillImage(7, colour, 0);  // empty slot: nothing happens
  EXPECT_FALSE(isImageValid(7));
}

TEST_F(ImageTest, FreeImageKeepsMaskAndSlotZeroAndIgnoresInconsistentSlots) {
  ASSERT_TRUE(createImage(5, 4, 4, 16));
  ASSERT_TRUE(createMask(5, 4, 4));
  freeImage(5);
  EXPECT_FALSE(isImageValid(5));
  // The mask record survives freeing the pixels.
  EXPECT_NE(imageSlotRecord(5)->mask, nullptr);
  ASSERT_TRUE(createImage(0, 4, 4, 16));
  // freeImage leaves slot 0 in place.
  freeImage(0);
  EXPECT_TRUE(isImageValid(0));
  ASSERT_TRUE(createImage(6, 4, 4, 16));
  ImageSlot* slot = imageSlot(6);
  slot->pixelBytes = 10;  // disagrees with its size: not freed
  freeImage(6);
  EXPECT_TRUE(isImageValid(6));
  // 32 is 4 x 4 x 2, the slot's real size, so this free goes ahead.
  slot->pixelBytes = 32;
  freeImage(6);
  EXPECT_FALSE(isImageValid(6));
}

TEST_F(ImageTest, CreateMaskMakesAnEightBitImageForAnEmptySlotAndReplacesOldMasks) {
  // On an empty slot a mask makes an 8-bit image of the same size.
  ASSERT_TRUE(createMask(8, 6, 3));
  const ImageSlot* slot = imageSlot(8);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->bytesPerPixel, 1);
  EXPECT_EQ(slot->maskBytes, 18);
  slot->mask[17] = 200;
  ASSERT_TRUE(createMask(8, 6, 3));
  // A second mask on the slot replaces the old one, zero-filled again.
  EXPECT_EQ(imageSlot(8)->mask[17], 0);
  // Slot 5000 is past the 1200-slot table.
  EXPECT_FALSE(createMask(5000, 6, 3));
}

TEST_F(ImageTest, PixelFormatTypesChooseFamilyPackingAndHalfMask) {
  struct Case {
    uint8_t type;
    uint8_t id;
    uint16_t half;
    uint8_t green;
    uint8_t bits;
    Colour white;
  };
  // Types 1 and 5 are 16-bit 5-5-5 and 5-6-5; types 9 and 11 have 24- and 32-bit pixels but report
  // format 5 and pack colours as 5-6-5. The half mask is white with each channel's top bit
  // cleared, in 5-6-5 0xFFFF less bits 15, 10 and 4, 0x7BEF.
  const Case cases[] = {{1, 1, 0x3DEF, 5, 16, 0x7FFF}, {5, 5, 0x7BEF, 6, 16, 0xFFFF},
                        {9, 5, 0x7BEF, 8, 24, 0xFFFF}, {11, 5, 0x7BEF, 8, 32, 0xFFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    ASSERT_TRUE(setPixelFormat(c.type));
    EXPECT_EQ(formatId(), c.id);
    EXPECT_EQ(halfMask(), c.half);
    EXPECT_EQ(pixelFormat().greenBits, c.green);
    EXPECT_EQ(pixelFormat().pixelBits, c.bits);
    EXPECT_EQ(pixelFormat().formatBytes, c.bits / 8);
    EXPECT_EQ(packRgb(255, 255, 255), c.white);
    // The standard colours are recomputed for each format.
    setStandardColours();
    EXPECT_EQ(colourWhite(), c.white);
    EXPECT_EQ(colourBlack(), 0);
  }
  EXPECT_FALSE(setPixelFormat(7));
  // The unknown type 7 is refused and type 11 stays in force.
  EXPECT_EQ(pixelFormat().formatType, 11);

  setPixelFormat(5);
  uint8_t r, g, b;
  // Unpacking only shifts, without filling the low bits: 31 << 3 = 248 and 63 << 2 = 252.
  unpackRgb(0xFFFF, r, g, b);
  EXPECT_EQ(r, 248);
  EXPECT_EQ(g, 252);
  EXPECT_EQ(b, 248);
  // 128 >> 3 = 16 at bit 11 is 0x8000 and 168 >> 3 = 21 is 0x15.
  EXPECT_EQ(packRgb(128, 0, 168), 0x8015);
  EXPECT_EQ(packRgb(255, 0, 0), 0xF800);
  setPixelFormat(1);
  unpackRgb(0x7FFF, r, g, b);
  EXPECT_EQ(g, 248);
  // In 5-5-5 green sits at bits 5 to 9.
  EXPECT_EQ(packRgb(0, 255, 0), 0x03E0);
  Colour made = 0;
  makeColour(made, 0, 0, 255);
  EXPECT_EQ(made, 0x001F);
}

TEST_F(ImageTest, UnpackInvertsPackOnTheChannelGrid) {
  for (uint8_t type : {uint8_t(1), uint8_t(5)}) {
    setPixelFormat(type);
    // Steps of 7 across 0 to 255, with the other channels varied against it.
    for (int v = 0; v < 256; v += 7) {
      uint8_t r, g, b;
      unpackRgb(packRgb(uint8_t(v), uint8_t(255 - v), uint8_t(v / 2)), r, g, b);
      // Unpacking a packed value gives the channel with its dropped low bits zero.
      EXPECT_EQ(r, v & 0xF8);
      EXPECT_EQ(g, (255 - v) & (type == 5 ? 0xFC : 0xF8));
      EXPECT_EQ(b, (v / 2) & 0xF8);
    }
  }
}

TEST_F(ImageTest, KeyFlagFollowsRefreshNotKeyChanges) {
  ASSERT_TRUE(createImage(2, 3, 1, 16));
  // A zero-filled image has no 0x8015 pixel, so refreshing clears the flag.
  refreshKeyFlag(2);
  EXPECT_EQ(imageSlot(2)->hasKeyPixels, 0);
  setWord(2, 2, 0, 0x8015);
  refreshKeyFlag(2);
  EXPECT_EQ(imageSlot(2)->hasKeyPixels, 1);
  setColourKey(0, 0, 0);  // the flag is not refreshed by a key change
  EXPECT_EQ(imageSlot(2)->hasKeyPixels, 1);
  EXPECT_EQ(colourKey(), 0);
  ASSERT_TRUE(createImage(3, 4, 1, 8));
  imagePixels(3)[1] = 7;
  setColourKey(0, 0, 56);  // 5-6-5 0x0007: low byte 7
  refreshKeyFlag(3);
  EXPECT_EQ(imageSlot(3)->hasKeyPixels, 1);
  // 8 no longer matches the key's low byte, so refreshing clears the flag.
  imagePixels(3)[1] = 8;
  refreshKeyFlag(3);
  EXPECT_EQ(imageSlot(3)->hasKeyPixels, 0);
}

TEST_F(ImageTest, TargetStaysOnInvalidSlotsAndResetsWhenOutOfRange) {
  ASSERT_TRUE(createImage(0, 4, 4, 16));
  ASSERT_TRUE(createImage(900, 4, 4, 16));
  setTarget(900);
  EXPECT_EQ(currentTarget(), 900);
  // Slot 901 is empty, so the target stays on 900.
  setTarget(901);
  EXPECT_EQ(currentTarget(), 900);
  EXPECT_EQ(targetSlot(), imageSlot(900));
  freeAllImages();
  setImageSlotCount(300);
  ASSERT_TRUE(allocateImageTable());
  // With 300 slots, 900 is out of range, so the target falls back to 0.
  EXPECT_EQ(currentTarget(), 0);
}

TEST_F(ImageTest, CopyImageCopiesRowsIntoAMatchingSlotOrRebuildsItCropped) {
  ASSERT_TRUE(createImage(1, 4, 3, 16));
  // A key background with two coloured pixels in row 1.
  fillImage(1, colourKey(), 0);
  setWord(1, 1, 1, 0x1234);
  setWord(1, 2, 1, 0x4321);
  imageSlot(1)->originX = -3;
  imageSlot(1)->originY = 2;
  ASSERT_TRUE(createImage(2, 4, 5, 16));
  // Same width, so the source's 3 rows are copied into the 5-row target, along with its origin and
  // key flag.
  copyImage(1, 2, 0);
  EXPECT_EQ(wordAt(2, 1, 1), 0x1234);
  EXPECT_EQ(wordAt(2, 0, 0), 0x8015);
  EXPECT_EQ(wordAt(2, 0, 3), 0);  // beyond the copied rows
  EXPECT_EQ(imageSlot(2)->originX, -3);
  EXPECT_EQ(imageSlot(2)->hasKeyPixels, 1);

  // A slot of another width is rebuilt as a cut of the source, cropped to
  // its non-key content, with the source's origin.
  copyImage(1, 3, 0);
  ASSERT_TRUE(isImageValid(3));
  // The non-key content is the two pixels at (1, 1) and (2, 1), hence 2 x 1.
  EXPECT_EQ(imageWidth(3), 2);
  EXPECT_EQ(imageHeight(3), 1);
  EXPECT_EQ(wordAt(3, 0, 0), 0x1234);
  EXPECT_EQ(wordAt(3, 1, 0), 0x4321);
  // The origin stays the source's, not shifted by the crop.
  EXPECT_EQ(imageSlot(3)->originX, -3);
  EXPECT_EQ(imageSlot(3)->originY, 2);

  copyImage(1, 1, 0);    // same slot: nothing
  copyImage(50, 3, 0);   // empty source: nothing
  EXPECT_EQ(imageWidth(3), 2);
}

TEST_F(ImageTest, CopyImageNeverCopiesMoreBytesThanTheTargetHolds) {
  ASSERT_TRUE(createImage(1, 4, 2, 32));
  fillImage(1, 0x1111, 0);
  ASSERT_TRUE(createImage(2, 4, 2, 16));
  copyImage(1, 2, 0);  // same width, other depth: rebuilt, not overrun
  // The rebuilt target takes the source's 4 bytes per pixel.
  EXPECT_EQ(imageSlot(2)->bytesPerPixel, 4);
}

TEST_F(ImageTest, ExpandRgbReplicatesBitsToFullRange) {
  uint8_t r, g, b;
  expandRgb(0xFFFF, FORMAT_565, r, g, b);
  // Full channels replicate to 255 each.
  EXPECT_EQ(r + g + b, 3 * 255);
  expandRgb(0x7FFF, FORMAT_555, r, g, b);
  EXPECT_EQ(r + g + b, 3 * 255);
  expandRgb(0x8015, FORMAT_565, r, g, b);
  // 16 << 3 | 16 >> 2 = 132 and 21 << 3 | 21 >> 2 = 173.
  EXPECT_EQ(r, (16 << 3) | (16 >> 2));
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, (21 << 3) | (21 >> 2));
}

// Reads a PNG back with libpng's simplified reader as 8-bit RGB.
std::vector<uint8_t> readPng(const std::string& path, uint32_t& width, uint32_t& height) {
  png_image image;
  // The simplified reader expects a zeroed structure with its version set.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  // With the RGB format the size is 3 bytes per pixel.
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // On any failure the empty result makes the caller's size asserts fail.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = image.width;
  height = image.height;
  return pixels;
}

TEST_F(ImageTest, PngShotWritesEveryPixelWidenedByBitReplication) {
  const uint16_t words[] = {0xF800, 0x07E0, 0x001F, 0x8015, 0xFFFF, 0x0841};
  for (uint8_t type : {uint8_t(5), uint8_t(1)}) {
    SCOPED_TRACE(int(type));
    setPixelFormat(type);
    // Slot 0 is recreated for each format with the same six words.
    ASSERT_TRUE(createImage(0, 3, 2, 16));
    for (int i = 0; i < 6; ++i) setWord(0, i % 3, i / 3, words[i]);
    // The shot is written to the working directory.
    ASSERT_TRUE(saveImagePng(0, "shot.png"));
    uint32_t w = 0, h = 0;
    const std::vector<uint8_t> rgb = readPng("shot.png", w, h);
    ASSERT_EQ(w, 3u);
    ASSERT_EQ(h, 2u);
    for (int i = 0; i < 6; ++i) {
      const int greenBits = type == 5 ? 6 : 5;
      const int red = type == 5 ? (words[i] >> 11) & 31 : (words[i] >> 10) & 31;
      const int green = (words[i] >> 5) & ((1 << greenBits) - 1);
      const int blue = words[i] & 31;
      EXPECT_EQ(rgb[3 * i], (red << 3) | (red >> 2)) << i;
      // Green widens by its own width: 6 bits shift left 2 and add the top 2, 5 bits shift left 3
      // and add the top 3; 63 becomes 252 | 3 = 255.
      EXPECT_EQ(rgb[3 * i + 1], (green << (8 - greenBits)) | (green >> (2 * greenBits - 8))) << i;
      EXPECT_EQ(rgb[3 * i + 2], (blue << 3) | (blue >> 2)) << i;
    }
  }
}

TEST_F(ImageTest, PngShotRefusesWhatItCannotWrite) {
  // This fixture creates no slot 0, so there is nothing to write.
  EXPECT_FALSE(saveImagePng(0, "empty.png"));
  ASSERT_TRUE(createImage(1, 2, 2, 8));
  // 8-bit slots are refused.
  EXPECT_FALSE(saveImagePng(1, "eight.png"));
  ASSERT_TRUE(createImage(2, 2, 2, 16));
  // A missing folder and an empty path both fail.
  EXPECT_FALSE(saveImagePng(2, "no/such/folder/shot.png"));
  EXPECT_FALSE(saveImagePng(2, ""));
}

}  // namespace
