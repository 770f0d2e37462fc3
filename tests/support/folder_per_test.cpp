// The main of every unit test executable. CTest runs the cases of one
// executable side by side in the same working directory, so each case runs
// in a fresh folder of its own, named after it, and files that one case
// writes (settings, scores, saved games) never meet another's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class FolderPerTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo& info) override {
    base_ = std::filesystem::current_path();
    const std::filesystem::path folder = base_ / (std::string(info.test_suite_name()) + "." + info.name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
  }
  void OnTestEnd(const ::testing::TestInfo&) override { std::filesystem::current_path(base_); }

 private:
  std::filesystem::path base_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FolderPerTest);
  return RUN_ALL_TESTS();
}
