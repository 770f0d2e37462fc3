// The `state` snapshot: one line of JSON with the hidden words, their paths
// and states, the selection and the board, written to standard output or a
// file through the script command.
#include "shell/state_dump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/script.h"
#include "game/game_state.h"

namespace meadowlex {
namespace {

class StateDumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGameState();
    tarsel::resetScriptState();
  }
  void TearDown() override { resetGameState(); }

  static std::string snapshot() {
    std::ostringstream out;
    writeStateJson(out);
    return out.str();
  }
};

TEST_F(StateDumpTest, WordsPathsSelectionAndBoardAreShown) {
  GameState& game = gameState();
  game.score = 1234;
  game.level = 7;
  game.clock = -3;
  game.hiddenTotal = 2;
  game.hiddenRemaining = 1;
  std::strcpy(game.wordText[0], "bee");
  game.wordState[0] = 0;
  game.wordValue[0] = 30;
  const int8_t xs[] = {0, 1, 2}, ys[] = {4, 3, 3};
  std::memcpy(game.wordPathX[0], xs, 3);
  std::memcpy(game.wordPathY[0], ys, 3);
  std::memcpy(game.wordText[1], "eightlet", 8);  // all eight letters, no terminator
  game.wordState[1] = 2;
  game.selectionLength = 2;
  game.selX[0] = 1, game.selY[0] = 1, game.selX[1] = -1, game.selY[1] = 2;
  std::strcpy(game.currentText, "q\"\\\x01\xe9");
  game.cells[0][0].letter = 'a';
  game.cells[4][0].letter = 'z';
  game.cells[2][0].letter = '#';  // not a letter: no flower shown
  const std::string json = snapshot();

  EXPECT_EQ(json.find('\n'), json.size() - 1) << "one line, ending the snapshot";
  EXPECT_EQ(json.rfind("{\"screen\":", 0), 0u) << json;
  for (const char* part : {
           "\"score\":1234,", "\"level\":7,", "\"clock\":-3,", "\"hiddenRemaining\":1,",
           "\"selection\":[[1,1],[-1,2]],",
           "\"currentText\":\"q\\\"\\\\\\u0001\\u00e9\",",
           "\"hiddenWords\":[{\"text\":\"bee\",\"state\":0,\"value\":30,\"path\":[[0,4],[1,3],[2,3]]},"
           "{\"text\":\"eightlet\",\"state\":2,\"value\":0,\"path\":[[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0]]}],",
           "\"board\":[\"a. .z\",\".....\",\".....\",\".....\",\".....\"]}\n"}) {
    EXPECT_NE(json.find(part), std::string::npos) << part << "\nnot in\n" << json;
  }
}

TEST_F(StateDumpTest, CommandWritesTheFileOrRefuses) {
  ASSERT_TRUE(registerStateCommand());
  std::string error;
  EXPECT_TRUE(tarsel::runScriptLine("state snapshot.json", error)) << error;
  std::ifstream file("snapshot.json");
  std::stringstream written;
  written << file.rdbuf();
  EXPECT_EQ(written.str(), snapshot());
  EXPECT_FALSE(tarsel::runScriptLine("state", error));
  EXPECT_NE(error.find("file name"), std::string::npos) << error;
  EXPECT_FALSE(tarsel::runScriptLine("state no/such/folder/x.json", error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
}  // namespace meadowlex
