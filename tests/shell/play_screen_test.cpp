// The play screen driven as the player drives it: stylus presses, moves and
// releases and key presses and releases are queued by the input calls the
// window procedure makes for those messages (the pointer moved to the
// message's point first), and each frame of the screen manager runs the
// play screen's frame handler with the shipped art. The pause, menu and
// game-over screens are stand-ins that count how often they were entered.
#include <cstring>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/input.h"
#include "game/playfield_support.h"
#include "game/tracing.h"
#include "shell/game_hooks.h"
#include "shell/play_screen.h"
#include "shell/screen_manager.h"

namespace meadowlex::testing {
namespace {

constexpr uint32_t kVkEscape = 0x1B;
constexpr uint32_t kVkLetterP = 0x50;
constexpr uint32_t kVkLetterQ = 0x51;
constexpr uint32_t kVkF1 = 0x70;
constexpr uint32_t kVkApp3 = 0xC3;
constexpr uint32_t kVkApp4 = 0xC4;

int pausedEntries = 0;
int menuEntries = 0;
int gameOverEntries = 0;

bool enterPausedStandIn(uint8_t) {
  ++pausedEntries;
  return true;
}
bool enterMenuStandIn(uint8_t) {
  ++menuEntries;
  return true;
}
bool enterGameOverStandIn(uint8_t) {
  ++gameOverEntries;
  return true;
}
void noFrame() {}

class PlayScreenTest : public PlayfieldTest {
 protected:
  void SetUp() override {
    PlayfieldTest::SetUp();
    resetScreenManager();
    tarsel::resetInput();
    resetPlayScreen();
    pausedEntries = menuEntries = gameOverEntries = 0;
    installScreen(SCREEN_IN_GAME, enterPlayScreen, playFrame);
    installScreen(SCREEN_GAME_INTRO, enterIntroScreen, introScreenFrame);
    installScreen(SCREEN_PAUSED, enterPausedStandIn, noFrame);
    installScreen(SCREEN_IN_GAME_MENU, enterMenuStandIn, noFrame);
    installScreen(SCREEN_GAME_OVER, enterGameOverStandIn, noFrame);
    setCurrentScreen(SCREEN_IN_GAME);
    // A level in play: "ab" hidden on the top row, "cd" under it.
    plantBoard({".....", ".ab..", ".cd..", "....."});
    hideOnBoard(0, "ab", {{1, 1}, {2, 1}});
    hideOnBoard(1, "cd", {{1, 2}, {2, 2}});
    gameState().clockStep = 30000;
    gameState().lastStepTime = gameState().lastClockTime = 1000;
    frame25();  // the board defines its touch regions
  }
  void TearDown() override {
    resetScreenManager();
    tarsel::resetInput();
    PlayfieldTest::TearDown();
  }

