// The screen manager: the order of a change of screen and its resets, refused
// and impossible changes, goBack and resumeGame, and the cross-fade checked
// level by level and pixel by pixel against an independent blend.
#include <string>
#include <vector>

#include "gfx/draw_reference.h"
#include "shell_support.h"

namespace meadowlex::shelltest {
namespace {

// What the enter handlers saw, in call order.
struct Entered {
  uint8_t screen;       // the screen entered
  uint8_t arg;
  uint8_t current;      // currentScreen while the handler ran
  uint8_t previous;     // previousScreen while the handler ran
  bool keysEmpty;       // the key queue was empty
  bool pointerEmpty;    // the pointer queue was empty
  bool buttonsFree;     // no button slot in use
  int regionUnderStylus;
  uint8_t character;    // the character queue's oldest byte (then put back)
};

std::vector<Entered>& log() {
  static std::vector<Entered> entries;
  return entries;
}

// Handlers accept unless the screen is in refused (bit per id).
uint32_t& refused() {
  static uint32_t bits = 0;
  return bits;
}

std::vector<uint8_t>& framesRun() {
  static std::vector<uint8_t> frames;
  return frames;
}

bool noButtonsInUse() {
  for (int slot = 0; slot < kButtonSlotCount; ++slot) {
    if (buttonSlot(slot)->inUse != 0) return false;
  }
  return true;
}

template <uint8_t kId>
bool enter(uint8_t arg) {
  const ScreenManager& m = screenManager();
  Entered e{kId, arg, m.currentScreen, m.previousScreen, false, false, noButtonsInUse(),
            tarsel::regionAtPointer(false), 0};
  e.keysEmpty = tarsel::nextKeyEvent().kind == tarsel::EVENT_NONE;
  e.pointerEmpty = tarsel::nextPointerEvent().kind == tarsel::EVENT_NONE;
  e.character = tarsel::nextCharacter();
  if (e.character != 0) tarsel::characterTyped(e.character);
  log().push_back(e);
  return (refused() & (1u << kId)) == 0;
}

template <uint8_t kId>
void frame() {
  framesRun().push_back(kId);
}

class ScreenManagerTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    log().clear();
    framesRun().clear();
    refused() = 0;
  }
  // Installs recording handlers for every screen but 5, in start-up's order.
  static void installAll() {
    installScreen(0, enter<0>, frame<0>);
    installScreen(2, enter<2>, frame<2>);
    installScreen(3, enter<3>, frame<3>);
    installScreen(9, enter<9>, frame<9>);
    installScreen(4, enter<4>, frame<4>);
    installScreen(10, enter<10>, frame<10>);
    installScreen(6, enter<6>, frame<6>);
    installScreen(8, enter<8>, frame<8>);
    installScreen(1, enter<1>, frame<1>);
    installScreen(7, enter<7>, frame<7>);
  }
  // Queues a key, a stylus press and a character, defines a button and a
  // region under the stylus: everything a change of screen must reset but
  // the character.
  static void fillWhatAChangeResets() {
    tarsel::keyDown('A');
    pressAt(10, 10);
    tarsel::characterTyped('q');
    defineButton(3, 100, 100, 4, "Old", BUTTON_SHOWN);
    tarsel::defineRegion(7, 0, 0, 50, 50);
  }
};

TEST_F(ScreenManagerTest, ConstructionValues) {
  const ScreenManager& m = screenManager();
  EXPECT_EQ(m.currentScreen, SCREEN_TITLE);
  EXPECT_EQ(m.previousScreen, SCREEN_TITLE);
  EXPECT_EQ(m.screenArg, 0);
  EXPECT_EQ(m.layoutWidth, 240);
  EXPECT_EQ(m.layoutHeight, 240);
  EXPECT_EQ(m.layoutDepth, 16);
  EXPECT_EQ(m.uiScale, 1);
  EXPECT_EQ(m.featureFlags, 0);
  EXPECT_FALSE(m.captureRequested);
  EXPECT_EQ(m.transitionLevel, 90);
  for (int32_t id : m.imageIds) EXPECT_EQ(id, -1);
  for (int32_t id : m.soundIds) EXPECT_EQ(id, -1);
  EXPECT_EQ(m.keyboardShift, 1);
  EXPECT_EQ(scoreTableSize(), 200);
  for (int i = 0; i <= 200; ++i) EXPECT_EQ(scoreEntry(i)->entryId, kNoScore) << i;
  for (int id = 0; id < kScreenCount; ++id) {
    EXPECT_EQ(m.enterHandlers[id], nullptr);
    EXPECT_EQ(m.frameHandlers[id], nullptr);
  }
}

