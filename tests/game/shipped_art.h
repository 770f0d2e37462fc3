// The shipped art as the play screen draws with it, for the tests and the
// benchmarks: the packs loaded and cut into the game's sprites and font.
#pragma once

#include "game/assets.h"
#include "gfx/display.h"
#include "gfx/image.h"
#include "gfx/pack.h"
#include "shell/asset_table.h"

namespace meadowlex::testing {

// Loads the shipped graphics, font and desktop packs and cuts the sprites and the font as
// start-up does; false when a pack does not load.
inline bool loadShippedArt() {
  tarsel::setColourKey(128, 0, 168);
  if (!tarsel::loadImagePack(SLOT_SHEET, kGraphicsPackName, kPackLoadFlags)) return false;
  tarsel::setTarget(0);
  defineSpritesOfPack(SpritePack::Graphics, SLOT_SHEET, true, nullptr);
  tarsel::freeImage(SLOT_SHEET);
  if (!tarsel::loadImagePack(SLOT_SHEET, kFontPackName, kPackLoadFlags)) return false;
  defineGameFont(SLOT_SHEET);
  tarsel::freeImage(SLOT_SHEET);
  if (!tarsel::loadImagePack(SLOT_DESKTOP, kDesktopPackName, kPackLoadFlags)) return false;
  tarsel::setTarget(0);
  return true;
}

}  // namespace meadowlex::testing
