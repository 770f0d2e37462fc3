// Runs arbitrary bytes as script lines against the whole game, started once
// on the headless host from the shipped data the way `meadowlex --headless`
// starts it. Every line goes through the script runner, so its commands post
// taps, drags, keys and typed text into the game's real input path, and its
// waits run the game's frames; after the lines the target hands every message
// still posted to the window procedure. The game must keep running: it only
// stops when asked to close, and this player never asks.
//
// The target keeps the game between inputs (as a player's session goes on),
// so a finding may need the inputs before it; the fuzzer's log names them.
// Lines are taken as the script runner takes them, except:
// - `quit` and window-close messages are dropped: closing would end the run;
// - `state` with a file name (it writes that file) is dropped; `state -`
//   writes to a discarded standard output;
// - a game frame costs milliseconds under the sanitizers, so the game runs
//   at most one frame per kInputsPerFrame inputs: the first `wait` once that
//   many inputs have passed since the last frame is cut to one frame's time;
//   every other wait becomes `wait 0`.
// Each input starts with the game's event queues empty, as if the frames
// between it and the previous one had taken (or dropped) their events.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "app/input.h"
#include "app/lifecycle.h"
#include "app/script.h"
#include "fuzz_file.h"
#include "platform/headless/headless_host.h"

namespace {

constexpr int kMaxLines = 64;
constexpr long long kFrameMs = 25;  // a little over the game's frame period
constexpr long long kInputsPerFrame = 50;
constexpr size_t kMaxInputBytes = 16384;

// The headless host without the player's means to close the window.
class NoCloseHost : public tarsel::HeadlessHost {
 public:
  void postMessage(const tarsel::Message& message) override {
    if (message.id == tarsel::WM_CLOSE || message.id == tarsel::WM_APP_CLOSE) return;
    HeadlessHost::postMessage(message);
  }
};

class NullBuffer : public std::streambuf {
 protected:
  int overflow(int ch) override { return ch; }
};

NoCloseHost host;
NullBuffer discarded;
long long inputsSinceFrame = 0;

// The program folder of the run: the executable's place and a data folder
// holding links to the shipped files, where the game also writes its saves.
void makeGameFolder(const std::string& folder) {
  const std::filesystem::path data = std::filesystem::path(folder) / "data";
  std::filesystem::create_directories(data);
  for (const auto& entry : std::filesystem::directory_iterator(MEADOWLEX_DATA_DIR)) {
    std::filesystem::create_symlink(entry.path(), data / entry.path().filename());
  }
}

bool setUp() {
  const std::string& folder = meadowlex_fuzz::useScratchFolder("script");
  makeGameFolder(folder);
  host.setExecutablePath(folder + "meadowlex");
  tarsel::setHost(&host);
  std::cout.rdbuf(&discarded);
  if (!tarsel::startApplication()) std::abort();
  return true;
}

std::string commandName(const std::string& line) {
  std::istringstream in(line);
  std::string name;
  in >> name;
  return name;
}

// The line as the target runs it, or "" to drop it.
std::string admitted(const std::string& line) {
  const std::string name = commandName(line);
  if (name == "quit") return "";
  std::istringstream in(line);
  std::string word, argument, rest;
  in >> word >> argument;
  if (name == "state" && (argument != "-" || (in >> rest))) return "";
  const bool plainNumber = !argument.empty() && argument.size() <= 12 &&
                           argument.find_first_not_of("0123456789") == std::string::npos;
  if (name == "wait" && plainNumber && !(in >> rest)) {
    const bool frameDue = inputsSinceFrame >= kInputsPerFrame;
    const long long ms = frameDue ? std::min(std::stoll(argument), kFrameMs) : 0;
    if (ms > 0) inputsSinceFrame = 0;
    return "wait " + std::to_string(ms);
  }
  return line;
}

void runLines(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  for (int count = 0; count < kMaxLines && std::getline(in, line); ++count) {
    if (line.size() > tarsel::kMaxScriptLine) continue;  // the runner refuses it before running
    const std::string runnable = admitted(line);
    std::string error;
    if (!runnable.empty()) tarsel::runScriptLine(runnable, error);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setUp();
  if (!ready || size > kMaxInputBytes) return 0;
  ++inputsSinceFrame;
  tarsel::clearKeyEvents();
  tarsel::clearPointerEvents();
  tarsel::clearCharacters();
  runLines(std::string(reinterpret_cast<const char*>(data), size));
  while (tarsel::pumpMessage()) {
  }
  if (!tarsel::running()) std::abort();
  return 0;
}
