// The command line and the program run: picks the host, starts the
// application, feeds it the script and runs the main loop.
#include "app/program.h"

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

namespace tarsel {

namespace {

constexpr const char* kUsage =
    "usage: meadowlex [--headless] [--root DIR] [--script FILE|-] [--frames N] [--scale N] [--fullscreen]\n";
constexpr const char* kExecutableName = "meadowlex";
constexpr int kExitStartFailed = 1;
constexpr int kExitBadScript = 2;
constexpr uint32_t kScreenSlot = 0;

bool parseNumber(const std::string& text, uint64_t low, uint64_t high, uint64_t& value) {
  if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoull(text);
  return value >= low && value <= high;
}

// Takes the value of option at argv[i + 1]; false when it is missing.
bool takeValue(int argc, const char* const* argv, int& i, std::string& value, std::string& error) {
  if (i + 1 >= argc) {
    error = std::string("option ") + argv[i] + " needs a value";
    return false;
  }
  value = argv[++i];
  return true;
}

bool parseOption(int argc, const char* const* argv, int& i, ProgramOptions& options, std::string& error) {
  std::string option = argv[i];
  std::string value;
  uint64_t number = 0;
  if (option == "--headless") return options.headless = true;
  if (option == "--fullscreen") return options.fullscreen = true;
  if (option == "--root" || option == "--script") {
    if (!takeValue(argc, argv, i, value, error)) return false;
    if (value.empty()) error = "option " + option + " needs a non-empty value";
    (option == "--root" ? options.root : options.script) = value;
    return error.empty();
  }
  if (option == "--frames" || option == "--scale") {
    if (!takeValue(argc, argv, i, value, error)) return false;
    bool frames = option == "--frames";
    if (!parseNumber(value, 1, frames ? kMaxFrames : kMaxWindowScale, number)) {
      error = "option " + option + " needs a whole number from 1 to " +
              std::to_string(frames ? kMaxFrames : kMaxWindowScale) + ", not '" + value + "'";
      return false;
    }
    if (frames) options.frames = number;
    else options.scale = static_cast<int>(number);
    return true;
  }
  error = "unknown option '" + option + "'";
  return false;
}

bool checkRoot(const std::string& root, std::string& error) {
  std::error_code code;
  if (!std::filesystem::is_directory(root, code)) {
    error = "--root: '" + root + "' is not a folder";
    return false;
  }
  if (std::filesystem::absolute(root, code).string().size() + 1 >= kProgramDirectoryCapacity - 1) {
    error = "--root: the folder's path is too long";
    return false;
  }
  return true;
}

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

const char* usageText() { return kUsage; }

bool parseCommandLine(int argc, const char* const* argv, ProgramOptions& options, std::string& error) {
  options = ProgramOptions{};
  for (int i = 1; i < argc; ++i)
    if (!parseOption(argc, argv, i, options, error)) return false;
  if (!options.root.empty() && !checkRoot(options.root, error)) return false;
  if (!options.script.empty() && options.script != "-") {
    // A folder opens like a file here but yields no lines, so it would pass
    // as an empty script.
    std::error_code code;
    std::ifstream probe(options.script);
    if (!probe || std::filesystem::is_directory(options.script, code)) {
      error = "--script: cannot read '" + options.script + "' as a file";
      return false;
    }
  }
  if (options.headless && options.script.empty() && options.frames == 0) {
    error = "--headless needs --script or --frames, or it would never end";
    return false;
  }
  return true;
}

int runProgram(const ProgramOptions& options) {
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
  SdlHost sdl(sdlOptions);
  return runOnHost(sdl, options);
}

}  // namespace tarsel
