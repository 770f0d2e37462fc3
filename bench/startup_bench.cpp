// Start-up: the whole sequence from the program entry to the first frame
// (engine parameters, graphics, sound device, settings, the four image packs
// cut into sprites, the font, the sound archive, both word lists), then the
// release sequence, under the headless host so the device itself costs
// nothing. The shipped data/ is used through a scratch program folder, so
// the files the game writes at start and exit stay out of the source tree.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/lifecycle.h"
#include "platform/headless/headless_host.h"
#include "shell/game_hooks.h"

namespace {

namespace fs = std::filesystem;

fs::path shippedData() {
  const char* data = std::getenv("MEADOWLEX_DATA");
  return data != nullptr ? fs::path(data) : fs::path(__FILE__).parent_path().parent_path() / "data";
}

// A program folder whose data/ links every shipped file.
fs::path makeProgramFolder() {
  const fs::path root = fs::temp_directory_path() / "meadowlex-startup-bench";
  fs::remove_all(root);
  fs::create_directories(root / "data");
  for (const fs::directory_entry& entry : fs::directory_iterator(shippedData())) {
    const std::string extension = entry.path().extension().string();
    const bool shipped = extension == ".tpk" || extension == ".tsa" || extension == ".dic";
    if (shipped) fs::create_symlink(fs::absolute(entry.path()), root / "data" / entry.path().filename());
  }
  return root;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  const fs::path root = makeProgramFolder();
  tarsel::installGameHooks(meadowlex::kGameHooks);
  for (auto _ : state) {
    tarsel::HeadlessHost host;
    host.setExecutablePath((root / "meadowlex").string());
    tarsel::setHost(&host);
    tarsel::resetLifecycleState();
    if (!tarsel::startApplication()) {
      state.SkipWithError("start-up failed (is data/ there?)");
      break;
    }
    tarsel::frameTick();
    state.PauseTiming();
    tarsel::windowProc(tarsel::WM_CLOSE, 0, 0);  // closes devices and window, as the player does
    tarsel::releaseApplication();
    tarsel::setHost(nullptr);
    state.ResumeTiming();
  }
  fs::remove_all(root);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
