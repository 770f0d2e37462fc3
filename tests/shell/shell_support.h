// Shared set-up of the shell tests: a headless host with a virtual clock, a
// small frame buffer in slot 0 (5-6-5, the game's colour key), the touch
// regions, the input queues, and the screen manager, the keyboard and the
// files back at their start. Tile images are made in the test, so the checks
// know every pixel they read.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "app/application.h"
#include "app/input.h"
#include "app/touch.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "platform/headless/headless_host.h"
#include "shell/name_entry.h"
#include "shell/screen_manager.h"
#include "storage/files.h"

namespace meadowlex::shelltest {

using tarsel::Colour;

inline void resetShellModules() {
  resetScreenManager();
  resetKeyboard();
  tarsel::resetInput();
  tarsel::resetRegions();
  tarsel::resetFontState();
  tarsel::resetImageState();
  tarsel::resetDisplayState();
  tarsel::resetFilesForTests();
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarsel::setHost(&host_);
    host_.setTickCount(1000);
    resetShellModules();
    tarsel::setProgramDirectory(std::filesystem::current_path().string().c_str());
    tarsel::setSaveDirectory("");
    // The logical screen: pointer positions are clamped to it.
    tarsel::setScreenMode(240, 320, 16, 1);
    tarsel::setPointerBounds(240, 320);
    tarsel::setImageSlotCount(1200);
    ASSERT_TRUE(tarsel::allocateImageTable());
    tarsel::setPixelFormat(5);
    tarsel::setStandardColours();
    tarsel::setColourKey(128, 0, 168);
    tarsel::setRegionCount(120);
    ASSERT_TRUE(tarsel::allocateRegions());
  }
  void TearDown() override {
    resetShellModules();
    tarsel::setHost(nullptr);
  }
  // Makes slot 0 a width x height frame filled with colour, as the target.
  static void makeFrame(uint16_t width, uint16_t height, Colour colour) {
    ASSERT_TRUE(tarsel::createImage(0, width, height, 16));
    tarsel::fillImage(0, colour, 0);
    tarsel::setTarget(0);
  }
  // A width x height image in slot filled with colour and a fully opaque mask.
  static void makeSolidImage(uint32_t slot, uint16_t width, uint16_t height, Colour colour) {
    ASSERT_TRUE(tarsel::createImage(slot, width, height, 16));
    tarsel::fillImage(slot, colour, 0);
    ASSERT_TRUE(tarsel::createMask(slot, width, height));
    tarsel::ImageSlot* image = tarsel::imageSlot(slot);
    for (int i = 0; i < image->maskBytes; ++i) image->mask[i] = 255;
  }
  static Colour pixel(int x, int y) {
    Colour out = 0;
    return tarsel::getPixel(out, x, y);
  }
  // Moves the stylus to (x, y) and presses or releases button 0 there.
  static void pressAt(int x, int y) {
    tarsel::pointerMoved(x, y);
    tarsel::pointerDown(0);
  }
  static void releaseAt(int x, int y) {
    tarsel::pointerMoved(x, y);
    tarsel::pointerUp(0);
  }
  tarsel::HeadlessHost host_;
};

}  // namespace meadowlex::shelltest
