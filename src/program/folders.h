// The game's folders: the program folder that holds data/, the folder of the
// player's files (settings, scores, saved game) and the window's icon.
//
// Run from the checkout or the build tree (data/ beside the executable), or
// with --root DIR, the program folder holds data/ and the player's files go
// into that data/. An installed game has no data/ beside its executable: its
// data is in ../share/meadowlex/data relative to the executable (the install
// layout sets the exact relative path), and the player's files go to
// $XDG_DATA_HOME/meadowlex, by default ~/.local/share/meadowlex, created when
// needed.
#pragma once

#include <string>

namespace meadowlex {

struct ProgramFolders {
  std::string root;         // the program folder: holds data/ (absolute)
  std::string playerFiles;  // the player's files, ending in '/'; "" keeps root's data/
  std::string windowIcon;   // PNG shown as the window's icon
  bool installed = false;   // the data came from the install layout
};

// The install layout's program folder relative to the executable's folder
// ("../share/meadowlex" for the default layout).
const char* installedProgramFolder();
// Where an installed game keeps the player's files: $XDG_DATA_HOME/meadowlex/
// when xdgDataHome is an absolute path, else home/.local/share/meadowlex/
// when home is absolute; "" when neither is (a relative or empty setting is
// ignored, as the XDG rules say).
std::string installedPlayerFolder(const char* xdgDataHome, const char* home);
// Picks the folders for rootOption (--root DIR; "" for none) and the
// executable's path, with the environment's XDG_DATA_HOME and HOME (either
// may be null). False with error set when the program folder's path is too
// long or an installed game finds no folder for the player's files.
bool chooseFolders(const std::string& rootOption, const std::string& executable, const char* xdgDataHome,
                   const char* home, ProgramFolders& folders, std::string& error);
// Creates folder and any missing parents, new ones with mode 0700; true when
// it exists as a folder afterwards, else false with error naming the folder
// and the reason.
bool createFolder(const std::string& folder, std::string& error);
// chooseFolders for this process: its executable, its environment, and the
// password database's home folder when HOME is not set.
bool chooseProgramFolders(const std::string& rootOption, ProgramFolders& folders, std::string& error);

}  // namespace meadowlex
