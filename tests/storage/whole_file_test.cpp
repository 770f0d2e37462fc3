/*
 * Tests whole-file saving, where a file is written under a temporary name and renamed over the old
 * one, either plainly or with the same trailer signFile adds. A failed save must leave the
 * previous file as it was, with no temporary file, open file or block left over. The failure may
 * come at the start, in a write, from a fault, a size limit, a killed process or a closed folder.
 * Two SaveCase makers adapt the settings file and a signed scores file to the shared checks of
 * save_faults.h, which BrokenSaveTest runs for both.
 */
#include "storage/whole_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "storage/disk.h"
#include "storage/memory.h"
#include "storage/settings.h"
#include "storage/signed_file.h"
#include "support/save_faults.h"

using namespace tarsel;
using save_test::FaultCounter;
using save_test::SaveCase;
using storage_test::readDisk;
using storage_test::writeDisk;

namespace {

// Names given to the save calls are relative to this directory, while the disk helpers need the
// path from the test's folder, so both forms are used.
const std::string kSaveDirectory = std::string(save_test::kSaveFolder) + "/";

// The settings file, two versions that differ in a value and a name.
SaveCase settingsCase() {
  return {kSaveDirectory + "config.xml",
          [](int version) {
            clearSettings();
            setSetting("SoundVolume", version == 0 ? "Loud" : "Quiet");
            setSetting("EffectsLevel", "Reduced");
            setSetting("LastNameEntry", version == 0 ? "Clover & Co" : "Bramblewick");
            return saveSettings("config.xml", FILE_WRITE_SAVED);
          },
          [] {
            clearSettings();
            // A marker for a missing or unreadable file that matches neither version's text.
            if (!loadSettings("config.xml", FILE_READ_SAVED)) return std::string("(no file)");
            std::string all;
            // Every name=value pair in order, so any lost or changed setting shows in the
            // comparison.
            for (int i = 0; i < settingCount(); ++i) all += std::string(settingNameAt(i)) + "=" + settingValueAt(i) + ";";
            return all;
          }};
}

// A signed file written whole, as the high scores are: two payloads of
// different lengths.
SaveCase signedCase() {
  return {kSaveDirectory + "scores.ths",
          [](int version) {
            // The different lengths also check that a shorter file fully replaces a longer one.
            std::vector<uint8_t> payload(version == 0 ? 1500 : 1100);
            // Each byte is i * 7 + version * 13 cut to 8 bits, so byte 1 of version 1 is 20.
            for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 7 + version * 13);
            return saveWholeFile("scores.ths", FILE_WRITE_SAVED, SAVE_SIGNED, payload.data(),
                                 static_cast<int32_t>(payload.size()));
          },
          [] {
            if (!verifyFile("scores.ths")) return std::string("(does not verify)");
            const std::vector<uint8_t> bytes = readDisk(kSaveDirectory + "scores.ths");
            // The payload without its trailer, read only after verification passes.
            return std::string(bytes.begin(), bytes.end() - kTrailerSize);
          }};
}

class WholeFileTest : public ::testing::Test {
 protected:
  storage_test::ScratchFolder folder_;
  void SetUp() override {
    resetFilesForTests();
    resetMemoryForTests();
    ::mkdir(save_test::kSaveFolder, 0755);
    ASSERT_TRUE(setSaveDirectory(kSaveDirectory.c_str()));
  }
  void TearDown() override {
    // Removes any fault hook left behind by a failed assertion and clears settings and counts, so
    // the next case starts clean.
    FaultCounter::remove();
    clearSettings();
    resetFilesForTests();
    resetMemoryForTests();
  }
};

