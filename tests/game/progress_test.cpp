#include <cstring>
#include <string>
#include <vector>

#include "game/effects.h"
#include "game/game_sounds.h"
#include "game/level.h"
#include "game/progress.h"
#include "game/saved_game.h"
#include "game/tracing.h"
#include "game_support.h"

namespace meadowlex::testing {
namespace {

class ProgressTest : public GameTest {
 protected:
  // Runs frames of 25 ms as the play screen would, until the intro is over.
  void runIntro() {
    for (int frame = 0; frame < 200 && gameState().levelRunning == 0; ++frame) {
      host_.advance(25);
      introFrameStep();
      gameStep();
    }
    ASSERT_EQ(gameState().levelRunning, 1);
  }
  // Finds every hidden word by tracing its path.
  void findAllWords() {
    GameState& game = gameState();
    for (int k = 0; k < game.hiddenTotal; ++k) {
      if (game.wordState[k] != WORD_HIDDEN) continue;
      for (int i = 0; i < wordTextLength(game, k); ++i) selectCell(game.wordPathX[k][i], game.wordPathY[k][i]);
      completeWord(true);
    }
  }
  void clearFlyingLetters() {
    for (LetterGroup& group : gameState().letterGroups) group.count = 0;
  }
};

TEST_F(ProgressTest, CreditScoreCountsUpByTenths) {
  GameState& game = gameState();
  game.pendingScore = 25;
  std::vector<int32_t> credits;
  while (game.pendingScore != 0) {
    const int32_t before = game.score;
    creditScore();
    credits.push_back(game.score - before);
  }
  // 25, 23 and 21 give 2 each; 19 down to 10 give 1; the last 9 go at once.
  std::vector<int32_t> expected = {2, 2, 2};
  expected.insert(expected.end(), 10, 1);
  expected.push_back(9);
  EXPECT_EQ(credits, expected);
  EXPECT_EQ(game.score, 25);
  game.pendingScore = 9;
  creditScore();
  EXPECT_EQ(game.score, 34);
  EXPECT_EQ(game.pendingScore, 0);
  game.pendingScore = -100;  // the score never goes below zero
  creditScore();
  EXPECT_EQ(game.score, 24);
  game.score = 3;
  game.pendingScore = -9;
  creditScore();
  EXPECT_EQ(game.score, 0);
}

TEST_F(ProgressTest, SkipThresholdsAndBonus) {
  struct Case { int clock, skipped; };
  for (const Case c : {Case{0, 0}, Case{95, 0}, Case{96, 1}, Case{115, 1}, Case{116, 2}, Case{135, 2}, Case{136, 3},
                       Case{165, 3}}) {
    EXPECT_EQ(skippedLevels(c.clock), c.skipped) << c.clock;
  }
  EXPECT_EQ(skipBonus(0, 3), 1000);
  EXPECT_EQ(skipBonus(0, 1), 250);   // W(1) = 3: 5 x 50 x 1.0
  EXPECT_EQ(skipBonus(0, 2), 650);   // W(2) = 4: 6 x 50 x 2.2 = 660, rounded down to 650
  EXPECT_EQ(skipBonus(62, 3), 1850);  // W(63) = 9: 11 x 50 x 3.4 = 1870, rounded down to 1850
  EXPECT_EQ(skipBonus(5, 0), 0);
}

TEST_F(ProgressTest, NewGamesStartAtTheirDifficultysLevel) {
  for (const auto& [difficulty, level] : std::vector<std::pair<int, int>>{{1, 0}, {2, 7}, {3, 14}}) {
    GameState& game = gameState();
    game.difficulty = static_cast<int16_t>(difficulty);
    game.score = 99;
    game.gameOver = 1;
    game.hiddenRemaining = game.hiddenTotal = 5;  // left over from an earlier game
    startGame(false);
    EXPECT_EQ(game.hiddenRemaining, 0);
    EXPECT_EQ(game.hiddenTotal, 0);
    EXPECT_EQ(game.level, level);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.levelRunning, 0);
    EXPECT_EQ(game.gameOver, 0);
    EXPECT_EQ(game.clock, 0);
  }
}

TEST_F(ProgressTest, IntroFillsTheClockThenGeneratesTheLevel) {
  loadShippedLists();
  GameState& game = gameState();
  game.difficulty = 1;
  startGame(false);
  host_.advance(25);
  introFrameStep();
  EXPECT_EQ(game.clock, 3);
  EXPECT_EQ(progressState().introStep, 0);
  const uint32_t start = tarsel::elapsedMs();
  runIntro();
  // 26 steps of just over 100 ms each.
  EXPECT_GE(tarsel::elapsedMs() - start, 26u * 100u);
  EXPECT_LE(tarsel::elapsedMs() - start, 26u * 125u);
  EXPECT_EQ(game.clock, kMaxClock);
  EXPECT_GE(game.hiddenTotal, 3);
  EXPECT_EQ(progressState().introStep, 0);
  playIntroSoundOnce();
  playIntroSoundOnce();
  EXPECT_EQ(playedSounds(), std::vector<uint32_t>{SOUND_NEW_LEVEL});
}

TEST_F(ProgressTest, FastLevelSkipsWithBonus) {
  loadShippedLists();
  GameState& game = gameState();
  game.difficulty = 1;
  startGame(false);
  runIntro();
  findAllWords();
  ASSERT_EQ(game.hiddenRemaining, 0);
  ASSERT_GT(game.clock, 135);
  const int32_t earned = game.pendingScore;
  // The level waits for the flying letters.
  host_.advance(150);
  gameStep();
  EXPECT_EQ(game.levelRunning, 1);
  clearFlyingLetters();
  host_.advance(150);
  gameStep();
  EXPECT_EQ(game.levelRunning, 0);
  EXPECT_EQ(game.level, 4);
  EXPECT_EQ(game.pendingScore, earned + 1000);
  EXPECT_EQ(playedSounds().back(), SOUND_SKIP);
  EXPECT_EQ(activeLetterGroups(), 1);  // "Skip 3 Levels!"
}

TEST_F(ProgressTest, SlowLevelMovesOnByOne) {
  loadShippedLists();
  GameState& game = gameState();
  game.difficulty = 2;
  startGame(false);
  runIntro();
  findAllWords();
  game.clock = 95;  // the last word found with 95 units left: no skip
  clearFlyingLetters();
  host_.advance(150);
  gameStep();
  EXPECT_EQ(game.level, 8);
}

TEST_F(ProgressTest, ClockRunsOutThenMissedWordsAreRevealed) {
  loadShippedLists();
  GameState& game = gameState();
  game.difficulty = 3;
  startGame(false);
  runIntro();
  game.clock = 1;
  const int total = game.hiddenRemaining;
  const uint32_t step = static_cast<uint32_t>(game.clockStep);
  host_.advance(step + 1);
  gameStep();
  EXPECT_EQ(game.clock, 0);  // still playable at 0
  EXPECT_EQ(game.gameOver, 0);
  host_.advance(step + 1);
  gameStep();
  ASSERT_EQ(game.gameOver, 1);
  EXPECT_STREQ(game.gameOverMessage, "Out of Time!");
  EXPECT_EQ(game.gameOverCode, 0);
  const uint32_t end = game.gameOverTime;
  int revealed = 0;
  std::vector<uint32_t> revealTimes;
  for (int frame = 0; frame < 2000 && game.hiddenRemaining > 0; ++frame) {
    host_.advance(25);
    const GameStepAction action = gameStep();
    if (tarsel::elapsedMs() - end < 2000) {
      EXPECT_EQ(action, STEP_SHOW_MESSAGE);
    }
    if (game.hiddenRemaining < total - revealed) {
      ++revealed;
      revealTimes.push_back(tarsel::elapsedMs() - end);
    }
  }
  EXPECT_EQ(revealed, total);
  ASSERT_GE(revealTimes.size(), 2u);
  EXPECT_GT(revealTimes[0], 3500u);
  EXPECT_LE(revealTimes[0], 3525u + 100u);
  EXPECT_GE(revealTimes[1] - revealTimes[0], 1400u);
  for (int k = 0; k < game.hiddenTotal; ++k) EXPECT_NE(game.wordState[k], WORD_HIDDEN);
  // Then the game waits for the petals and leaves.
  for (Petal& petal : game.petals) petal.active = 0;
  host_.advance(3100);
  EXPECT_EQ(gameStep(), STEP_LEAVE);
}

TEST_F(ProgressTest, QuitWithTimeLeftRevealsNothing) {
  loadShippedLists();
  GameState& game = gameState();
  game.difficulty = 3;
  startGame(false);
  runIntro();
  game.clock = 2;
  game.pendingScore = 40;
  endGame("Quit Game", 0);
  EXPECT_EQ(game.pendingScore, 0);
  EXPECT_EQ(game.score, 40);
  endGame("Game Saved", 1);  // already over: nothing changes
  EXPECT_STREQ(game.gameOverMessage, "Quit Game");
  const int remaining = game.hiddenRemaining;
  for (Petal& petal : game.petals) petal.active = 0;
  GameStepAction action = STEP_PLAY;
  for (int frame = 0; frame < 400 && action != STEP_LEAVE; ++frame) {
    host_.advance(25);
    action = gameStep();
  }
  EXPECT_EQ(action, STEP_LEAVE);
  EXPECT_EQ(game.hiddenRemaining, remaining);
  EXPECT_EQ(game.clock, 2);
}

TEST_F(ProgressTest, WarningTicksOverTheLastUnits) {
  GameState& game = gameState();
  game.levelRunning = 1;
  for (int clock = 30; clock >= 0; --clock) {
    game.clock = static_cast<int16_t>(clock);
    clockWarningStep();
  }
  // Halves 10 down to 1: even halves tick A, odd ones B.
  std::vector<uint32_t> ticks;
  for (int half = 10; half >= 1; --half) ticks.push_back(half % 2 == 0 ? SOUND_TIME_A : SOUND_TIME_B);
  EXPECT_EQ(playedSounds(), ticks);
}

// Frames of 25 ms on the play screen for ms milliseconds (which releases a
// hold of the clock first); the clock units that passed.
int playFor(tarsel::HeadlessHost& host, uint32_t ms) {
  GameState& game = gameState();
  const int before = game.clock;
  for (uint32_t t = 0; t < ms; t += 25) {
    host.advance(25);
    releaseClock();
    gameStep();
  }
  return before - game.clock;
}

TEST_F(ProgressTest, TimeHeldByPauseOrMenuCostsNoClockTime) {
  loadShippedLists();
  GameState& game = gameState();
  game.difficulty = 1;
  startGame(false);
  runIntro();
  game.clock = 100;
  const uint32_t unit = static_cast<uint32_t>(game.clockStep);
  ASSERT_GT(unit, 300u);
  playFor(host_, unit + 150);  // one unit has passed; the next one has begun
  ASSERT_EQ(game.clock, 99);
  const uint32_t playedOfUnit = tarsel::elapsedMs() - game.lastClockTime;
  // Paused (pause, menu, its options) for longer than many units: the
  // pause screens run no game step. The frame that opens the pause still
  // runs its game step.
  holdClock();
  gameStep();
  host_.advance(20 * unit);
  holdClock();  // the pause key again from the menu keeps the first hold
  host_.advance(unit);
  // Back in the game, the unit goes on for what was left of it.
  EXPECT_EQ(playFor(host_, unit - playedOfUnit - 150), 0);
  EXPECT_EQ(playFor(host_, 300), 1);
  EXPECT_EQ(game.clock, 98);
}

TEST_F(ProgressTest, LevelStartedBehindThePauseBoxStartsItsClockOnResume) {
  loadShippedLists();
  GameState& game = gameState();
  game.difficulty = 1;
  startGame(false);
  holdClock();  // paused during the intro, which goes on behind the box
  for (int frame = 0; frame < 200 && game.levelRunning == 0; ++frame) {
    host_.advance(25);
    introFrameStep();
  }
  ASSERT_EQ(game.levelRunning, 1);
  host_.advance(10 * static_cast<uint32_t>(game.clockStep));
  EXPECT_EQ(playFor(host_, static_cast<uint32_t>(game.clockStep) - 150), 0);
  EXPECT_EQ(game.clock, kMaxClock);
  EXPECT_EQ(playFor(host_, 300), 1);
}

TEST_F(ProgressTest, ContinuedGameCanBeContinuedOnlyOnce) {
  loadShippedLists();
  GameState& game = gameState();
  game.difficulty = 2;
  startGame(false);
  runIntro();
  const int level = game.level;
  saveGame();
  ASSERT_TRUE(savedGameAvailable());
  resetGameState();
  startGame(true);
  EXPECT_EQ(game.level, level);
  EXPECT_EQ(game.levelRunning, 1);
  EXPECT_FALSE(savedGameAvailable());
  game.difficulty = 1;
  resetGameState();
  gameState().difficulty = 1;
  startGame(true);  // nothing to continue: a new game
  EXPECT_EQ(game.level, 0);
  EXPECT_EQ(game.levelRunning, 0);
}

}  // namespace
}  // namespace meadowlex::testing
