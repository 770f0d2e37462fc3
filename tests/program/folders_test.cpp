// The game's folders: where the data is found and where the player's files
// go, in the checkout, with --root and in an install layout built here in
// the test's own folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "program/folders.h"

using namespace meadowlex;
namespace fs = std::filesystem;

namespace {

TEST(Folders, InstalledPlayerFilesFollowTheXdgRules) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    const char* folder;
  };
  const Case cases[] = {
      {"/srv/ann/data", "/home/ann", "/srv/ann/data/meadowlex/"},
      {"/srv/ann/data/", "/home/ann", "/srv/ann/data/meadowlex/"},
      {nullptr, "/home/ann", "/home/ann/.local/share/meadowlex/"},
      {"", "/home/ann/", "/home/ann/.local/share/meadowlex/"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/meadowlex/"},  // a relative setting is ignored
      {nullptr, "relative", ""},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(installedPlayerFolder(c.xdgDataHome, c.home), c.folder)
        << (c.xdgDataHome ? c.xdgDataHome : "null") << " " << (c.home ? c.home : "null");
  }
}

class FoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    here_ = fs::current_path();
    // An install layout: bin/meadowlex and the data where the layout puts it.
    const fs::path bin = here_ / "prefix" / "bin";
    fs::create_directories(bin);
    fs::create_directories((bin / installedProgramFolder() / "data").lexically_normal());
    installed_ = (bin / "meadowlex").string();
    // A build tree: the data beside the executable.
    fs::create_directories(here_ / "build" / "data");
    built_ = (here_ / "build" / "meadowlex").string();
  }
  fs::path here_;
  std::string installed_, built_;
};

TEST_F(FoldersTest, InstalledGameReadsTheSharedDataAndWritesToTheXdgFolder) {
  ProgramFolders folders;
  std::string error;
  ASSERT_TRUE(chooseFolders("", installed_, "/srv/xdg", "/home/ann", folders, error)) << error;
  EXPECT_TRUE(folders.installed);
  EXPECT_EQ(folders.root, (here_ / "prefix" / "bin" / installedProgramFolder()).lexically_normal().string());
  EXPECT_TRUE(fs::is_directory(fs::path(folders.root) / "data"));
  EXPECT_EQ(folders.playerFiles, "/srv/xdg/meadowlex/");
  EXPECT_EQ(folders.windowIcon, folders.root + "/data/icons/meadowlex-64.png");

  EXPECT_FALSE(chooseFolders("", installed_, nullptr, nullptr, folders, error));
  EXPECT_NE(error.find("XDG_DATA_HOME"), std::string::npos) << error;
}

TEST_F(FoldersTest, CheckoutAndRootKeepTheirDataFolder) {
  ProgramFolders folders;
  std::string error;
  ASSERT_TRUE(chooseFolders("", built_, "/srv/xdg", "/home/ann", folders, error)) << error;
  EXPECT_FALSE(folders.installed);
  EXPECT_EQ(folders.root, (here_ / "build").string());
  EXPECT_EQ(folders.playerFiles, "");
  // --root wins over the install layout.
  ASSERT_TRUE(chooseFolders("build", installed_, "/srv/xdg", "/home/ann", folders, error)) << error;
  EXPECT_FALSE(folders.installed);
  EXPECT_EQ(folders.root, (here_ / "build").string());
  EXPECT_EQ(folders.windowIcon, (here_ / "build" / "data/icons/meadowlex-64.png").string());
  // No data anywhere: the executable's folder, and start-up will say what is missing.
  ASSERT_TRUE(chooseFolders("", (here_ / "elsewhere" / "meadowlex").string(), nullptr, "/home/ann", folders, error));
  EXPECT_FALSE(folders.installed);
  EXPECT_EQ(folders.root, (here_ / "elsewhere").string());
  // A program folder the engine cannot hold is refused.
  const std::string deep = "/" + std::string(220, 'd') + "/meadowlex";
  EXPECT_FALSE(chooseFolders("", deep, nullptr, "/home/ann", folders, error));
  EXPECT_NE(error.find("too long"), std::string::npos) << error;
}

TEST_F(FoldersTest, CreatingTheFolderMakesEveryMissingStepPrivate) {
  std::string error;
  const std::string folder = (here_ / "xdg" / "deeper" / "meadowlex").string() + "/";
  ASSERT_TRUE(createFolder(folder, error)) << error;
  for (const fs::path& step : {here_ / "xdg", here_ / "xdg" / "deeper", here_ / "xdg" / "deeper" / "meadowlex"}) {
    struct stat info {};
    ASSERT_EQ(stat(step.c_str(), &info), 0) << step;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << step;
  }
  EXPECT_TRUE(createFolder(folder, error)) << "an existing folder is fine: " << error;
  std::ofstream(here_ / "taken") << "a file where the folder should be";
  EXPECT_FALSE(createFolder((here_ / "taken" / "meadowlex").string(), error));
  EXPECT_NE(error.find("taken"), std::string::npos) << error;
  EXPECT_FALSE(createFolder("", error));
}

}  // namespace
