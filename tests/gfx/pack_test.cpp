// Image packs written here with the system zlib load to the expected pixels;
// short, lying and damaged packs fail without touching memory they do not own.
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx_core_fixture.h"

using namespace tarsel;

namespace {

using Bytes = std::vector<uint8_t>;

// Builds .tpk image packs byte by byte, writes them under data/ and loads them with loadImagePack
// into image slots, comparing the pixels with expectations worked out independently. buildPack
// lays out a 16-byte header (four magic bytes, a zero byte, a palette flag, big-endian width and
// height, bit depth, compression byte and big-endian data size), then an optional 768-byte palette
// and the raw or zlib data. PackLayout's defaults make a valid uncompressed 24-bit pack, and each
// field can be bent to make a short, lying or damaged file. Results are checked against
// referenceDither or the failure reports, and each case checks that no file is left open.
struct PackLayout {
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t bits = 24;
  bool compress = false;
  bool palette = false;
  const char* magic = "TPK1";
  uint8_t compressionByte = 0xFF;  // 0xFF: 1 when compressed, else 0
  int64_t dataSize = -1;           // -1: the real size of the data written
};

// Most significant byte first: 9 in 2 bytes is 0x00, 0x09.
void putBE(Bytes& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(value >> (8 * i)));
}

Bytes zlibCompress(const Bytes& raw) {
  // compressBound is the largest output zlib may need; the buffer is shrunk to the real size
  // after.
  uLongf size = compressBound(raw.size());
  Bytes packed(size);
  EXPECT_EQ(compress2(packed.data(), &size, raw.data(), raw.size(), 9), Z_OK);
  packed.resize(size);
  return packed;
}

Bytes buildPack(const PackLayout& layout, const Bytes& pixels) {
  const Bytes data = layout.compress ? zlibCompress(pixels) : pixels;
  // Exactly four magic bytes, no terminator.
  Bytes out(layout.magic, layout.magic + 4);
  out.push_back(0);
  out.push_back(layout.palette ? 1 : 0);
  putBE(out, layout.width, 2);
  putBE(out, layout.height, 2);
  out.push_back(layout.bits);
  out.push_back(layout.compressionByte != 0xFF ? layout.compressionByte : (layout.compress ? 1 : 0));
  // The size field is the byte count that follows, unless a layout overrides it.
  putBE(out, layout.dataSize >= 0 ? uint32_t(layout.dataSize) : uint32_t(data.size()), 4);
  if (layout.palette) {
    // Filler palette values; no expected result in these tests depends on them.
    for (int i = 0; i < 768; ++i) out.push_back(uint8_t(i * 7));
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

void writeFile(const std::string& path, const Bytes& bytes) {
  // Creates data/ and any folder the path needs.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  // An empty file is created but never written.
  if (!bytes.empty()) {
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
  }
  std::fclose(file);
}

// A 24-bit picture with smooth ramps (so the dither has work), a key-coloured
// band, and odd channel values.
Bytes testPicture(int width, int height) {
  Bytes rgb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Columns 3 and 4 are the key colour.
      if (x >= 3 && x < 5) {
        rgb.insert(rgb.end(), {128, 0, 168});
      } else {
        // The ramps wrap modulo 256 through uint8_t; blue always has its low bit set.
        rgb.insert(rgb.end(), {uint8_t(x * 37 + y * 11), uint8_t(255 - x * 13 - y), uint8_t((x * y * 29) | 1)});
      }
    }
  }
  return rgb;
}

