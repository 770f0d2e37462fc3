// Where the game keeps the player's files: data/ in the program folder, or
// the folder the program's entry names (an installed game's own).
#include <gtest/gtest.h>

#include <string>

#include "shell/game_hooks.h"
#include "storage/files.h"

namespace meadowlex::testing {
namespace {

TEST(PlayerFiles, TheEntryMayNameAnAbsoluteFolderThatFitsThePaths) {
  resetPlayerFilesFolder();
  EXPECT_STREQ(playerFilesFolder(), "data/");
  const std::string longest = "/" + std::string(198, 'p') + "/";  // 200 characters
  struct Case {
    const char* folder;
    bool taken;
  };
  const Case cases[] = {
      {nullptr, false}, {"", false}, {"/home/ann/.local/share/meadowlex", false},  // no final '/'
      {longest.c_str(), true}, {"/home/ann/.local/share/meadowlex/", true},
  };
  for (const Case& c : cases) {
    const std::string before = playerFilesFolder();
    EXPECT_EQ(setPlayerFilesFolder(c.folder), c.taken) << (c.folder ? c.folder : "null");
    EXPECT_EQ(playerFilesFolder(), c.taken ? std::string(c.folder) : before);
  }
  EXPECT_FALSE(setPlayerFilesFolder(("/" + std::string(199, 'p') + "/").c_str()));  // 201
  EXPECT_STREQ(playerFilesFolder(), "/home/ann/.local/share/meadowlex/");
  // Configuring the engine makes it the save directory.
  gameConfigure();
  EXPECT_STREQ(tarsel::saveDirectory(), "/home/ann/.local/share/meadowlex/");
  resetPlayerFilesFolder();
  gameConfigure();
  EXPECT_STREQ(tarsel::saveDirectory(), "data/");
  tarsel::resetFilesForTests();
}

}  // namespace
}  // namespace meadowlex::testing
