/*
 * Checks the file layer from storage/files.h against files written and read straight through the C
 * runtime, each case inside its own scratch folder that holds a "save" subfolder. The fixture
 * calls the reset functions of the file and memory layers before and after every case, so open
 * handles and allocated blocks do not carry over between cases. The cases cover how each open mode
 * maps a name onto the save or program directory, limits on names and joined paths, the change and
 * fault hooks, byte-order readers and writers, text reading and writing, loading a whole file into
 * a fresh or caller-supplied block, and the table of open handles. Fault injection uses the global
 * failingStep, which failTheStep compares against; a case sets it, installs the hook with
 * setFileFaultHook and removes the hook before the checks that must succeed.
 */
#include "storage/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "storage/disk.h"
#include <cstring>
#include "storage/memory.h"
#include "storage/whole_file.h"
#include "support/save_faults.h"
#include "platform/program_folder.h"

using namespace tarsel;
using storage_test::readDisk;
using storage_test::writeDisk;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  // As a member, folder_ is built before SetUp runs and destroyed after TearDown, so the resets
  // and the "save" folder all happen inside the per-test folder, and the working directory is
  // restored only once the case is finished.
  storage_test::ScratchFolder folder_;
  void SetUp() override {
    resetFilesForTests();
    resetMemoryForTests();
    ::mkdir("save", 0755);
  }
  void TearDown() override {
    resetFilesForTests();
    resetMemoryForTests();
  }
};

// 255 characters are accepted and 256 are refused; a refused call, like the null one, leaves the
// earlier 255-character directory in place.
TEST_F(FilesTest, SaveDirectoryLengthLimit) {
  EXPECT_TRUE(setSaveDirectory(std::string(255, 'd').c_str()));
  EXPECT_FALSE(setSaveDirectory(std::string(256, 'e').c_str()));
  EXPECT_EQ(std::string(saveDirectory()), std::string(255, 'd'));
  EXPECT_FALSE(setSaveDirectory(nullptr));
}

// Which modes put the save directory in front of the name.
TEST_F(FilesTest, SaveAreaModesUseTheSaveDirectory) {
  ASSERT_TRUE(setSaveDirectory("save/"));
  writeDisk("save/in.bin", std::string("saved"));
  writeDisk("in.bin", std::string("plain!"));
  // The plain file holds 6 bytes ("plain!") and the saved one holds 5 ("saved"), so the length
  // read back shows which folder a mode used: only FILE_READ_DATA gives 6.
  struct Case {
    uint8_t mode;
    int32_t expectedLength;
  } cases[] = {{FILE_READ_DATA, 6}, {FILE_READ_SAVED, 5}, {FILE_UPDATE, 5}, {FILE_APPEND_SAVED, 5}};
  for (const Case& c : cases) {
    FileHandle f = openFile("in.bin", c.mode);
    ASSERT_NE(f, nullptr) << int(c.mode);
    EXPECT_EQ(fileLength(f), c.expectedLength) << int(c.mode);
    closeFile(f);
  }
  // FILE_WRITE_SAVED puts out.bin under save/, so the file is found through FILE_READ_SAVED but
  // not as plain data.
  FileHandle out = openFile("out.bin", FILE_WRITE_SAVED);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(writeBytes(out, "xy", 2), 2);
  closeFile(out);
  EXPECT_EQ(readDisk("save/out.bin").size(), 2u);
  EXPECT_TRUE(fileExists("out.bin", FILE_READ_SAVED));
  EXPECT_FALSE(fileExists("out.bin", FILE_READ_DATA));
}

// The single platform step that failTheStep reports as failing; the test body sets it before
// installing the hook.
FileOperation failingStep;

// Returns true only for the chosen step, so every other operation goes through normally.
bool failTheStep(FileOperation operation) { return operation == failingStep; }

