// Where the benchmarks find the shipped data/, a program folder of their own
// that links it (so the files the game writes at start and exit, the probe,
// settings and scores, stay out of the source tree), and the game started and
// stopped in it on the headless host.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/lifecycle.h"
#include "platform/headless/headless_host.h"
#include "shell/game_hooks.h"

namespace bench {

// data/ beside the bench/ folder, or MEADOWLEX_DATA when set.
inline std::filesystem::path shippedData() {
  const char* data = std::getenv("MEADOWLEX_DATA");
  return data != nullptr ? std::filesystem::path(data)
                         : std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
}

// A fresh program folder named name in the temporary folder, whose data/
// links every shipped pack, sound archive and word list.
inline std::filesystem::path makeProgramFolder(const char* name) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / name;
  fs::remove_all(root);
  fs::create_directories(root / "data");
  for (const fs::directory_entry& entry : fs::directory_iterator(shippedData())) {
    const std::string extension = entry.path().extension().string();
    const bool shipped = extension == ".tpk" || extension == ".tsa" || extension == ".dic";
    if (shipped) fs::create_symlink(fs::absolute(entry.path()), root / "data" / entry.path().filename());
  }
  return root;
}

// Installs host as the program run from folder root and starts the game
// through its real hooks; false when start-up failed.
inline bool startGame(tarsel::HeadlessHost& host, const std::filesystem::path& root) {
  tarsel::installGameHooks(meadowlex::kGameHooks);
  host.setExecutablePath((root / "meadowlex").string());
  tarsel::setHost(&host);
  tarsel::resetLifecycleState();
  return tarsel::startApplication();
}

// Closes the window as the player does and runs the release sequence.
inline void stopGame() {
  tarsel::windowProc(tarsel::WM_CLOSE, 0, 0);
  tarsel::releaseApplication();
  tarsel::setHost(nullptr);
}

}  // namespace bench
