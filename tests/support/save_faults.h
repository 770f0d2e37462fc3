// Checks shared by every save that must never lose the previous file (the
// settings, a signed whole file, the saved game). A SaveCase says how to save
// one of two versions and what the next start would read back; the checks
// then break the save in four ways and look at what is left on the disk:
// - a failed platform file operation, for every operation of the save in turn
//   (the fault seam of platform/file_faults.h);
// - a real file-size limit (RLIMIT_FSIZE, SIGXFSZ ignored) in a child process;
// - a child process killed with SIGKILL at random moments while it saves;
// - a save folder the process may not write to.
#pragma once

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/file_faults.h"
#include "storage/files.h"
#include "storage/memory.h"
#include "storage/whole_file.h"

namespace save_test {

// The folder every case saves into (the save directory of the file layer).
inline const char* const kSaveFolder = "saves";

struct SaveCase {
  std::string path;                       // the saved file, relative to the test's folder
  std::function<bool(int version)> save;  // saves version 0 (the previous) or 1 (the new)
  std::function<std::string()> load;      // what a start would read from the file now
};

inline std::vector<uint8_t> diskBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Temporary files of whole-file saves left in the save folder.
inline std::vector<std::string> temporaryFiles() {
  std::vector<std::string> left;
  const std::string suffix = tarsel::kTemporarySuffix;
  for (const auto& entry : std::filesystem::directory_iterator(kSaveFolder)) {
    const std::string name = entry.path().filename().string();
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      left.push_back(name);
    }
  }
  return left;
}

// The fault seam: counts the platform's file operations and fails one of them.
struct FaultCounter {
  static inline int seen = 0;
  static inline int failAt = 0;  // 1-based; 0 fails nothing
  static inline std::set<tarsel::FileOperation> kinds;

  static bool hook(tarsel::FileOperation operation) {
    kinds.insert(operation);
    return ++seen == failAt;
  }
  static void install(int failing) {
    seen = 0;
    failAt = failing;
    kinds.clear();
    tarsel::setFileFaultHook(hook);
  }
  static void remove() { tarsel::setFileFaultHook(nullptr); }
};

// Runs body in a child process; its result as the child's exit status, or
// 128 + the signal that ended it.
inline int runInChild(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Makes permission bits bind this process: a superuser drops the capabilities
// that let it write past them. True when the folder is now closed to writing.
inline bool loseWriteOverrides(const char* folder) {
  if (geteuid() == 0) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
      data[cap / 32].effective &= ~(1u << (cap % 32));
      data[cap / 32].permitted &= ~(1u << (cap % 32));
    }
    if (syscall(SYS_capset, &header, data) != 0) return false;
  }
  const std::string probe = std::string(folder) + "/probe";
  const int descriptor = open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
  if (descriptor < 0) return errno == EACCES || errno == EPERM;
  close(descriptor);
  unlink(probe.c_str());
  return false;
}

// Versions 0 and 1 saved as they should, and read back different.
inline void expectTwoVersions(const SaveCase& c, std::string& previous, std::string& next) {
  ASSERT_TRUE(c.save(1));
  next = c.load();
  ASSERT_TRUE(c.save(0));
  previous = c.load();
  ASSERT_NE(previous, next);
  ASSERT_TRUE(temporaryFiles().empty());
}

// Fails each file operation of the save in turn: every time the save reports
// failure and leaves the previous file byte for byte, no temporary file, no
// open file and no block.
inline void checkEveryFailedOperation(const SaveCase& c) {
  std::string previous, next;
  expectTwoVersions(c, previous, next);
  const std::vector<uint8_t> previousBytes = diskBytes(c.path);
  FaultCounter::install(0);
  const bool saved = c.save(1);
  FaultCounter::remove();
  ASSERT_TRUE(saved);
  const int operations = FaultCounter::seen;
  // The save opens, writes, flushes, syncs, closes and renames.
  EXPECT_EQ(FaultCounter::kinds.size(), 6u);
  for (int n = 1; n <= operations; ++n) {
    SCOPED_TRACE("failing file operation " + std::to_string(n) + " of " + std::to_string(operations));
    ASSERT_TRUE(c.save(0));
    const int blocks = tarsel::blockRecordCount();
    FaultCounter::install(n);
    const bool result = c.save(1);
    FaultCounter::remove();
    EXPECT_FALSE(result);
    EXPECT_EQ(diskBytes(c.path), previousBytes);
    EXPECT_EQ(c.load(), previous);
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
    EXPECT_EQ(tarsel::openFileCount(), 0);
    EXPECT_EQ(tarsel::blockRecordCount(), blocks);
  }
}

// A real file-size limit in a child: below the new file's size the save fails
// and changes nothing; at its size it succeeds.
inline void checkFileSizeLimit(const SaveCase& c) {
  std::string previous, next;
  ASSERT_TRUE(c.save(1));
  const std::vector<uint8_t> nextBytes = diskBytes(c.path);
  expectTwoVersions(c, previous, next);
  const std::vector<uint8_t> previousBytes = diskBytes(c.path);
  const auto size = static_cast<rlim_t>(nextBytes.size());
  std::set<rlim_t> limits = {0, 1, size / 2, size - 1, size};
  if (size > 33) limits.insert({size - 33, size - 32});  // a whole payload, no trailer
  for (const rlim_t limit : limits) {
    SCOPED_TRACE("file size limit " + std::to_string(limit) + " for a file of " + std::to_string(size));
    ASSERT_TRUE(c.save(0));
    const int status = runInChild([&] {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit capped{limit, limit};
      if (setrlimit(RLIMIT_FSIZE, &capped) != 0) return 2;
      return c.save(1) ? 1 : 0;
    });
    EXPECT_EQ(status, limit < size ? 0 : 1);
    EXPECT_EQ(diskBytes(c.path), limit < size ? previousBytes : nextBytes);
    EXPECT_EQ(c.load(), limit < size ? previous : next);
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
  }
}

// A child saves the two versions by turns until it is killed, at a random
// moment each round: the file then reads as one version or the other, and
// the next save clears any temporary file the killed one left.
inline void checkKilledWhileSaving(const SaveCase& c, int rounds) {
  std::string previous, next;
  expectTwoVersions(c, previous, next);
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
  int interrupted = 0;
  for (int round = 0; round < rounds; ++round) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      for (int i = 1;; ++i) c.save(i % 2);
    }
    ASSERT_GT(child, 0);
    usleep(static_cast<useconds_t>(delayMicroseconds(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string found = c.load();
    EXPECT_TRUE(found == previous || found == next) << "round " << round << " read back: " << found;
    if (!temporaryFiles().empty()) ++interrupted;
  }
  ::testing::Test::RecordProperty("rounds_killed_inside_a_save", interrupted);
  ASSERT_TRUE(c.save(0));
  EXPECT_EQ(c.load(), previous);
  EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
}

// The save folder closed to writing: the save fails and changes nothing.
inline void checkUnwritableFolder(const SaveCase& c) {
  std::string previous, next;
  expectTwoVersions(c, previous, next);
  const std::vector<uint8_t> previousBytes = diskBytes(c.path);
  ASSERT_EQ(chmod(kSaveFolder, 0555), 0);
  const int status = runInChild([&] {
    if (!loseWriteOverrides(kSaveFolder)) return 77;
    return c.save(1) ? 1 : 0;
  });
  chmod(kSaveFolder, 0755);
  if (status == 77) GTEST_SKIP() << "running as a superuser that cannot give up writing past permission bits";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(diskBytes(c.path), previousBytes);
  EXPECT_EQ(c.load(), previous);
  EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
}

}  // namespace save_test
