// Test scenes: the shipped art drawn into the frame slot (SLOT_FRAME) through
// the engine's own calls, at the positions and with the draw modes the game's
// screens use, in one fixed game state per scene (no clock, no random
// numbers), so that every run gives the same pixels.
//
// The engine must be up before use: the slot and font tables allocated, the
// screen mode 240 x 320 x 16 in the 5-6-5 family, the game's colour key set,
// and "data/" reachable from the working folder.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/image.h"

namespace meadowlex::scenes {

constexpr int kSceneWidth = 240;
constexpr int kSceneHeight = 320;
// Elapsed time of the frozen frame: picks the animation frames that follow the clock.
constexpr uint32_t kSceneNowMs = 12345;

// Text flags of headings, labels and messages; the draw mode of shadows and glows.
constexpr uint8_t kShadowedCentred = tarsel::TEXT_CENTRE | tarsel::TEXT_SHADOW;
constexpr uint8_t kMaskSilhouette = tarsel::DRAW_ALPHA | tarsel::DRAW_SILHOUETTE;

// Loads the four packs, cuts every sprite and defines the game font, in the
// order of the game's asset loading; creates SLOT_FRAME as the 16-bit target.
// False when a pack or a definition fails.
bool loadSceneAssets();

// Sprite ids drawn since the last clearMissingSprites that held no image.
const std::vector<uint32_t>& missingSprites();
void clearMissingSprites();

// drawImage that records a sprite id without an image as missing.
void drawSprite(uint32_t id, int32_t x, int32_t y, uint8_t mode, tarsel::Colour colour, int16_t percent);

// ---- the scenes ----

// Title screen: tiled background, falling flowers, logo, strip, menu, version.
void drawTitleScene();
// Play screen: a 4 x 4 board mid-level with the word "Lit" being traced.
void drawPlayScene();
// The play scene as the game ends, under the message box with two lines.
void drawMessageScene();
// Instruction pages 1 and 2: wrapped texts beside the desktop pictures.
void drawInstructionsScene();
void drawInstructionsSecondPage();

}  // namespace meadowlex::scenes
