// The program run: picks the host, hands the game's hooks to the engine,
// starts the application, feeds it the script and runs the main loop.
#include "program/run_program.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/application.h"
#include "app/lifecycle.h"
#include "app/script.h"
#include "gfx/png_shot.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "platform/sdl/sdl_host.h"
#include "platform/startup_problems.h"

namespace meadowlex {

using namespace tarsel;

namespace {

constexpr const char* kExecutableName = "meadowlex";
constexpr int kExitStartFailed = 1;
constexpr int kExitBadScript = 2;
constexpr uint32_t kScreenSlot = 0;

// The reported executable path: inside the root when one is given, so the
// program folder becomes the root; otherwise the running executable.
std::string executableInRoot(const std::string& root) {
  std::error_code code;
  if (root.empty()) return std::filesystem::read_symlink("/proc/self/exe", code).string();
  return (std::filesystem::absolute(root, code) / kExecutableName).string();
}

// `shot FILE.png`: the current frame (slot 0) as a PNG file.
bool commandShot(const std::string& arguments, std::string& error) {
  const std::string suffix = ".png";
  if (arguments.size() <= suffix.size() || arguments.compare(arguments.size() - suffix.size(), suffix.size(), suffix) != 0) {
    error = "needs a file name ending in .png";
    return false;
  }
  if (saveImagePng(kScreenSlot, arguments.c_str())) return true;
  error = "cannot write '" + arguments + "'";
  return false;
}

// Feeds the script, then lets the game run to its end: headless runs close
// after the script, windowed runs go on until the window is closed.
int driveApplication(const ProgramOptions& options) {
  setFrameLimit(options.frames);
  std::string error;
  bool scriptOk = true;
  if (options.script == "-") {
    scriptOk = runScript(std::cin, error);
  } else if (!options.script.empty()) {
    std::ifstream file(options.script);
    scriptOk = runScript(file, error);
  }
  if (!scriptOk) std::fprintf(stderr, "meadowlex: %s\n", error.c_str());
  bool closeNow = !scriptOk || (options.headless && (!options.script.empty() || options.frames == 0));
  if (closeNow && running()) requestQuit();
  runUntilStopped();
  stopDevices();
  releaseApplication();
  return scriptOk ? static_cast<int>(lastMessage().wParam) : kExitBadScript;
}

int runOnHost(Host& host, const ProgramOptions& options) {
  setHost(&host);
  registerScriptCommand("shot", commandShot);  // already there on a second run
  int code = kExitStartFailed;
  resetStartupProblems();
  if (startApplication()) {
    code = driveApplication(options);
  } else if (otherInstanceFound()) {
    code = 0;  // the running copy carries on; this one has nothing to do
  } else {
    // One line for each file or device that failed, then the outcome.
    for (int i = 0; i < startupProblemCount(); ++i) std::fprintf(stderr, "meadowlex: %s\n", startupProblem(i));
    std::fprintf(stderr, "meadowlex: start-up failed\n");
  }
  setHost(nullptr);
  return code;
}

}  // namespace

int runProgram(const ProgramOptions& options, const GameHooks& hooks) {
  installGameHooks(hooks);
  if (options.headless) {
    HeadlessHost headless;
    std::string path = executableInRoot(options.root);
    if (!path.empty()) headless.setExecutablePath(path);
    return runOnHost(headless, options);
  }
  SdlHostOptions sdlOptions;
  sdlOptions.scale = options.scale;
  sdlOptions.fullscreen = options.fullscreen;
  sdlOptions.executablePath = executableInRoot(options.root);
  sdlOptions.iconPath = options.windowIcon;
  SdlHost sdl(sdlOptions);
  return runOnHost(sdl, options);
}

}  // namespace meadowlex