TEST_F(WholeFileTest, TheFileHoldsExactlyTheBytesAndTheTrailerOfSignFile) {
  const std::string payload = "scores of the meadow";
  // 20 is the length of the payload text.
  ASSERT_TRUE(saveWholeFile("plain.bin", FILE_WRITE_SAVED, SAVE_PLAIN, payload.data(), 20));
  EXPECT_EQ(storage_test::readDiskText(kSaveDirectory + "plain.bin"), payload);
  ASSERT_TRUE(saveWholeFile("signed.bin", FILE_WRITE_SAVED, SAVE_SIGNED, payload.data(), 20));
  // The same file as one written in place and signed by signFile.
  writeDisk(kSaveDirectory + "reference.bin", payload);
  ASSERT_TRUE(signFile("reference.bin"));
  // Identical bytes show that the whole-file save appends exactly the trailer signFile would.
  EXPECT_EQ(readDisk(kSaveDirectory + "signed.bin"), readDisk(kSaveDirectory + "reference.bin"));
  EXPECT_TRUE(verifyFile("signed.bin"));
  // An empty plain file is a file; an empty signed one cannot be signed.
  ASSERT_TRUE(saveWholeFile("plain.bin", FILE_WRITE_SAVED, SAVE_PLAIN, nullptr, 0));
  EXPECT_TRUE(readDisk(kSaveDirectory + "plain.bin").empty());
  // An empty signed save fails and leaves the earlier signed.bin still verifying.
  EXPECT_FALSE(saveWholeFile("signed.bin", FILE_WRITE_SAVED, SAVE_SIGNED, nullptr, 0));
  EXPECT_TRUE(verifyFile("signed.bin"));
  EXPECT_EQ(save_test::temporaryFiles(), std::vector<std::string>{});
  EXPECT_EQ(openFileCount(), 0);
  EXPECT_EQ(blockRecordCount(), 0);
}

TEST_F(WholeFileTest, SavesThatCannotBeginChangeNothing) {
  writeDisk(kSaveDirectory + "keep.bin", std::string("kept"));
  // With "saves/" in front, the full path is kPathBufferSize - 2 characters and fits with its
  // terminator, but the temporary suffix pushes it past the buffer.
  const std::string tooLong(kPathBufferSize - kSaveDirectory.size() - 2, 'k');  // fits, its ".tmp" does not
  struct Case {
    const char* what;
    const char* name;
    uint8_t mode;
    uint8_t flags;
  } cases[] = {
      {"no name", "", FILE_WRITE_SAVED, SAVE_PLAIN},
      {"null name", nullptr, FILE_WRITE_SAVED, SAVE_PLAIN},
      {"temporary name too long", tooLong.c_str(), FILE_WRITE_SAVED, SAVE_PLAIN},
      {"signed outside the save area", "keep.bin", FILE_WRITE, SAVE_SIGNED},
      {"folder that does not exist", "missing/keep.bin", FILE_WRITE_SAVED, SAVE_PLAIN},
  };
  for (const Case& c : cases) {
    WholeFileSave save;
    // A refused begin must leave save.file null, and commit on that save must fail too.
    EXPECT_FALSE(beginWholeFileSave(save, c.name, c.mode, c.flags)) << c.what;
    EXPECT_EQ(save.file, nullptr) << c.what;
    EXPECT_FALSE(commitWholeFileSave(save)) << c.what;
    EXPECT_FALSE(saveWholeFile(c.name, c.mode, c.flags, "new", 3)) << c.what;
  }
  EXPECT_EQ(storage_test::readDiskText(kSaveDirectory + "keep.bin"), "kept");
  EXPECT_EQ(save_test::temporaryFiles(), std::vector<std::string>{});
  EXPECT_EQ(openFileCount(), 0);
}