  static void hideOnBoard(int k, const char* text, std::vector<std::pair<int, int>> path) {
    hideWord(k, text);
    GameState& game = gameState();
    for (size_t i = 0; i < path.size(); ++i) {
      game.wordPathX[k][i] = static_cast<int8_t>(path[i].first);
      game.wordPathY[k][i] = static_cast<int8_t>(path[i].second);
    }
    game.hiddenRemaining = game.hiddenTotal;
  }
  // One frame of the screen manager, 25 ms after the last.
  void frame25() {
    host_.advance(25);
    frameStep();
  }
  static ScreenPoint tapPoint(int x, int y) {
    ScreenPoint p{};
    EXPECT_TRUE(cellTapPoint(x, y, p.x, p.y)) << x << "," << y;
    return p;
  }
  static void down(ScreenPoint p, int button = 0) {
    tarsel::pointerMoved(p.x, p.y);
    tarsel::pointerDown(button);
  }
  static void move(ScreenPoint p) { tarsel::pointerMoved(p.x, p.y); }
  static void up(ScreenPoint p) {
    tarsel::pointerMoved(p.x, p.y);
    tarsel::pointerUp(0);
  }
  // A press and a release on p, a frame each.
  void tap(ScreenPoint p) {
    down(p);
    frame25();
    up(p);
    frame25();
  }
  static void releaseKey(uint32_t vk) {
    tarsel::keyDown(vk);
    tarsel::keyUp(vk);
  }
  static std::string selection() { return gameState().currentText; }
};

TEST_F(PlayScreenTest, DraggingAcrossNeighboursSpellsAWord) {
  const ScreenPoint a = tapPoint(1, 1);
  const ScreenPoint b = tapPoint(2, 1);
  down(a);
  frame25();
  EXPECT_EQ(selection(), "A");
  EXPECT_EQ(dragState().dragging, 1);
  EXPECT_EQ(dragState().dragAnchorX, 1);
  move(b);
  frame25();
  EXPECT_EQ(selection(), "Ab");
  EXPECT_EQ(dragState().dragAdded, 1);
  EXPECT_EQ(dragState().dragAnchorX, 2);
  // Back over a: already selected, so the selection stays as it is.
  move(a);
  frame25();
  EXPECT_EQ(selection(), "Ab");
  up(a);
  frame25();
  EXPECT_EQ(gameState().hiddenRemaining, 1) << "the release after the drag completed \"ab\"";
  EXPECT_EQ(gameState().wordState[0], 1) << "the word starts flying off the list";
  EXPECT_EQ(dragState().dragging, 0);
  EXPECT_EQ(dragState().dragAnchorX, -1);
}

TEST_F(PlayScreenTest, TappingLettersAndTheLastOneAgainCompletesTheWord) {
  tap(tapPoint(1, 2));
  tap(tapPoint(2, 2));
  EXPECT_EQ(selection(), "Cd") << "a plain tap completes nothing";
  down(tapPoint(2, 2));
  frame25();
  EXPECT_EQ(gameState().hiddenRemaining, 1);
  EXPECT_EQ(selection(), "");
}

TEST_F(PlayScreenTest, TheStylusMustMoveMoreThan8PixelsToAddALetter) {
  // Press in the open 8 pixels left of the region of b, with a selected.
  tap(tapPoint(1, 1));
  const tarsel::TouchRegion* regionB = tarsel::regionRecord(2 + 5 * 1);
  ASSERT_NE(regionB, nullptr);
  const int y = (regionB->rect.top + regionB->rect.bottom) / 2;
  const ScreenPoint open{regionB->rect.left - 8, y};
  ASSERT_EQ(tarsel::regionAt(static_cast<int16_t>(open.x), static_cast<int16_t>(open.y), false), -1);
  down(open);
  frame25();
  move({regionB->rect.left, y});  // over b, but only 8 pixels on
  frame25();
  EXPECT_EQ(selection(), "A");
  move({regionB->rect.left + 1, y});  // 9 pixels
  frame25();
  EXPECT_EQ(selection(), "Ab");
  EXPECT_EQ(dragState().lastDragX, regionB->rect.left + 1);
}

TEST_F(PlayScreenTest, TheAnchorLeansWithTheStylus) {
  const ScreenPoint a = tapPoint(1, 1);
  down(a);
  frame25();
  move({a.x + 5, a.y});
  frame25();
  EXPECT_FLOAT_EQ(gameState().cells[1][1].sway, 0.5f);
  move({a.x - 7, a.y + 3});
  frame25();
  EXPECT_FLOAT_EQ(gameState().cells[1][1].sway, -0.7f);
  // Far off to the right (nothing to add there): the lean stops at 8.
  move({239, a.y});
  frame25();
  EXPECT_FLOAT_EQ(gameState().cells[1][1].sway, 8.0f);
}

TEST_F(PlayScreenTest, PressesOffTheFlowersAboveTheWordBarDoNothing) {
  tap(tapPoint(1, 1));
  tap(tapPoint(2, 1));
  ASSERT_EQ(selection(), "Ab");
  gameState().wordState[0] = 3;  // "ab" was found already: now it is no word
  playedSounds().clear();
  for (const int y : {200, 234}) {
    tap({200, y});
    EXPECT_EQ(selection(), "Ab") << y;
  }
  EXPECT_EQ(playedSounds(), std::vector<uint32_t>{});
  // Below y = 234 a press that misses the flowers is a tap on the word bar.
  down({200, 235});
  frame25();
  EXPECT_EQ(selection(), "");
  EXPECT_EQ(playedSounds(), std::vector<uint32_t>{SOUND_WORD_RUBBISH});
}

TEST_F(PlayScreenTest, TheSecondButtonCompletesTheWord) {
  tap(tapPoint(1, 2));
  tap(tapPoint(2, 2));
  down({10, 100}, 1);
  frame25();
  EXPECT_EQ(gameState().hiddenRemaining, 1);
  EXPECT_EQ(selection(), "");
}

TEST_F(PlayScreenTest, TheScoreBarOpensTheMenuEvenDuringADrag) {
  const ScreenPoint a = tapPoint(1, 1);
  down(a);
  frame25();
  ASSERT_EQ(dragState().dragging, 1);
  down({120, 28});  // a second press while the stylus is held
  frame25();
  EXPECT_EQ(menuEntries, 1);
  EXPECT_EQ(screenManager().currentScreen, SCREEN_IN_GAME_MENU);
  EXPECT_EQ(dragState().dragging, 0);
  EXPECT_EQ(dragState().dragAnchorX, -1);
  // y = 29 is below the score bar.
  setCurrentScreen(SCREEN_IN_GAME);
  down({120, 29});
  frame25();
  EXPECT_EQ(menuEntries, 1);
}

TEST_F(PlayScreenTest, HardwareKeysPauseOrOpenTheMenuWhenReleased) {
  struct Case {
    uint32_t vk;
    int paused, menu;
  };
  const Case cases[] = {{kVkLetterP, 1, 0}, {kVkApp3, 1, 0}, {kVkEscape, 0, 1},
                        {kVkApp4, 0, 1},    {kVkF1, 0, 1},   {kVkLetterQ, 0, 0}};
  for (const Case& c : cases) {
    pausedEntries = menuEntries = 0;
    setCurrentScreen(SCREEN_IN_GAME);
    tarsel::keyDown(c.vk);
    frame25();
    EXPECT_EQ(pausedEntries + menuEntries, 0) << "a press alone does nothing: " << c.vk;
    tarsel::keyUp(c.vk);
    frame25();
    EXPECT_EQ(pausedEntries, c.paused) << c.vk;
    EXPECT_EQ(menuEntries, c.menu) << c.vk;
  }
}

TEST_F(PlayScreenTest, PausingEndsTheDrag) {
  const ScreenPoint a = tapPoint(1, 1);
  down(a);
  frame25();
  releaseKey(kVkLetterP);
  frame25();
  ASSERT_EQ(pausedEntries, 1);
  EXPECT_EQ(dragState().dragging, 0);
  // Back in play (the pause screen resumes without entering): moving over b adds nothing.
  setCurrentScreen(SCREEN_IN_GAME);
  move(tapPoint(2, 1));
  frame25();
  EXPECT_EQ(selection(), "A");
}

// Losing the window's focus pauses a game being played, as the pause key
// does (the drag ends too); on any other screen, after the game ended, or
// when the focus comes back, nothing changes.
TEST_F(PlayScreenTest, LosingTheFocusPausesOnlyAGameInPlay) {
  down(tapPoint(1, 1));
  frame25();
  gameFocusChanged(true);
  EXPECT_EQ(pausedEntries, 0);
  gameFocusChanged(false);
  EXPECT_EQ(pausedEntries, 1);
  EXPECT_EQ(screenManager().currentScreen, SCREEN_PAUSED);
  EXPECT_EQ(dragState().dragging, 0);
  gameFocusChanged(false);
  EXPECT_EQ(pausedEntries, 1) << "already paused";
  for (const uint8_t screen : {SCREEN_IN_GAME_MENU, SCREEN_TITLE, SCREEN_GAME_OVER}) {
    setCurrentScreen(screen);
    EXPECT_FALSE(pauseWhilePlaying()) << int(screen);
  }
  EXPECT_EQ(pausedEntries, 1);
  setCurrentScreen(SCREEN_IN_GAME);
  endGame("Out of Time!", 0);
  gameFocusChanged(false);
  EXPECT_EQ(pausedEntries, 1) << "the game is over";
  EXPECT_EQ(screenManager().currentScreen, SCREEN_IN_GAME);
}

TEST_F(PlayScreenTest, TimeOnThePauseOrMenuScreenCostsNoClockTime) {
  GameState& game = gameState();
  game.clock = 100;
  game.clockStep = 400;
  for (const uint32_t vk : {kVkLetterP, kVkEscape}) {
    setCurrentScreen(SCREEN_IN_GAME);
    game.lastClockTime = tarsel::elapsedMs();  // a unit begins
    for (int i = 0; i < 4; ++i) frame25();     // 100 ms of it played
    releaseKey(vk);
    frame25();  // this frame opens the pause or the menu, and still plays
    ASSERT_EQ(pausedEntries + menuEntries, vk == kVkLetterP ? 1 : 2);
    for (int i = 0; i < 400; ++i) frame25();  // 10 s on the screen over the game
    setCurrentScreen(SCREEN_IN_GAME);         // resumed (without entering)
    for (int i = 0; i < 8; ++i) frame25();    // 200 ms more: 325 of the 400 ms
    EXPECT_EQ(game.clock, 100) << vk;
    for (int i = 0; i < 8; ++i) frame25();
    EXPECT_EQ(game.clock, 99) << vk;
    game.clock = 100;
  }
}

TEST_F(PlayScreenTest, TheEndOfTheGameShowsItsMessageThenLeaves) {
  endGame("Out of Time!", 0);
  gameState().hiddenRemaining = 0;  // nothing left to reveal
  for (Petal& petal : gameState().petals) petal.active = 0;
  down(tapPoint(1, 1));
  frame25();
  EXPECT_EQ(selection(), "") << "no input once the game is over";
  int frames = 1;
  while (gameOverEntries == 0 && frames < 400) {
    frame25();
    ++frames;
  }
  EXPECT_EQ(gameOverEntries, 1);
  // More than 3000 ms after the end, and no petals falling.
  EXPECT_GE(frames * 25, 3000);
  EXPECT_LE(frames * 25, 3100);
  EXPECT_EQ(screenManager().currentScreen, SCREEN_GAME_OVER);
}

TEST_F(PlayScreenTest, EnteringWithOneContinuesAndWithZeroResumes) {
  gameState().score = 777;
  ASSERT_TRUE(gotoInGame(0));
  EXPECT_EQ(gameState().score, 777) << "back from pause or menu: the game as it was";
  gameState().difficulty = 2;
  ASSERT_TRUE(gotoInGame(1));  // no saved game here: a new game starts
  EXPECT_EQ(gameState().score, 0);
  EXPECT_EQ(gameState().level, 7);
  EXPECT_EQ(gameState().levelRunning, 0);
}

TEST_F(PlayScreenTest, TheIntroScreenStartsAGameAndPassesToPlayAfterOneFrame) {
  gameState().difficulty = 1;
  gameState().score = 50;
  ASSERT_TRUE(gotoGameIntro(0));
  EXPECT_EQ(gameState().score, 0);
  EXPECT_EQ(gameState().level, 0);
  down({10, 100});
  down({10, 110});
  frame25();
  EXPECT_EQ(screenManager().currentScreen, SCREEN_IN_GAME);
  EXPECT_EQ(screenManager().screenArg, 0);
  EXPECT_EQ(playedSounds(), std::vector<uint32_t>{SOUND_NEW_LEVEL}) << "its one frame is the intro's first";
}

}  // namespace
}  // namespace meadowlex::testing
