// The platform services object and the headless host.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/file_faults.h"
#include "platform/headless/headless_host.h"
#include "platform/platform.h"
#include "platform/program_folder.h"
#include "platform/startup_problems.h"

using namespace tarsel;

namespace {

// Each case pairs a mode byte with the open string fileModeText must return. The streamed
// int(c.mode) names a failing case, because a uint8_t on its own would print as a character.
TEST(Platform, FileModeTextFollowsTheModeBits) {
  struct Case {
    uint8_t mode;
    const char* text;
  };
  const Case cases[] = {{0x00, "rb"}, {0x20, "rb"}, {0x21, "wb"}, {0x24, "a+"},
                        {0x02, "r+"}, {0x07, "r+"}, {0x05, "a+"}, {0x01, "wb"}};
  for (const Case& c : cases) EXPECT_STREQ(fileModeText(c.mode), c.text) << int(c.mode);
}

TEST(Platform, FilesWriteReadAndKeepTheirPosition) {
  Platform& p = platform();
  // Mode 0x21 is the one the table above pairs with "wb", and it is used here to write the file.
  // Mode 0 on the reopen below pairs with "rb".
  PlatformFile* out = p.platformOpen("platform_file.bin", 0x21);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(p.platformWrite(out, "meadow", 6), 6u);
  p.platformClose(out);
  PlatformFile* in = p.platformOpen("platform_file.bin", 0);
  ASSERT_NE(in, nullptr);
  char buffer[8] = {};
  EXPECT_EQ(p.platformRead(in, buffer, 2), 2u);
  // Asking for the size between two reads must not move the read position. After 2 of the 6 bytes,
  // the next read asks for 10 and gets only the remaining 4. The zeroed 8-byte buffer keeps the
  // result terminated.
  EXPECT_EQ(p.platformFileSize(in), 6);
  EXPECT_EQ(p.platformRead(in, buffer + 2, 10), 4u);  // the position was kept
  EXPECT_STREQ(buffer, "meadow");
  p.platformClose(in);
  // A path whose folder does not exist makes platformOpen return null.
  EXPECT_EQ(p.platformOpen("no/such/file", 0), nullptr);
  EXPECT_DOUBLE_EQ(p.squareRoot(49.0), 7.0);
}

// Reads a whole file as raw bytes into a string, used to check a file's content after a rename. A
// file that cannot be opened reads as an empty string.
std::string fileText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The steps of a whole-file save: sync, close, rename over the old file,
// sync the folder, delete; failures say so and record their reason.
TEST(Platform, SyncRenameRemoveAndFolderSync) {
  Platform& p = platform();
  // create_directory returns false without throwing when the folder is already there, so a rerun
  // in the same working folder still gets this far.
  std::filesystem::create_directory("folder");
  // The temporary ofstream writes "old" and closes at the end of the statement, so the old file
  // exists before the rename replaces it.
  std::ofstream("folder/old.txt") << "old";
  PlatformFile* out = p.platformOpen("folder/new.txt", 0x21);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(p.platformWrite(out, "new", 3), 3u);
  EXPECT_TRUE(p.platformSync(out));
  EXPECT_TRUE(p.platformClose(out));
  // Renaming onto an existing name must replace it. Afterwards old.txt holds the new text and
  // new.txt is gone.
  EXPECT_TRUE(p.platformRename("folder/new.txt", "folder/old.txt"));
  EXPECT_EQ(fileText("folder/old.txt"), "new");
  EXPECT_FALSE(std::filesystem::exists("folder/new.txt"));
  // platformSyncFolder is given a file path, not a folder. The cases show that a name in a
  // subfolder, a bare name with no slash and a name directly under the root must all succeed.
  for (const char* path : {"folder/old.txt", "old.txt", "/old.txt"}) EXPECT_TRUE(p.platformSyncFolder(path)) << path;
  // When the containing folder does not exist, the call fails and lastFileError reports ENOENT.
  EXPECT_FALSE(p.platformSyncFolder("missing/old.txt"));
  EXPECT_EQ(lastFileError(), ENOENT);
  // The source was already renamed away, so a second rename fails with ENOENT and the target keeps
  // its content.
  EXPECT_FALSE(p.platformRename("folder/new.txt", "folder/old.txt"));
  EXPECT_EQ(lastFileError(), ENOENT);
  EXPECT_EQ(fileText("folder/old.txt"), "new");
  EXPECT_TRUE(p.platformRemove("folder/old.txt"));
  // Removing a file that is already gone reports failure.
  EXPECT_FALSE(p.platformRemove("folder/old.txt"));
  // Close and sync both report failure when given a null file.
  EXPECT_FALSE(p.platformClose(nullptr));
  EXPECT_FALSE(p.platformSync(nullptr));
}

TEST(Platform, ProgramFolderIsPutInFrontOfPaths) {
  HeadlessHost host;
  // A headless host is installed for the length of the test and removed at its end with
  // setHost(nullptr), so later tests start with no host.
  setHost(&host);
  // Clears any folder an earlier test set, so the result depends only on what this test sets.
  resetProgramFolder();
  ASSERT_TRUE(setProgramDirectory("/opt/game/"));
  char path[32] = "data/a.tpk";
  // The result is the folder followed directly by the path. Ten bytes of folder, ten of path and
  // the terminator need 21 of the 32 bytes.
  EXPECT_TRUE(platform().prependProgramDirectory(path, sizeof path));
  EXPECT_STREQ(path, "/opt/game/data/a.tpk");
  char tight[20] = "data/words.dic";  // 10 + 14 + 1 bytes do not fit in 20
  // When the joined text would not fit, the call fails and the buffer is left as it was.
  EXPECT_FALSE(platform().prependProgramDirectory(tight, sizeof tight));
  EXPECT_STREQ(tight, "data/words.dic");
  char empty[8] = "";
  EXPECT_TRUE(platform().prependProgramDirectory(empty, sizeof empty));
  EXPECT_STREQ(empty, "");  // only when both are non-empty
  // Once the folder is reset, a path comes back unchanged and the call still succeeds.
  resetProgramFolder();
  char plain[16] = "x.dat";
  EXPECT_TRUE(platform().prependProgramDirectory(plain, sizeof plain));
  EXPECT_STREQ(plain, "x.dat");
  setHost(nullptr);
}

TEST(Platform, ClockAndSleepGoThroughTheHost) {
  // With no host installed, tickCount reads 0.
  setHost(nullptr);
  EXPECT_EQ(platform().tickCount(), 0u);
  platform().sleep(5);  // no host: returns at once
  HeadlessHost host;
  // The headless clock is set by hand. Sleeping through platform() moves it on by exactly the
  // requested time, 1000 + 25 = 1025, and the host counts the call.
  host.setTickCount(1000);
  setHost(&host);
  platform().sleep(25);
  EXPECT_EQ(platform().tickCount(), 1025u);
  EXPECT_EQ(host.sleptMs(), 25u);
  EXPECT_EQ(host.sleepCalls(), 1u);
  setHost(nullptr);
}

// Writes pixel (x, y) = x + 256 * y through the pitches, as the display does.
void fillThroughPitches(HeadlessHost& host) {
  DisplayProperties p = host.displayProperties();
  // beginDraw returns the address of pixel (0, 0). With a negative pitch that is not the lowest
  // address of the buffer.
  uint8_t* origin = host.beginDraw();
  ASSERT_NE(origin, nullptr);
  for (uint32_t y = 0; y < p.cyHeight; ++y)
    for (uint32_t x = 0; x < p.cxWidth; ++x) {
      uint16_t value = static_cast<uint16_t>(x + 256 * y);
      // The byte offset is x times the pixel pitch plus y times the row pitch. Both factors are
      // made 64-bit and signed, so a negative pitch subtracts instead of wrapping as unsigned
      // arithmetic. With pitches 2 and 16, pixel (3, 1) lands at 3*2 + 1*16 = 22.
      std::memcpy(origin + static_cast<int64_t>(x) * p.cbxPitch + static_cast<int64_t>(y) * p.cbyPitch, &value, 2);
    }
  host.endDraw();
}

TEST(HeadlessHost, FrameBufferTakesAnyPitch) {
  struct Case {
    int32_t pixelPitch, rowPitch;
  };
  // The cases are tightly packed rows, rows padded to 20 bytes, pixels or rows mirrored through a
  // negative pitch, and swapped pitches. In the swapped cases the pixels of a row lie 16 bytes
  // apart and the rows lie 2 bytes apart.
  const Case cases[] = {{2, 16}, {2, 20}, {-2, 16}, {2, -16}, {-16, 2}, {16, -2}, {-2, -16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pixelPitch) + "/" + std::to_string(c.rowPitch));
    HeadlessHost host;
    ASSERT_TRUE(host.setFrameBuffer(8, 6, c.pixelPitch, c.rowPitch));
    ASSERT_TRUE(host.openDisplay());
    fillThroughPitches(host);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(host.pixelAt(x, y), x + 256 * y);
    // A read one column past the 8 x 6 picture is expected to give 0.
    EXPECT_EQ(host.pixelAt(8, 0), 0);
    EXPECT_EQ(host.endDrawCount(), 1u);
  }
  HeadlessHost host;
  // None of these calls succeeds, so the properties read below are still the host's defaults: 240
  // pixels wide with 480-byte rows.
  EXPECT_FALSE(host.setFrameBuffer(0, 5, 2, 10));
  EXPECT_FALSE(host.setFrameBuffer(5, 5, 1, 10));   // a pitch smaller than a pixel
  EXPECT_FALSE(host.setFrameBuffer(5000, 5, 2, 10000));
  EXPECT_EQ(host.beginDraw(), nullptr);             // the display is not open
  DisplayProperties p = host.displayProperties();
  EXPECT_EQ(p.cxWidth, 240u);
  EXPECT_EQ(p.cbyPitch, 480);
  EXPECT_EQ(p.ffFormat, static_cast<uint32_t>(DISPLAY_565));
}