TEST_F(ScreenManagerTest, DisplayNames) {
  const char* expected[] = {"In Game", "Paused Mode", "In-Game Menu", "Choose Level", "Title", nullptr,
                            "Game Intro", "Hi-Scores", "GameOver", "Instructions", nullptr, nullptr};
  for (int id = 0; id < 12; ++id) {
    const char* name = screenDisplayName(static_cast<uint8_t>(id));
    if (expected[id] == nullptr) {
      EXPECT_EQ(name, nullptr) << id;
    } else {
      EXPECT_STREQ(name, expected[id]) << id;
    }
  }
}

TEST_F(ScreenManagerTest, ChangeResetsQueuesRegionsAndButtonsBeforeTheHandler) {
  installAll();
  fillWhatAChangeResets();
  EXPECT_TRUE(gotoChooseLevel(7));
  ASSERT_EQ(log().size(), 1u);
  const Entered& e = log()[0];
  EXPECT_EQ(e.screen, SCREEN_CHOOSE_LEVEL);
  EXPECT_EQ(e.arg, 7);
  EXPECT_EQ(e.current, SCREEN_TITLE) << "the handler runs before the screen changes";
  EXPECT_EQ(e.previous, SCREEN_TITLE);
  EXPECT_TRUE(e.keysEmpty);
  EXPECT_TRUE(e.pointerEmpty);
  EXPECT_TRUE(e.buttonsFree);
  EXPECT_EQ(e.regionUnderStylus, -1);
  EXPECT_EQ(e.character, 'q') << "the character queue is not touched";
  EXPECT_EQ(screenManager().currentScreen, SCREEN_CHOOSE_LEVEL);
  EXPECT_EQ(screenManager().screenArg, 7);
}

TEST_F(ScreenManagerTest, RefusedChangesAndScreensWithoutHandlers) {
  installAll();
  refused() = 1u << SCREEN_PAUSED;
  fillWhatAChangeResets();
  // Pause refuses from the title: with onlyIfAccepted nothing but the resets
  // and the bookkeeping of steps 5 happens.
  EXPECT_TRUE(gotoPaused(3));
  EXPECT_EQ(screenManager().currentScreen, SCREEN_TITLE);
  EXPECT_EQ(screenManager().screenArg, 3);
  EXPECT_EQ(buttonSlot(3)->inUse, 0);
  // The same refusal without onlyIfAccepted still changes the screen.
  EXPECT_TRUE(switchScreen(SCREEN_PAUSED, 4, false));
  EXPECT_EQ(screenManager().currentScreen, SCREEN_PAUSED);
  // Id 5, id 11 and above: false, current screen and argument unchanged, but
  // the resets have happened.
  for (uint8_t id : {uint8_t{5}, uint8_t{11}, uint8_t{200}}) {
    fillWhatAChangeResets();
    log().clear();
    EXPECT_FALSE(switchScreen(id, 9, false)) << int(id);
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(screenManager().currentScreen, SCREEN_PAUSED);
    EXPECT_EQ(screenManager().screenArg, 4);
    EXPECT_EQ(buttonSlot(3)->inUse, 0);
    EXPECT_EQ(tarsel::nextKeyEvent().kind, tarsel::EVENT_NONE);
    EXPECT_EQ(tarsel::nextPointerEvent().kind, tarsel::EVENT_NONE);
    EXPECT_EQ(tarsel::regionAt(10, 10, false), -1);
    tarsel::clearCharacters();
  }
  // Before anything is installed every change fails.
  resetScreenManager();
  EXPECT_FALSE(gotoTitle(0));
}

