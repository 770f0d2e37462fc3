// The playfield's pieces, shared by its source files only: the board
// (playfield_board.cpp), the hidden-word list (playfield_words.cpp), the
// petals and flying letters (playfield_effects.cpp) and the frame, HUD, intro
// and message box (playfield.cpp). Not for use outside the playfield.
#pragma once

#include <cstdint>

#include "game/game_state.h"
#include "gfx/draw.h"
#include "gfx/font.h"

namespace meadowlex::playfield {

// The display scale factor of this game's layout.
constexpr int kLayoutScale = 1;
constexpr int kFullBloom = 200;
// Rows of the backdrop above the ground strip that the word list sits on.
constexpr int kSkyRows = 264;

// Draw mode of silhouettes drawn through a mask (shadows, glows, petals).
constexpr uint8_t kMaskSilhouette = tarsel::DRAW_ALPHA | tarsel::DRAW_SILHOUETTE;
// Text flags of centred, shadowed texts.
constexpr uint8_t kCentredShadowed = tarsel::TEXT_CENTRE | tarsel::TEXT_SHADOW;

// Milliseconds from then to now, negative when then lies ahead (wrap-safe).
int32_t msSince(uint32_t then);

// Draws the board of the running level: stems (advancing growth), heads in
// rings with sway, the selected heads with their glow, the links; defines
// each lettered flower's touch region.
void drawBoard(bool lettersShown);
// Forgets the growth sound timing and every cell's tap point.
void resetBoard();
// The middle of the touch region the board defined for cell (x, y) this
// frame; false when it defined none.
bool boardTapPoint(int x, int y, int& pointX, int& pointY);
// Forgets the tap points (the regions are disabled at the start of a frame).
void clearTapPoints();

// Draws the hidden-word list and moves the words flying off it.
void drawWordList(bool lettersShown);

// Draws and moves every falling petal.
void updatePetals();

}  // namespace meadowlex::playfield
