// The sound archive: directory reading, look-up by name, binding to sound
// slots, and archives that lie about their sizes.
#include "audio/archive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound.h"
#include "audio/wave.h"
#include "audio_support.h"
#include "platform/clock.h"
#include "platform/headless/headless_host.h"
#include "platform/program_folder.h"
#include "storage/memory.h"

namespace tarsel {
namespace {

using audiotest::Bytes;

// One directory entry: the member's name, its size, and its offset from the start of the data
// area.
struct Entry {
  std::string name;
  uint32_t size;
  uint32_t offset;
};

// Writes the most significant byte first.
void putBE32(Bytes& b, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
}

// An archive image from a directory and a data area given as they are.
Bytes rawArchive(uint32_t count, const std::vector<Entry>& entries, const Bytes& dataArea) {
  // Layout: a 4-byte count, then for each entry its size, offset and zero-terminated name, then
  // the data area. For example, "a.wav" takes 4 + 4 + 6 directory bytes.
  Bytes b;
  putBE32(b, count);
  for (const Entry& e : entries) {
    putBE32(b, e.size);
    putBE32(b, e.offset);
    b.insert(b.end(), e.name.begin(), e.name.end());
    b.push_back(0);
  }
  b.insert(b.end(), dataArea.begin(), dataArea.end());
  return b;
}

// A well-formed archive of the named files, packed in order.
Bytes packArchive(const std::vector<std::pair<std::string, Bytes>>& members) {
  std::vector<Entry> entries;
  Bytes data;
  for (const auto& [name, bytes] : members) {
    // Each offset is the data size so far, so members are packed back to back from offset 0.
    entries.push_back({name, static_cast<uint32_t>(bytes.size()), static_cast<uint32_t>(data.size())});
    data.insert(data.end(), bytes.begin(), bytes.end());
  }
  return rawArchive(static_cast<uint32_t>(entries.size()), entries, data);
}

// 1000 ms gives 22050 samples, which the tests below load as 44100 data bytes.
Bytes clipOfMs(uint32_t ms) { return audiotest::makePcmWave(ms * 22050 / 1000); }

class ArchiveTest : public ::testing::Test {
 protected:
  // The block count is taken before sound opens, so TearDown flags only blocks the test itself
  // left behind.
  void SetUp() override {
    resetSoundForTests();
    resetClock();
    resetProgramFolder();
    setHost(&host_);
    startTimeBase();
    baseBlocks_ = blockRecordCount();
    configureSound(2, 16, 22050);
    ASSERT_TRUE(openSound());
  }
  void TearDown() override {
    // Both the test's archive and the shared one are closed before the block count is compared,
    // since either may hold a data area.
    closeSoundArchive(archive_);
    closeSoundArchive(soundArchive());
    resetSoundForTests();
    EXPECT_EQ(blockRecordCount(), baseBlocks_) << "a block leaked";
    setHost(nullptr);
  }

  bool read(const Bytes& image) {
    // Reads from memory rather than a file, so tests can pass images with any directory.
    return readSoundArchive(archive_, image.data(), static_cast<uint32_t>(image.size()));
  }