// A caller that ignores the result of its writes still cannot put a file
// with a lost byte in place.
TEST_F(WholeFileTest, CommitRefusesAfterAnUncheckedShortWrite) {
  writeDisk(kSaveDirectory + "keep.bin", std::string("kept"));
  WholeFileSave save;
  ASSERT_TRUE(beginWholeFileSave(save, "keep.bin", FILE_WRITE_SAVED, SAVE_PLAIN));
  // The results of writeU8 are ignored here, as a careless caller would ignore them.
  writeU8(save.file, 'a');
  FaultCounter::install(1);  // the next operation: the write of 'b'
  writeU8(save.file, 'b');
  FaultCounter::remove();
  // Writing 'c' after the failed write must not hide the earlier failure from commit.
  writeU8(save.file, 'c');
  EXPECT_FALSE(commitWholeFileSave(save));
  EXPECT_EQ(storage_test::readDiskText(kSaveDirectory + "keep.bin"), "kept");
  EXPECT_EQ(save_test::temporaryFiles(), std::vector<std::string>{});

  // The same WholeFileSave can begin again after a refused commit, and abort then drops the
  // temporary file and leaves keep.bin alone.
  ASSERT_TRUE(beginWholeFileSave(save, "keep.bin", FILE_WRITE_SAVED, SAVE_PLAIN));
  writeU8(save.file, 'x');
  abortWholeFileSave(save);
  EXPECT_EQ(storage_test::readDiskText(kSaveDirectory + "keep.bin"), "kept");
  EXPECT_EQ(save_test::temporaryFiles(), std::vector<std::string>{});
  EXPECT_EQ(openFileCount(), 0);
}

// What a killed save leaves behind is overwritten and cleared by the next one.
TEST_F(WholeFileTest, StaleTemporaryFileIsReplaced) {
  // A stale temporary file longer than the new data shows that the file is truncated, not written
  // over in place.
  writeDisk(kSaveDirectory + "keep.bin" + kTemporarySuffix, std::string(5000, 'z'));
  ASSERT_TRUE(saveWholeFile("keep.bin", FILE_WRITE_SAVED, SAVE_PLAIN, "new", 3));
  EXPECT_EQ(storage_test::readDiskText(kSaveDirectory + "keep.bin"), "new");
  EXPECT_EQ(save_test::temporaryFiles(), std::vector<std::string>{});
}

TEST_F(WholeFileTest, FailureReportNamesTheFileAndTheReason) {
  // Failing the first operation, the open, gives an injected error that is reported as
  // Input/output error.
  FaultCounter::install(1);
  EXPECT_FALSE(saveWholeFile("scores.ths", FILE_WRITE_SAVED, SAVE_SIGNED, "abc", 3));
  FaultCounter::remove();
  ::testing::internal::CaptureStderr();
  // The report comes from a separate call after the save and names the path inside the save
  // directory.
  reportSaveFailure("scores.ths", FILE_WRITE_SAVED);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Could not save saves/scores.ths: Input/output error\n");
  // A real reason: the folder is missing.
  EXPECT_FALSE(saveWholeFile("gone/scores.ths", FILE_WRITE_SAVED, SAVE_PLAIN, "abc", 3));
  ::testing::internal::CaptureStderr();
  reportSaveFailure("gone/scores.ths", FILE_WRITE_SAVED);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Could not save saves/gone/scores.ths: No such file or directory\n");
}

// The same four ways of breaking a save, over the settings and a signed
// file written whole.
class BrokenSaveTest : public WholeFileTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // The test parameter chooses between the two save cases.
  SaveCase saveCase() const { return std::string(GetParam()) == "Settings" ? settingsCase() : signedCase(); }
};

TEST_P(BrokenSaveTest, EveryFailedFileOperationKeepsThePreviousFile) {
  // Fails each file operation of the save in turn and expects the previous file back each time.
  save_test::checkEveryFailedOperation(saveCase());
}

// Caps the file size in a child process at several values around the new file's size.
TEST_P(BrokenSaveTest, FileSizeLimitKeepsThePreviousFile) { save_test::checkFileSizeLimit(saveCase()); }

// Runs 30 rounds of killing a child at a random moment during back-to-back saves.
TEST_P(BrokenSaveTest, KilledWhileSavingLeavesOneWholeVersion) { save_test::checkKilledWhileSaving(saveCase(), 30); }

// Skips when a superuser cannot give up writing past the folder's permission bits.
TEST_P(BrokenSaveTest, UnwritableFolderChangesNothing) { save_test::checkUnwritableFolder(saveCase()); }

// Each instantiation is named after its parameter string.
INSTANTIATE_TEST_SUITE_P(Saves, BrokenSaveTest, ::testing::Values("Settings", "SignedWholeFile"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