// An absolute save directory (the browser's storage, a player's folder
// outside the program folder) stands on its own; data names still go under
// the program folder.
TEST_F(FilesTest, AbsoluteSaveDirectoryStandsOutsideTheProgramFolder) {
  // An absolute path ending in a slash; the mapped path is expected to be this text followed
  // directly by the name.
  const std::string player = (std::filesystem::current_path() / "player").string() + "/";
  std::filesystem::create_directory("player");
  std::filesystem::create_directories("program/data");
  writeDisk("program/data/pack.bin", std::string("data"));
  // Data names resolve under this absolute program directory, so data/pack.bin is found at
  // program/data/pack.bin even though the working directory is the scratch folder.
  ASSERT_TRUE(setProgramDirectory((std::filesystem::current_path() / "program").string().c_str()));
  ASSERT_TRUE(setSaveDirectory(player.c_str()));
  FileHandle out = openFile("scores.bin", FILE_WRITE_SAVED);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(writeBytes(out, "abc", 3), 3);
  EXPECT_TRUE(closeFile(out));
  EXPECT_EQ(readDisk("player/scores.bin").size(), 3u);
  EXPECT_FALSE(std::filesystem::exists("program/data/scores.bin"));
  EXPECT_TRUE(fileExists("data/pack.bin", FILE_READ_DATA));
  char path[kPathBufferSize];
  ASSERT_TRUE(mapFilePath("scores.bin", FILE_APPEND_SAVED, path));
  EXPECT_EQ(std::string(path), player + "scores.bin");
  // A relative save directory is instead placed under the program directory, giving
  // programDirectory() followed by "data/scores.bin".
  ASSERT_TRUE(setSaveDirectory("data/"));
  ASSERT_TRUE(mapFilePath("scores.bin", FILE_READ_SAVED, path));
  EXPECT_EQ(std::string(path), std::string(programDirectory()) + "data/scores.bin");
  // The program directory is emptied again before the case ends.
  setProgramDirectory("");
}

// Counts calls to the change hook; the test sets it back to zero before it installs
// countFileChange.
int fileChanges = 0;
void countFileChange() { ++fileChanges; }

// The change hook hears of every change that went through, and of nothing
// else: reads, failed writes and failed removals stay silent.
TEST_F(FilesTest, ChangeHookHearsOfCompletedChangesOnly) {
  fileChanges = 0;
  setFileChangeHook(countFileChange);
  // Writing does not count as a change; only the successful close that follows it raises the
  // counter from 0 to 1.
  FileHandle out = openFile("kept.bin", FILE_WRITE);
  ASSERT_NE(out, nullptr);
  writeBytes(out, "abc", 3);
  EXPECT_EQ(fileChanges, 0);
  EXPECT_TRUE(closeFile(out));
  EXPECT_EQ(fileChanges, 1);
  FileHandle in = openFile("kept.bin", FILE_READ_DATA);
  closeFile(in);
  // Opening for reading and a removal that fails both leave the counter at 1.
  EXPECT_FALSE(removeFile("missing.bin", FILE_WRITE));
  EXPECT_EQ(fileChanges, 1);
  // A save through a temporary file: the temporary file closes, then replaces.
  ASSERT_TRUE(saveWholeFile("whole.bin", FILE_WRITE, SAVE_PLAIN, "data", 4));
  EXPECT_EQ(fileChanges, 3);
  // A successful removal is one more change, taking the counter from 3 to 4.
  EXPECT_TRUE(removeFile("whole.bin", FILE_WRITE));
  EXPECT_EQ(fileChanges, 4);
  // A write that failed makes the close fail, and the hook stays silent.
  out = openFile("broken.bin", FILE_WRITE);
  // The hook is taken away again before closeFile, so the close fails only because of the earlier
  // write, and the counter stays at 4.
  failingStep = FileOperation::Write;
  setFileFaultHook(failTheStep);
  writeBytes(out, "abc", 3);
  setFileFaultHook(nullptr);
  EXPECT_FALSE(closeFile(out));
  EXPECT_EQ(fileChanges, 4);
  // With no change hook installed, a successful close leaves the counter untouched.
  setFileChangeHook(nullptr);
  out = openFile("quiet.bin", FILE_WRITE);
  EXPECT_TRUE(closeFile(out));
  EXPECT_EQ(fileChanges, 4);
}

// No save directory is set here, so FILE_READ_SAVED maps the name as it is; the backslash is
// expected to turn into a slash in both modes, finding save/back.bin.
TEST_F(FilesTest, BackslashesBecomeSlashesAndEmptySaveDirectoryIsPlain) {
  writeDisk("save/back.bin", std::string("b"));
  EXPECT_TRUE(fileExists("save\\back.bin", FILE_READ_SAVED));
  FileHandle f = openFile("save\\back.bin", FILE_READ_DATA);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(readU8(f), 'b');
}

TEST_F(FilesTest, OverlongNamesAndPathsAreRefused) {
  // A 256-character name is refused both for opening and for the existence check, and a null name
  // is refused too.
  std::string longName(256, 'n');
  EXPECT_EQ(openFile(longName.c_str(), FILE_WRITE), nullptr);
  EXPECT_FALSE(fileExists(longName.c_str(), 0));
  EXPECT_EQ(openFile(nullptr, 0), nullptr);
  // Each part fits, together they do not.
  ASSERT_TRUE(setSaveDirectory(std::string(200, 's').c_str()));
  // The 200-character directory and the 60-character name come to 260 characters once joined, so
  // the open fails and no handle is left in the table.
  EXPECT_EQ(openFile(std::string(60, 'n').c_str(), FILE_WRITE_SAVED), nullptr);
  EXPECT_EQ(openFileCount(), 0);
}

