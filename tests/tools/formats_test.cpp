// The content writers checked against the engine's own readers and, for
// WAVE files, against sox as an independent decoder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "audio/archive.h"
#include "audio/wave.h"
#include "formats/dic_writer.h"
#include "formats/tsa_writer.h"
#include "formats/wave_writer.h"
#include "game/dictionary.h"
#include "storage/memory.h"
#include "tools_support.h"

namespace {

using meadowlex::Bytes;
using namespace toolstest;

std::vector<std::string> parsedWords(const Bytes& bytes) {
  meadowlex::parseWordList(bytes.data(), bytes.size(), 0, false);
  std::vector<std::string> words;
  for (int32_t i = 0; i < meadowlex::dictionary().wordCount; ++i) words.emplace_back(meadowlex::wordAt(i));
  return words;
}

// Each record is the letters that follow the shared prefix, then a byte counting the letters taken
// from the previous word: sorted and deduplicated, "abcxy" after "abcde" becomes "xy" plus 3.
TEST(DicWriter, SharesPrefixesWithThePreviousWord) {
  std::vector<std::string> words = {"abcxy", "ab", "abcde", "ab", "b"};
  Bytes bytes;
  ASSERT_TRUE(meadowlex::encodeWordList(words, bytes));
  const std::string expected("ab\0cde\2xy\3b\0", 12);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
  EXPECT_EQ(parsedWords(bytes), (std::vector<std::string>{"ab", "abcde", "abcxy", "b"}));
  EXPECT_EQ(meadowlex::wordListProblem(bytes), "");
}

// A refusal must leave the output empty, not partly written.
TEST(DicWriter, RefusesWordsTheGameCannotHold) {
  for (const char* bad : {"", "abcdefghi", "Cat", "ab1", "a b", "caf\xc3\xa9", "it's"}) {
    std::vector<std::string> words = {"cat", bad};
    Bytes bytes;
    EXPECT_FALSE(meadowlex::encodeWordList(words, bytes)) << bad;
    EXPECT_TRUE(bytes.empty());
  }
  // The writer must also refuse a list one word longer than kDicMaxWords.
  std::vector<std::string> tooMany(meadowlex::kDicMaxWords + 1);
  for (size_t i = 0; i < tooMany.size(); ++i) {
    // Spells i in base 26, least significant letter first, padded with 'a' to four letters: i = 27
    // gives 'b', 'b', then "bbaa". Every i below 26^4 gets its own word, so the list has no
    // duplicates.
    for (size_t n = i; tooMany[i].size() < 4; n /= 26) tooMany[i].push_back(static_cast<char>('a' + n % 26));
  }
  Bytes bytes;
  EXPECT_FALSE(meadowlex::encodeWordList(tooMany, bytes));
}

// Record numbers count from 1. "cat\0s\3\2" decodes to cat, cats, then "ca", a record that is only
// a prefix.
TEST(DicWriter, NamesTheFirstMalformedRecord) {
  struct Case {
    std::string bytes;
    const char* problem;
  };
  const Case cases[] = {
      {std::string("cat\0dog\0", 8), ""},
      {"", "no words"},
      {"cat", "no control byte"},
      {std::string("cat\0s\3\2", 7), ""},  // a record of only a prefix is allowed
      {"ca\2", "record 1: the first word repeats a prefix"},
      {std::string("cat\0s\5", 6), "record 2: repeats more letters"},
      {std::string("abcdefghi\0", 10), "record 1: word longer than 8"},
      {std::string("abcdefgh\0i\x08", 11), "record 2: word longer than 8"},
  };
  for (const Case& c : cases) {
    const std::string problem = meadowlex::wordListProblem(Bytes(c.bytes.begin(), c.bytes.end()));
    // An empty expected problem means the bytes must pass. Otherwise the reported problem need
    // only contain the expected text.
    if (c.problem[0] == '\0') {
      EXPECT_EQ(problem, "") << c.bytes;
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
  }
}

TEST(TsaWriter, ArchivesReadBackThroughTheEngine) {
  // A 63-letter name and an empty member test the edges. The 64-letter name refused below shows
  // that 63 is the longest allowed.
  std::vector<meadowlex::ArchiveMember> members = {
      {"WordFound.wav", {1, 2, 3}}, {std::string(63, 'n'), {4}}, {"empty.wav", {}}, {"last.wav", {5, 6}}};
  Bytes bytes;
  ASSERT_TRUE(meadowlex::writeSoundArchive(members, bytes));
  tarsel::SoundArchive archive;
  ASSERT_TRUE(tarsel::readSoundArchive(archive, bytes.data(), static_cast<uint32_t>(bytes.size())));
  ASSERT_EQ(archive.count, members.size());
  for (uint32_t i = 0; i < archive.count; ++i) {
    EXPECT_EQ(std::string(archive.names[i]), members[i].name);
    uint32_t size = 0;
    const uint8_t* data = tarsel::archiveMemberData(archive, i, size);
    ASSERT_EQ(size, members[i].bytes.size());
    // An empty member's data pointer is not compared.
    if (size > 0) {
      EXPECT_EQ(Bytes(data, data + size), members[i].bytes);
    }
  }
  // Lookup ignores case, so this differently cased name still finds member 0.
  EXPECT_EQ(tarsel::findArchiveMember(archive, "wordfound.WAV"), 0);
  tarsel::closeSoundArchive(archive);
}

TEST(TsaWriter, RefusesWhatTheReaderCannotKeep) {
  Bytes bytes;
  for (const char* name : {"", "..", ".", "a/b.wav", "a\\b.wav", "with space.wav"}) {
    EXPECT_FALSE(meadowlex::writeSoundArchive({{name, {1}}}, bytes)) << name;
  }
  EXPECT_FALSE(meadowlex::writeSoundArchive({{std::string(64, 'n'), {1}}}, bytes));
  // kTsaMaxMembers is the exact bound: one more is refused and exactly that many is accepted, even
  // with all names the same.
  std::vector<meadowlex::ArchiveMember> many(meadowlex::kTsaMaxMembers + 1, {"a.wav", {1}});
  EXPECT_FALSE(meadowlex::writeSoundArchive(many, bytes));
  many.pop_back();
  EXPECT_TRUE(meadowlex::writeSoundArchive(many, bytes));
}

// --- WAVE files ---

std::vector<int16_t> engineSamples(const Bytes& wave, tarsel::DecodedWave& info) {
  // decodeWave allocates info.samples; the samples are copied out before freeBlock releases the
  // block. On failure the result is empty.
  if (!tarsel::decodeWave(wave.data(), static_cast<uint32_t>(wave.size()), info)) return {};
  std::vector<int16_t> samples = samplesOf(info.samples, info.dataBytes);
  tarsel::freeBlock(info.samples);
  return samples;
}

// The samples sox decodes a WAVE file to, as 16-bit raw.
std::vector<int16_t> soxSamples(const Bytes& wave) {
  writeBytes("sox-in.wav", wave);
  // -D turns off dithering, so sox's raw output can equal the engine's decode exactly.
  if (std::system("sox -D -V1 sox-in.wav -t raw -e signed -b 16 sox-out.raw") != 0) return {};
  const Bytes raw = readBytes("sox-out.raw");
  return samplesOf(raw.data(), raw.size());
}

struct Signal {
  const char* name;
  double minimumSnr;  // dB of the ADPCM result against the source
  std::vector<int16_t> samples;
};

// Each signal names the least ADPCM SNR it must keep. "full-scale square" reaches both int16
// extremes. "short" has seven samples, fewer than one block.
std::vector<Signal> testSignals() {
  std::vector<Signal> signals;
  auto make = [](size_t n, auto f) {
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<int16_t>(std::lround(f(static_cast<double>(i))));
    return s;
  };
  signals.push_back({"sine", 30, make(4000, [](double i) { return 16000 * std::sin(i * 2 * M_PI * 440 / 22050); })});
  signals.push_back({"chirp", 20, make(6000, [](double i) { return 12000 * std::sin(i * i * 0.0004); })});
  uint32_t state = 12345;
  signals.push_back({"noise", 10, make(3000, [&state](double) {
                       state = state * 1664525u + 1013904223u;
                       // A fixed-seed linear congruential generator, so the noise is the same on
                       // every run. The arithmetic shift by 18 keeps it within -8192 to 8191.
                       return static_cast<double>(static_cast<int32_t>(state) >> 18);
                     })});
  signals.push_back({"full-scale square", 15, make(2000, [](double i) { return std::fmod(i, 100) < 50 ? 32767 : -32768; })});
  signals.push_back({"short", 20, {0, 1000, 2000, 1000, 0, -1000, -2000}});
  return signals;
}

TEST(WaveWriter, PcmIsReadAlikeByTheEngineAndSox) {
  const std::vector<int16_t> samples = testSignals()[0].samples;
  const Bytes wave = meadowlex::writePcmWave(samples, 22050);
  tarsel::DecodedWave info;
  EXPECT_EQ(engineSamples(wave, info), samples);
  EXPECT_EQ(info.formatTag, tarsel::WAVE_FORMAT_PCM);
  EXPECT_EQ(info.sampleRate, 22050u);
  EXPECT_EQ(info.channels, 1);
  EXPECT_EQ(info.bitsPerSample, 16);
  // The skip comes after the engine checks, so those checks still run without sox.
  if (!haveSox()) GTEST_SKIP() << "sox is not installed";
  EXPECT_EQ(soxSamples(wave), samples);
}

TEST(WaveWriter, AdpcmDecodesAlikeInTheEngineAndSoxAndStaysCloseToTheSource) {
  const bool sox = haveSox();
  for (const Signal& signal : testSignals()) {
    SCOPED_TRACE(signal.name);
    const Bytes wave = meadowlex::writeAdpcmWave(signal.samples, 22050);
    tarsel::DecodedWave info;
    const std::vector<int16_t> decoded = engineSamples(wave, info);
    EXPECT_EQ(info.formatTag, tarsel::WAVE_FORMAT_MS_ADPCM);
    // Rounds up to whole blocks of 500 source samples: 4000 gives 8 blocks and 7 gives 1. The
    // encoder pads the last block.
    const size_t blocks = (signal.samples.size() + 499) / 500;
    ASSERT_EQ(decoded.size(), blocks * meadowlex::kAdpcmSamplesPerBlock);
    // dataBytes counts the decoded 16-bit output, at two bytes per sample.
    EXPECT_EQ(info.dataBytes, decoded.size() * 2);
    EXPECT_GE(snrDb(signal.samples, decoded), signal.minimumSnr);
    // The padding of the last block settles to silence.
    for (size_t i = std::max(signal.samples.size(), decoded.size() - 100); i < decoded.size(); ++i) {
      // Starts after the source ends, but checks at most the last 100 samples.
      ASSERT_LT(std::abs(decoded[i]), 64) << i;
    }
    // Without sox the engine checks still run for every signal; only the cross-check is left out.
    if (sox) {
      EXPECT_EQ(soxSamples(wave), decoded);
    }
  }
}

}  // namespace
