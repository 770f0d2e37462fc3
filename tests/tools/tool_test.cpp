// meadowlex-tool as a user runs it: round trips through every format, the
// JSON dumps, and clear failures on bad input. Inputs come from real peers
// where there is one (PNG files from libpng, WAVE files from sox).
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

#include "formats/dic_writer.h"
#include "gfx/gfx_core_fixture.h"
#include "gfx/image.h"
#include "gfx/pack.h"
#include "storage/signed_file.h"
#include "tools_support.h"

namespace {

using namespace toolstest;

// --- images ---

struct Rgb {
  // Rows are packed with no padding: width times channels bytes per row.
  uint32_t width = 0, height = 0;
  Bytes pixels;  // RGB, or RGBA when written with alpha
};

// A row stride of 0 tells libpng's simplified API that the rows are packed; the result is false
// when libpng reports a failure.
bool writePng(const std::string& path, const Rgb& image, bool alpha) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = image.width;
  png.height = image.height;
  png.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  return png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
}

// Asks libpng to convert whatever the file holds to 8-bit RGB. A failed begin returns width 0 and
// no pixels, while a failed finish keeps the sizes but clears the pixels, so the size checks catch
// both.
Rgb readPng(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  Rgb image;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
  png.format = PNG_FORMAT_RGB;
  image.width = png.width;
  image.height = png.height;
  image.pixels.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) image.pixels.clear();
  return image;
}

// A fixed linear congruential sequence from seed 7, keeping bits 16 to 23 of each state, gives the
// same noise on every run, so a failing pixel index can be reproduced.
Rgb noisyImage(uint32_t width, uint32_t height) {
  Rgb image{width, height, Bytes(size_t{width} * height * 3)};
  uint32_t state = 7;
  for (uint8_t& byte : image.pixels) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(state >> 16);
  }
  return image;
}

// What a channel becomes after 5-6-5 packing and widening by bit replication.
uint8_t through565(uint8_t value, int bits) {
  // Keeps the top bits and fills the low bits from the top of kept. At 5 bits, 200 keeps 25, and
  // 25<<3 | 25>>2 = 200 | 6 = 206; at 6 bits, 200 keeps 50, giving 200 | 3 = 203.
  const int kept = value >> (8 - bits);
  return static_cast<uint8_t>((kept << (8 - bits)) | (kept >> (2 * bits - 8)));
}

TEST(ToolImages, PngToTpkAndBackKeepsThePicture) {
  const Rgb source = noisyImage(37, 23);
  ASSERT_TRUE(writePng("source.png", source, false));
  struct Case {
    const char* options;
    uint8_t depthByte, compressionByte;
  };
  for (const Case& c : {Case{"", 24, 1}, Case{"--raw", 24, 0}, Case{"--depth 16", 16, 1}, Case{"--depth 16 --raw", 16, 0}}) {
    SCOPED_TRACE(c.options);
    RunResult r = tool(std::string("png2tpk source.png pack.tpk ") + c.options);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Bytes pack = readBytes("pack.tpk");
    ASSERT_GE(pack.size(), 16u);
    EXPECT_EQ(std::string(pack.begin(), pack.begin() + 4), "TPK1");
    // Byte 10 is the stored depth (24 or 16), and byte 11 is 1 for a compressed pack and 0 with
    // --raw.
    EXPECT_EQ(pack[10], c.depthByte);
    EXPECT_EQ(pack[11], c.compressionByte);
    r = tool("tpk2png pack.tpk back.png");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Rgb back = readPng("back.png");
    ASSERT_EQ(back.width, source.width);
    ASSERT_EQ(back.height, source.height);
    ASSERT_EQ(back.pixels.size(), source.pixels.size());
    for (size_t i = 0; i < source.pixels.size(); ++i) {
      // In RGB order, i % 3 == 1 is green, which keeps 6 bits in 5-6-5 while red and blue keep 5;
      // a 24-bit pack must return every byte unchanged.
      const int bits = c.depthByte == 24 ? 8 : (i % 3 == 1 ? 6 : 5);
      ASSERT_EQ(back.pixels[i], bits == 8 ? source.pixels[i] : through565(source.pixels[i], bits)) << i;
    }
  }
}

