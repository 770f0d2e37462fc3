// The program run: the host the options choose (SDL2 window or headless), the
// game's hooks handed to the engine, the `shot` script command, the script
// fed to the running application and the main loop to its end.
#pragma once

#include "app/game_hooks.h"
#include "program/command_line.h"

namespace meadowlex {

// Installs hooks and runs the application with options on the chosen host;
// returns the exit code (0 after a normal close or when another copy already
// runs, 1 when start-up failed, 2 for a bad script).
int runProgram(const ProgramOptions& options, const tarsel::GameHooks& hooks);

}  // namespace meadowlex