TEST_F(ScreenManagerTest, ShortcutsUseTheirIdsAndOnlyPauseAndMenuAskToBeAccepted) {
  installAll();
  refused() = 0x7FF;  // every handler refuses
  struct Case {
    bool (*go)(uint8_t);
    uint8_t id;
    bool changes;  // a refusal still changes the screen
  };
  const Case cases[] = {{gotoInGame, 0, true},        {gotoPaused, 1, false},    {gotoInGameMenu, 2, false},
                        {gotoChooseLevel, 3, true},   {gotoTitle, 4, true},      {gotoGameIntro, 6, true},
                        {gotoHiScores, 7, true},      {gotoGameOver, 8, true},   {gotoInstructions, 9, true},
                        {gotoOptions, 10, true}};
  for (const Case& c : cases) {
    setCurrentScreen(SCREEN_TITLE);
    log().clear();
    EXPECT_TRUE(c.go(5));
    ASSERT_EQ(log().size(), 1u);
    EXPECT_EQ(log()[0].screen, c.id);
    EXPECT_EQ(screenManager().currentScreen, c.changes ? c.id : SCREEN_TITLE) << int(c.id);
  }
}

TEST_F(ScreenManagerTest, GoBackEntersThePreviousScreenWithTheCurrentArgument) {
  installAll();
  // Right after start-up the previous screen is the title.
  EXPECT_TRUE(goBack());
  EXPECT_EQ(log().back().screen, SCREEN_TITLE);
  gotoInGameMenu(0);
  gotoOptions(6);
  EXPECT_TRUE(goBack());
  EXPECT_EQ(log().back().screen, SCREEN_IN_GAME_MENU);
  EXPECT_EQ(log().back().arg, 6);
  EXPECT_EQ(log().back().current, SCREEN_OPTIONS);
  EXPECT_EQ(screenManager().currentScreen, SCREEN_IN_GAME_MENU);
  EXPECT_EQ(screenManager().previousScreen, SCREEN_OPTIONS);
}

TEST_F(ScreenManagerTest, TwoChangesInOneFrameChainAndTheNewFrameRunsNextFrame) {
  installAll();
  installScreen(SCREEN_HI_SCORES, enter<7>, [] {
    framesRun().push_back(7);
    gotoOptions(1);
    gotoInstructions(2);
  });
  gotoHiScores(0);
  frameStep();
  EXPECT_EQ(framesRun(), std::vector<uint8_t>{7}) << "the new screen's frame waits for the next frame";
  ASSERT_EQ(log().size(), 3u);
  EXPECT_EQ(log()[2].screen, SCREEN_INSTRUCTIONS);
  EXPECT_EQ(log()[2].current, SCREEN_OPTIONS);
  EXPECT_EQ(screenManager().previousScreen, SCREEN_OPTIONS);
  frameStep();
  EXPECT_EQ(framesRun(), (std::vector<uint8_t>{7, 9}));
}

TEST_F(ScreenManagerTest, SetCurrentScreenAndResumeGameRunNoHandlerAndResetNothing) {
  installAll();
  gotoInGameMenu(4);
  log().clear();
  defineButton(2, 50, 50, 3, "Keep", BUTTON_SHOWN);
  tarsel::keyDown('B');
  resumeGame();
  EXPECT_TRUE(log().empty());
  EXPECT_EQ(screenManager().currentScreen, SCREEN_IN_GAME);
  EXPECT_EQ(screenManager().previousScreen, SCREEN_TITLE);
  EXPECT_EQ(screenManager().screenArg, 4);
  EXPECT_TRUE(screenManager().captureRequested);
  EXPECT_EQ(buttonSlot(2)->inUse, 1);
  EXPECT_EQ(tarsel::nextKeyEvent().kind, tarsel::EVENT_PRESS);
  setCurrentScreen(SCREEN_UNUSED);
  frameStep();  // no handler for 5: nothing runs
  EXPECT_TRUE(framesRun().empty());
}

TEST_F(ScreenManagerTest, LayoutAndIdSettersIgnoreBadIndexes) {
  setLayout(240, 320, 16, 2);
  setImageId(-1, 5);
  setImageId(6, 5);
  setImageId(5, 182);
  setSoundId(5, 3);
  setSoundId(-1, 3);
  setSoundId(4, 12);
  const ScreenManager& m = screenManager();
  EXPECT_EQ(m.layoutHeight, 320);
  EXPECT_EQ(m.uiScale, 2);
  EXPECT_EQ(m.imageIds[5], 182);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(m.imageIds[i], -1);
  EXPECT_EQ(m.soundIds[4], 12);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(m.soundIds[i], -1);
}

// ---- the cross-fade ----

