// Start-up order and failure path, frame pacing, the message pump, the
// window procedure's message table and the application's names and folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/application.h"
#include "app/input.h"
#include "app/lifecycle.h"
#include "gfx/display.h"
#include "platform/headless/headless_host.h"
#include "recording_game.h"

using namespace tarsel;

namespace {

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { testgame::resetEngine(host); }
  void TearDown() override {
    stopDevices();
    releaseApplication();
    setHost(nullptr);
  }
  // Starts the application; the test fails when start-up does.
  void start() { ASSERT_TRUE(startApplication()); }
  // Dispatches one message through the pump.
  void send(uint32_t id, uint32_t wParam = 0, int32_t lParam = 0) {
    tarsel::host()->postMessage(Message{id, wParam, lParam});
    ASSERT_TRUE(pumpMessage());
  }

  HeadlessHost host;
};

TEST_F(Lifecycle, StartupRunsItsStepsInOrder) {
  host.setTickCount(5000);
  start();
  const auto& calls = testgame::recorder().calls;
  ASSERT_EQ(calls.size(), 2u);
  // Defaults are in place and the time base starts before the game configures.
  EXPECT_EQ(calls[0], "configure title=Tarsel Application class=TarselApp window=no elapsed=0");
  // Sound, window, display and regions all exist before the assets load.
  EXPECT_EQ(calls[1], "load window=yes display=yes sound=yes regions=yes started=yes");
  EXPECT_EQ(host.windowClassName(), "Meadowlex");
  EXPECT_EQ(host.windowTitle(), "Meadowlex");
  EXPECT_EQ(host.windowWidth(), 240);
  EXPECT_EQ(host.windowHeight(), 320);
  EXPECT_TRUE(windowActive());
  EXPECT_TRUE(assetsLoaded());
  ASSERT_FALSE(host.soundLog().empty());
  EXPECT_EQ(host.soundLog()[0].kind, SoundLogEntry::OPEN);
  EXPECT_EQ(host.soundLog()[0].value, 22050u);
}

struct FailureCase {
  const char* name;
  void (*arrange)(HeadlessHost&);
  bool loadCalled;
};

TEST_F(Lifecycle, FailedStartupNeverEntersTheLoopNorSaves) {
  const FailureCase cases[] = {
      {"window", [](HeadlessHost& h) { h.setWindowCreationFails(true); }, false},
      {"display", [](HeadlessHost& h) { h.setDisplayOpenFails(true); }, false},
      {"second instance", [](HeadlessHost& h) { h.setOtherInstanceRunning(true); }, false},
      {"assets", [](HeadlessHost&) { testgame::recorder().loadResult = false; }, true},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessHost fresh;
    testgame::resetEngine(fresh);
    c.arrange(fresh);
    EXPECT_EQ(runApplication(), 0);
    const testgame::Recorder& r = testgame::recorder();
    EXPECT_EQ(r.frames, 0);
    EXPECT_EQ(r.exitCalls, 0);  // the stored files are never overwritten
    EXPECT_EQ(r.calls.size(), c.loadCalled ? 2u : 1u);
    EXPECT_FALSE(engineStarted());
    EXPECT_FALSE(fresh.windowOpen());
    EXPECT_FALSE(fresh.displayOpen());
    EXPECT_EQ(otherInstanceFound(), std::string(c.name) == "second instance");
    // The second copy creates no window at all.
    if (otherInstanceFound()) {
      EXPECT_EQ(fresh.windowClassName(), "");
    }
  }
  testgame::resetEngine(host);
}

TEST_F(Lifecycle, NormalRunCallsTheExitHookOnceAndReturnsZero) {
  testgame::recorder().onFrame = [] {
    if (testgame::recorder().frames == 3) requestQuit();
  };
  EXPECT_EQ(runApplication(), 0);
  const testgame::Recorder& r = testgame::recorder();
  EXPECT_EQ(r.frames, 3);
  EXPECT_EQ(r.exitCalls, 1);
  EXPECT_EQ(r.calls.back(), "exit");
  EXPECT_FALSE(running());
  EXPECT_FALSE(host.windowOpen());
  EXPECT_EQ(lastMessage().id, static_cast<uint32_t>(WM_CLOSE));
  // Releasing again (the process-exit handler) does not save twice.
  releaseApplication();
  EXPECT_EQ(r.exitCalls, 1);
}

// The hooks are the engine's only way to the game: a program with none runs
// the engine alone, and an exit hook set while configuring (as the game does)
// replaces the installed one.
TEST_F(Lifecycle, HooksAreOptionalAndTheExitHookCanComeFromConfiguration) {
  installGameHooks(GameHooks{});
  ASSERT_TRUE(startApplication());
  EXPECT_TRUE(assetsLoaded());
  frameTick();
  EXPECT_EQ(frameCount(), 1u);
  stopDevices();
  releaseApplication();
  EXPECT_TRUE(testgame::recorder().calls.empty());

  static int configuredExits = 0;
  configuredExits = 0;
  HeadlessHost fresh;
  testgame::resetEngine(fresh);
  GameHooks hooks = testgame::kRecordingHooks;
  hooks.configure = [] {
    setExitHook([] { return ++configuredExits > 0; });
  };
  installGameHooks(hooks);
  ASSERT_TRUE(startApplication());
  stopDevices();
  releaseApplication();
  EXPECT_EQ(configuredExits, 1);
  EXPECT_EQ(testgame::recorder().exitCalls, 0);
  testgame::resetEngine(host);
}

