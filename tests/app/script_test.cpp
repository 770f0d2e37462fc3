// Script commands against the running application under the headless host.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/application.h"
#include "app/input.h"
#include "app/lifecycle.h"
#include "app/script.h"
#include "platform/headless/headless_host.h"
#include "recording_game.h"

using namespace tarsel;

namespace {

// Each test starts the application on a fresh headless host with the recording hooks, so the frame
// count begins at zero.
class Script : public ::testing::Test {
 protected:
  void SetUp() override {
    testgame::resetEngine(host);
    ASSERT_TRUE(startApplication());
  }
  void TearDown() override {
    stopDevices();
    releaseApplication();
    setHost(nullptr);
  }
  // Runs a line that must succeed, then drains the messages it posted.
  void run(const std::string& line) {
    std::string error;
    ASSERT_TRUE(runScriptLine(line, error)) << line << ": " << error;
    // Pumping until pumpMessage returns false delivers every message the line posted before the
    // test reads the queues.
    while (pumpMessage()) {
    }
  }
  HeadlessHost host;
};

TEST_F(Script, WaitRunsFramesOnTheVirtualClock) {
  run("wait 100");
  // 40 frames a second: 23 ms each, so five frames cover 100 ms.
  EXPECT_EQ(testgame::recorder().frames, 5);
  // Five 23 ms frames give 115 ms, so the wait ends on a whole frame rather than at exactly 100.
  EXPECT_EQ(elapsedMs(), 115u);
  run("wait 0");
  EXPECT_EQ(testgame::recorder().frames, 5);
  setFrameRate(2000);  // frames that take no time still let time pass
  run("wait 10");
  // At 2000 frames a second the period is 0 ms, yet the 10 ms still pass: 115 + 10 = 125.
  EXPECT_EQ(elapsedMs(), 125u);
}

TEST_F(Script, PointerCommandsPostStylusMessages) {
  run("tap 10 20");
  run("down 30 40");
  // A move adds no pointer event, and the release keeps its own position (31, 41) rather than the
  // press's.
  run("move 300 -5");
  run("up 31 41");
  run("rtap 5 6");
  testgame::expectPointerEvents({{0, EVENT_PRESS, 10, 20},
                                 {0, EVENT_RELEASE, 10, 20},
                                 {0, EVENT_PRESS, 30, 40},
                                 {0, EVENT_RELEASE, 31, 41},
                                 {1, EVENT_PRESS, 5, 6},
                                 {1, EVENT_RELEASE, 5, 6}});
}

TEST_F(Script, KeysAndTextArriveAsTheKeyboardSendsThem) {
  run("key return");
  run("key F12");
  run("key q");
  run("type Hi there");
  // Each key gives a press and a release with the same code. F12 is eleven past F1, and q is
  // KEY_LETTER_A + 16.
  const int keys[] = {KEY_RETURN, KEY_RETURN, KEY_F1 + 11, KEY_F1 + 11, KEY_LETTER_A + 16, KEY_LETTER_A + 16};
  for (int key : keys) EXPECT_EQ(nextKeyEvent().code, key);
  std::string text;
  for (uint8_t c = nextCharacter(); c != 0; c = nextCharacter()) text += static_cast<char>(c);
  // Return also queues a carriage return, which leads the text. The F12 and q keys add no
  // characters.
  EXPECT_EQ(text, "\rHi there");
}

TEST_F(Script, BadLinesAreRefusedWithAMessage) {
  // Refused for an unknown command, a missing, non-numeric or extra argument, a coordinate of
  // 40000, a negative or oversized wait, an unknown key, F13, a second key name, and quit with an
  // argument.
  const char* bad[] = {"jump 1 2", "tap 10", "tap x y", "tap 1 2 3", "tap 40000 0", "wait -1",
                       "wait 99999999999", "wait", "key NOPE", "key F13", "key a b", "quit now"};
  for (const char* line : bad) {
    std::string error;
    EXPECT_FALSE(runScriptLine(line, error)) << line;
    EXPECT_FALSE(error.empty()) << line;
  }
  std::string error;
  // Blank lines, and lines that start with # after spaces, are accepted and do nothing.
  EXPECT_TRUE(runScriptLine("   # a comment", error));
  EXPECT_TRUE(runScriptLine("", error));
  EXPECT_EQ(host.pendingMessages(), 0u);  // nothing was half-sent
  std::istringstream script("tap 1 1\n\nwait 23\nfly\ntap 2 2\n");
  EXPECT_FALSE(runScript(script, error));
  EXPECT_EQ(error, "script line 4: unknown command 'fly'");
}

TEST_F(Script, QuitClosesAndSavesOnce) {
  // Two 23 ms frames cover the 46 ms wait. Quit then ends the script, so the last tap is never
  // posted.
  std::istringstream script("wait 46\nquit\ntap 1 1\n");
  std::string error;
  EXPECT_TRUE(runScript(script, error)) << error;
  EXPECT_TRUE(scriptQuit());
  EXPECT_FALSE(running());
  EXPECT_EQ(testgame::recorder().frames, 2);
  stopDevices();
  releaseApplication();
  // Closing through quit and then releasing still calls the exit hook only once.
  EXPECT_EQ(testgame::recorder().exitCalls, 1);
  EXPECT_EQ(nextPointerEvent().kind, EVENT_NONE);  // nothing after quit ran
}

TEST_F(Script, FrameLimitStopsTheRun) {
  // With a limit of 3, runUntilStopped ends the loop after the third frame.
  setFrameLimit(3);
  runUntilStopped();
  EXPECT_EQ(testgame::recorder().frames, 3);
  EXPECT_FALSE(running());
}

// Fails with its own message when given "fail". Otherwise it quits, so the test can see that the
// command ran.
bool probeCommand(const std::string& arguments, std::string& error) {
  if (arguments == "fail") {
    error = "asked to fail";
    return false;
  }
  requestQuit();
  return true;
}

TEST_F(Script, ExtraCommandsRegisterInTheTable) {
  // Registering fails for a name already in the table, for a built-in command and for an empty
  // name.
  EXPECT_TRUE(registerScriptCommand("probe", probeCommand));
  EXPECT_FALSE(registerScriptCommand("probe", probeCommand));
  EXPECT_FALSE(registerScriptCommand("tap", probeCommand));
  EXPECT_FALSE(registerScriptCommand("", probeCommand));
  std::string error;
  EXPECT_FALSE(runScriptLine("probe fail", error));
  // The command's error is prefixed with its name and a colon.
  EXPECT_EQ(error, "probe: asked to fail");
  run("probe");
  EXPECT_FALSE(running());
}

TEST(KeyNames, NamesMapToVirtualKeys) {
  struct Case {
    const char* name;
    uint32_t virtualKey;
  };
  // Letters match in either case and give the upper-case code. F keys accept 1 to 12 with no
  // leading zero. An empty, unknown or unlisted name gives 0.
  const Case cases[] = {{"A", 0x41},      {"z", 0x5A},    {"0", 0x30},   {"9", 0x39},  {"ESCAPE", 0x1B},
                        {"Return", 0x0D}, {"F1", 0x70},   {"f12", 0x7B}, {"LEFT", 0x25}, {"down", 0x28},
                        {"SHIFT", 0x10},  {"F0", 0},      {"F13", 0},    {"F01", 0},   {"", 0},
                        {"?", 0},         {"SPACEBAR", 0}};
  for (const Case& c : cases) EXPECT_EQ(virtualKeyForName(c.name), c.virtualKey) << c.name;
}

}  // namespace
