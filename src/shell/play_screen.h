// The play screen (In Game, screen 0) and its one-frame bridge, the Game
// Intro (screen 6). Each frame the play screen reads the hardware keys, draws
// the playfield, runs the game step and turns one stylus event and the held
// stylus into word tracing: a press on a flower selects it (or cuts the
// selection back), dragging across neighbours adds them, lifting the stylus
// after a drag completes the word, and a press on the word bar or of the
// second button completes or rejects it. The score bar and the hardware keys
// open the in-game menu and the pause screen.
#pragma once

#include <cstdint>

namespace meadowlex {

// Drag state (not saved): the stylus is held, letters it added since the
// press, the cell leaning with the stylus (-1: none) and where the last
// letter was added.
struct DragState {
  uint8_t dragging;
  int16_t dragAdded;
  int16_t dragAnchorX;
  int16_t dragAnchorY;
  int16_t lastDragX;
  int16_t lastDragY;
};

// Enter handler of screen 0: with arg 1 continues the saved game (a new game
// when there is none); with 0 (back from pause or menu) resumes. Returns true.
bool enterPlayScreen(uint8_t arg);
// Frame handler of screen 0: keys, playfield, flying letters, game step (the
// end message or the change to the game-over screen), then input.
void playFrame();
// Enter handler of screen 6: starts a new game at the chosen difficulty. True.
bool enterIntroScreen(uint8_t arg);
// Frame handler of screen 6: one playfield frame, one pointer event dropped,
// then on to the play screen.
void introScreenFrame();
// Reads the key queue: releasing Mail (engine key 11) or P pauses; Escape,
// iTask (26) or F1 opens the in-game menu; other keys are dropped.
void pollGameKeys();
// Goes to the pause screen, as the pause key does, while a game is being
// played on the play screen (not over); anywhere else nothing changes.
// Returns true when it paused.
bool pauseWhilePlaying();
// The drag state (tests and the state snapshot).
const DragState& dragState();
// Drag state back to its start (tests).
void resetPlayScreen();

}  // namespace meadowlex
