// Image pack loading: each of the four shipped packs read, inflated and
// dithered to the 16-bit screen format at the flags the game loads them
// with (BM_LoadPack/<pack>), and all four loaded and cut into the game's
// sprites and font as start-up does (BM_LoadAndCutPacks).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/application.h"
#include "game/assets.h"
#include "gfx/display.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/pack.h"
#include "shell/asset_table.h"
#include "shipped_data.h"

namespace {

using namespace meadowlex;

constexpr const char* kPackNames[] = {kGraphicsPackName, kLogoPackName, kFontPackName, kDesktopPackName};
constexpr const char* kPackLabels[] = {"graphics", "logo", "font", "desktop"};

// The engine's image and font tables and the frame buffer, as start-up
// makes them, with the program folder at the shipped data's parent.
bool setUpEngine() {
  tarsel::resetImageState();
  tarsel::resetFontState();
  tarsel::setScreenMode(240, 320, 16, 1);
  tarsel::setImageSlotCount(1200);
  tarsel::setFontCount(3);
  if (!tarsel::allocateImageTable() || !tarsel::allocateFontTable()) return false;
  tarsel::setPixelFormat(tarsel::FORMAT_565);
  tarsel::setStandardColours();
  tarsel::setColourKey(128, 0, 168);
  if (!tarsel::createImage(SLOT_FRAME, 240, 320, 16)) return false;
  tarsel::setTarget(SLOT_FRAME);
  const std::filesystem::path data = std::filesystem::absolute(bench::shippedData());
  tarsel::setProgramDirectory(data.parent_path().string().c_str());
  return true;
}

void tearDownEngine() {
  tarsel::resetPackState();
  tarsel::resetFontState();
  tarsel::resetImageState();
}

void BM_LoadPack(benchmark::State& state) {
  const auto pack = static_cast<size_t>(state.range(0));
  state.SetLabel(kPackLabels[pack]);
  if (!setUpEngine()) {
    state.SkipWithError("the engine's tables could not be made");
    return;
  }
  for (auto _ : state) {
    if (!tarsel::loadImagePack(SLOT_SHEET, kPackNames[pack], kPackLoadFlags)) {
      state.SkipWithError("the pack did not load (is data/ there?)");
      break;
    }
  }
  tearDownEngine();
}
BENCHMARK(BM_LoadPack)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The sprites and the font of start-up's loadImages, in its order.
bool loadAndCutPacks() {
  if (!tarsel::loadImagePack(SLOT_SHEET, kGraphicsPackName, kPackLoadFlags)) return false;
  defineSpritesOfPack(SpritePack::Graphics, SLOT_SHEET, true, nullptr);
  tarsel::freeImage(SLOT_SHEET);
  if (!tarsel::loadImagePack(SLOT_SHEET, kLogoPackName, kPackLoadFlags)) return false;
  defineSpritesOfPack(SpritePack::Logo, SLOT_SHEET, true, nullptr);
  if (!tarsel::loadImagePack(SLOT_SHEET, kFontPackName, kPackLoadFlags)) return false;
  defineGameFont(SLOT_SHEET);
  tarsel::freeImage(SLOT_SHEET);
  if (!tarsel::loadImagePack(SLOT_DESKTOP, kDesktopPackName, kPackLoadFlags)) return false;
  defineSpritesOfPack(SpritePack::Desktop, SLOT_DESKTOP, true, nullptr);
  return true;
}

void BM_LoadAndCutPacks(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const bool ready = setUpEngine();
    state.ResumeTiming();
    if (!ready || !loadAndCutPacks()) {
      state.SkipWithError("the packs did not load (is data/ there?)");
      break;
    }
  }
  tearDownEngine();
}
BENCHMARK(BM_LoadAndCutPacks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
