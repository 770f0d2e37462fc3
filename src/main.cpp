// The program entry: reads the command line, hands the game's hooks to the
// engine and runs the application on the chosen host.
#include <cstdio>
#include <string>

#include "app/game_hooks.h"
#include "app/program.h"
#include "shell/game_hooks.h"

int main(int argc, char** argv) {
  tarsel::ProgramOptions options;
  std::string error;
  if (!tarsel::parseCommandLine(argc, argv, options, error)) {
    std::fprintf(stderr, "meadowlex: %s\n%s", error.c_str(), tarsel::usageText());
    return 2;
  }
  tarsel::installGameHooks(meadowlex::kGameHooks);
  return tarsel::runProgram(options);
}
