#include "recording_game.h"

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/game_hooks.h"
#include "app/input.h"
#include "app/lifecycle.h"
#include "app/script.h"
#include "app/touch.h"
#include "audio/sound.h"
#include "gfx/display.h"
#include "gfx/font.h"
#include "gfx/image.h"

namespace testgame {

namespace {

Recorder rec;

const char* yesNo(bool value) { return value ? "yes" : "no"; }

}  // namespace

Recorder& recorder() { return rec; }

void resetEngine(tarsel::HeadlessHost& host) {
  tarsel::setHost(&host);
  tarsel::resetApplicationState();
  tarsel::resetLifecycleState();
  tarsel::resetInput();
  tarsel::resetRegions();
  tarsel::resetDisplayState();
  tarsel::resetScriptState();
  tarsel::configureSound(0, 16, 22050);
  rec = Recorder{};
  rec.host = &host;
}

void expectPointerEvents(std::initializer_list<ExpectedPointer> expected) {
  for (const ExpectedPointer& e : expected) {
    const tarsel::InputEvent event = tarsel::nextPointerEvent();
    EXPECT_EQ(event.code, e.button);
    EXPECT_EQ(event.kind, e.kind);
    EXPECT_EQ(event.x, e.x);
    EXPECT_EQ(event.y, e.y);
  }
  EXPECT_EQ(tarsel::nextPointerEvent().kind, tarsel::EVENT_NONE);
}

}  // namespace testgame

namespace meadowlex {

bool gameExitHook() {
  ++testgame::rec.exitCalls;
  testgame::rec.calls.push_back("exit");
  return true;
}

void gameConfigure() {
  using namespace tarsel;
  testgame::Recorder& r = testgame::rec;
  r.calls.push_back(std::string("configure title=") + appTitle() + " class=" + appClassName() +
                    " window=" + testgame::yesNo(r.host->windowOpen()) + " elapsed=" + std::to_string(elapsedMs()));
  setScreenMode(240, 320, 16, DISPLAY_WINDOWED);
  setFrameRate(40);
  setAppNames("Meadowlex", "Meadowlex");
  setExitHook(gameExitHook);
  setImageSlotCount(16);
  setFontCount(0);
  setRegionCount(120);
  configureSound(1, 16, 22050);
}

bool gameLoadAssets() {
  using namespace tarsel;
  testgame::Recorder& r = testgame::rec;
  r.calls.push_back(std::string("load window=") + testgame::yesNo(r.host->windowOpen()) +
                    " display=" + testgame::yesNo(r.host->displayOpen()) +
                    " sound=" + testgame::yesNo(r.host->waveDeviceOpen()) +
                    " regions=" + testgame::yesNo(regionRecord(119) != nullptr) +
                    " started=" + testgame::yesNo(engineStarted()));
  return r.loadResult;
}

void gameFrame() {
  ++testgame::rec.frames;
  if (testgame::rec.onFrame) testgame::rec.onFrame();
  tarsel::present();
}

}  // namespace meadowlex
