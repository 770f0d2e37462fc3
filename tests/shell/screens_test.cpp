// The rules of the screens over a game (pause, in-game menu, game over) run
// through the screen manager on a headless host: which screen a key or a
// button leads to, when a score enters the high-score table, and how the name
// is typed. Pictures are checked by the end-to-end screenshots; here nothing
// is drawn that the checks look at.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/application.h"
#include "app/input.h"
#include "app/touch.h"
#include "game/game_state.h"
#include "gfx/display.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "platform/headless/headless_host.h"
#include "shell/game_over_screen.h"
#include "shell/high_scores.h"
#include "shell/pause_screens.h"
#include "shell/play_screen.h"
#include "shell/screen_manager.h"
#include "shell/title_screens.h"
#include "shell/options_screen.h"
#include "storage/files.h"

namespace meadowlex {
namespace {

class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarsel::setHost(&host_);
    host_.setTickCount(1000);
    resetScreenManager();
    resetGameState();
    tarsel::resetInput();
    tarsel::resetRegions();
    tarsel::resetFontState();
    tarsel::resetImageState();
    tarsel::resetFilesForTests();
    tarsel::setProgramDirectory(std::filesystem::current_path().string().c_str());
    tarsel::setSaveDirectory("");
    tarsel::setScreenMode(240, 320, 16, 1);
    tarsel::setImageSlotCount(1200);
    ASSERT_TRUE(tarsel::allocateImageTable());
    ASSERT_TRUE(tarsel::createImage(0, 240, 320, 16));
    tarsel::setTarget(0);
    tarsel::setRegionCount(120);
    ASSERT_TRUE(tarsel::allocateRegions());
    setLayout(240, 320, 16, 1);
    installScreen(SCREEN_IN_GAME, enterPlayScreen, playFrame);
    installScreen(SCREEN_PAUSED, pausedEnter, pausedFrame);
    installScreen(SCREEN_IN_GAME_MENU, inGameMenuEnter, inGameMenuFrame);
    installScreen(SCREEN_TITLE, titleEnter, titleFrame);
    installScreen(SCREEN_OPTIONS, optionsEnter, optionsFrame);
    installScreen(SCREEN_GAME_OVER, gameOverEnter, gameOverFrame);
    setScoreTableSize(kGameScoreTableSize);
    clearScores();
  }
  void TearDown() override {
    resetScreenManager();
    tarsel::resetImageState();
    tarsel::resetRegions();
    tarsel::setHost(nullptr);
  }

  static uint8_t current() { return screenManager().currentScreen; }

  static void addScores(int count, int32_t lowest) {
    for (int i = 0; i < count; ++i) {
      beginEntry();
      setEntryTexts("Someone", "", "", "", "");
      setEntryValues(lowest + 10 * (count - 1 - i), kNoScore, kNoScore, kNoScore, kNoScore);
      ASSERT_TRUE(commitEntry());
    }
  }

  static std::string nameField() {
    const ButtonSlot* field = buttonSlot(1);
    return field != nullptr && field->inUse ? field->text : "<none>";
  }

  tarsel::HeadlessHost host_;
};