TEST_F(Lifecycle, FramePacingPadsToTheFramePeriodInOneMsSleeps) {
  struct Case {
    uint16_t rate;
    int32_t period;
  };
  const Case cases[] = {{40, 23}, {45, 21}, {30, 31}, {0, 2000}, {950, 1}, {951, 0}, {1000, 0}};
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    setFrameRate(c.rate);
    EXPECT_EQ(framePeriod(), c.period);
    uint32_t before = host.tickCount();
    uint64_t sleeps = host.sleepCalls();
    frameTick();
    EXPECT_EQ(host.tickCount() - before, static_cast<uint32_t>(c.period));
    EXPECT_EQ(host.sleepCalls() - sleeps, static_cast<uint64_t>(c.period));
  }
  EXPECT_EQ(frameRate(), 1000);
  setFrameRate(0);
  EXPECT_EQ(frameRate(), 2);
}

TEST_F(Lifecycle, SlowFrameIsNotPaddedNorCompensated) {
  start();
  testgame::recorder().onFrame = [this] { host.advance(30); };
  uint64_t sleeps = host.sleepCalls();
  uint32_t before = host.tickCount();
  frameTick();
  EXPECT_EQ(host.tickCount() - before, 30u);
  EXPECT_EQ(host.sleepCalls(), sleeps);
}

TEST_F(Lifecycle, TimeBaseWrapsAt2To32) {
  host.setTickCount(0xFFFFFFF0u);
  start();
  EXPECT_EQ(elapsedMs(), 0u);
  host.advance(0x20);
  EXPECT_EQ(elapsedMs(), 0x20u);
  host.advance(2500);
  EXPECT_EQ(elapsedSeconds(), 2u);
}

TEST_F(Lifecycle, SleepIgnoresRequestsOf300000MsOrMore) {
  start();
  uint32_t before = host.tickCount();
  sleepMs(300000);
  EXPECT_EQ(host.tickCount(), before);
  sleepMs(299999);
  EXPECT_EQ(host.tickCount() - before, 299999u);
  beginSection(7, "label");
  EXPECT_EQ(host.tickCount() - before, 300006u);
}

TEST_F(Lifecycle, PumpDrainsEveryMessageBeforeTheNextFrame) {
  start();
  for (int i = 0; i < 5; ++i) host.postMessage(Message{WM_CHAR, static_cast<uint32_t>('a' + i), 0});
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(mainLoopPass());
    EXPECT_EQ(testgame::recorder().frames, 0);
  }
  EXPECT_TRUE(mainLoopPass());
  EXPECT_EQ(testgame::recorder().frames, 1);
  EXPECT_EQ(lastMessage().wParam, static_cast<uint32_t>('e'));
}

TEST_F(Lifecycle, CloseAnd1023CloseTheApplicationOtherMessagesDoNot) {
  for (uint32_t id : {1022u, static_cast<uint32_t>(WM_QUERYNEWPALETTE), 12345u}) {
    HeadlessHost fresh;
    testgame::resetEngine(fresh);
    start();
    send(id);
    EXPECT_TRUE(running()) << id;
    EXPECT_EQ(windowProc(id, 0, 0), 0);
    stopDevices();
    releaseApplication();
  }
  for (uint32_t id : {static_cast<uint32_t>(WM_CLOSE), static_cast<uint32_t>(WM_APP_CLOSE)}) {
    HeadlessHost fresh;
    testgame::resetEngine(fresh);
    start();
    send(id);
    EXPECT_FALSE(running()) << id;
    EXPECT_FALSE(engineStarted());
    EXPECT_FALSE(fresh.windowOpen());
    EXPECT_FALSE(fresh.displayOpen());
    EXPECT_FALSE(pumpMessage());  // the loop is over; nothing more is taken
    // Destroying the window posted the quit message.
    Message quit;
    ASSERT_TRUE(fresh.peekMessage(quit));
    EXPECT_EQ(quit.id, static_cast<uint32_t>(WM_DESTROY));
    windowProc(quit.id, 0, 0);
    ASSERT_TRUE(fresh.peekMessage(quit));
    EXPECT_EQ(quit.id, static_cast<uint32_t>(WM_QUIT));
    stopDevices();
    releaseApplication();
  }
  testgame::resetEngine(host);
}

