// The program entry: reads the command line, then runs the application on
// the chosen host with the game's hooks handed to the engine.
#include <cstdio>
#include <string>

#include "program/command_line.h"
#include "program/run_program.h"
#include "shell/game_hooks.h"

int main(int argc, char** argv) {
  meadowlex::ProgramOptions options;
  std::string error;
  if (!meadowlex::parseCommandLine(argc, argv, options, error)) {
    std::fprintf(stderr, "meadowlex: %s\n%s", error.c_str(), meadowlex::usageText());
    return 2;
  }
  return meadowlex::runProgram(options, meadowlex::kGameHooks);
}
