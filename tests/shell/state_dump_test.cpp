// The `state` snapshot: one line of JSON with the screen as the manager knows
// it, the buttons with their centres and flags, the clock, the intro's time
// left, the hidden words with their paths and states, the selection, the board
// and the tap point of every cell from its touch region, written to standard
// output or a file through the script command.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/script.h"
#include "game/game_state.h"
#include "game/progress.h"
#include "shell/state_dump.h"
#include "shell_support.h"

namespace meadowlex::shelltest {
namespace {

// Accepts every change, so the goto calls move the screen without any handler drawing.
bool accept(uint8_t) { return true; }

class StateDumpTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    resetGameState();
    tarsel::resetScriptState();
    resetProgressState();
    // Slots 90 to 92 are 16 x 24 images, and slot 90 becomes the button image. The snapshot's
    // button y values are 12 more than those defined (280 to 292, 56 to 68), half of that 24-pixel
    // height.
    for (uint32_t i = 0; i < 3; ++i) ASSERT_TRUE(tarsel::createImage(90 + i, 16, 24, 16));
    setImageId(IMAGE_ID_BUTTON, 90);
  }
  void TearDown() override {
    resetGameState();
    ShellTest::TearDown();
  }
  // Writes into a string stream so the command test can compare the written file with it byte for
  // byte.
  static std::string snapshot() {
    std::ostringstream out;
    writeStateJson(out);
    return out.str();
  }
  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST_F(StateDumpTest, ScreenNamesAndButtons) {
  installScreen(SCREEN_OPTIONS, accept, nullptr);
  installScreen(SCREEN_HI_SCORES, accept, nullptr);
  // Hi-scores (7) and then options (10) with argument 2. Options has no display name, so
  // screenName is null, while the previous screen shows "Hi-Scores".
  gotoHiScores(0);
  gotoOptions(2);
  defineButton(0, 120, 280, 4, "Back", BUTTON_SHOWN);
  // The quotes in the text must come out escaped in the JSON. This button's flags are expected as
  // 3 with disabled true.
  defineButton(3, 100, 56, 12, "Say \"hi\"", BUTTON_SHOWN | BUTTON_DISABLED);
  const std::string json = snapshot();
  for (const char* part : {"\"screen\":\"options\"", "\"screenId\":10", "\"screenName\":null",
                           "\"previousScreenId\":7", "\"previousScreenName\":\"Hi-Scores\"", "\"screenArg\":2",
                           "{\"slot\":0,\"text\":\"Back\",\"x\":120,\"y\":292,\"kind\":0,\"flags\":1,"
                           "\"disabled\":false,\"hidden\":false}",
                           "{\"slot\":3,\"text\":\"Say \\\"hi\\\"\",\"x\":100,\"y\":68,\"kind\":0,\"flags\":3,"
                           "\"disabled\":true,\"hidden\":false}",
                           "\"clockMax\":165"}) {
    EXPECT_TRUE(has(json, part)) << part << "\n" << json;
  }
  // Slot 1 is never defined, so unused slots are left out of the list.
  EXPECT_FALSE(has(json, "\"slot\":1"));
}

TEST_F(StateDumpTest, CellsCarryTheirLetterAndTheMiddleOfTheirRegion) {
  GameState& game = gameState();
  for (int x = 0; x < kBoardSize; ++x) {
    // Every cell first holds kNoFlower, which shows flower false.
    for (int y = 0; y < kBoardSize; ++y) game.cells[x][y].letter = kNoFlower;
  }
  game.cells[2][1].letter = 'k';
  game.cells[0][0].letter = 0;
  // The region id is x + 5 * y. The tap point is the region's middle: 100 + 26 / 2 = 113 and 60 +
  // 32 / 2 = 76.
  tarsel::defineRegion(2 + 5 * 1, 100, 60, 26, 32);  // cell (2, 1)
  tarsel::defineRegion(4 + 5 * 4, 10, 10, 5, 5);
  // A disabled region gives a null tap point.
  tarsel::disableRegion(4 + 5 * 4);
  const std::string json = snapshot();
  EXPECT_TRUE(has(json, "{\"x\":2,\"y\":1,\"letter\":\"k\",\"flower\":true,\"tap\":[113,76]}")) << json;
  EXPECT_TRUE(has(json, "{\"x\":0,\"y\":0,\"letter\":\"\",\"flower\":true,\"tap\":null}")) << json;
  EXPECT_TRUE(has(json, "{\"x\":4,\"y\":4,\"letter\":\"\",\"flower\":false,\"tap\":null}")) << json;
  EXPECT_TRUE(has(json, "\"board\":[\".    \",\"  k  \"")) << "the existing board rows stay";
}

TEST_F(StateDumpTest, IntroTimeLeftOnlyWhileAnIntroIsShown) {
  GameState& game = gameState();
  game.levelRunning = 0;
  // The intro's time left counts down from lastStepTime.
  game.lastStepTime = tarsel::elapsedMs();
  EXPECT_TRUE(has(snapshot(), "\"introLeftMs\":0")) << "the title shows no intro";
  installScreen(SCREEN_IN_GAME, accept, nullptr);
  gotoInGame(0);
  // 2600 ms on entering play, and 2350 after 250 ms of the virtual clock. Once levelRunning is 1,
  // the value drops to 0.
  EXPECT_TRUE(has(snapshot(), "\"introLeftMs\":2600"));
  host_.advance(250);
  EXPECT_TRUE(has(snapshot(), "\"introLeftMs\":2350"));
  game.levelRunning = 1;
  EXPECT_TRUE(has(snapshot(), "\"introLeftMs\":0"));
}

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
  // All eight bytes are used with no terminator, so the dump must stop at eight. Its value and
  // path stay as reset: 0 and eight [0,0] pairs.
  std::memcpy(game.wordText[1], "eightlet", 8);  // all eight letters, no terminator
  game.wordState[1] = 2;
  game.selectionLength = 2;
  game.selX[0] = 1, game.selY[0] = 1, game.selX[1] = -1, game.selY[1] = 2;
  std::strcpy(game.currentText, "q\"\\\x01\xe9");
  game.cells[0][0].letter = 'a';
  game.cells[4][0].letter = 'z';
  // The expected board row "a. .z" shows '#' as a space and the untouched cells, letter 0 after
  // reset, as '.'.
  game.cells[2][0].letter = '#';  // not a letter: no flower shown
  const std::string json = snapshot();