  HeadlessHost host_;
  SoundArchive archive_;
  int baseBlocks_ = 0;
};

TEST_F(ArchiveTest, FileOpensAndMembersBindByNameWhateverTheCase) {
  const Bytes adpcm = audiotest::readFile(audiotest::fixture("adpcm_mono.wav"));
  audiotest::writeFile("sounds.tsa", packArchive({{"WordFound.wav", clipOfMs(1000)}, {"Sel1.wav", adpcm}}));
  ASSERT_TRUE(openSoundArchive(soundArchive(), "sounds.tsa"));
  const SoundArchive& a = soundArchive();
  EXPECT_EQ(a.count, 2u);
  EXPECT_STREQ(a.names[1], "Sel1.wav");
  // total is the sum of the member sizes held in the data area.
  EXPECT_EQ(a.total, clipOfMs(1000).size() + adpcm.size());

  // Look-up ignores case but needs the whole name, extension included.
  EXPECT_EQ(findArchiveMember(a, "wordfound.wav"), 0);
  EXPECT_TRUE(loadSoundFromArchive(a, 0, "wordfound.wav"));
  EXPECT_EQ(soundSlot(0)->dataBytes, 44100u);
  EXPECT_TRUE(loadSoundFromArchive(a, 1, "SEL1.WAV"));
  EXPECT_EQ(soundSlot(1)->formatTag, WAVE_FORMAT_MS_ADPCM);
  // The ADPCM member keeps its format tag, and its data has the raw fixture's length.
  EXPECT_EQ(soundSlot(1)->dataBytes, audiotest::readFile(audiotest::fixture("adpcm_mono.raw")).size());

  EXPECT_EQ(findArchiveMember(a, "WordFound"), -1);
  EXPECT_FALSE(loadSoundFromArchive(a, 2, "Missing.wav"));
  EXPECT_FALSE(isSoundLoaded(2));
  // Slot 40 is refused even though the member exists.
  EXPECT_FALSE(loadSoundFromArchive(a, 40, "Sel1.wav")) << "slot out of range";
}

TEST_F(ArchiveTest, DuplicateNamesBindTheEarlierMember) {
  ASSERT_TRUE(read(packArchive({{"Dup.wav", clipOfMs(1000)}, {"DUP.wav", clipOfMs(2000)}})));
  EXPECT_TRUE(loadSoundFromArchive(archive_, 0, "dup.WAV"));
  // 44100 bytes is the 1000 ms member, so the earlier entry is bound and the 2000 ms one is not.
  EXPECT_EQ(soundSlot(0)->dataBytes, 44100u);
}

TEST_F(ArchiveTest, EmptyArchiveOpensAndFindsNothing) {
  // Four zero bytes hold a count of zero and nothing else, so no data area is allocated.
  ASSERT_TRUE(read({0, 0, 0, 0}));
  EXPECT_EQ(archive_.count, 0u);
  EXPECT_EQ(archive_.data, nullptr);
  EXPECT_FALSE(loadSoundFromArchive(archive_, 0, ""));
  EXPECT_FALSE(loadSoundFromArchive(archive_, 0, "WordFound.wav"));
}

TEST_F(ArchiveTest, OffsetsCountFromTheStartOfTheDataArea) {
  // The members are stored in the reverse order of the directory.
  const Bytes first = clipOfMs(300);
  const Bytes second = clipOfMs(700);
  Bytes data = second;
  data.insert(data.end(), first.begin(), first.end());
  // first.wav's offset is second's size, since second sits at offset 0.
  const std::vector<Entry> entries = {
      {"first.wav", static_cast<uint32_t>(first.size()), static_cast<uint32_t>(second.size())},
      {"second.wav", static_cast<uint32_t>(second.size()), 0}};
  ASSERT_TRUE(read(rawArchive(2, entries, data)));
  uint32_t size = 0;
  const uint8_t* member = archiveMemberData(archive_, 0, size);
  ASSERT_NE(member, nullptr);
  EXPECT_TRUE(Bytes(member, member + size) == first);
  member = archiveMemberData(archive_, 1, size);
  ASSERT_NE(member, nullptr);
  EXPECT_TRUE(Bytes(member, member + size) == second);
  EXPECT_TRUE(loadSoundFromArchive(archive_, 0, "first.wav"));
  // The slot's samples equal the last dataBytes bytes of the member, which follow its wave header.
  EXPECT_TRUE(std::equal(first.end() - soundSlot(0)->dataBytes, first.end(), soundSlot(0)->samples));
}

TEST_F(ArchiveTest, FullDirectoryAndLongestNamesFit) {
  std::vector<std::pair<std::string, Bytes>> members;
  for (int i = 0; i < 200; ++i) members.push_back({"clip" + std::to_string(i) + ".wav", Bytes{1, 2, 3}});
  // 200 members and a 63-character name are the largest accepted. Two hundred 3-byte members give
  // a total of 600.
  members.back().first = std::string(63, 'n');
  ASSERT_TRUE(read(packArchive(members)));
  EXPECT_EQ(archive_.count, 200u);
  EXPECT_EQ(findArchiveMember(archive_, std::string(63, 'N').c_str()), 199);
  EXPECT_EQ(archive_.total, 600u);
}

TEST_F(ArchiveTest, ArchivesBeyondTheDirectoryLimitsOrCutShortAreRefused) {
  const Bytes clip = clipOfMs(100);
  // A good archive is opened first, so each refusal can be checked to leave it in place.
  ASSERT_TRUE(read(packArchive({{"keep.wav", clip}})));
  std::vector<std::pair<std::string, Bytes>> many;
  for (int i = 0; i < 201; ++i) many.push_back({"c" + std::to_string(i), Bytes{1}});
  const Bytes good = packArchive({{"a.wav", clip}});
  // A count of 0xFFFFFFFF claims far more entries than the bytes hold. The unterminated name stops
  // after 4 + 8 bytes and three name characters. 4 + 6 ends inside the offset. 0xFFFFFFF0 + 0x20
  // passes 2^32.
  const struct {
    const char* name;
    Bytes image;
  } cases[] = {
      {"201 members", packArchive(many)},
      {"count far past the file", rawArchive(0xFFFFFFFF, {{"a", 1, 0}}, {1})},
      {"64-character name", packArchive({{std::string(64, 'x'), clip}})},
      {"300-character name", packArchive({{std::string(300, 'x'), clip}})},
      {"name without terminator", Bytes(good.begin(), good.begin() + 4 + 8 + 3)},
      {"directory cut inside the numbers", Bytes(good.begin(), good.begin() + 4 + 6)},
      {"count cut short", Bytes{0, 0, 0}},
      {"sizes adding past 4 GiB", rawArchive(2, {{"a", 0xFFFFFFF0, 0}, {"b", 0x20, 0}}, {1, 2})},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(read(c.image)) << c.name;
    EXPECT_EQ(archive_.count, 1u) << c.name << ": a refused archive leaves the open one";
    EXPECT_STREQ(archive_.names[0], "keep.wav") << c.name;
  }
  // A missing file also fails, and keep.wav stays loadable.
  EXPECT_FALSE(openSoundArchive(archive_, "no-such-archive.tsa"));
  EXPECT_TRUE(loadSoundFromArchive(archive_, 0, "keep.wav"));
}

TEST_F(ArchiveTest, MembersOutsideTheDataAreaAreNeverRead) {
  const Bytes clip = clipOfMs(200);
  const uint32_t n = static_cast<uint32_t>(clip.size());
  // Sizes add up to the data area, but the offsets point elsewhere.
  const std::vector<Entry> entries = {{"inside.wav", n, 0},
                                      {"past.wav", 4, n + 34},  // ends 2 bytes past the area
                                      {"wrapping.wav", 0x20, 0xFFFFFFF0},
                                      {"pad", 0, 0}};
  Bytes data = clip;
  // The data area is n + 36 bytes, equal to the sum of the sizes. wrapping.wav's offset plus size
  // wraps past 2^32 to 0x10.
  data.resize(n + 4 + 0x20);
  ASSERT_TRUE(read(rawArchive(4, entries, data)));
  // size starts at 99 to show that a refused member sets it to 0.
  uint32_t size = 99;
  EXPECT_EQ(archiveMemberData(archive_, 1, size), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(archiveMemberData(archive_, 2, size), nullptr);
  EXPECT_EQ(archiveMemberData(archive_, 4, size), nullptr) << "index past the count";
  EXPECT_FALSE(loadSoundFromArchive(archive_, 1, "past.wav"));
  EXPECT_FALSE(loadSoundFromArchive(archive_, 2, "wrapping.wav"));
  EXPECT_TRUE(loadSoundFromArchive(archive_, 0, "inside.wav"));
}

TEST_F(ArchiveTest, TruncatedDataAreaKeepsOnlyWholeMembers) {
  const Bytes a = clipOfMs(100);
  const Bytes b = clipOfMs(200);
  Bytes image = packArchive({{"a.wav", a}, {"b.wav", b}});
  // Cutting 10 bytes shortens only b, the last member. The read still succeeds, and total counts
  // only the bytes present.
  image.resize(image.size() - 10);
  ASSERT_TRUE(read(image));
  EXPECT_EQ(archive_.total, a.size() + b.size() - 10);
  EXPECT_TRUE(loadSoundFromArchive(archive_, 0, "a.wav"));
  // b.wav would run past the data that is there, so it is refused while a.wav loads.
  EXPECT_FALSE(loadSoundFromArchive(archive_, 1, "b.wav"));
}

TEST_F(ArchiveTest, ReopeningReplacesTheArchiveAndFreesTheOldDataArea) {
  audiotest::writeFile("one.tsa", packArchive({{"one.wav", clipOfMs(100)}}));
  audiotest::writeFile("two.tsa", packArchive({{"two.wav", clipOfMs(100)}}));
  ASSERT_TRUE(openSoundArchive(archive_, "one.tsa"));
  const int blocks = blockRecordCount();
  ASSERT_TRUE(openSoundArchive(archive_, "two.tsa"));
  // Opening a second archive frees the old data area, so the block count does not change.
  EXPECT_EQ(blockRecordCount(), blocks);
  EXPECT_EQ(findArchiveMember(archive_, "one.wav"), -1);
  EXPECT_EQ(findArchiveMember(archive_, "two.wav"), 0);
  closeSoundArchive(archive_);
  EXPECT_EQ(archive_.count, 0u);
  // Closing frees the data area, leaving one block fewer than with an archive open.
  EXPECT_EQ(blockRecordCount(), blocks - 1);
}

}  // namespace
}  // namespace tarsel
