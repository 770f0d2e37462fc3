// Small helpers for the storage tests: whole files read and written with the
// C runtime directly, so the layer under test is checked against a peer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace storage_test {

// Moves into a fresh folder named after the running test and back out when
// destroyed: CTest runs the cases of one executable in parallel in the same
// working directory, so each case keeps its files apart.
class ScratchFolder {
 public:
  ScratchFolder() : previous_(std::filesystem::current_path()) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path folder = previous_ / (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
  }
  ~ScratchFolder() { std::filesystem::current_path(previous_); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

inline void writeDisk(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

inline void writeDisk(const std::string& path, const std::string& text) {
  writeDisk(path, std::vector<uint8_t>(text.begin(), text.end()));
}

inline std::vector<uint8_t> readDisk(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  int ch;
  while ((ch = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(ch));
  std::fclose(f);
  return bytes;
}

inline std::string readDiskText(const std::string& path) {
  std::vector<uint8_t> bytes = readDisk(path);
  return std::string(bytes.begin(), bytes.end());
}

// Output of a shell command (stdout), and its exit status in status.
inline std::string runCommand(const std::string& command, int& status) {
  std::string out;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return out;
  }
  char buffer[256];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  status = pclose(pipe);
  return out;
}

}  // namespace storage_test