  // The only newline ends the snapshot, so it is exactly one line.
  EXPECT_EQ(json.find('\n'), json.size() - 1) << "one line, ending the snapshot";
  EXPECT_EQ(json.rfind("{\"screen\":", 0), 0u) << json;
  for (const char* part : {
           "\"score\":1234,", "\"level\":7,", "\"clock\":-3,", "\"hiddenRemaining\":1,",
           "\"selection\":[[1,1],[-1,2]],",
           "\"currentText\":\"q\\\"\\\\\\u0001\\u00e9\",",
           "\"hiddenWords\":[{\"text\":\"bee\",\"state\":0,\"value\":30,\"path\":[[0,4],[1,3],[2,3]]},"
           "{\"text\":\"eightlet\",\"state\":2,\"value\":0,\"path\":[[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0]]}],",
           "\"board\":[\"a. .z\",\".....\",\".....\",\".....\",\".....\"],"}) {
    EXPECT_NE(json.find(part), std::string::npos) << part << "\nnot in\n" << json;
  }
}

TEST_F(StateDumpTest, CommandWritesTheFileOrRefuses) {
  // The "state" command must be registered before runScriptLine can run it.
  ASSERT_TRUE(registerStateCommand());
  std::string error;
  EXPECT_TRUE(tarsel::runScriptLine("state snapshot.json", error)) << error;
  std::ifstream file("snapshot.json");
  std::stringstream written;
  written << file.rdbuf();
  EXPECT_EQ(written.str(), snapshot());
  // A missing file name is refused with "file name". A folder that does not exist is refused with
  // "cannot write".
  EXPECT_FALSE(tarsel::runScriptLine("state", error));
  EXPECT_NE(error.find("file name"), std::string::npos) << error;
  EXPECT_FALSE(tarsel::runScriptLine("state no/such/folder/x.json", error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
}  // namespace meadowlex::shelltest