TEST_F(FilesTest, ReadsStopAtTheLengthAtOpenTime) {
  // The file has 10 bytes when it is opened; the 10 bytes appended afterwards are never read, so 4
  // bytes come first, then the remaining 6, then 0.
  writeDisk("grow.bin", std::string("0123456789"));
  FileHandle f = openFile("grow.bin", FILE_READ_DATA);
  ASSERT_NE(f, nullptr);
  // The file grows behind the layer's back.
  std::FILE* other = std::fopen("grow.bin", "ab");
  std::fputs("ABCDEFGHIJ", other);
  std::fclose(other);
  char buffer[64] = {};
  EXPECT_EQ(readBytes(f, buffer, 4), 4);
  EXPECT_EQ(readBytes(f, buffer, 64), 6);  // only the remainder
  EXPECT_EQ(std::string(buffer, 6), "456789");
  EXPECT_EQ(readBytes(f, buffer, 64), 0);
  // Reads past the end give 0, as do a null buffer and a negative count.
  EXPECT_EQ(readU8(f), 0);
  EXPECT_EQ(readLE32(f), 0u);
  EXPECT_EQ(readBytes(f, nullptr, 4), 0);
  EXPECT_EQ(readBytes(f, buffer, -1), 0);
  closeFile(f);
  EXPECT_EQ(readBytes(f, buffer, 1), 0);  // no longer in the table
}

TEST_F(FilesTest, UpdateModeCountsWritesAgainstTheReadLength) {
  // Writing 2 bytes moves the position in the 6-byte file, so the read that follows returns the
  // remaining 6 - 2 = 4 bytes.
  writeDisk("save/upd.bin", std::string("abcdef"));
  ASSERT_TRUE(setSaveDirectory("save/"));
  FileHandle f = openFile("upd.bin", FILE_UPDATE);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(writeBytes(f, "XY", 2), 2);
  char buffer[16] = {};
  EXPECT_EQ(readBytes(f, buffer, 16), 4);
}

// A handle opened with a read-only mode rejects both writers, which return 0, and the file on disk
// keeps its 4 bytes.
TEST_F(FilesTest, WritesNeedAWritableMode) {
  writeDisk("ro.bin", std::string("data"));
  FileHandle f = openFile("ro.bin", FILE_READ_DATA);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(writeBytes(f, "z", 1), 0);
  EXPECT_EQ(writeU8(f, 1), 0);
  closeFile(f);
  EXPECT_EQ(readDisk("ro.bin").size(), 4u);
}