TEST(HeadlessHost, SoundLogRecordsEveryCallWithItsTime) {
  HeadlessHost host;
  const uint8_t clip[] = {1, 2, 3, 4};
  EXPECT_FALSE(host.waveWrite(clip, 4));  // not open yet
  WaveFormat format;
  // Log times come from the host's clock, which setTickCount sets and advance and sleep both move
  // forward. The open is logged at 100, the write at 100 + 20 = 120 and the reset at 120 + 5 =
  // 125.
  host.setTickCount(100);
  ASSERT_TRUE(host.waveOpen(kWaveMapper, format));
  host.advance(20);
  EXPECT_TRUE(host.waveSetVolume(0x80008000u));
  EXPECT_TRUE(host.waveWrite(clip, 4));
  host.sleep(5);
  EXPECT_TRUE(host.waveReset());
  const auto& log = host.soundLog();
  // The write refused before waveOpen leaves no entry, so exactly four are logged.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].kind, SoundLogEntry::OPEN);
  EXPECT_EQ(log[0].time, 100u);
  EXPECT_EQ(log[1].kind, SoundLogEntry::VOLUME);
  EXPECT_EQ(log[1].value, 0x80008000u);
  EXPECT_EQ(log[2].kind, SoundLogEntry::WRITE);
  EXPECT_EQ(log[2].time, 120u);
  EXPECT_EQ(log[2].data, std::vector<uint8_t>(clip, clip + 4));
  EXPECT_EQ(log[3].kind, SoundLogEntry::RESET);
  EXPECT_EQ(log[3].time, 125u);
  HeadlessHost silent;
  // With zero wave devices, both the open and the capabilities query fail.
  silent.setWaveDeviceCount(0);
  EXPECT_FALSE(silent.waveOpen(kWaveMapper, format));
  uint32_t caps = 0;
  EXPECT_FALSE(silent.waveCaps(caps));
}