TEST(ToolImages, TransparentPngPixelsBecomeTheColourKey) {
  // Two RGBA pixels: the first is opaque, the second fully transparent. The second's own colour
  // (200, 100, 50) is dropped, and it must come back as the key 128, 0, 168.
  Rgb source{2, 1, {10, 20, 30, 255, 200, 100, 50, 0}};
  ASSERT_TRUE(writePng("alpha.png", source, true));
  ASSERT_EQ(tool("png2tpk alpha.png alpha.tpk").exitCode, 0);
  ASSERT_EQ(tool("tpk2png alpha.tpk alpha-back.png").exitCode, 0);
  EXPECT_EQ(readPng("alpha-back.png").pixels, (Bytes{10, 20, 30, 128, 0, 168}));
}

// Art drawn in a colour one step below the colour key (128, 0, 168) in red
// and blue must not dither into the key when the game loads it at 16 bits,
// or its pixels become holes: png2tpk packs it as 24 bits, the engine's
// loader dithers it, in both 16-bit families. Key pixels in the same rows
// stay exactly the key.
class ToolImagesLoaded : public gfxtest::GfxCoreTest {};

TEST_F(ToolImagesLoaded, ColoursNextToTheKeyNeverDitherIntoHoles) {
  constexpr uint32_t kWidth = 24, kHeight = 6, kKeyColumn = 9;
  Rgb source{kWidth, kHeight, {}};
  for (uint32_t y = 0; y < kHeight; ++y) {
    for (uint32_t x = 0; x < kWidth; ++x) {
      const bool key = x == kKeyColumn;
      // Column kKeyColumn is exactly the key; every other pixel is one below it in red and blue.
      source.pixels.insert(source.pixels.end(), {uint8_t(key ? 128 : 127), 0, uint8_t(key ? 168 : 167)});
    }
  }
  ASSERT_TRUE(writePng("near-key.png", source, false));
  const RunResult r = tool("png2tpk near-key.png near-key.tpk");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Points the program directory at the working directory, where png2tpk wrote near-key.tpk.
  ASSERT_TRUE(tarsel::setProgramDirectory(std::filesystem::current_path().string().c_str()));
  for (const uint8_t format : {tarsel::FORMAT_565, tarsel::FORMAT_555}) {
    SCOPED_TRACE(int{format});
    tarsel::setPixelFormat(format);
    tarsel::setColourKey(128, 0, 168);
    // The pack is loaded at 16 bits, so the engine converts the 24-bit pack itself; the check
    // needs 2 bytes per pixel to read the words.
    ASSERT_TRUE(tarsel::loadImagePack(1, "near-key.tpk", tarsel::PACK_DEPTH_16));
    const tarsel::ImageSlot* slot = tarsel::imageSlot(1);
    ASSERT_EQ(slot->bytesPerPixel, 2);
    const auto* pixels = reinterpret_cast<const uint16_t*>(slot->pixels);
    int holes = 0;
    for (uint32_t y = 0; y < kHeight; ++y) {
      for (uint32_t x = 0; x < kWidth; ++x) {
        // Any pixel outside the key column that equals the key counts as a hole; none of the 23 *
        // 6 = 138 such pixels may match.
        const bool keyed = pixels[y * kWidth + x] == tarsel::colourKey();
        if (x == kKeyColumn) EXPECT_TRUE(keyed) << "key pixel " << x << ", " << y;
        else holes += keyed ? 1 : 0;
      }
    }
    EXPECT_EQ(holes, 0) << "of " << (kWidth - 1) * kHeight << " pixels next to the key";
  }
}

// --- sounds ---

TEST(ToolSounds, WavToTsaAndBackKeepsEveryByte) {
  if (!haveSox()) GTEST_SKIP() << "sox is not installed";
  // sox makes two 22050 Hz mono inputs, one 16-bit PCM and one MS ADPCM, so both encodings go
  // through the archive.
  ASSERT_EQ(std::system("sox -D -V1 -n -r 22050 -b 16 -c 1 Tone.wav synth 0.3 sine 440 vol 0.4"), 0);
  ASSERT_EQ(std::system("sox -D -V1 -n -r 22050 -e ms-adpcm -c 1 packed.wav synth 0.2 pluck 330 vol 0.4"), 0);
  RunResult r = tool("wav2tsa clips.tsa Tone.wav packed.wav");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = tool("tsa-list clips.tsa");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Tone.wav"), std::string::npos);
  EXPECT_NE(r.out.find("ms-adpcm"), std::string::npos);
  std::filesystem::remove_all("extracted");
  std::filesystem::create_directory("extracted");
  r = tool("tsa-extract clips.tsa extracted");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(readBytes("extracted/Tone.wav"), readBytes("Tone.wav"));
  EXPECT_EQ(readBytes("extracted/packed.wav"), readBytes("packed.wav"));
  // Naming one member extracts only that member; an unknown name fails with exit 1 and names the
  // missing member.
  EXPECT_EQ(tool("tsa-extract clips.tsa extracted packed.wav").exitCode, 0);
  r = tool("tsa-extract clips.tsa extracted Missing.wav");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("no member called Missing.wav"), std::string::npos);
}

