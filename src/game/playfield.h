// The playfield: everything the play screen shows of the game record, and
// the animation that goes with drawing it each frame (flowers growing,
// swaying and wilting, hidden words flying off, petals falling, letters
// flying). Drawing the board defines the flowers' touch regions again every
// frame (region x + 5 y for cell (x, y)). The shell's screens decide when the
// playfield is drawn and what the input does; nothing here switches screens.
#pragma once

#include "game/game_state.h"

namespace meadowlex {

// A point on the screen, in pixels.
struct ScreenPoint {
  int x;
  int y;
};

// One frame without the flying letters: the backdrop, then the board, the
// HUD, the word list and the petals while the level runs, or the level intro
// (which advances the intro and, at its end, generates the level).
// lettersShown is false behind the pause and menu boxes: every letter is
// covered and no hint is shown.
void introAndBoardFrame(bool lettersShown);
// Moves and draws every group of flying letters; a group that has arrived
// releases a petal per letter and is freed.
void updateFlyingLetters();
// introAndBoardFrame, then updateFlyingLetters.
void drawPlayfield(bool lettersShown);
// The score (crediting pending points), the clock bar, the selection on the
// word bar and the clock's warning ticks.
void drawHud();
// The end-of-game message: a message box and gameOverMessage in the middle.
void drawGameOverMessage();
// The dark nine-part box of columns x trunc(rows x 1.4) tiles, centred on
// x = 120 when centreX is non-zero, else on half the layout width, raised by
// trunc(lift x 1.4) pixels.
void drawMessageBox(int columns, int rows, int centreX, int lift);
// The point a tap should use to hit board cell (x, y) (the middle of its
// touch region); false when the cell has no region this frame.
bool cellTapPoint(int x, int y, int& pointX, int& pointY);
// Module state back to its start (tests).
void resetPlayfield();

// ---- the layout and motion rules the drawing uses ----

// Base position of board cell (x, y) in the current board shape: the head's
// top-left before sway, drop and growth.
ScreenPoint cellBase(int x, int y);
// Top-left of hidden-word slot k in a list of hiddenTotal words (before the
// fly-off offset).
ScreenPoint wordSlotPosition(int k, int hiddenTotal);
// Pixels of the clock bar shown for clock (0 when the clock is empty).
int clockBarWidth(int clock);
// One frame of a flower's sway in board row: moves sway by its velocity and
// turns the velocity at the row's limits.
void swayStep(BoardCell& cell, int row);
// One spring pull of a flying letter's coordinate towards target.
void springStep(float& position, float& velocity, float target);

}  // namespace meadowlex