constexpr Colour kOld = tarsel::packRgb565(200, 96, 40);
constexpr Colour kNew = tarsel::packRgb565(16, 200, 120);

// Each screen paints the whole frame in its colour.
void paintOld() { tarsel::fillImage(0, kOld, 0); }
void paintNew() { tarsel::fillImage(0, kNew, 0); }
bool accept(uint8_t) { return true; }

class FadeTest : public ScreenManagerTest {
 protected:
  void SetUp() override {
    ScreenManagerTest::SetUp();
    setLayout(6, 4, 16, 1);
    setImageId(IMAGE_ID_SNAPSHOT, 3);
    makeFrame(6, 4, 0);
    installScreen(SCREEN_TITLE, accept, paintOld);
    installScreen(SCREEN_OPTIONS, accept, paintNew);
  }
};

TEST_F(FadeTest, SnapshotIsMadeBlackAndTheCaptureFrameShowsTheNewScreenOnly) {
  EXPECT_FALSE(tarsel::isImageValid(3));
  startTransition();
  ASSERT_TRUE(tarsel::isImageValid(3));
  EXPECT_EQ(tarsel::imageWidth(3), 6);
  EXPECT_EQ(tarsel::imageHeight(3), 4);
  EXPECT_EQ(tarsel::imagePixels(3)[0], 0);
  frameStep();  // the title paints; the snapshot takes its picture
  EXPECT_FALSE(screenManager().captureRequested);
  EXPECT_EQ(screenManager().transitionLevel, 90);
  EXPECT_EQ(reinterpret_cast<const Colour*>(tarsel::imagePixels(3))[5], kOld);
  EXPECT_EQ(pixel(5, 3), kOld) << "nothing is faded in the capture frame";
}

TEST_F(FadeTest, FifteenFramesAtTheSpecifiedLevelsDrawingTheSnapshotAtEachPercent) {
  startTransition();
  frameStep();
  gotoOptions(0);
  const int32_t levels[] = {90, 71, 56, 44, 35, 27, 21, 16, 12, 9, 7, 5, 3, 2, 1};
  for (int32_t level : levels) {
    ASSERT_EQ(screenManager().transitionLevel, level);
    frameStep();
    // DRAW_BLEND at percent p = 100 - level: the old picture weighs
    // 255 - trunc(2.55 p), the new one trunc(2.55 p); 99 draws nothing.
    const int p = 100 - level;
    const int a = static_cast<int>(p * 2.55);
    const Colour expected = p > 98 ? kNew : drawref::mix(kOld, 255 - a, kNew, a, false);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 6; ++x) ASSERT_EQ(pixel(x, y), expected) << "level " << level << " at " << x << "," << y;
    }
  }
  EXPECT_EQ(screenManager().transitionLevel, 0);
  frameStep();
  EXPECT_EQ(pixel(0, 0), kNew);
  EXPECT_EQ(screenManager().transitionLevel, 0);
}

TEST_F(FadeTest, ANewTransitionDuringAFadeTakesTheFadingPictureAndStartsAgain) {
  // This screen leaves the frame as it was, so the fade stays in it.
  installScreen(SCREEN_OPTIONS, accept, [] {});
  startTransition();
  frameStep();
  paintNew();
  gotoOptions(0);
  frameStep();
  frameStep();  // two fade steps drawn over the new picture: level now 56
  const Colour mixed = pixel(0, 0);
  ASSERT_NE(mixed, kOld);
  ASSERT_NE(mixed, kNew);
  startTransition();
  frameStep();  // the capture frame: no fade drawn, the frame as it stands is taken
  EXPECT_EQ(screenManager().transitionLevel, 90);
  EXPECT_EQ(reinterpret_cast<const Colour*>(tarsel::imagePixels(3))[0], mixed);
  EXPECT_EQ(pixel(0, 0), mixed);
}

TEST_F(FadeTest, WithoutASnapshotSlotScreensStillChange) {
  setImageId(IMAGE_ID_SNAPSHOT, -1);
  startTransition();
  frameStep();
  gotoOptions(0);
  for (int i = 0; i < 16; ++i) frameStep();
  EXPECT_EQ(pixel(0, 0), kNew);
  EXPECT_EQ(screenManager().currentScreen, SCREEN_OPTIONS);
}

}  // namespace
}  // namespace meadowlex::shelltest