TEST_F(Lifecycle, FocusMessagesSuspendAndResumePresentation) {
  start();
  uint64_t shown = host.endDrawCount();
  send(WM_PAINT);
  EXPECT_EQ(host.endDrawCount(), shown + 1);
  send(WM_KILLFOCUS);
  EXPECT_FALSE(windowActive());
  EXPECT_TRUE(host.displaySuspended());
  send(WM_PAINT);
  frameTick();
  EXPECT_EQ(host.endDrawCount(), shown + 1);  // nothing presented without focus
  EXPECT_EQ(testgame::recorder().frames, 1);  // frames still run
  send(WM_SETFOCUS);
  EXPECT_TRUE(windowActive());
  EXPECT_FALSE(host.displaySuspended());
  send(WM_PAINT);
  EXPECT_EQ(host.endDrawCount(), shown + 2);
}

TEST_F(Lifecycle, InputMessagesBecomeEvents) {
  start();
  send(WM_KEYDOWN, 0x0D);
  send(WM_KEYUP, 0x0D);
  send(WM_CHAR, 0x141);
  send(WM_MOUSEMOVE, 0, packPointer(250, -3));
  EXPECT_EQ(pointerX(), 239);
  EXPECT_EQ(pointerY(), 0);
  send(WM_LBUTTONDOWN, 0, packPointer(10, 20));
  send(WM_LBUTTONUP, 0, packPointer(12, 22));
  send(WM_RBUTTONDOWN, 0, packPointer(100, 300));
  send(WM_RBUTTONUP, 0, packPointer(100, 300));

  InputEvent key = nextKeyEvent();
  EXPECT_EQ(key.code, KEY_RETURN);
  EXPECT_EQ(key.kind, EVENT_PRESS);
  EXPECT_EQ(nextKeyEvent().kind, EVENT_RELEASE);
  EXPECT_EQ(nextCharacter(), 0x41);
  testgame::expectPointerEvents({{0, EVENT_PRESS, 10, 20},
                                 {0, EVENT_RELEASE, 12, 22},
                                 {1, EVENT_PRESS, 100, 300},
                                 {1, EVENT_RELEASE, 100, 300}});
}

TEST_F(Lifecycle, SystemKeyClosesOnlyOnScreensSmallerThan240By320) {
  struct Case {
    int width, height;
    bool closes;
  };
  const Case cases[] = {{240, 320, false}, {239, 319, true}, {200, 400, false}, {300, 300, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    HeadlessHost fresh;
    testgame::resetEngine(fresh);
    fresh.setScreenMetrics(c.width, c.height);
    start();
    send(WM_KEYDOWN, 0x5B);
    EXPECT_TRUE(running());
    send(WM_KEYUP, 0x5B);
    EXPECT_EQ(running(), !c.closes);
    nextKeyEvent();
    EXPECT_EQ(nextKeyEvent().kind, EVENT_RELEASE);  // the release is queued either way
    stopDevices();
    releaseApplication();
  }
  testgame::resetEngine(host);
}

TEST_F(Lifecycle, AppNamesKeepTheOldValueWhenTooLong) {
  setAppNames("Old", "OldClass");
  setAppNames(std::string(50, 't').c_str(), std::string(250, 'c').c_str());
  EXPECT_STREQ(appTitle(), "Old");
  EXPECT_STREQ(appClassName(), "OldClass");
  setAppNames(std::string(49, 't').c_str(), std::string(249, 'c').c_str());
  EXPECT_EQ(std::string(appTitle()), std::string(49, 't'));
  EXPECT_EQ(std::string(appClassName()), std::string(249, 'c'));
}

TEST_F(Lifecycle, ProgramDirectoryIsCutAfterTheLastSeparator) {
  struct Case {
    std::string path, folder;
  };
  const Case cases[] = {
      {"/opt/game/meadowlex", "/opt/game/"},
      {"meadowlex", "meadowlex"},       // no separator: the whole path
      {"/meadowlex", "/meadowlex"},     // the first character is not searched
      {"/" + std::string(198, 'a') + "/x", "/" + std::string(198, 'a') + "/"},
      {"/" + std::string(199, 'a') + "/x", ""},  // 201 characters do not fit
  };
  for (const Case& c : cases) {
    host.setExecutablePath(c.path);
    initialiseHostState();
    EXPECT_EQ(std::string(programDirectory()), c.folder) << c.path;
  }
  EXPECT_TRUE(setProgramDirectory("/srv/root"));
  EXPECT_STREQ(programDirectory(), "/srv/root/");
  EXPECT_FALSE(setProgramDirectory(std::string(200, 'r').c_str()));
  EXPECT_STREQ(programDirectory(), "/srv/root/");
}

// A run that ends through exit() while the engine is started is released by
// the process-exit handler, after main. Statics built lazily after start-up
// are gone by then, so the platform object it frees blocks through must
// outlive them. A fresh child process shows the real order.
TEST(LifecycleAtExit, ExitWhileRunningIsReleasedByTheExitHandler) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // Registered first, so it runs after the release handler.
        std::atexit([] {
          if (testgame::recorder().exitCalls != 1) std::_Exit(3);
        });
        auto* host = new HeadlessHost;  // still there when the handler runs
        testgame::resetEngine(*host);
        if (!startApplication()) std::_Exit(4);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
