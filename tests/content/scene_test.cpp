// Scenes of the shipped art drawn by the engine as the game's screens draw
// them (scene_painter.h), compared pixel by pixel with the reference PNGs in
// tests/fixtures/scenes/<name>.png. On a mismatch the rendered frame is
// written into the test's scratch folder as <name>.png and the test fails
// with the number of differing pixels.
//
// Regenerating the references on purpose, after looking at every new picture:
//   MEADOWLEX_UPDATE_SCENES=1 ctest -R ShippedScene
// writes each rendered scene over its reference instead of comparing, and
// reports the case as skipped so that no such run passes for a check.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/application.h"
#include "game/assets.h"
#include "gfx/gfx_core_fixture.h"
#include "gfx/display.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/pack.h"
#include "gfx/png_shot.h"
#include "platform/host.h"
#include "scene_painter.h"
#include "storage/files.h"

namespace {

namespace fs = std::filesystem;
using namespace meadowlex::scenes;

struct Scene {
  const char* name;
  void (*draw)();
};

void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

const Scene kScenes[] = {
    {"title", drawTitleScene},
    {"play", drawPlayScene},
    {"message", drawMessageScene},
    {"instructions", drawInstructionsScene},
    {"instructions_2", drawInstructionsSecondPage},
};

// ---- files ----

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

fs::path referencePath(const char* scene) {
  return fs::path(environment("MEADOWLEX_FIXTURES")) / "scenes" / (std::string(scene) + ".png");
}

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

// Reads any PNG as 8-bit RGB; an empty image when it cannot.
RgbImage readPng(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
  image.format = PNG_FORMAT_RGB;
  RgbImage out{static_cast<int>(image.width), static_cast<int>(image.height),
               std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
  if (png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) == 0) return {};
  return out;
}

// Slot 0's pixels of a differing colour from reference, widened as screenshots are.
int differingPixels(const RgbImage& reference) {
  const tarsel::ImageSlot* frame = tarsel::imageSlot(meadowlex::SLOT_FRAME);
  const auto* pixels = reinterpret_cast<const uint16_t*>(frame->pixels);
  int differing = 0;
  for (int i = 0; i < kSceneWidth * kSceneHeight; ++i) {
    uint8_t r, g, b;
    tarsel::expandRgb(pixels[i], tarsel::FORMAT_565, r, g, b);
    const uint8_t* want = &reference.rgb[static_cast<size_t>(i) * 3];
    if (r != want[0] || g != want[1] || b != want[2]) ++differing;
  }
  return differing;
}

int keyColouredPixels() {
  const auto* pixels = reinterpret_cast<const uint16_t*>(tarsel::imageSlot(meadowlex::SLOT_FRAME)->pixels);
  int count = 0;
  for (int i = 0; i < kSceneWidth * kSceneHeight; ++i) count += pixels[i] == tarsel::colourKey() ? 1 : 0;
  return count;
}

// ---- engine set-up ----

class ShippedScene : public ::testing::TestWithParam<Scene> {
 protected:
  void SetUp() override {
    gfxtest::resetGraphicsCore();
    // Pack names are relative to the program folder: the shipped data/ is linked here.
    std::error_code ignored;
    fs::remove("data", ignored);  // only ever our own link
    fs::create_directory_symlink(fs::absolute(environment("MEADOWLEX_DATA")), "data", ignored);
    tarsel::setImageSlotCount(1200);
    tarsel::setFontCount(3);
    ASSERT_TRUE(tarsel::allocateImageTable());
    ASSERT_TRUE(tarsel::allocateFontTable());
    tarsel::setScreenMode(kSceneWidth, kSceneHeight, 16, 1);
    tarsel::setPixelFormat(tarsel::FORMAT_565);
    tarsel::setStandardColours();
    ASSERT_TRUE(loadSceneAssets());
    clearMissingSprites();
  }
  void TearDown() override { gfxtest::resetGraphicsCore(); }
};

// ---- tests ----

TEST_P(ShippedScene, MatchesItsReference) {
  const Scene& scene = GetParam();
  tarsel::fillImage(meadowlex::SLOT_FRAME, tarsel::colourBlack(), 0);
  scene.draw();
  EXPECT_EQ(missingSprites(), std::vector<uint32_t>{}) << "sprites drawn without an image";
  EXPECT_EQ(keyColouredPixels(), 0) << "the colour key shows on screen";

  const fs::path reference = referencePath(scene.name);
  if (environment("MEADOWLEX_UPDATE_SCENES") == "1") {
    fs::create_directories(reference.parent_path());
    ASSERT_TRUE(tarsel::saveImagePng(meadowlex::SLOT_FRAME, reference.c_str()));
    GTEST_SKIP() << "wrote the reference " << reference;
  }
  const RgbImage expected = readPng(reference);
  ASSERT_GT(expected.width, 0) << "no readable reference " << reference
                               << " (MEADOWLEX_UPDATE_SCENES=1 writes it)";
  ASSERT_EQ(expected.width, kSceneWidth);
  ASSERT_EQ(expected.height, kSceneHeight);
  const int differing = differingPixels(expected);
  if (differing > 0) {
    const fs::path rendered = fs::absolute(std::string(scene.name) + ".png");
    tarsel::saveImagePng(meadowlex::SLOT_FRAME, rendered.c_str());
    FAIL() << differing << " pixels differ from " << reference << "; the rendered scene is " << rendered;
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, ShippedScene, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

}  // namespace