// The pause key toggles, the menu key over the pause resumes the game, the
// menu comes back after its options, and neither opens over another screen.
TEST_F(ScreensTest, PauseAndMenuOnlyOpenOverTheGame) {
  struct Case {
    const char* name;
    uint8_t from;
    bool (*go)(uint8_t);
    uint8_t expected;
  };
  const Case cases[] = {
      {"pause from play", SCREEN_IN_GAME, gotoPaused, SCREEN_PAUSED},
      {"pause again", SCREEN_PAUSED, gotoPaused, SCREEN_IN_GAME},
      {"menu from play", SCREEN_IN_GAME, gotoInGameMenu, SCREEN_IN_GAME_MENU},
      {"menu over the pause", SCREEN_PAUSED, gotoInGameMenu, SCREEN_IN_GAME},
      {"pause over the menu", SCREEN_IN_GAME_MENU, gotoPaused, SCREEN_IN_GAME},
      {"menu again", SCREEN_IN_GAME_MENU, gotoInGameMenu, SCREEN_IN_GAME},
      {"menu back from its options", SCREEN_OPTIONS, gotoInGameMenu, SCREEN_IN_GAME_MENU},
      {"pause from the options", SCREEN_OPTIONS, gotoPaused, SCREEN_OPTIONS},
      {"pause from the title", SCREEN_TITLE, gotoPaused, SCREEN_TITLE},
      {"menu from the title", SCREEN_TITLE, gotoInGameMenu, SCREEN_TITLE},
      {"menu from the game over", SCREEN_GAME_OVER, gotoInGameMenu, SCREEN_GAME_OVER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setCurrentScreen(c.from);
    c.go(0);
    EXPECT_EQ(current(), c.expected);
    int menuButtons = 0;
    for (int slot = 0; slot < kButtonSlotCount; ++slot) menuButtons += buttonSlot(slot)->inUse;
    EXPECT_EQ(menuButtons, c.expected == SCREEN_IN_GAME_MENU ? 4 : 0);
  }
}

// The score must beat the 15th entry; an equal score does not, and an empty
// 15th entry counts as 0.
TEST_F(ScreensTest, NewHighScoreBeatsTheFifteenthEntry) {
  struct Case {
    const char* name;
    int entries;
    int32_t score;
    bool newHighScore;
  };
  // With 30 entries from 500 up, the 15th holds 500 + 10 * 15 = 650.
  const Case cases[] = {
      {"equal to the 15th", 30, 650, false},
      {"one point more", 30, 651, true},
      {"below the 15th", 30, 600, false},
      {"15th entry free, a positive score", 14, 1, true},
      {"15th entry free, no points", 14, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearScores();
    addScores(c.entries, 500);
    gameState().score = c.score;
    setCurrentScreen(SCREEN_IN_GAME);
    gotoGameOver(0);
    ASSERT_EQ(current(), SCREEN_GAME_OVER);
    EXPECT_EQ(newHighScorePending(), c.newHighScore);
  }
}

// The name starts as the last name typed, cut to 20 characters; it cannot
// grow past 20, and at 20 the cursor stops blinking. Enter stores the entry
// and the table is written.
TEST_F(ScreensTest, NameEntryKeepsTwentyCharactersAndEnterStoresIt) {
  GameState& game = gameState();
  std::strcpy(game.lastName, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde");  // 31 characters, as a stored setting can be
  game.score = 120;
  game.level = 3;
  game.wordsFound = 7;
  game.extraWords = 2;
  setCurrentScreen(SCREEN_IN_GAME);
  gotoGameOver(0);
  ASSERT_TRUE(newHighScorePending());
  for (uint32_t tick : {1000u, 2000u}) {  // an odd and an even second
    host_.setTickCount(tick);
    tarsel::characterTyped('z');
    frameStep();
    EXPECT_STREQ(game.lastName, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(nameField(), "{ABCDEFGHIJKLMNOPQRST }");
  }
  tarsel::characterTyped(8);
  frameStep();
  EXPECT_EQ(nameField(), "{ABCDEFGHIJKLMNOPQRS }");  // second 2: the cursor is off
  host_.setTickCount(3000);
  frameStep();
  EXPECT_EQ(nameField(), "{ABCDEFGHIJKLMNOPQRS_}");

  tarsel::characterTyped(13);
  frameStep();
  EXPECT_FALSE(newHighScorePending());
  EXPECT_STREQ(scoreText(0, 0), "ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(scoreValue(0, SCORE_POINTS), 120);
  EXPECT_EQ(scoreValue(0, SCORE_LEVEL), 3);
  EXPECT_EQ(scoreValue(0, SCORE_WORDS_FOUND), 7);
  EXPECT_EQ(scoreValue(0, SCORE_EXTRA_WORDS), 2);
  EXPECT_TRUE(std::filesystem::exists(kScoresFileName));
  frameStep();
  EXPECT_EQ(nameField(), "<none>");  // the name field gives way to "Restart" and "End"
  EXPECT_STREQ(buttonSlot(2)->text, "Restart");
  EXPECT_STREQ(buttonSlot(0)->text, "End");
}

TEST_F(ScreensTest, AnEmptyNameIsStoredToo) {
  gameState().score = 50;
  setCurrentScreen(SCREEN_IN_GAME);
  gotoGameOver(0);
  ASSERT_TRUE(newHighScorePending());
  tarsel::characterTyped(13);
  frameStep();
  EXPECT_FALSE(newHighScorePending());
  EXPECT_EQ(scoreValue(0, SCORE_POINTS), 50);
  EXPECT_STREQ(scoreText(0, 0), "");
}

// A game ended by saving never shows the summary: the next frame goes to the title.
TEST_F(ScreensTest, SavedGameGoesStraightToTheTitle) {
  gameState().score = 5000;
  gameState().gameOverCode = 1;
  setCurrentScreen(SCREEN_IN_GAME);
  gotoGameOver(0);
  frameStep();
  EXPECT_EQ(current(), SCREEN_TITLE);
  EXPECT_EQ(scoreValue(0, SCORE_POINTS), 0);
}

}  // namespace
}  // namespace meadowlex
