/*
 * Runs a game through time: startGame loads or resets the shared GameState, introFrameStep fills
 * the clock and, after the intro steps, generates and starts a level, and gameStep then drives
 * level completion, the clock and the end sequence once per kStepMs. Besides GameState, the
 * operations share the file-level ProgressState, which holds the intro step, the warning-tick
 * memory and the clock hold. holdClock and releaseClock shift lastClockTime so that a paused
 * interval does not count. After endGame, gameOverTime paces the message, the reveal of each
 * missed word and the final STEP_LEAVE.
 */
#include "game/progress.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

#include "app/application.h"
#include "game/board.h"
#include "game/effects.h"
#include "game/game_sounds.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/saved_game.h"
#include "game/tracing.h"

namespace meadowlex {

// --- constants ---

namespace {

// Thresholds for skippedLevels: clock 96 to 115 skips 1 level, 116 to 135 skips 2, and 136 or more
// skips 3.
constexpr int kNoSkipClock = 95;
constexpr int kSkipTwoClock = 116;
constexpr int kSkipThreeClock = 136;
// Indexed by skipped - 1, as are the messages below.
constexpr float kSkipFactors[] = {1.0f, 2.2f, 3.4f};
constexpr const char* kSkipMessages[] = {"Skip a Level!", "Skip 2 Levels!", "Skip 3 Levels!"};
// The bonus is rounded down to a multiple of this.
constexpr int32_t kBonusRounding = 50;
// Measured from gameOverTime: the message shows for the first 2000 ms, and the first missed word
// is revealed after 3500 ms. Each reveal adds 1500 ms to gameOverTime, so the next reveal comes
// 1500 ms later.
constexpr uint32_t kMessageMs = 2000;
constexpr uint32_t kFirstRevealMs = 3500;
constexpr uint32_t kRevealIntervalMs = 1500;
constexpr uint32_t kLeaveMs = 3000;
// Warning ticks sound only while the clock is between 2 and 21 inclusive.
constexpr int kTickFirstClock = 21;
constexpr int kTickLastClock = 2;
// The first level of difficulty d is 7 * (d - 1): 0, 7 or 14.
constexpr int kLevelsPerDifficulty = 7;

// --- module state ---

constexpr ProgressState kInitialProgress = {0, 0, -1, 0, 0};
// Reset by startGame and resetProgressState; it is not part of the saved game.
ProgressState progress = kInitialProgress;

// --- internal helpers ---

// Milliseconds from then to now, negative when then lies ahead (wrap-safe).
int32_t msSince(uint32_t then) { return static_cast<int32_t>(tarsel::elapsedMs() - then); }

void startNewGame(GameState& game) {
  // Clamped first because the starting level below is derived from it.
  game.difficulty = static_cast<int16_t>(std::clamp<int>(game.difficulty, 1, 3));
  game.levelRunning = 0;
  game.selectionLength = 0;
  game.score = 0;
  game.pendingScore = 0;
  game.wordsFound = 0;
  game.extraWords = 0;
  game.extraWordsThisLevel = 0;
  game.clock = 0;
  // No hidden words until the first level is generated: a previous game's
  // words must not be revealed or counted behind the first intro.
  game.hiddenRemaining = 0;
  game.hiddenTotal = 0;
  std::memset(game.currentText, 0, sizeof game.currentText);
  game.level = static_cast<int16_t>(kLevelsPerDifficulty * game.difficulty - kLevelsPerDifficulty);
}

// Reveals the first word still hidden; a state with no such slot left (a
// damaged continue) ends the reveal instead of repeating it.
void revealMissedWord(GameState& game) {
  clearSelection(false);
  playGameSound(SOUND_FAILED_WORD, 0);
  // Takes the first hidden slot in array order.
  const int16_t* found = std::find(std::begin(game.wordState), std::end(game.wordState), WORD_HIDDEN);
  if (found == std::end(game.wordState)) {
    game.hiddenRemaining = 0;
    return;
  }
  const int k = static_cast<int>(found - std::begin(game.wordState));
  harvestWord(k);
  // A positive state makes drawWordList fly the word off the list.
  game.wordState[k] = 1;
  game.wordValue[k] = 0;
  --game.hiddenRemaining;
  // Pushes the next reveal 1500 ms further back. This leaves msSince at about 2000, so the message
  // phase does not return.
  game.gameOverTime += kRevealIntervalMs;
}

// Called every frame once the game is over. Words are revealed only when the clock has run out
// (clock below 1); a game ended with time left goes straight to waiting for 3000 ms and for every
// petal to settle.
GameStepAction gameOverStep(GameState& game) {
  if (msSince(game.gameOverTime) < static_cast<int32_t>(kMessageMs)) return STEP_SHOW_MESSAGE;
  if (game.hiddenRemaining > 0 && game.clock < 1) {
    if (msSince(game.gameOverTime) > static_cast<int32_t>(kFirstRevealMs)) revealMissedWord(game);
    return STEP_PLAY;
  }
  if (msSince(game.gameOverTime) > static_cast<int32_t>(kLeaveMs) && activePetals() == 0) return STEP_LEAVE;
  return STEP_PLAY;
}

void finishLevel(GameState& game) {
  // Derived from the clock left over; for example, clock 120 gives 2.
  const int skipped = skippedLevels(game.clock);
  if (skipped > 0) {
    playGameSound(SOUND_SKIP, 0);
    launchLetters(kSkipMessages[skipped - 1], true);
    game.pendingScore += skipBonus(game.level, skipped);
  }
  game.levelRunning = 0;
  // Advances past the finished level and any skipped ones, saturating at the int16_t maximum. With
  // levelRunning at 0, the next frames run the intro.
  game.level = static_cast<int16_t>(std::min<int>(game.level + skipped + 1, std::numeric_limits<int16_t>::max()));
}

// The clock stops once the game is over, so a game ended with time left
// cannot turn into the reveal of missed words while it waits to leave.
void runClock(GameState& game) {
  if (game.gameOver != 0 || game.levelRunning == 0 || game.hiddenRemaining <= 0) return;
  // clockStep is the number of milliseconds per clock unit.
  if (msSince(game.lastClockTime) <= game.clockStep) return;
  --game.clock;
  game.lastClockTime = tarsel::elapsedMs();
  // The clock reaches -1 here, which is what lets gameOverStep start the reveal.
  if (game.clock < 0) endGame("Out of Time!", 0);
}

}  // namespace

// --- operations ---

const ProgressState& progressState() { return progress; }

void startGame(bool continueSaved) {
  GameState& game = gameState();
  // loadGame is tried only when continuing, but the saved game is invalidated in every case.
  const bool continued = continueSaved && loadGame();
  invalidateSavedGame();
  if (!continued) startNewGame(game);
  progress = kInitialProgress;
  updateMatches(game.currentText);
  paintLevelBackdrop(game.level);
  // Both timers start now, so time spent before the game does not count as a step or a clock unit.
  game.lastStepTime = tarsel::elapsedMs();
  game.lastClockTime = game.lastStepTime;
  game.gameOver = 0;
}

void introFrameStep() {
  GameState& game = gameState();
  if (game.levelRunning != 0) return;
  // The fill runs every frame, not every step, and caps at kMaxClock.
  if (game.clock < kMaxClock) game.clock = static_cast<int16_t>(std::min(game.clock + kIntroClockFill, kMaxClock));
  if (msSince(game.lastStepTime) <= static_cast<int32_t>(kStepMs)) return;
  game.lastStepTime = tarsel::elapsedMs();
  // Returns while the step is 25 or less, so the level starts on the 26th step.
  if (++progress.introStep <= kIntroSteps) return;
  paintLevelBackdrop(game.level);
  generateLevel(game.level);
  progress.introStep = 0;
  // The level's first clock unit counts from its start, not from the intro.
  game.lastClockTime = tarsel::elapsedMs();
  game.levelRunning = 1;
  game.extraWordsThisLevel = 0;
  // Cleared when the level starts, so the next intro plays the sound again.
  progress.introSoundPlayed = 0;
  game.clock = kMaxClock;
}

void playIntroSoundOnce() {
  if (progress.introSoundPlayed != 0) return;
  progress.introSoundPlayed = 1;
  playGameSound(SOUND_NEW_LEVEL, 0);
}

GameStepAction gameStep() {
  GameState& game = gameState();
  GameStepAction action = STEP_PLAY;
  // The end sequence is checked every frame, even while no level is running.
  if (game.gameOver != 0) action = gameOverStep(game);
  if (game.levelRunning == 0 || msSince(game.lastStepTime) <= static_cast<int32_t>(kStepMs)) return action;
  game.lastStepTime = tarsel::elapsedMs();
  // A level is finished only once every hidden word is gone and every flying-letter group has
  // burst, and never after the game is over.
  if (game.gameOver == 0 && game.hiddenRemaining < 1 && activeLetterGroups() == 0) finishLevel(game);
  runClock(game);
  return action;
}

void holdClock() {
  // A second hold keeps the first start time.
  if (progress.clockHeld != 0) return;
  progress.clockHeld = 1;
  progress.clockHeldAt = tarsel::elapsedMs();
}

void releaseClock() {
  if (progress.clockHeld == 0) return;
  progress.clockHeld = 0;
  GameState& game = gameState();
  // The part of the current clock unit already used before the hold. For example, with
  // lastClockTime 1000, a hold at 1300 and a release at 5000, lastClockTime becomes 4700. A level
  // started during the hold has lastClockTime after clockHeldAt; the negative value is clamped to
  // 0, so its unit starts now.
  const int32_t played = static_cast<int32_t>(progress.clockHeldAt - game.lastClockTime);
  game.lastClockTime = tarsel::elapsedMs() - static_cast<uint32_t>(std::max(played, 0));
}

void endGame(const char* message, int code) {
  GameState& game = gameState();
  if (game.gameOver != 0) return;
  // The memset plus a copy of at most capacity - 1 keeps the message terminated.
  std::memset(game.gameOverMessage, 0, sizeof game.gameOverMessage);
  if (message != nullptr) std::strncpy(game.gameOverMessage, message, kMessageCapacity - 1);
  game.score += game.pendingScore;
  game.pendingScore = 0;
  game.gameOver = 1;
  game.gameOverCode = static_cast<int8_t>(code);
  game.gameOverTime = tarsel::elapsedMs();
}

void creditScore() {
  GameState& game = gameState();
  if (game.pendingScore == 0) return;
  // Integer division truncates toward zero: 37 credits 3, while 7 gives 0 and so credits all 7. A
  // negative pending value moves toward 0 the same way.
  int32_t credit = game.pendingScore / 10;
  if (credit == 0) credit = game.pendingScore;
  game.pendingScore -= credit;
  // The score never drops below 0.
  game.score = std::max(0, game.score + credit);
}

void clockWarningStep() {
  const GameState& game = gameState();
  if (game.levelRunning == 0 || game.clock > kTickFirstClock || game.clock < kTickLastClock) {
    // Forgetting the last tick makes the first unit inside the window always sound.
    progress.lastTickHalf = -1;
    return;
  }
  // One tick per two clock units, alternating: clock 21 gives half 10 and SOUND_TIME_A, and clock
  // 19 gives half 9 and SOUND_TIME_B.
  const auto half = static_cast<int16_t>(game.clock / 2);
  if (half == progress.lastTickHalf) return;
  progress.lastTickHalf = half;
  playGameSound(half % 2 == 0 ? SOUND_TIME_A : SOUND_TIME_B, 0);
}

int skippedLevels(int clock) {
  if (clock <= kNoSkipClock) return 0;
  if (clock < kSkipTwoClock) return 1;
  if (clock < kSkipThreeClock) return 2;
  return 3;
}

int32_t skipBonus(int level, int skipped) {
  if (skipped < 1 || skipped > 3) return 0;
  // Uses the word count of the last skipped level, level + skipped. For example, 5 words and
  // skipped 2 give 350 * 2.2 = 770, rounded down to 750.
  const int words = levelWords(level + skipped).words;
  const auto points = static_cast<int32_t>(static_cast<float>((words + 2) * kBonusRounding) * kSkipFactors[skipped - 1]);
  return points / kBonusRounding * kBonusRounding;
}

void resetProgressState() { progress = kInitialProgress; }

}  // namespace meadowlex
