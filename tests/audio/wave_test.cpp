// WAVE parsing and MS ADPCM decoding, checked against sox as the reference
// encoder and decoder.
#include "audio/wave.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "audio_support.h"
#include "storage/memory.h"

namespace tarsel {
namespace {

using audiotest::Bytes;

// Decodes image through an exactly sized heap copy and returns the samples
// (empty on failure); fields go to out. The samples block is freed here.
bool decodeCopy(const Bytes& image, DecodedWave& out, Bytes& samples) {
  // decodeWave reads from a buffer holding just image.size() bytes. On success, the samples are
  // copied out before their block is freed, so WaveTest's block count balances.
  std::vector<uint8_t> exact(image);
  const bool ok = decodeWave(exact.data(), static_cast<uint32_t>(exact.size()), out);
  samples.clear();
  if (ok) {
    samples.assign(out.samples, out.samples + out.dataBytes);
    freeBlock(out.samples);
  }
  return ok;
}

// sox writes 16-bit signed little-endian raw samples as the reference, and the decoder's output
// must match byte for byte. The blockAlign of 2 and byte rate of rate × 2 are expected for stereo
// files as well as mono.
void expectMatchesSoxDecoding(const std::string& encoded, const std::string& label) {
  const std::string raw = encoded + ".raw";
  // The raw file is named after the encoded file, so cases and cut variants do not overwrite one
  // another.
  ASSERT_TRUE(audiotest::sox(encoded + " -t raw -e signed-integer -b 16 -L " + raw)) << label;
  DecodedWave wave;
  Bytes samples;
  ASSERT_TRUE(decodeCopy(audiotest::readFile(encoded), wave, samples)) << label;
  const Bytes expected = audiotest::readFile(raw);
  ASSERT_EQ(samples.size(), expected.size()) << label;
  EXPECT_TRUE(samples == expected) << label << ": first difference at byte "
                                   << (std::mismatch(samples.begin(), samples.end(), expected.begin()).first -
                                       samples.begin());
  EXPECT_EQ(wave.formatTag, WAVE_FORMAT_MS_ADPCM);
  EXPECT_EQ(wave.bitsPerSample, 16);
  EXPECT_EQ(wave.blockAlign, 2);
  EXPECT_EQ(wave.avgBytesPerSec, wave.sampleRate * 2);
}

// Cuts the data chunk (the last chunk of sox's output) to bytes and fixes sizes.
Bytes cutData(const Bytes& wave, uint32_t bytes) {
  // Keeps everything up to 8 + bytes past the data chunk header, then rewrites the data size and
  // the RIFF size (total − 8). bytes must not exceed the original payload, and the image must
  // contain a data chunk.
  const size_t dataAt = audiotest::chunkOffset(wave, "data");
  Bytes cut(wave.begin(), wave.begin() + static_cast<std::ptrdiff_t>(dataAt + 8 + bytes));
  audiotest::putLE32(cut, dataAt + 4, bytes);
  audiotest::putLE32(cut, 4, static_cast<uint32_t>(cut.size() - 8));
  return cut;
}

class WaveTest : public ::testing::Test {
 protected:
  // Every test must free each block that decodeWave allocated by the time TearDown compares
  // counts.
  void SetUp() override { liveBlocks_ = blockRecordCount(); }
  void TearDown() override { EXPECT_EQ(blockRecordCount(), liveBlocks_) << "a block leaked"; }
  int liveBlocks_ = 0;
};

TEST_F(WaveTest, CommittedSoxAdpcmFixturesDecodeExactly) {
  // The committed .raw files serve as the reference, so this test runs without sox.
  for (const char* name : {"adpcm_mono", "adpcm_stereo"}) {
    DecodedWave wave;
    Bytes samples;
    ASSERT_TRUE(decodeCopy(audiotest::readFile(audiotest::fixture(std::string(name) + ".wav")), wave, samples))
        << name;
    const Bytes expected = audiotest::readFile(audiotest::fixture(std::string(name) + ".raw"));
    ASSERT_FALSE(expected.empty()) << name;
    EXPECT_TRUE(samples == expected) << name;
    EXPECT_EQ(wave.channels, std::strcmp(name, "adpcm_mono") == 0 ? 1 : 2) << name;
    EXPECT_EQ(wave.sampleRate, 22050u) << name;
  }
}

struct AdpcmCase {
  const char* name;
  int channels;
  const char* synth;  // sox synth arguments
};

// The 1012s and 1013s cases put the length at, and one past, 1012 frames, the samples-per-block
// figure used in the frame-count cases below.
const AdpcmCase kAdpcmCases[] = {
    {"mono_few_samples", 1, "5s sine 440"},
    {"mono_short", 1, "0.05 sine 300:3000"},
    {"mono_one_block", 1, "1012s sine 440"},
    {"mono_block_and_one", 1, "1013s sine 440"},
    {"mono_noise", 1, "0.6 whitenoise"},
    {"mono_loud_square", 1, "0.3 square 150"},
    {"stereo_short", 2, "0.02 sine 700 sine 900"},
    {"stereo_noise", 2, "0.5 whitenoise"},
    {"stereo_mixed", 2, "1.1 sine 200:4000 square 60"},
};

// Each case synthesizes 16-bit PCM at 22050 Hz, encodes it with sox to MS ADPCM, and compares the
// decoder with sox's own decoding. All files are written to the working directory.
TEST_F(WaveTest, SoxEncodedAdpcmDecodesToSoxsOwnSamples) {
  ASSERT_TRUE(audiotest::haveSox()) << "sox is needed (scripts/packages.sh installs it)";
  for (const AdpcmCase& c : kAdpcmCases) {
    const std::string source = std::string(c.name) + ".src.wav";
    const std::string encoded = std::string(c.name) + ".adpcm.wav";
    ASSERT_TRUE(audiotest::sox("-n -r 22050 -c " + std::to_string(c.channels) + " -b 16 " + source + " synth " +
                               c.synth))
        << c.name;
    ASSERT_TRUE(audiotest::sox(source + " -e ms-adpcm " + encoded)) << c.name;
    expectMatchesSoxDecoding(encoded, c.name);
  }
}

// sox always writes whole blocks, so partial last blocks are made by cutting
// the data chunk; sox's decoder then reads the partial block too.
TEST_F(WaveTest, PartialLastBlocksDecodeLikeSox) {
  ASSERT_TRUE(audiotest::haveSox());
  for (int channels : {1, 2}) {
    const std::string base = "partial" + std::to_string(channels);
    ASSERT_TRUE(audiotest::sox("-n -r 22050 -c " + std::to_string(channels) + " -b 16 " + base +
                               ".src.wav synth 0.2 sine 200:2000"));
    ASSERT_TRUE(audiotest::sox(base + ".src.wav -e ms-adpcm " + base + ".wav"));
    const Bytes full = audiotest::readFile(base + ".wav");
    // Bytes 32–33 hold the block align: 12 bytes of RIFF header, 8 bytes of chunk header, then fmt
    // offset 12.
    const uint32_t align = full[32] | (full[33] << 8);
    // An MS ADPCM block header holds 7 bytes per channel: the predictor, a 16-bit delta and two
    // 16-bit samples.
    const uint32_t header = 7 * channels;
    // Each cut keeps two whole blocks plus rest bytes. For mono, the rests 6, 7, 8 and 12 straddle
    // the header, followed by half a block and one byte short of a block.
    for (uint32_t rest : {header - 1, header, header + 1, header + 5, align / 2, align - 1}) {
      const std::string cut = base + "_cut" + std::to_string(rest) + ".wav";
      audiotest::writeFile(cut, cutData(full, 2 * align + rest));
      expectMatchesSoxDecoding(cut, cut);
    }
  }
}

// Predictor indices beyond the coefficient table fall back to pair 0, as in
// sox's decoder.
TEST_F(WaveTest, OutOfRangePredictorUsesFirstPairLikeSox) {
  ASSERT_TRUE(audiotest::haveSox());
  for (int channels : {1, 2}) {
    const std::string base = "predictor" + std::to_string(channels);
    ASSERT_TRUE(audiotest::sox("-n -r 22050 -c " + std::to_string(channels) + " -b 16 " + base +
                               ".src.wav synth 0.15 sine 500"));
    ASSERT_TRUE(audiotest::sox(base + ".src.wav -e ms-adpcm " + base + ".wav"));
    Bytes wave = audiotest::readFile(base + ".wav");
    const uint32_t align = wave[32] | (wave[33] << 8);
    const size_t payload = audiotest::chunkOffset(wave, "data") + 8;
    // The first header byte of each block is the first channel's predictor index, and predictors
    // for all channels come first. So payload + 2 × align + channels − 1 is the last channel's
    // predictor in block 2.
    wave[payload + align] = 9;                              // block 1, first channel
    wave[payload + 2 * align + channels - 1] = 255;         // block 2, last channel
    audiotest::writeFile(base + "_bad.wav", wave);
    expectMatchesSoxDecoding(base + "_bad.wav", base);
  }
}

struct PcmCase {
  const char* duration;
  uint32_t rate;
  int channels;
  int bits;
  uint32_t frames;
  int32_t durationMs;
};

// 0.8 s at 22050 Hz is 17640 frames, under one whole second, so durationMs is 0. 1.0 s of 8-bit
// stereo at 11025 Hz is 11025 × 2 × 1 = 22050 bytes and lasts 1000 ms.
TEST_F(WaveTest, SoxPcmClipsLoadWithTheirFormatSizeAndWholeSecondDuration) {
  ASSERT_TRUE(audiotest::haveSox());
  const PcmCase cases[] = {
      {"0.8", 22050, 1, 16, 17640, 0},
      {"2.5", 22050, 1, 16, 55125, 2000},
      {"1.0", 11025, 2, 8, 11025, 1000},
      {"2.5", 44100, 2, 16, 110250, 2000},
  };
  for (const PcmCase& c : cases) {
    const std::string name = std::string("pcm_") + c.duration + "_" + std::to_string(c.rate) + "_" +
                             std::to_string(c.channels) + "_" + std::to_string(c.bits);
    ASSERT_TRUE(audiotest::sox("-n -r " + std::to_string(c.rate) + " -c " + std::to_string(c.channels) + " -b " +
                               std::to_string(c.bits) + " " + name + ".wav synth " + c.duration + " sine 440"));
    // sox copies the samples in their own encoding to raw, which gives the expected bytes.
    ASSERT_TRUE(audiotest::sox(name + ".wav -t raw " + name + ".raw"));
    DecodedWave wave;
    Bytes samples;
    ASSERT_TRUE(decodeCopy(audiotest::readFile(name + ".wav"), wave, samples)) << name;
    EXPECT_EQ(wave.formatTag, WAVE_FORMAT_PCM) << name;
    EXPECT_EQ(wave.sampleRate, c.rate) << name;
    EXPECT_EQ(wave.channels, c.channels) << name;
    EXPECT_EQ(wave.bitsPerSample, c.bits) << name;
    EXPECT_EQ(wave.dataBytes, c.frames * c.channels * (c.bits / 8)) << name;
    EXPECT_EQ(wave.durationMs, c.durationMs) << name;
    EXPECT_TRUE(samples == audiotest::readFile(name + ".raw")) << name;
  }
}

TEST_F(WaveTest, DataChunkIsFoundOnlyWhenItStartsBelow4096) {
  // fmt ends at 36; a junk chunk of n bytes puts the data chunk at 36 + 8 + n.
  const struct {
    uint32_t junk;
    bool found;
  } cases[] = {{0, true}, {3000, true}, {4051, true}, {4052, false}, {5000, false}};
  for (const auto& c : cases) {
    // A junk size of 0 adds no chunk at all, so data starts at 36. 4051 puts the data chunk at
    // 4095 and is found; 4052 puts it at 4096 and is not.
    const Bytes image = audiotest::makePcmWave(100, 1, 22050, 16, Bytes(c.junk, 0xAA));
    DecodedWave wave;
    Bytes samples;
    EXPECT_EQ(decodeCopy(image, wave, samples), c.found) << "junk " << c.junk;
    if (c.found) {
      // 100 frames of 16-bit mono make 200 bytes. The data chunk is last, so its payload starts
      // 200 bytes before the end.
      EXPECT_EQ(wave.dataBytes, 200u);
      EXPECT_EQ(wave.dataOffset, static_cast<int32_t>(image.size() - 200));
      EXPECT_TRUE(std::equal(samples.begin(), samples.end(), image.end() - 200));
    }
  }
}

TEST_F(WaveTest, ImagesWhoseSizesLieAreRejected) {
  const Bytes pcm = audiotest::makePcmWave(64);
  const size_t dataAt = audiotest::chunkOffset(pcm, "data");
  const Bytes adpcm = audiotest::readFile(audiotest::fixture("adpcm_mono.wav"));
  ASSERT_FALSE(adpcm.empty());
  using audiotest::putLE16;
  using audiotest::putLE32;
  // fmt offsets used: 16 is the size, 20 the tag, 22 channels, 32 block align, and for ADPCM 38
  // samples per block and 40 the coefficient count. 129 is one byte past the 128-byte payload, and
  // resize(35) cuts the image before the fmt chunk ends at 36.
  const struct {
    const char* name;
    const Bytes& base;
    std::function<void(Bytes&)> lie;
  } cases[] = {
      {"data size one past the end", pcm, [&](Bytes& w) { putLE32(w, dataAt + 4, 129); }},
      {"data size huge", pcm, [&](Bytes& w) { putLE32(w, dataAt + 4, 0xFFFFFFFF); }},
      {"payload cut short", pcm, [](Bytes& w) { w.pop_back(); }},
      {"cut inside the data chunk header", pcm, [&](Bytes& w) { w.resize(dataAt + 6); }},
      {"cut inside the fixed header", pcm, [](Bytes& w) { w.resize(35); }},
      {"empty image", pcm, [](Bytes& w) { w.clear(); }},
      {"fmt size below 16", pcm, [](Bytes& w) { putLE32(w, 16, 8); }},
      {"fmt size huge", pcm, [](Bytes& w) { putLE32(w, 16, 0xFFFFFFF0); }},
      {"format tag 3", pcm, [](Bytes& w) { putLE16(w, 20, 3); }},
      {"no data chunk", pcm, [&](Bytes& w) { w[dataAt] = 'D'; }},
      {"empty data chunk", pcm, [&](Bytes& w) { putLE32(w, dataAt + 4, 0); w.resize(dataAt + 8); }},
      {"adpcm without coefficients", adpcm, [](Bytes& w) { putLE16(w, 40, 0); }},
      {"adpcm coefficients past fmt", adpcm, [](Bytes& w) { putLE16(w, 40, 8); }},
      {"adpcm block below its header", adpcm, [](Bytes& w) { putLE16(w, 32, 6); }},
      {"adpcm block align 0", adpcm, [](Bytes& w) { putLE16(w, 32, 0); }},
      {"adpcm samples past the block", adpcm, [](Bytes& w) { putLE16(w, 38, 1013); }},
      {"adpcm three channels", adpcm, [](Bytes& w) { putLE16(w, 22, 3); }},
      {"adpcm no channels", adpcm, [](Bytes& w) { putLE16(w, 22, 0); }},
      {"adpcm fmt shorter than its fields", adpcm, [](Bytes& w) { putLE32(w, 16, 20); }},
  };
  for (const auto& c : cases) {
    Bytes image = c.base;
    c.lie(image);
    DecodedWave wave;
    Bytes samples;
    EXPECT_FALSE(decodeCopy(image, wave, samples)) << c.name;
    // Every rejection must leave samples null, so no block remains for TearDown to count.
    EXPECT_EQ(wave.samples, nullptr) << c.name;
  }
  DecodedWave wave;
  EXPECT_FALSE(decodeWave(nullptr, 100, wave));
}

TEST(WaveArithmetic, AdpcmFrameCount) {
  // Mono: 100 remaining bytes are the 7-byte header plus 93 code bytes, so 2 + 93 × 2 = 188 frames
  // after one 1012-frame block, giving 1200. Stereo: 20 bytes are the 14-byte header plus 6 code
  // bytes, so 12 codes give 6 frames plus 2, giving 1020. A remainder shorter than the header adds
  // nothing, and an align or channel count of 0 gives 0.
  const struct {
    uint32_t bytes;
    uint16_t align, channels, perBlock;
    uint64_t frames;
  } cases[] = {
      {1024, 512, 1, 1012, 2024},      // whole blocks
      {512 + 6, 512, 1, 1012, 1012},   // remainder shorter than a header
      {512 + 7, 512, 1, 1012, 1014},   // header only: its two samples
      {512 + 100, 512, 1, 1012, 1200}, // 93 code bytes, two codes each
      {1024 + 13, 1024, 2, 1012, 1012},
      {1024 + 14, 1024, 2, 1012, 1014},
      {1024 + 20, 1024, 2, 1012, 1020},
      {511, 512, 1, 100, 100},         // a short block is cut to samples per block
      {1000, 0, 1, 1012, 0},
      {1000, 512, 0, 1012, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(adpcmFrameCount(c.bytes, c.align, c.channels, c.perBlock), c.frames) << c.bytes << "/" << c.align;
  }
}

TEST(WaveArithmetic, DurationCountsWholeSeconds) {
  // The duration is whole seconds of bytes / avg × 1000, so 88199 / 44100 gives 1000. With avg 0,
  // the rate is bits / 8 × rate = 44100, and 4 bits makes that 0, so the result is unknown.
  // 0xFFFFFFFF seconds would overflow and is clamped to the int32 maximum.
  const struct {
    uint32_t bytes, avg;
    uint16_t bits;
    uint32_t rate;
    int32_t ms;
  } cases[] = {
      {88200, 44100, 16, 22050, 2000},
      {88199, 44100, 16, 22050, 1000},
      {44099, 44100, 16, 22050, 0},
      {88200, 0, 16, 22050, 2000},  // no average rate: from width and rate
      {88200, 0, 4, 22050, 0},      // under a byte per sample: unknown
      {88200, 0, 16, 0, 0},
      {0xFFFFFFFF, 1, 16, 22050, std::numeric_limits<int32_t>::max()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(waveDurationMs(c.bytes, c.avg, c.bits, c.rate), c.ms) << c.bytes << "/" << c.avg;
  }
}

}  // namespace
}  // namespace tarsel
