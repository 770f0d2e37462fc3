// Start-up: the whole sequence from the program entry to the first title
// frame (engine parameters, graphics, sound device, settings, the four image
// packs cut into sprites, the font, the sound archive, both word lists, the
// high scores, the title screen's first frame), through the game's real
// start-up hooks on the headless host, so the devices themselves cost
// nothing. The release sequence after each run is not timed.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "shell/screen_manager.h"
#include "shipped_data.h"

namespace {

namespace fs = std::filesystem;

void BM_StartupToFirstFrame(benchmark::State& state) {
  const fs::path root = bench::makeProgramFolder("meadowlex-startup-bench");
  for (auto _ : state) {
    tarsel::HeadlessHost host;
    if (!bench::startGame(host, root)) {
      bench::stopGame();
      state.SkipWithError("start-up failed (is data/ there?)");
      break;
    }
    tarsel::frameTick();
    state.PauseTiming();
    const bool onTitle = meadowlex::screenManager().currentScreen == meadowlex::SCREEN_TITLE;
    bench::stopGame();
    if (!onTitle) {
      state.SkipWithError("the first frame was not the title screen");
      break;
    }
    state.ResumeTiming();
  }
  fs::remove_all(root);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
