// The program entry: reads the command line, finds the game's folders, then
// runs the application on the chosen host with the game's hooks handed to
// the engine.
#include <cstdio>
#include <string>

#include "program/command_line.h"
#include "program/folders.h"
#include "program/run_program.h"
#include "shell/game_hooks.h"

int main(int argc, char** argv) {
  meadowlex::ProgramOptions options;
  std::string error;
  if (!meadowlex::parseCommandLine(argc, argv, options, error)) {
    std::fprintf(stderr, "meadowlex: %s\n%s", error.c_str(), meadowlex::usageText());
    return 2;
  }
  if (options.help || options.version) {
    std::fputs((options.help ? meadowlex::helpText() : meadowlex::versionText()).c_str(), stdout);
    return 0;
  }
  meadowlex::ProgramFolders folders;
  if (!meadowlex::chooseProgramFolders(options.root, folders, error)) {
    std::fprintf(stderr, "meadowlex: %s\n", error.c_str());
    return 1;
  }
  if (folders.installed) {
    if (!meadowlex::setPlayerFilesFolder(folders.playerFiles.c_str())) {
      std::fprintf(stderr, "meadowlex: the folder for the player's files is too long: '%s'\n",
                   folders.playerFiles.c_str());
      return 1;
    }
    // Without the folder the game still runs; each failed save is told on
    // standard error.
    if (!meadowlex::createFolder(folders.playerFiles, error)) std::fprintf(stderr, "meadowlex: %s\n", error.c_str());
  }
  options.root = folders.root;
  options.windowIcon = folders.windowIcon;
  return meadowlex::runProgram(options, meadowlex::kGameHooks);
}
