// The command line and the program run on the headless host, with the
// recording game's hooks in place of the game's.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/recording_game.h"
#include "platform/host.h"
#include "program/command_line.h"
#include "program/run_program.h"

using namespace meadowlex;
using namespace tarsel;

namespace {

// Each case runs parseCommandLine on a fresh ProgramOptions, with the program name put in front as
// argv[0]. A case passes only if the result matches ok and the error text is filled exactly when
// parsing fails. The cases show that --headless needs --frames or --script, that frame counts must
// be plain positive numbers, that --scale 17 is refused, and that --root and --script must name
// something that opens and holds lines.
TEST(CommandLine, OptionsParseOrStopWithAMessage) {
  std::string scriptFile = "cli_script.txt";
  // The script is written first so the "--script cli_script.txt" case finds it in the working
  // folder.
  std::ofstream(scriptFile) << "wait 10\n";
  struct Case {
    std::vector<const char*> args;
    bool ok;
  };
  const Case cases[] = {
      {{}, true},
      {{"--headless", "--frames", "5"}, true},
      {{"--headless", "--script", "-"}, true},
      {{"--headless", "--script", "cli_script.txt", "--root", "."}, true},
      {{"--scale", "3", "--fullscreen"}, true},
      {{"--headless"}, false},
      {{"--bogus"}, false},
      {{"--frames"}, false},
      {{"--frames", "0"}, false},
      {{"--frames", "-3"}, false},
      {{"--frames", "12abc"}, false},
      {{"--scale", "17"}, false},
      {{"--root", "no/such/folder"}, false},
      {{"--root", ""}, false},
      {{"--script", "no-such-script.txt"}, false},
      {{"--headless", "--script", "."}, false},  // a folder opens but holds no lines
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"meadowlex"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ProgramOptions options;
    std::string error;
    std::string shown;
    // shown joins the arguments so that a failing case names itself in the message.
    for (const char* a : c.args) shown += std::string(a) + " ";
    EXPECT_EQ(parseCommandLine(static_cast<int>(argv.size()), argv.data(), options, error), c.ok) << shown;
    EXPECT_EQ(error.empty(), c.ok) << shown << error;
  }
  ProgramOptions options;
  std::string error;
  // A full command line whose fields are checked one by one after parsing; argc is 8, the length
  // of this array.
  const char* argv[] = {"meadowlex", "--headless", "--frames", "7", "--scale", "4", "--root", "."};
  ASSERT_TRUE(parseCommandLine(8, argv, options, error));
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.frames, 7u);
  EXPECT_EQ(options.scale, 4);
  EXPECT_EQ(options.root, ".");
}

TEST(Program, HeadlessRunFollowsTheScriptAndExitsCleanly) {
  HeadlessHost unused;
  testgame::resetEngine(unused);
  // An old frame.png is removed so the signature check below can only pass on a shot taken in this
  // run.
  std::remove("frame.png");
  std::ofstream("run_script.txt") << "wait 230\ntap 5 5\nshot frame.png\n";
  ProgramOptions options;
  options.headless = true;
  options.script = "run_script.txt";
  options.root = ".";
  // The script ends the run by itself with code 0; the recorder must then hold exactly 10 frames
  // and one exit call.
  EXPECT_EQ(runProgram(options, testgame::kRecordingHooks), 0);
  EXPECT_EQ(testgame::recorder().frames, 10);
  EXPECT_EQ(testgame::recorder().exitCalls, 1);
  std::ifstream shot("frame.png", std::ios::binary);
  char signature[8] = {};
  shot.read(signature, 8);
  // A PNG file starts with one byte and then the letters "PNG", so bytes 1 to 3 are compared.
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");

  // A shot line with no name, a name not ending in .png, or a path into a folder that does not
  // exist each make the run return 2.
  const char* badShots[] = {"shot", "shot frame.bmp", "shot no/such/folder/x.png"};
  for (const char* line : badShots) {
    testgame::resetEngine(unused);
    std::ofstream("bad_shot.txt") << line << "\n";
    options.script = "bad_shot.txt";
    EXPECT_EQ(runProgram(options, testgame::kRecordingHooks), 2) << line;
  }

  testgame::resetEngine(unused);
  std::ofstream("bad_script.txt") << "wait 23\nexplode\n";
  options.script = "bad_script.txt";
  EXPECT_EQ(runProgram(options, testgame::kRecordingHooks), 2);
  EXPECT_EQ(testgame::recorder().exitCalls, 1);  // closed the normal way

  testgame::resetEngine(unused);
  // With loadResult false the asset hook fails, so the run returns 1 and no frame is drawn.
  testgame::recorder().loadResult = false;
  options.script = "run_script.txt";
  EXPECT_EQ(runProgram(options, testgame::kRecordingHooks), 1);  // a failed start is not reported as success
  EXPECT_EQ(testgame::recorder().frames, 0);
  // The host left set by the runs is cleared so it does not carry over into later tests.
  setHost(nullptr);
}

}  // namespace