// Independent reference of the 16-bit conversion: per row, errors start at
// zero; a pixel that packs to the key stays the key and clears the errors;
// otherwise half the carried error is added, clamped, packed, and the bits
// lost by packing (3 per channel, 2 for a 6-bit green) are carried on, except
// that a pixel whose dithered colour would be the key keeps its own packed
// colour and clears the errors.
std::vector<uint16_t> referenceDither(const Bytes& rgb, int width, int height, bool is565) {
  // Packing truncates each channel, as the loader's 16-bit formats do.
  auto pack = [is565](int r, int g, int b) {
    return is565 ? uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3))
                 : uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
  };
  const uint16_t key = pack(128, 0, 168);
  std::vector<uint16_t> out;
  for (int y = 0; y < height; ++y) {
    // The carried errors restart at zero on each row.
    int er = 0, eg = 0, eb = 0;
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &rgb[3 * (size_t(y) * width + x)];
      // Half the carried error is added; errors are never negative, so only 255 needs a clamp.
      const int r = std::min(255, p[0] + er / 2);
      const int g = std::min(255, p[1] + eg / 2);
      const int b = std::min(255, p[2] + eb / 2);
      // If either the source or the dithered colour packs to the key, the pixel keeps its own
      // packed colour and the errors start again.
      if (pack(p[0], p[1], p[2]) == key || pack(r, g, b) == key) {
        out.push_back(pack(p[0], p[1], p[2]));
        er = eg = eb = 0;
        continue;
      }
      out.push_back(pack(r, g, b));
      // The new error is half the old plus the bits lost by packing the dithered value: er 6 and r
      // 203 give 3 + 3 = 6.
      er = er / 2 + r % 8;
      eg = eg / 2 + g % (is565 ? 4 : 8);
      eb = eb / 2 + b % 8;
    }
  }
  return out;
}

std::vector<uint16_t> slotWords(uint32_t slot) {
  const ImageSlot* image = imageSlot(slot);
  // Two bytes per word, so only for 16-bit slots.
  std::vector<uint16_t> words(size_t(image->pixelBytes) / 2);
  std::memcpy(words.data(), image->pixels, words.size() * 2);
  return words;
}

Bytes slotBytes(uint32_t slot) {
  const ImageSlot* image = imageSlot(slot);
  return Bytes(image->pixels, image->pixels + image->pixelBytes);
}

class PackTest : public gfxtest::GfxCoreTest {
 protected:
  void SetUp() override {
    GfxCoreTest::SetUp();
    setScreenMode(240, 320, 16, 1);  // stored only: the display is not open
  }
};

constexpr int kW = 9;
constexpr int kH = 5;

TEST_F(PackTest, TwentyFourBitPacksDitherToTheReferenceWithKeysExact) {
  const Bytes rgb = testPicture(kW, kH);
  struct Case {
    const char* name;
    bool compress;
    bool palette;
    uint8_t format;
  };
  // Formats 9 and 11 are included: with flags 16 they too load as 2 bytes per pixel.
  const Case cases[] = {{"raw", false, false, 5}, {"zlib", true, false, 5}, {"raw-palette", false, true, 5},
                        {"zlib-palette", true, true, 5}, {"raw-555", false, false, 1}, {"zlib-555", true, true, 1},
                        {"raw-888", false, false, 9}, {"zlib-8888", true, false, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setPixelFormat(c.format);
    setColourKey(128, 0, 168);
    // Aggregate order: width, height, bits, compress, palette.
    PackLayout layout{kW, kH, 24, c.compress, c.palette};
    writeFile(std::string("data/") + c.name + ".tpk", buildPack(layout, rgb));
    ASSERT_TRUE(loadImagePack(10, (std::string("data/") + c.name + ".tpk").c_str(), 16));
    EXPECT_EQ(imageSlot(10)->bytesPerPixel, 2);
    EXPECT_EQ(slotWords(10), referenceDither(rgb, kW, kH, c.format != 1));  // 24 and 32 bits draw as 5-6-5
    // Word 3 is pixel (3, 0), a key pixel, which stays the key exactly.
    EXPECT_EQ(slotWords(10)[3], colourKey());
  }
}

// Colours just below the key, whose carried error would push them onto it,
// keep their own packed colour beside exact key pixels.
TEST_F(PackTest, ColoursJustBelowTheKeyKeepTheirOwnColour) {
  Bytes rgb;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // Column 4 is the exact key; red 123 to 127 and blue 165 to 167 pack one step below the
      // key's 16 and 21, so only carried error could reach it.
      if (x == 4) rgb.insert(rgb.end(), {128, 0, 168});
      else rgb.insert(rgb.end(), {uint8_t(127 - y), uint8_t(y), uint8_t(167 - x % 3)});
    }
  }
  writeFile("data/near-key.tpk", buildPack({kW, kH, 24, true}, rgb));
  for (const uint8_t format : {FORMAT_565, FORMAT_555}) {
    SCOPED_TRACE(int{format});
    setPixelFormat(format);
    setColourKey(128, 0, 168);
    ASSERT_TRUE(loadImagePack(10, "data/near-key.tpk", 16));
    const std::vector<uint16_t> words = slotWords(10);
    EXPECT_EQ(words, referenceDither(rgb, kW, kH, format == FORMAT_565));
    // Only column 4 holds the key; no dithered neighbour lands on it.
    for (int i = 0; i < kW * kH; ++i) EXPECT_EQ(words[size_t(i)] == colourKey(), i % kW == 4) << i;
  }
}