TEST(ToolSounds, ListsTheShippedArchive) {
  // The archive path is single-quoted for the shell, since it comes from dataDir().
  const RunResult r = tool("tsa-list '" + dataDir() + "/sounds.tsa'");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("WordFound.wav"), std::string::npos);
  EXPECT_NE(r.out.find("pageturn.wav"), std::string::npos);
}

// --- word lists ---

TEST(ToolWords, TextToDicAndBackSortsAndDeduplicates) {
  // Covers a CRLF line, a blank line, spaces around a word, a repeated word, and a last line with
  // no newline; the result must be four sorted, unique words.
  writeText("words.txt", "cat\r\ndog\n\n  ant \ncat\nzebra");
  RunResult r = tool("txt2dic words.txt words.dic");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("warning"), std::string::npos);  // most initial letters are missing
  std::vector<std::string> words = {"ant", "cat", "dog", "zebra"};
  Bytes expected;
  // The expected bytes come from the library's own encoder, so the tool must write exactly what
  // that encoder would.
  ASSERT_TRUE(meadowlex::encodeWordList(words, expected));
  EXPECT_EQ(readBytes("words.dic"), expected);
  r = tool("dic2txt words.dic -");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "ant\ncat\ndog\nzebra\n");
}

TEST(ToolWords, ShippedListsSurviveARoundTrip) {
  for (const char* name : {"english-common.dic", "english-full.dic"}) {
    SCOPED_TRACE(name);
    const std::string path = dataDir() + "/" + name;
    RunResult r = tool("dic2txt '" + path + "' list.txt");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Standard error must be empty: txt2dic warns when initial letters are missing, and these
    // lists hold every one.
    EXPECT_EQ(r.err, "");  // every initial letter is present
    r = tool("txt2dic list.txt list.dic");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Byte equality shows that dic2txt followed by txt2dic rebuilds the shipped file exactly.
    EXPECT_EQ(readBytes("list.dic"), readBytes(path));
  }
}

// --- signatures ---

TEST(ToolSign, SignsWithTheMd5TrailerAndCatchesEveryChange) {
  writeText("abc.bin", "abc");
  ASSERT_EQ(tool("sign abc.bin").exitCode, 0);
  const Bytes signedFile = readBytes("abc.bin");
  // Three content bytes plus a 32-byte trailer.
  ASSERT_EQ(signedFile.size(), 35u);
  const std::string digest = "900150983cd24fb0d6963f7d28e17f72";  // MD5 of "abc", RFC 1321
  // The trailer is the hex digest text reversed, with each byte complemented: byte 3 is 255 minus
  // digest[31], the character '2' (50), which gives 205.
  for (size_t i = 0; i < 32; ++i) ASSERT_EQ(signedFile[3 + i], 255 - digest[31 - i]) << i;
  EXPECT_EQ(signedFile[3], 205);
  EXPECT_EQ(tool("verify abc.bin").exitCode, 0);
  // Flips the first and last content bytes and the first and last trailer bytes; each change must
  // fail verification.
  for (size_t at : {size_t{0}, size_t{2}, size_t{3}, size_t{34}}) {
    Bytes changed = signedFile;
    changed[at] ^= 0x01;
    writeBytes("changed.bin", changed);
    const RunResult r = tool("verify changed.bin");
    EXPECT_EQ(r.exitCode, 1) << "byte " << at;
    EXPECT_NE(r.err.find("signature does not match"), std::string::npos);
  }
  // An extra byte after the trailer must fail, and so must a file holding only the trailer.
  Bytes longer = signedFile;
  longer.push_back(0);
  writeBytes("changed.bin", longer);
  EXPECT_EQ(tool("verify changed.bin").exitCode, 1);
  writeBytes("changed.bin", Bytes(signedFile.begin() + 3, signedFile.end()));  // the trailer alone
  EXPECT_EQ(tool("verify changed.bin").exitCode, 1);
}

}  // namespace
