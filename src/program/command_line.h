// The program's command line:
//   meadowlex [--headless] [--root DIR] [--script FILE|-] [--frames N]
//             [--scale N] [--fullscreen]
#pragma once

#include <cstdint>
#include <string>

namespace meadowlex {

constexpr int kMaxWindowScale = 16;
constexpr uint64_t kMaxFrames = 1000000000;

struct ProgramOptions {
  bool headless = false;
  bool fullscreen = false;
  std::string root;    // program folder; "" is the executable's folder
  std::string script;  // script file, "-" for standard input, "" for none
  uint64_t frames = 0; // stop after this many frames; 0 for no limit
  int scale = 0;       // window scale; 0 picks one from the display
};

// Parses argv into options; false with error set for an unknown option, a
// missing or bad value, or a combination that cannot run.
bool parseCommandLine(int argc, const char* const* argv, ProgramOptions& options, std::string& error);
// The usage text.
const char* usageText();

}  // namespace meadowlex
