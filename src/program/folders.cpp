// The game's folders: the program folder, the player's files and the icon.
#include "program/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/program_folder.h"

#ifndef MEADOWLEX_INSTALLED_DATA
// A build may define this to match its install layout; otherwise this default applies.
#define MEADOWLEX_INSTALLED_DATA "../share/meadowlex"
#endif

namespace meadowlex {

namespace {

namespace fs = std::filesystem;

// ---- constants ----

// The install layout's program folder, relative to the executable's folder.
constexpr const char* kInstalledData = MEADOWLEX_INSTALLED_DATA;
constexpr const char* kDataFolder = "data";
constexpr const char* kPlayerFolderName = "meadowlex";
constexpr const char* kDefaultDataHome = ".local/share";
constexpr const char* kWindowIcon = "data/icons/meadowlex-64.png";
// Folders created for the player's files are readable and writable only by their owner.
constexpr mode_t kNewFolderMode = 0700;
// Scratch space that getpwuid_r fills with the entry's strings.
constexpr size_t kPasswordBufferSize = 16384;

// ---- internal helpers ----

bool absoluteText(const char* text) { return text != nullptr && text[0] == '/'; }

bool isFolder(const fs::path& path) {
  // The error_code overload turns any filesystem error into "not a folder" instead of an
  // exception.
  std::error_code code;
  return fs::is_directory(path, code);
}

// The program folder must fit the engine's folder text with its final '/'.
bool rootFits(const std::string& root, std::string& error) {
  // The path plus its '/' must be shorter than the capacity minus one, the same rule checkRoot
  // applies to --root.
  if (root.size() + 1 < static_cast<size_t>(tarsel::kProgramDirectoryCapacity) - 1) return true;
  error = "the program folder's path is too long: '" + root + "'";
  return false;
}

// The home folder of the password database for this user; "" when none.
std::string passwordHome() {
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::vector<char> buffer(kPasswordBufferSize);
  // A failed lookup, a missing entry or a relative pw_dir all give "".
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return "";
  return absoluteText(found->pw_dir) ? std::string(found->pw_dir) : std::string();
}

}  // namespace

// ---- operations ----

const char* installedProgramFolder() { return kInstalledData; }

std::string installedPlayerFolder(const char* xdgDataHome, const char* home) {
  fs::path base;
  // XDG_DATA_HOME wins over HOME; a relative value of either is skipped, not resolved.
  if (absoluteText(xdgDataHome)) base = xdgDataHome;
  else if (absoluteText(home)) base = fs::path(home) / kDefaultDataHome;
  else return "";
  // With home "/home/p" this yields "/home/p/.local/share/meadowlex/"; the loop below leaves
  // exactly one trailing '/'.
  std::string folder = (base.lexically_normal() / kPlayerFolderName).string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder + "/";
}

bool chooseFolders(const std::string& rootOption, const std::string& executable, const char* xdgDataHome,
                   const char* home, ProgramFolders& folders, std::string& error) {
  folders = ProgramFolders{};
  std::error_code code;
  const fs::path executableFolder = fs::path(executable).parent_path();
  fs::path root = rootOption.empty() ? executableFolder : fs::absolute(rootOption, code);
  const fs::path installedRoot = (executableFolder / kInstalledData).lexically_normal();
  // The install layout is taken only without --root, when no data/ sits beside the executable but
  // one exists in installedRoot; otherwise playerFiles stays "" and the player's files remain in
  // root's data/.
  if (rootOption.empty() && !isFolder(root / kDataFolder) && isFolder(installedRoot / kDataFolder)) {
    root = installedRoot;
    folders.installed = true;
    folders.playerFiles = installedPlayerFolder(xdgDataHome, home);
    if (folders.playerFiles.empty()) {
      error = "no folder for the player's files: neither XDG_DATA_HOME nor HOME is an absolute path";
      return false;
    }
  }
  folders.root = root.string();
  folders.windowIcon = (root / kWindowIcon).string();
  // The length check comes last, so folders is filled in even when this returns false.
  return rootFits(folders.root, error);
}

bool createFolder(const std::string& folder, std::string& error) {
  if (folder.empty()) {
    error = "no folder named";
    return false;
  }
  // Each missing step from the top down; one that appeared meanwhile is fine.
  fs::path step;
  // For "/a/b/" the parts are "/", "a", "b" and an empty one, which is skipped; each step extends
  // the path by one part.
  for (const fs::path& part : fs::path(folder).lexically_normal()) {
    step /= part;
    if (part.empty() || isFolder(step)) continue;
    // EEXIST with a folder means another process created it between the check and mkdir.
    if (mkdir(step.c_str(), kNewFolderMode) != 0 && !(errno == EEXIST && isFolder(step))) {
      error = "cannot create the folder '" + step.string() + "': " + std::strerror(errno);
      return false;
    }
  }
  // Confirms the whole path, including when every step already existed.
  if (isFolder(folder)) return true;
  error = "'" + folder + "' is not a folder";
  return false;
}

bool chooseProgramFolders(const std::string& rootOption, ProgramFolders& folders, std::string& error) {
  std::error_code code;
  // A failed read leaves an empty path, and with it an empty executable folder.
  const std::string executable = fs::read_symlink("/proc/self/exe", code).string();
  const char* home = std::getenv("HOME");
  // The password database is asked only when HOME is not absolute; databaseHome stays alive until
  // chooseFolders returns, since home may point into it.
  const std::string databaseHome = absoluteText(home) ? std::string() : passwordHome();
  if (!databaseHome.empty()) home = databaseHome.c_str();
  return chooseFolders(rootOption, executable, std::getenv("XDG_DATA_HOME"), home, folders, error);
}

}  // namespace meadowlex