TEST_F(FilesTest, ByteOrderWritersAndReaders) {
  FileHandle out = openFile("out.bin", FILE_WRITE);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(writeLE32(out, 31337), 4);
  EXPECT_EQ(writeU8(out, 0xC3), 1);
  EXPECT_EQ(writeLE32(out, 0x01020304), 4);
  closeFile(out);
  // 31337 is 0x7A69, stored low byte first as 69 7A 00 00; then comes C3, then 0x01020304 as 04 03
  // 02 01.
  std::vector<uint8_t> expected = {0x69, 0x7A, 0x00, 0x00, 0xC3, 0x04, 0x03, 0x02, 0x01};
  EXPECT_EQ(readDisk("out.bin"), expected);

  FileHandle in = openFile("out.bin", FILE_READ_DATA);
  EXPECT_EQ(readLE32(in), 31337u);
  EXPECT_EQ(readU8(in), 0xC3);
  // readBE16 takes 04 03 as 0x0403; readBE32 then finds only 02 01, which become the high bytes,
  // and the two missing bytes read as 0.
  EXPECT_EQ(readBE16(in), 0x0403);
  EXPECT_EQ(readBE32(in), 0x0201'0000u);  // two bytes left, the rest reads as 0
  closeFile(in);
  // Big-endian reads of the leading byte first: 80 01 gives 0x8001 and FE DC BA 98 gives
  // 0xFEDCBA98.
  writeDisk("be.bin", std::vector<uint8_t>{0x80, 0x01, 0xFE, 0xDC, 0xBA, 0x98});
  in = openFile("be.bin", FILE_READ_DATA);
  EXPECT_EQ(readBE16(in), 0x8001);
  EXPECT_EQ(readBE32(in), 0xFEDCBA98u);
}

TEST_F(FilesTest, MemoryByteOrderIsByteByByte) {
  // The offsets 1 and 3 are odd, so the getters must read byte by byte: 34 12 gives 0x1234 and 78
  // 56 34 12 gives 0x12345678.
  uint8_t bytes[7] = {0, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12};
  EXPECT_EQ(getLE16(bytes + 1), 0x1234);
  EXPECT_EQ(getLE32(bytes + 3), 0x12345678u);  // unaligned
  uint8_t out[6] = {};
  putLE16(out + 1, 0xBEEF);
  // This write starts at out[2] and overwrites the BE byte that putLE16 put there; out[1] keeps
  // EF, and out[2..5] become 0D F0 FE CA.
  putLE32(out + 2, 0xCAFEF00D);
  EXPECT_EQ(out[1], 0xEF);
  EXPECT_EQ(out[2], 0x0D);
  EXPECT_EQ(out[5], 0xCA);
  uint8_t pair[2] = {0x01, 0x02};
  // fixLE16 rewrites the two little-endian bytes in place as a native value, so memcpy gives
  // 0x0201 whatever the host byte order.
  fixLE16(pair);
  uint16_t native;
  std::memcpy(&native, pair, 2);
  EXPECT_EQ(native, 0x0201);
}

// With a capacity of 5, a read stops at a zero byte, at 4 characters or at the end of the file:
// "hi", then "long", then "er", then an empty string that still succeeds at the end. On a closed
// handle the call fails and empties the buffer.
TEST_F(FilesTest, ReadTextStopsAtZeroEndOrCapacity) {
  writeDisk("text.bin", std::vector<uint8_t>{'h', 'i', 0, 'l', 'o', 'n', 'g', 'e', 'r'});
  FileHandle f = openFile("text.bin", FILE_READ_DATA);
  char buffer[5];
  EXPECT_TRUE(readText(f, buffer, 5));
  EXPECT_STREQ(buffer, "hi");
  EXPECT_TRUE(readText(f, buffer, 5));
  EXPECT_STREQ(buffer, "long");
  EXPECT_TRUE(readText(f, buffer, 5));
  EXPECT_STREQ(buffer, "er");
  EXPECT_TRUE(readText(f, buffer, 5));
  EXPECT_STREQ(buffer, "");
  closeFile(f);
  std::strcpy(buffer, "old");
  EXPECT_FALSE(readText(f, buffer, 5));
  EXPECT_STREQ(buffer, "");
}

TEST_F(FilesTest, WriteTextRefusesOverlongText) {
  FileHandle out = openFile("out.bin", FILE_WRITE);
  // "<a>42\n" is 6 bytes; 4999 characters still fit, while 5000 are refused and nothing of them is
  // written, giving 6 + 4999 bytes on disk.
  EXPECT_TRUE(writeText(out, "<%s>%d\n", "a", 42));
  std::string fits(4999, 'f');
  std::string tooLong(5000, 't');
  EXPECT_TRUE(writeText(out, "%s", fits.c_str()));
  EXPECT_FALSE(writeText(out, "%s", tooLong.c_str()));
  closeFile(out);
  EXPECT_EQ(readDisk("out.bin").size(), 6u + 4999u);
}

// A full disk, as a process file-size limit makes it: no byte past the limit
// is reported as written, and the close says the file is incomplete.
TEST_F(FilesTest, WritesPastAFileSizeLimitAreReportedAsFailed) {
  const std::string text(2000, 't');
  // The size limit and the ignored SIGXFSZ apply only in the child process; each return code from
  // 10 to 16 names the check that failed. With SIGXFSZ ignored, writing past the limit fails with
  // EFBIG instead of ending the process.
  const int status = save_test::runInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit capped{1000, 1000};
    if (setrlimit(RLIMIT_FSIZE, &capped) != 0) return 10;
    FileHandle out = openFile("full.bin", FILE_WRITE);
    if (out == nullptr) return 11;
    std::vector<uint8_t> bytes(3000, 0x5A);
    if (writeBytes(out, bytes.data(), 3000) >= 3000) return 12;
    if (writeText(out, "%s", text.c_str())) return 13;
    if (syncFile(out)) return 14;
    if (closeFile(out)) return 15;
    if (lastFileError() != EFBIG) return 16;
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_LE(readDisk("full.bin").size(), 1000u);
}

// Each platform step that can fail reaches the caller: a failed write or
// flush as a short count, and every failure in closeFile (and in syncFile
// for all but the close itself).
TEST_F(FilesTest, EachFailedStepReachesTheCaller) {
  // For each step in turn, only that step fails.
  for (FileOperation step : {FileOperation::Write, FileOperation::Flush, FileOperation::Sync, FileOperation::Close}) {
    SCOPED_TRACE(static_cast<int>(step));
    FileHandle out = openFile("step.bin", FILE_WRITE);
    ASSERT_NE(out, nullptr);
    failingStep = step;
    setFileFaultHook(failTheStep);
    const int32_t written = writeBytes(out, "abcdef", 6);
    const bool synced = syncFile(out);
    const bool closed = closeFile(out);
    setFileFaultHook(nullptr);
    // A failed write or flush shows as a short count; syncFile succeeds only when the failing step
    // is the close, since syncFile does not close, and closeFile fails in every case, with EIO as
    // the error recorded.
    EXPECT_EQ(written < 6, step == FileOperation::Write || step == FileOperation::Flush);
    EXPECT_EQ(synced, step == FileOperation::Close);
    EXPECT_FALSE(closed);
    EXPECT_EQ(lastFileError(), EIO);
  }
  // Closing a null handle fails; even after failed closes, no handle is left in the table.
  EXPECT_FALSE(closeFile(nullptr));
  EXPECT_EQ(openFileCount(), 0);
  // Without the seam the same steps succeed.
  FileHandle out = openFile("step.bin", FILE_WRITE);
  EXPECT_EQ(writeBytes(out, "abcdef", 6), 6);
  EXPECT_TRUE(syncFile(out));
  EXPECT_TRUE(closeFile(out));
}

TEST_F(FilesTest, LoadWholeFile) {
  writeDisk("empty.bin", std::string());
  writeDisk("ten.bin", std::string("0123456789"));
  int before = blockRecordCount();
  // An empty file, a missing file and a folder all give null, and none of them leaves a block
  // behind, so the record count does not change.
  EXPECT_EQ(loadWholeFile("empty.bin", nullptr, 0), nullptr);
  EXPECT_EQ(loadWholeFile("missing.bin", nullptr, 0), nullptr);
  std::filesystem::create_directory("folder.bin");
  EXPECT_EQ(loadWholeFile("folder.bin", nullptr, 0), nullptr);  // only regular files open
  EXPECT_FALSE(fileExists("folder.bin", 0));
  EXPECT_EQ(blockRecordCount(), before);

  // With no block passed in, a block of exactly the file's size is allocated: 10 bytes here.
  auto* loaded = static_cast<char*>(loadWholeFile("ten.bin", nullptr, 0));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(blockSize(loaded), 10u);
  EXPECT_EQ(std::string(loaded, 10), "0123456789");

  auto* small = static_cast<char*>(allocBlock(4, MEM_ZERO));
  // A 4-byte block is too small for 10 bytes: the call returns null after filling it with the
  // first 4 bytes only. A 16-byte block, or a buffer that allocBlock did not hand out, is returned
  // as it is.
  EXPECT_EQ(loadWholeFile("ten.bin", small, 0), nullptr);
  EXPECT_EQ(std::string(small, 4), "0123");  // the start only, nothing past the block
  auto* large = allocBlock(16, 0);
  EXPECT_EQ(loadWholeFile("ten.bin", large, 0), large);
  char foreign[10];
  EXPECT_EQ(loadWholeFile("ten.bin", foreign, 0), foreign);
  EXPECT_EQ(openFileCount(), 0);
}

TEST_F(FilesTest, TableHoldsAThousandOpenFiles) {
  // Raises the soft limit on open descriptors to 1100 when the hard limit allows it, leaving room
  // for kMaxOpenFiles handles plus the process's own descriptors.
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  if (limit.rlim_cur < 1100 && limit.rlim_max >= 1100) {
    limit.rlim_cur = 1100;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  writeDisk("many.bin", std::string("m"));
  std::vector<FileHandle> open;
  for (int i = 0; i < kMaxOpenFiles; ++i) {
    FileHandle f = openFile("many.bin", FILE_READ_DATA);
    ASSERT_NE(f, nullptr) << i;
    open.push_back(f);
  }
  // With the table full, one more open fails; closing the handle at index 10 frees a place for a
  // new one.
  EXPECT_EQ(openFile("many.bin", FILE_READ_DATA), nullptr);
  closeFile(open[10]);
  FileHandle again = openFile("many.bin", FILE_READ_DATA);
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(readU8(again), 'm');
  EXPECT_EQ(readU8(open.back()), 'm');  // moved into the freed record, still found
  closeAllFiles();
  EXPECT_EQ(openFileCount(), 0);
}

}  // namespace