TEST_F(PackTest, DepthFlagsChooseTheOutputOfTwentyFourBitSources) {
  const Bytes rgb = testPicture(kW, kH);
  writeFile("data/depth.tpk", buildPack({kW, kH, 24, true}, rgb));
  struct Case {
    uint8_t flags;
    uint8_t bytes;
  };
  // From these cases, 4 overrides 8 and 2, 8 overrides 2, and 0 or 16 alone gives 2 bytes per
  // pixel.
  for (const Case c : {Case{0, 2}, Case{16, 2}, Case{4, 2}, Case{6, 2}, Case{12, 2}, Case{8, 3}, Case{10, 3},
                       Case{2, 1}}) {
    SCOPED_TRACE(int(c.flags));
    ASSERT_TRUE(loadImagePack(11, "data/depth.tpk", c.flags));
    EXPECT_EQ(imageSlot(11)->bytesPerPixel, c.bytes);
    const Bytes out = slotBytes(11);
    if (c.bytes == 3) {
      // At 3 bytes per pixel the source RGB is kept unchanged.
      EXPECT_EQ(out, rgb);
    }
    if (c.bytes == 1) {
      for (size_t i = 0; i < out.size(); ++i) {
        const uint8_t* p = &rgb[3 * i];
        // For example (255, 0, 64) gives 224 + 0 + 1 = 225.
        ASSERT_EQ(out[i], (p[0] / 32) * 32 + (p[1] / 32) * 4 + p[2] / 64) << i;  // 3-3-2
      }
    }
  }
}

TEST_F(PackTest, OtherDepthsAreStoredAsTheyAreWhateverTheFlags) {
  Bytes words;
  for (int i = 0; i < kW * kH; ++i) words.insert(words.end(), {uint8_t(i * 5), uint8_t(0x80 | i)});
  Bytes grey;
  for (int i = 0; i < kW * kH; ++i) grey.push_back(uint8_t(i * 3));
  struct Case {
    const char* name;
    uint8_t bits;
    bool compress;
    bool palette;
    const Bytes* data;
  };
  const Case cases[] = {{"w-raw", 16, false, false, &words}, {"w-pal", 16, false, true, &words},
                        {"w-zlib", 16, true, false, &words}, {"w-zlib-pal", 16, true, true, &words},
                        {"g-raw", 8, false, false, &grey},   {"g-zlib", 8, true, true, &grey}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string("data/") + c.name + ".tpk";
    writeFile(path, buildPack({kW, kH, c.bits, c.compress, c.palette}, *c.data));
    // 16- and 8-bit data come out byte for byte, whatever the flags and whether or not a palette
    // precedes them.
    for (uint8_t flags : {0, 2, 8, 14}) {
      ASSERT_TRUE(loadImagePack(12, path.c_str(), flags));
      EXPECT_EQ(slotBytes(12), *c.data);
    }
  }
}

