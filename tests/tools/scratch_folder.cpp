// Every test runs in a folder of its own under the executable's scratch
// folder, so tests that CTest runs in parallel never share a file name.
#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ScratchFolderPerTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo& test) override {
    namespace fs = std::filesystem;
    if (base_.empty()) base_ = fs::current_path();
    const fs::path folder = base_ / (std::string(test.test_suite_name()) + "." + test.name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::current_path(folder);
  }
  void OnTestEnd(const ::testing::TestInfo&) override { std::filesystem::current_path(base_); }

 private:
  std::filesystem::path base_;
};

const bool registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ScratchFolderPerTest);
  return true;
}();

}  // namespace
