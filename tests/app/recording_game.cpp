/*
 * Records each game hook call in one shared Recorder, together with what the engine had already
 * started when the hook ran. resetEngine resets the engine modules, installs these hooks and
 * clears the recorder, so it must run before each start. recordConfigure logs the defaults it
 * finds and then sets up the engine as the game does. recordLoadAssets logs which devices are open
 * and returns loadResult. recordFrame counts the frame, runs the test's onFrame callback and
 * presents.
 */
#include "recording_game.h"

#include <gtest/gtest.h>

#include "app/application.h"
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

bool recordExit() {
  ++rec.exitCalls;
  rec.calls.push_back("exit");
  return true;
}

// Configures the engine as the game does.
void recordConfigure() {
  using namespace tarsel;
  // This line is written before any setting changes, so it shows the engine's defaults and the
  // elapsed time at configure.
  rec.calls.push_back(std::string("configure title=") + appTitle() + " class=" + appClassName() +
                      " window=" + yesNo(rec.host->windowOpen()) + " elapsed=" + std::to_string(elapsedMs()));
  setScreenMode(240, 320, 16, DISPLAY_WINDOWED);
  setFrameRate(40);
  setAppNames("Meadowlex", "Meadowlex");
  setImageSlotCount(16);
  setFontCount(0);
  setRegionCount(120);
  configureSound(1, 16, 22050);
}

bool recordLoadAssets() {
  using namespace tarsel;
  rec.calls.push_back(std::string("load window=") + yesNo(rec.host->windowOpen()) +
                      " display=" + yesNo(rec.host->displayOpen()) + " sound=" + yesNo(rec.host->waveDeviceOpen()) +
                      " regions=" + yesNo(regionRecord(119) != nullptr) + " started=" + yesNo(engineStarted()));
  // loadResult stays true unless a test clears it to make start-up fail at asset loading.
  return rec.loadResult;
}

void recordFrame() {
  ++rec.frames;
  // onFrame runs before present, so a test can advance the clock or request quit inside the frame.
  if (rec.onFrame) rec.onFrame();
  tarsel::present();
}

}  // namespace

const tarsel::GameHooks kRecordingHooks = {recordConfigure, recordLoadAssets, recordFrame, recordExit};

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
  tarsel::installGameHooks(kRecordingHooks);
  // Recorder{} sets host back to null, so the host is stored after the reset.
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
  // Any event left after the expected ones fails this check.
  EXPECT_EQ(tarsel::nextPointerEvent().kind, tarsel::EVENT_NONE);
}

}  // namespace testgame
