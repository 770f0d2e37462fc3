// The course of a game in time: starting or continuing it, the level intro
// that ends with the level's generation, the clock, the end of a level with
// skipped levels and their bonus, the end of the game and the reveal of the
// missed words, and the pending points counted into the score. The drawing
// of the intro and the HUD belongs to the play screen, which calls these
// operations every frame.
#pragma once

#include <cstdint>

namespace meadowlex {

constexpr int kIntroSteps = 25;         // the intro ends after step 25 (26 x 100 ms)
constexpr uint32_t kStepMs = 100;
constexpr int kIntroClockFill = 3;

// What the play screen must do after gameStep.
enum GameStepAction : int {
  STEP_PLAY = 0,          // nothing special
  STEP_SHOW_MESSAGE = 1,  // draw the game-over message box and gameOverMessage
  STEP_LEAVE = 2,         // the end sequence is over: go to the game-over screen
};

// Module state outside GameState (not saved).
struct ProgressState {
  int16_t introStep;
  uint8_t introSoundPlayed;
  int16_t lastTickHalf;
  uint8_t clockHeld;     // a screen over the game holds the clock
  uint32_t clockHeldAt;  // since when (elapsedMs)
};

const ProgressState& progressState();
// Starts a new game at the state's difficulty, or continues the saved game
// (a new game when it cannot be loaded); the saved game is invalidated.
void startGame(bool continueSaved);
// The intro's share of a frame while the level is not running: fills the
// clock bar and every 100 ms advances the intro; after 26 steps paints the
// backdrop, generates the level and starts it.
void introFrameStep();
// Plays "NewLevel.wav" the first time it is asked in an intro.
void playIntroSoundOnce();
// The per-frame game logic: the end sequence, the level's completion and the
// clock. Returns what the play screen must show or do.
GameStepAction gameStep();
// Holds the level's clock from now, for a screen shown over the game (pause,
// menu). Nothing when already held.
void holdClock();
// Ends the hold when there is one: the clock unit that was running goes on
// for what was left of it when the hold began (a level that started during
// the hold starts its first unit now).
void releaseClock();
// Ends the game with message and code (0 time-out or quit, 1 saved); pending
// points are credited at once. Nothing when the game is already over.
void endGame(const char* message, int code);
// Moves a tenth of the pending points (at least 1) into the score.
void creditScore();
// The warning ticks over the last 22 clock units (called by the HUD).
void clockWarningStep();
// Levels skipped when a level ends with clock units left: 0 to 3.
int skippedLevels(int clock);
// Bonus points for skipping skipped levels after level.
int32_t skipBonus(int level, int skipped);
// Module state back to its start (tests).
void resetProgressState();

}  // namespace meadowlex