TEST(HeadlessHost, MessagesComeOutInOrder) {
  HeadlessHost host;
  host.postMessage(Message{WM_KEYDOWN, 0x41, 0});
  // packPointer puts x in the low 16 bits and y in the high 16 bits, each as a signed 16-bit
  // value. The checks below show that -3 survives the round trip.
  host.postMessage(Message{WM_MOUSEMOVE, 0, packPointer(-3, 250)});
  Message m;
  ASSERT_TRUE(host.peekMessage(m));
  EXPECT_EQ(m.id, static_cast<uint32_t>(WM_KEYDOWN));
  ASSERT_TRUE(host.peekMessage(m));
  EXPECT_EQ(static_cast<int16_t>(m.lParam & 0xFFFF), -3);
  EXPECT_EQ(static_cast<int16_t>(static_cast<uint32_t>(m.lParam) >> 16), 250);
  // The two earlier peeks each took one message, so the queue is now empty.
  EXPECT_FALSE(host.peekMessage(m));
  ASSERT_TRUE(host.createWindow("C", "T", 240, 320));
  EXPECT_FALSE(host.createWindow("C", "T", 240, 320));  // one window only
  // Destroying the window posts WM_DESTROY to the same queue, where the next peek finds it.
  host.destroyWindow();
  ASSERT_TRUE(host.peekMessage(m));
  EXPECT_EQ(m.id, static_cast<uint32_t>(WM_DESTROY));
}

// Start-up problems keep their order; a line too long is cut, and problems
// past the table's last row are dropped.
TEST(StartupProblems, LinesAreKeptInOrderCutToFitAndBounded) {
  // The problem table is global, so it is cleared first to keep other tests' notes out of the
  // count.
  resetStartupProblems();
  EXPECT_EQ(startupProblemCount(), 0);
  noteStartupProblem("%s: %s", "data/a.tpk", "missing");
  // The name is twice the line capacity, so the stored copy must be cut to capacity minus one
  // characters plus the terminator.
  const std::string longName(2 * kStartupProblemCapacity, 'x');
  noteStartupProblem("%s", longName.c_str());
  // Starting at 2 continues after the two lines already noted, so row i holds "problem i". The
  // loop notes three more than the table holds, and those must be dropped.
  for (int i = 2; i < kMaxStartupProblems + 3; ++i) noteStartupProblem("problem %d", i);
  ASSERT_EQ(startupProblemCount(), kMaxStartupProblems);
  EXPECT_STREQ(startupProblem(0), "data/a.tpk: missing");
  EXPECT_EQ(std::string(startupProblem(1)), longName.substr(0, kStartupProblemCapacity - 1));
  EXPECT_STREQ(startupProblem(kMaxStartupProblems - 1), ("problem " + std::to_string(kMaxStartupProblems - 1)).c_str());
  // An index at or past the count, or a negative one, reads as an empty string.
  EXPECT_STREQ(startupProblem(kMaxStartupProblems), "");
  EXPECT_STREQ(startupProblem(-1), "");
  resetStartupProblems();
  EXPECT_EQ(startupProblemCount(), 0);
  EXPECT_STREQ(startupProblem(0), "");
}

}  // namespace
