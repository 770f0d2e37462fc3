// A front-end frame: the title screen (the scrolling meadow tile and its
// falling flowers, the hopping logo, the strip, the version and the five
// menu buttons) through the game's real start-up and frame hooks on the
// headless host, drawn into the 16-bit frame buffer and presented. The
// virtual clock advances 25 ms a frame (40 frames a second).
//
// BM_FrontEndFrame/0 is the title at rest; /1 runs the screen-change fade
// over it without end (a new fade starts as soon as one is over), the
// heaviest frame a menu shows.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "shell/game_hooks.h"
#include "shell/screen_manager.h"
#include "shipped_data.h"

namespace {

namespace fs = std::filesystem;
using namespace meadowlex;

constexpr uint32_t kFrameMs = 25;

void keepFading() {
  const ScreenManager& manager = screenManager();
  if (manager.transitionLevel <= 0 && !manager.captureRequested) startTransition();
}

void BM_FrontEndFrame(benchmark::State& state) {
  const bool fading = state.range(0) != 0;
  const fs::path root = bench::makeProgramFolder("meadowlex-front-end-bench");
  tarsel::HeadlessHost host;
  if (!bench::startGame(host, root)) {
    state.SkipWithError("start-up failed (is data/ there?)");
  } else {
    for (auto _ : state) {
      if (fading) keepFading();
      gameFrame();
      host.advance(kFrameMs);
    }
    if (screenManager().currentScreen != SCREEN_TITLE) state.SkipWithError("the frames left the title screen");
  }
  bench::stopGame();
  fs::remove_all(root);
}
BENCHMARK(BM_FrontEndFrame)->Arg(0)->Arg(1)->ArgName("fading")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