TEST_F(PackTest, RawDataShorterThanTheImageLeavesTheRestZero) {
  // 45 bytes for an image needing 90.
  const Bytes half(kW * kH, 0x77);  // half of a 16-bit image
  writeFile("data/short.tpk", buildPack({kW, kH, 16}, half));
  ASSERT_TRUE(loadImagePack(13, "data/short.tpk", 0));
  const Bytes out = slotBytes(13);
  EXPECT_TRUE(std::all_of(out.begin(), out.begin() + kW * kH, [](uint8_t b) { return b == 0x77; }));
  EXPECT_TRUE(std::all_of(out.begin() + kW * kH, out.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(PackTest, NamesAreLowerCasedMustContainTpkAndNeedNoMagic) {
  const Bytes rgb = testPicture(kW, kH);
  writeFile("data/logo-pda.tpk", buildPack({kW, kH, 24}, rgb));
  // The upper-case name opens the lower-case file.
  EXPECT_TRUE(loadImagePack(14, "DATA/LOGO-PDA.TPK", 16));
  writeFile("data/logo.img", buildPack({kW, kH, 24}, rgb));
  // A name without "tpk" is refused.
  EXPECT_FALSE(loadImagePack(14, "data/logo.img", 16));
  writeFile("data/odd.tpk", buildPack({kW, kH, 24, false, false, "XXXX"}, rgb));
  // A wrong magic does not stop the load.
  EXPECT_TRUE(loadImagePack(14, "data/odd.tpk", 16));
  EXPECT_FALSE(loadImagePack(14, "data/missing.tpk", 16));
  EXPECT_FALSE(loadImagePack(14, "", 16));
  EXPECT_FALSE(loadImagePack(14, nullptr, 16));
  // Slot 1200 is one past the table.
  EXPECT_FALSE(loadImagePack(1200, "data/logo-pda.tpk", 16));
  // Every path, failing or not, closed its file.
  EXPECT_EQ(openFileCount(), 0);
}

TEST_F(PackTest, ShortLyingAndDamagedPacksFail) {
  const Bytes rgb = testPicture(kW, kH);
  const Bytes words(kW * kH * 2, 0x42);
  const Bytes good24 = buildPack({kW, kH, 24}, rgb);
  const Bytes zlib24 = buildPack({kW, kH, 24, true}, rgb);
  Bytes damaged = zlib24;
  // Flips every third byte from offset 20, inside the stream after the 16-byte header.
  for (size_t i = 20; i < damaged.size(); i += 3) damaged[i] ^= 0x5A;
  Bytes truncatedStream = zlib24;
  // The file ends 6 bytes before the size the header claims.
  truncatedStream.resize(zlib24.size() - 6);
  PackLayout shortStream{kW, kH, 24, true};
  // zlib24.size() - 16 is the stream's length; the header claims 6 bytes fewer than the file
  // holds.
  shortStream.dataSize = int64_t(zlib24.size() - 16 - 6);
  Bytes paletteCut = buildPack({kW, kH, 16, false, true}, words);
  // 300 bytes is short of the 16-byte header plus the 768-byte palette.
  paletteCut.resize(300);
  // The 30 bytes inflate cleanly but fall far short of the 135 the image needs.
  const Bytes tooLittle = buildPack({kW, kH, 24, true}, Bytes(rgb.begin(), rgb.begin() + 30));
  PackLayout liar16{kW, kH, 16};
  liar16.dataSize = 100000;
  PackLayout overfull16{kW, kH, 16};
  PackLayout liarZ{kW, kH, 24, true};
  liarZ.dataSize = 0x7FFFFFFF;
  PackLayout emptyZ{kW, kH, 24, true};
  emptyZ.dataSize = 0;
  // 65535 x 65535 x 3 bytes is too large for a slot.
  PackLayout huge{65535, 65535, 24, true};
  PackLayout badDepth{kW, kH, 12};
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {
      {"header-cut", Bytes(good24.begin(), good24.begin() + 10)},
      {"palette-cut", paletteCut},
      {"rows-cut", Bytes(good24.begin(), good24.end() - 1)},
      {"zlib-damaged", damaged},
      {"zlib-cut", truncatedStream},
      {"zlib-short-size", buildPack(shortStream, rgb)},
      {"zlib-too-little", tooLittle},
      {"raw16-size-past-file", buildPack(liar16, words)},
      {"raw16-more-than-image", buildPack(overfull16, Bytes(kW * kH * 2 + 8, 1))},
      {"zlib-size-past-file", buildPack(liarZ, rgb)},
      {"zlib-empty", buildPack(emptyZ, {})},
      {"huge", buildPack(huge, rgb)},
      {"depth-12", buildPack(badDepth, words)},
      {"empty-file", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string("data/bad-") + c.name + ".tpk";
    writeFile(path, c.bytes);
    EXPECT_FALSE(loadImagePack(15, path.c_str(), 16));
    // A failure must also close the file.
    EXPECT_EQ(openFileCount(), 0);
  }
}

// Every failed load is described in one line: the file's path on this
// machine, then why (what a player or packager needs to mend it).
TEST_F(PackTest, AFailedLoadNamesTheFileAndTheReason) {
  const Bytes rgb = testPicture(kW, kH);
  const Bytes zlib24 = buildPack({kW, kH, 24, true}, rgb);
  Bytes corrupt = zlib24;
  for (size_t i = 20; i < corrupt.size(); i += 3) corrupt[i] ^= 0x5A;
  Bytes foreign = corrupt;
  std::memcpy(foreign.data(), "\x89PNG", 4);
  PackLayout streamCut{kW, kH, 24, true};
  streamCut.dataSize = int64_t(zlib24.size() - 16 - 6);
  Bytes streamCutBytes = buildPack(streamCut, rgb);
  // Header and file agree on a stream whose last 6 bytes are missing, so only inflating can
  // notice.
  streamCutBytes.resize(zlib24.size() - 6);
  Bytes paletteCut = buildPack({kW, kH, 16, false, true}, Bytes(kW * kH * 2, 1));
  paletteCut.resize(300);
  PackLayout compression2{kW, kH, 24};
  compression2.compressionByte = 2;
  struct Case {
    const char* name;
    Bytes bytes;
    PackFailure failure;
    const char* reason;
  };
  // "rows-cut" keeps 40 bytes while its header claims the whole stream; "raw16-overfull" carries
  // 90 + 8 = 98 bytes; "stream-over" declares 4 rows but holds 5; "too-little" inflates to 30 of
  // the 9 x 5 x 3 = 135 bytes; "foreign" reports its bad magic and still goes on to fail at
  // inflating.
  const Case cases[] = {
      {"header-cut", Bytes(zlib24.begin(), zlib24.begin() + 10), PackFailure::ShortHeader,
       "damaged: bad size (10 bytes, shorter than the 16-byte header)"},
      {"palette-cut", paletteCut, PackFailure::ShortPalette, "damaged: bad size (the 768-byte palette is cut short)"},
      {"rows-cut", Bytes(zlib24.begin(), zlib24.begin() + 40), PackFailure::ShortPixels,
       "damaged: bad size (the pixel data runs past the end of the 40-byte file)"},
      {"raw16-overfull", buildPack({kW, kH, 16}, Bytes(kW * kH * 2 + 8, 1)), PackFailure::LongPixels,
       "damaged: bad size (98 bytes of pixel data, more than the image holds)"},
      {"depth-12", buildPack({kW, kH, 12}, Bytes(90, 1)), PackFailure::BadImageSize,
       "damaged: bad size (9 x 5 pixels at 12 bits per pixel make no image)"},
      {"huge", buildPack({65535, 65535, 24, true}, rgb), PackFailure::BadImageSize,
       "damaged: bad size (65535 x 65535 pixels at 24 bits per pixel make no image)"},
      {"compression-2", buildPack(compression2, rgb), PackFailure::BadCompression, "damaged: unknown compression 2"},
      {"corrupt", corrupt, PackFailure::InflateFailed, "damaged: decompression failed (the zlib stream is corrupt or cut short)"},
      {"stream-cut", streamCutBytes, PackFailure::InflateFailed,
       "damaged: decompression failed (the zlib stream is corrupt or cut short)"},
      {"stream-over", buildPack({kW, kH - 1, 24, true}, rgb), PackFailure::InflateFailed,
       "damaged: decompression failed (the zlib stream holds more than the image)"},
      {"too-little", buildPack({kW, kH, 24, true}, Bytes(rgb.begin(), rgb.begin() + 30)), PackFailure::WrongLength,
       "damaged: decompression failed (the pixels come to 30 bytes, the image needs 135)"},
      {"foreign", foreign, PackFailure::InflateFailed,
       "damaged: bad magic (it does not begin with \"TPK1\"), decompression failed (the zlib stream is corrupt or cut short)"},
  };
  char line[512];
  char path[kPathBufferSize];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = std::string("data/why-") + c.name + ".tpk";
    writeFile(name, c.bytes);
    ASSERT_FALSE(loadImagePack(15, name.c_str(), 16));
    EXPECT_EQ(lastPackFailure(), c.failure);
    ASSERT_TRUE(describePackFailure(line, sizeof line));
    // The line must start with the path on this machine, as mapFilePath gives it.
    ASSERT_TRUE(mapFilePath(name.c_str(), FILE_READ_DATA, path));
    EXPECT_EQ(std::string(line), std::string(path) + ": " + c.reason);
  }
  // The file itself cannot be had; the name is shown lower-cased, as opened.
  std::filesystem::create_directories("data/folder.tpk");
  // The folder opens but cannot be read, and its reason carries the system's error text in
  // brackets.
  const char* const unopened[][3] = {{"DATA/Gone.TPK", "data/gone.tpk", "missing"},
                                     {"data/folder.tpk", "data/folder.tpk", "unreadable (Is a directory)"}};
  for (const auto& [name, opened, reason] : unopened) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(loadImagePack(15, name, 16));
    EXPECT_EQ(lastPackFailure(), PackFailure::OpenFailed);
    ASSERT_TRUE(describePackFailure(line, sizeof line));
    ASSERT_TRUE(mapFilePath(opened, FILE_READ_DATA, path));
    EXPECT_EQ(std::string(line), std::string(path) + ": " + reason);
  }
  EXPECT_FALSE(loadImagePack(1200, "data/why-corrupt.tpk", 16));
  // Slot 1200 is past the table.
  EXPECT_EQ(lastPackFailure(), PackFailure::BadSlot);
  writeFile("data/why.img", zlib24);
  EXPECT_FALSE(loadImagePack(15, "data/why.img", 16));
  // A name without "tpk" is a BadName failure.
  EXPECT_EQ(lastPackFailure(), PackFailure::BadName);
  // A good load forgets the failure; a line cut to its buffer stays a string.
  writeFile("data/fine.tpk", zlib24);
  // Sets a failure again before the short-buffer check.
  ASSERT_FALSE(loadImagePack(15, "data/why-corrupt.tpk", 16));
  char small[12];
  ASSERT_TRUE(describePackFailure(small, sizeof small));
  // A 12-byte buffer gets 11 characters and the terminator.
  EXPECT_EQ(std::strlen(small), sizeof small - 1);
  ASSERT_TRUE(loadImagePack(15, "data/fine.tpk", 16));
  EXPECT_EQ(lastPackFailure(), PackFailure::None);
  // With no failure there is nothing to describe: false and an empty string.
  EXPECT_FALSE(describePackFailure(line, sizeof line));
  EXPECT_STREQ(line, "");
  EXPECT_EQ(openFileCount(), 0);
}

TEST_F(PackTest, UnknownCompressionOfTwentyFourBitSourcesFailsWithTheSlotCreated) {
  PackLayout layout{kW, kH, 24};
  layout.compressionByte = 2;
  writeFile("data/c2.tpk", buildPack(layout, testPicture(kW, kH)));
  EXPECT_FALSE(loadImagePack(16, "data/c2.tpk", 16));
  // The slot stays created and zero-filled after the unknown compression fails the load.
  ASSERT_TRUE(isImageValid(16));
  const Bytes out = slotBytes(16);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(PackTest, ScratchBufferIsKeptForSmallPacksAndDroppedAfterLargeOnes) {
  writeFile("data/small.tpk", buildPack({kW, kH, 24, true}, testPicture(kW, kH)));
  ASSERT_TRUE(loadImagePack(17, "data/small.tpk", 16));
  // Small packs leave the scratch buffer at its minimum size.
  EXPECT_EQ(packScratchBytes(), kPackScratchMinBytes);
  // Noise does not compress: the stream is larger than 64 KiB.
  Bytes noise(200 * 200 * 3);
  uint32_t state = 12345;
  for (uint8_t& b : noise) {
    // A linear congruential step seeded with 12345 gives the same bytes every run; bits 16 to 23
    // of each state make a byte.
    state = state * 1103515245u + 12345u;
    b = uint8_t(state >> 16);
  }
  writeFile("data/large.tpk", buildPack({200, 200, 24, true}, noise));
  // Flags 8 keep the 24-bit source, so the slot can be compared byte for byte with the noise.
  ASSERT_TRUE(loadImagePack(17, "data/large.tpk", 8));
  EXPECT_EQ(slotBytes(17), noise);
  // After a large stream the scratch buffer is dropped.
  EXPECT_EQ(packScratchBytes(), 0u);
  ASSERT_TRUE(loadImagePack(17, "data/small.tpk", 16));
  // The next small pack brings back the minimum buffer.
  EXPECT_EQ(packScratchBytes(), kPackScratchMinBytes);
  // Graphics shutdown gives it back, so the release sweep at exit (or a
  // restart after it) never leaves the loader holding a freed block.
  shutdownGraphics();
  // Shutdown leaves no scratch buffer held.
  EXPECT_EQ(packScratchBytes(), 0u);
}

}  // namespace
