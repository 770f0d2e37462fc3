// Shared set-up of the graphics tests: a fresh slot table in 5-6-5 with the
// game's colour key, and every module of the graphics core back at its start
// state afterwards.
#pragma once

#include <gtest/gtest.h>

#include "gfx/display.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/pack.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/program_folder.h"
#include "platform/window.h"
#include "storage/files.h"

namespace gfxtest {

inline void resetGraphicsCore() {
  tarsel::resetFontState();
  tarsel::resetImageState();
  tarsel::resetDisplayState();
  tarsel::resetPackState();
  tarsel::resetFilesForTests();
  tarsel::resetClock();
  tarsel::resetWindowState();
  tarsel::resetProgramFolder();
  tarsel::setHost(nullptr);
}

class GfxCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGraphicsCore();
    tarsel::setImageSlotCount(1200);
    ASSERT_TRUE(tarsel::allocateImageTable());
    tarsel::setPixelFormat(5);
    tarsel::setStandardColours();
    tarsel::setColourKey(128, 0, 168);
  }
  void TearDown() override { resetGraphicsCore(); }
};

}  // namespace gfxtest
