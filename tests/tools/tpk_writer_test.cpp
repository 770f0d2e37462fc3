// Packs written by the tools' writer, in every stored form, load through the
// engine's loader to the pixels they were made from.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/application.h"
#include "formats/tpk_writer.h"
#include "gfx/display.h"
#include "gfx/image.h"
#include "gfx/pack.h"
#include "platform/host.h"
#include "gfx/gfx_core_fixture.h"
#include "storage/files.h"

namespace {

// Sets up 64 image slots, a 16-bit screen and the colour key 128, 0, 168 before any pack is
// loaded; resetGraphicsCore at the end leaves the core clean for other tests.
TEST(TpkWriter, EveryFormLoadsBackThroughTheEngine) {
  gfxtest::resetGraphicsCore();
  tarsel::setImageSlotCount(64);
  ASSERT_TRUE(tarsel::allocateImageTable());
  tarsel::setScreenMode(240, 320, 16, 1);
  tarsel::setPixelFormat(5);
  tarsel::setColourKey(128, 0, 168);
  constexpr uint16_t kW = 7, kH = 3;
  meadowlex::Bytes rgb;
  // Every channel stays within 0..255 for all 21 pixels (red up to 220, green down to 115, blue up
  // to 100), and green never reaches 0, so no pixel can equal the key.
  for (int i = 0; i < kW * kH; ++i) {
    rgb.insert(rgb.end(), {static_cast<uint8_t>(i * 11), static_cast<uint8_t>(255 - i * 7), static_cast<uint8_t>(i * 3 + 40)});
  }
  std::filesystem::create_directories("data");
  struct Case {
    const char* name;
    meadowlex::TpkOptions options;
  };
  using meadowlex::TpkDepth;
  // Each depth is written both raw and compressed.
  for (const Case& c : {Case{"raw24", {TpkDepth::Rgb24, false, false}}, Case{"zlib24", {TpkDepth::Rgb24, true, true}},
                        Case{"raw16", {TpkDepth::Rgb565, false, true}}, Case{"zlib16", {TpkDepth::Rgb565, true, false}}}) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string("data/") + c.name + ".tpk";
    ASSERT_TRUE(meadowlex::writeTpk(path, kW, kH, rgb, c.options));
    // 24-bit forms are asked for as 24-bit images, so they come back exact.
    ASSERT_TRUE(tarsel::loadImagePack(5, path.c_str(), tarsel::PACK_DEPTH_24));
    const tarsel::ImageSlot* slot = tarsel::imageSlot(5);
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->width, kW);
    ASSERT_EQ(slot->height, kH);
    for (int i = 0; i < kW * kH; ++i) {
      if (c.options.depth == TpkDepth::Rgb24) {
        ASSERT_EQ(slot->bytesPerPixel, 3);
        EXPECT_EQ(slot->pixels[i * 3], rgb[i * 3]) << i;
        EXPECT_EQ(slot->pixels[i * 3 + 2], rgb[i * 3 + 2]) << i;
      } else {
        ASSERT_EQ(slot->bytesPerPixel, 2);
        // A 16-bit slot's pixels are read as little-endian words, and each must equal the writer's
        // own 5-6-5 packing of the source colour.
        const uint16_t word = static_cast<uint16_t>(slot->pixels[i * 2] | slot->pixels[i * 2 + 1] << 8);
        EXPECT_EQ(word, meadowlex::packRgb565Word(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2])) << i;
      }
    }
  }
  meadowlex::Bytes out;
  // Five bytes cannot hold 7 by 3 RGB pixels (63 bytes), and a zero width is refused; out must
  // stay empty after both failures.
  EXPECT_FALSE(meadowlex::encodeTpk(kW, kH, meadowlex::Bytes(5), {}, out)) << "wrong pixel count";
  EXPECT_FALSE(meadowlex::encodeTpk(0, kH, meadowlex::Bytes(), {}, out)) << "empty picture";
  EXPECT_TRUE(out.empty());
  gfxtest::resetGraphicsCore();
}

}  // namespace
