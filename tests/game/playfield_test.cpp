// The playfield drawn into the frame buffer with the shipped art: board
// geometry and touch regions, growth and wilting, the growth chimes, sway,
// the word list and its fly-off, petals, flying letters, the HUD, the covered
// letters behind the pause and menu boxes, the message box and the intro.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/random.h"
#include "game/effects.h"
#include "game/tracing.h"
#include "playfield_support.h"

namespace meadowlex::testing {
namespace {

// --- geometry ---

TEST_F(PlayfieldTest, CellBasesFollowTheShapeOfTheBoard) {
  struct Case {
    std::vector<std::string> shape;
    int x, y;
    ScreenPoint base;
  };
  const std::vector<Case> cases = {
      // Shape 0: columns 1 to 3 in use, so no 24-pixel shift; 4 rows, pitch 52.
      {{"..a..", ".aaa.", ".aaa.", "..a.."}, 2, 0, {104, 35}},
      {{"..a..", ".aaa.", ".aaa.", "..a.."}, 1, 1, {49, 87}},
      {{"..a..", ".aaa.", ".aaa.", "..a.."}, 3, 2, {150, 139}},
      // Three rows: 10 pixels lower.
      {{".aaa.", ".aaa.", ".aaa."}, 1, 0, {52, 45}},
      {{".aaa.", ".aaa.", ".aaa."}, 3, 2, {150, 149}},
      // Four columns from column 0: centred with the 24-pixel shift.
      {{"aaaa", "aaaa", "aaaa", "aaaa"}, 0, 0, {24, 35}},
      {{"aaaa", "aaaa", "aaaa", "aaaa"}, 3, 3, {171, 191}},
      // Five by five: pitch 44 both ways, upper rows leaning right.
      {{".aaa.", "aaaaa", "aaaaa", "aaaaa", ".aaa."}, 0, 1, {13, 71}},
      {{".aaa.", "aaaaa", "aaaaa", "aaaaa", ".aaa."}, 4, 4, {180, 203}},
  };
  for (const Case& c : cases) {
    plantBoard(c.shape);
    const ScreenPoint base = cellBase(c.x, c.y);
    EXPECT_EQ(base.x, c.base.x) << c.shape[0] << " cell " << c.x << "," << c.y;
    EXPECT_EQ(base.y, c.base.y) << c.shape[0] << " cell " << c.x << "," << c.y;
  }
}

TEST_F(PlayfieldTest, OnlyFlowersCarryingALetterCanBeTouched) {
  plantBoard({".ab0.", ".c.d.", ".e0f."});
  gameState().cells[1][1].selected = 1;  // 'c' is selected: still touchable
  gameState().selX[0] = 1;
  gameState().selY[0] = 1;
  gameState().selectionLength = 1;
  introAndBoardFrame(true);
  for (int y = 0; y < kBoardSize; ++y) {
    for (int x = 0; x < kBoardSize; ++x) {
      const char letter = gameState().cells[x][y].letter;
      const bool lettered = letter >= 'a' && letter <= 'z';
      const tarsel::TouchRegion* region = tarsel::regionRecord(static_cast<int16_t>(x + 5 * y));
      ASSERT_NE(region, nullptr);
      EXPECT_EQ(region->enabled != 0, lettered) << x << "," << y;
      int tapX = 0;
      int tapY = 0;
      ASSERT_EQ(cellTapPoint(x, y, tapX, tapY), lettered) << x << "," << y;
      if (!lettered) continue;
      // Sway 0: the region is (base x + 8, base y + 5) and 26 x 32 pixels.
      const ScreenPoint base = cellBase(x, y);
      EXPECT_EQ(region->rect.left, base.x + 8);
      EXPECT_EQ(region->rect.top, base.y + 5);
      EXPECT_EQ(region->rect.right - region->rect.left, 26);
      EXPECT_EQ(region->rect.bottom - region->rect.top, 32);
      EXPECT_EQ(tapX, base.x + 21);
      EXPECT_EQ(tapY, base.y + 21);
      EXPECT_EQ(tarsel::regionAt(static_cast<int16_t>(tapX), static_cast<int16_t>(tapY), false), x + 5 * y);
    }
  }
  // The flower whose word was found loses its letter and its region the next frame.
  gameState().cells[2][0].letter = 0;
  gameState().cells[2][0].useCount = 0;
  introAndBoardFrame(true);
  int tapX = 0;
  int tapY = 0;
  EXPECT_FALSE(cellTapPoint(2, 0, tapX, tapY));
  EXPECT_TRUE(cellTapPoint(1, 0, tapX, tapY));
}

TEST_F(PlayfieldTest, WordSlotsSitInRowsOfThree) {
  struct Case {
    int k, total;
    ScreenPoint at;
  };
  const Case cases[] = {
      // Under 4 words: the list starts 5 pixels lower still.
      {0, 3, {0, 274}},
      {1, 3, {78, 274}},
      {2, 3, {156, 274}},
      // Under 7: 20-pixel rows, odd rows 4 pixels to the left.
      {0, 6, {0, 269}},
      {3, 6, {-4, 289}},
      {5, 6, {152, 289}},
      // 7 and more: 16-pixel rows from y = 264.
      {0, 7, {0, 264}},
      {3, 9, {-4, 280}},
      {8, 9, {156, 296}},
      {9, 12, {-4, 312}},
  };
  for (const Case& c : cases) {
    const ScreenPoint at = wordSlotPosition(c.k, c.total);
    EXPECT_EQ(at.x, c.at.x) << c.k << " of " << c.total;
    EXPECT_EQ(at.y, c.at.y) << c.k << " of " << c.total;
  }
}

// --- growth ---

TEST_F(PlayfieldTest, FlowersRiseBloomAndWilt) {
  plantBoard({".....", ".....", "..a..", "....."});
  introAndBoardFrame(true);
  const Frame bloom = frame();
  plantBoard({".....", ".....", ".....", "....."});
  introAndBoardFrame(true);
  const Frame empty = frame();
  EXPECT_GT(differing(bloom, empty), 1000);

  plantBoard({".....", ".....", "..a..", "....."});
  BoardCell& cell = gameState().cells[2][2];
  cell.growth = 96;
  introAndBoardFrame(true);  // 98: still under ground
  EXPECT_EQ(cell.growth, 98);
  EXPECT_EQ(frame(), empty);
  EXPECT_EQ(activePetals(), 0);
  introAndBoardFrame(true);  // 100: the head starts to show, 100 pixels low
  introAndBoardFrame(true);  // 102: rising, one petal a frame
  EXPECT_EQ(cell.growth, 102);
  EXPECT_EQ(activePetals(), 1);
  EXPECT_GT(differing(frame(), empty), 0);
  while (cell.growth < 200) introAndBoardFrame(true);
  for (int frames = 0; frames < 20; ++frames) introAndBoardFrame(true);
  EXPECT_EQ(cell.growth, 200) << "a flower stays in bloom while its letter is needed";

  // Its word found: it wilts, fading out, and is gone after growth 309.
  cell.useCount = 0;
  cell.letter = 0;
  for (Petal& petal : gameState().petals) petal.active = 0;
  int frames = 0;
  while (cell.letter != kNoFlower && frames < 100) {
    introAndBoardFrame(true);
    ++frames;
    if (cell.growth == 250) {
      EXPECT_GT(differing(frame(), empty), 0) << "half faded";
    }
  }
  EXPECT_EQ(frames, 55);  // 200 to 310 in steps of 2
  EXPECT_EQ(activePetals(), 0) << "wilting flowers shed no petals";
  introAndBoardFrame(true);
  EXPECT_EQ(frame(), empty);
}

TEST_F(PlayfieldTest, GrowthChimesTakeTurnsAtMostEvery200Ms) {
  plantBoard({".....", ".abc.", ".....", "....."});
  GameState& game = gameState();
  auto surface = [&](int x) { game.cells[x][1].growth = 100; };
  surface(1);
  surface(2);
  surface(3);
  introAndBoardFrame(true);  // three flowers at once: one chime
  EXPECT_EQ(playedSounds(), (std::vector<uint32_t>{5}));
  host_.advance(200);
  surface(1);
  introAndBoardFrame(true);  // exactly 200 ms later: too soon
  EXPECT_EQ(playedSounds(), (std::vector<uint32_t>{5}));
  host_.advance(1);
  surface(2);
  introAndBoardFrame(true);
  for (const uint32_t expected : {7u, 5u}) {
    host_.advance(201);
    surface(3);
    introAndBoardFrame(true);
    EXPECT_EQ(playedSounds().back(), expected);
  }
  EXPECT_EQ(playedSounds(), (std::vector<uint32_t>{5, 6, 7, 5}));
}

// --- sway ---

TEST_F(PlayfieldTest, SwayTurnsAtTheRowLimit) {
  struct Case {
    BoardCell before;
    int row;
    float sway, velocity;
    uint8_t returning;
  };
  auto cell = [](float sway, float velocity, uint8_t returning) {
    BoardCell c{};
    c.sway = sway;
    c.swayVelocity = velocity;
    c.swayReturning = returning;
    return c;
  };
  const Case cases[] = {
      // Swinging right: speeds up by 0.005 and turns past the limit 0.5 + 0.04 (4 - row).
      {cell(0.45f, 0.1f, 1), 4, 0.55f, 0.105f, 0},
      {cell(0.45f, 0.1f, 1), 0, 0.55f, 0.105f, 1},
      {cell(0.6f, 0.1f, 1), 0, 0.7f, 0.105f, 0},
      // At top speed it speeds up no further.
      {cell(0.0f, 0.2f, 1), 2, 0.2f, 0.2f, 1},
  };
  for (const Case& c : cases) {
    BoardCell moved = c.before;
    swayStep(moved, c.row);
    EXPECT_FLOAT_EQ(moved.sway, c.sway);
    EXPECT_FLOAT_EQ(moved.swayVelocity, c.velocity);
    EXPECT_EQ(moved.swayReturning, c.returning);
  }
  // Swinging left the velocity falls by 0.005 nine times in ten; it turns
  // back past -limit.
  BoardCell left = cell(-0.6f, -0.1f, 0);
  swayStep(left, 0);
  EXPECT_FLOAT_EQ(left.sway, -0.7f);
  EXPECT_EQ(left.swayReturning, 1);
  EXPECT_TRUE(std::fabs(left.swayVelocity + 0.105f) < 1e-6f || std::fabs(left.swayVelocity + 0.1f) < 1e-6f);
}

TEST_F(PlayfieldTest, SwaySettlesIntoASwingOfAFewPixels) {
  tarsel::seedRandom(4242);
  for (int row = 0; row < kBoardSize; ++row) {
    // Levels start flowers at velocities from -0.3 to 0.3.
    for (const float start : {-0.3f, 0.0f, 0.3f}) {
      BoardCell cell{};
      cell.swayReturning = 1;
      cell.swayVelocity = start;
      float low = 0.0f;
      float high = 0.0f;
      float settledLow = 0.0f;
      float settledHigh = 0.0f;
      for (int frame = 0; frame < 20000; ++frame) {
        swayStep(cell, row);
        low = std::min(low, cell.sway);
        high = std::max(high, cell.sway);
        if (frame < 2000) continue;
        settledLow = std::min(settledLow, cell.sway);
        settledHigh = std::max(settledHigh, cell.sway);
      }
      // A fast start swings up to about 0.3^2 / (2 x 0.0045) = 10 past the
      // limit once. Then the climb is held to 0.2 a frame, which carries it
      // about 0.2^2 / 0.009 = 4.5 past the limit; the fall back from there
      // is not held and carries it a little further on the other side.
      EXPECT_GT(low, -14.0f) << row << " " << start;
      EXPECT_LT(high, 14.0f) << row << " " << start;
      EXPECT_GT(settledLow, -9.0f) << row << " " << start;
      EXPECT_LT(settledHigh, 7.0f) << row << " " << start;
      EXPECT_LT(settledLow, -3.0f) << "the flower keeps swinging both ways";
      EXPECT_GT(settledHigh, 3.0f);
    }
  }
}

// --- the word list ---

TEST_F(PlayfieldTest, FoundWordsFallOffTheList) {
  plantBoard({"....", ".ab.", "....", "...."});
  GameState& game = gameState();
  std::strcpy(game.wordText[0], "ab");
  game.hiddenTotal = 1;
  game.wordState[0] = 1;
  std::vector<int> states = {1};
  for (int frame = 0; frame < 100 && game.wordState[0] > 0; ++frame) {
    introAndBoardFrame(true);
    states.push_back(game.wordState[0]);
  }
  // Each frame adds max(1, min(25, state / 5) + 1); the fall speeds up to 26 a frame.
  const std::vector<int> start = {1, 2, 3, 4, 5, 7, 9, 11, 14, 17, 21, 26, 32, 39, 47, 57, 69, 83, 100, 121, 146, 172};
  ASSERT_GE(states.size(), start.size());
  EXPECT_EQ(std::vector<int>(states.begin(), states.begin() + static_cast<long>(start.size())), start);
  EXPECT_EQ(states[states.size() - 2], 510);  // then 536, past 528: the slot is emptied
  EXPECT_EQ(states.back(), WORD_EMPTY);
  EXPECT_EQ(game.wordText[0][0], 0);
  // An emptied slot draws nothing.
  const Frame after = frame();
  game.hiddenTotal = 0;
  introAndBoardFrame(true);
  EXPECT_EQ(frame(), after);
}

TEST_F(PlayfieldTest, CandidatesShowTheSelectionAndTheOthersGoBlank) {
  plantBoard({"....", ".ab.", ".cd.", "...."});
  GameState& game = gameState();
  hideWord(0, "abd");
  hideWord(1, "cd");
  const auto listArea = [&] { return block(frame(), 0, 270, 240, 50); };
  const auto slotArea = [&](int k) {
    const ScreenPoint at = wordSlotPosition(k, game.hiddenTotal);
    return block(frame(), std::max(at.x, 0), at.y, 78, 16);
  };
  updateMatches("");
  introAndBoardFrame(true);
  const Frame dashesOnly = listArea();
  const Frame secondWithDashes = slotArea(1);
  selectCell(1, 1);  // "A": a candidate for "abd" only (length and nothing else known)
  selectCell(2, 1);
  selectCell(2, 2);  // "Abd" is 3 letters: "cd" is too short to be it
  ASSERT_EQ(game.wordCandidate[0], 1);
  ASSERT_EQ(game.wordCandidate[1], 0);
  host_.setTickCount(2000);  // the cursor shows in the first half of each second
  introAndBoardFrame(true);
  const Frame withSelection = listArea();
  EXPECT_NE(withSelection, dashesOnly);
  EXPECT_NE(slotArea(1), secondWithDashes) << "a slot that is no candidate shows no characters";
  // The candidate's letters are drawn in yellow.
  int yellow = 0;
  for (const uint16_t pixel : slotArea(0)) yellow += pixel == tarsel::packRgb(255, 255, 80) ? 1 : 0;
  EXPECT_GT(yellow, 10);
  // The cursor blinks: half a second later it is gone.
  host_.setTickCount(2500);
  introAndBoardFrame(true);
  EXPECT_NE(listArea(), withSelection);
}

TEST_F(PlayfieldTest, LettersAndHintsAreCoveredBehindTheBoxes) {
  // Two flowers in one row, far enough apart that nothing else overlaps them.
  plantBoard({".....", ".....", ".a.b.", "....."});
  hideWord(0, "ab", 0);
  hideWord(1, "ba");
  const ScreenPoint a = cellBase(1, 2);
  const ScreenPoint b = cellBase(3, 2);
  const auto head = [&](const Frame& f, ScreenPoint base) { return block(f, base.x + 9, base.y + 8, 24, 26); };
  const auto slot = [&](const Frame& f, int k) {
    const ScreenPoint at = wordSlotPosition(k, 2);
    return block(f, at.x, at.y, 78, 16);
  };

  introAndBoardFrame(true);
  const Frame shown = frame();
  introAndBoardFrame(false);
  const Frame covered = frame();
  EXPECT_NE(head(shown, a), head(shown, b)) << "different letters look different";
  EXPECT_EQ(head(covered, a), head(covered, b)) << "the cover hides which letter is which";
  EXPECT_NE(head(covered, a), head(shown, a));
  EXPECT_NE(slot(covered, 0), slot(shown, 0)) << "the hint of word 0 is hidden";
  EXPECT_EQ(slot(covered, 1), slot(shown, 1)) << "word 1 has no hint to hide";
  // The regions stay: the board is only covered, not taken away.
  int tapX = 0;
  int tapY = 0;
  EXPECT_TRUE(cellTapPoint(1, 2, tapX, tapY));
}

// --- petals and flying letters ---

TEST_F(PlayfieldTest, PetalsFallUnderGravityAndLeaveAtTheBottom) {
  plantBoard({"....", "....", "....", "...."});
  introAndBoardFrame(true);
  const Frame none = frame();
  gameState().petals[0] = Petal{1, 2, -6, 100, 200};
  std::vector<int> ys;
  std::vector<int> xs;
  for (int frame = 0; frame < 40 && gameState().petals[0].active != 0; ++frame) {
    introAndBoardFrame(true);
    if (frame == 0) {
      const Frame drawn = this->frame();
      EXPECT_GT(differing(block(drawn, 100, 200, 24, 24), block(none, 100, 200, 24, 24)), 20);
      EXPECT_EQ(differing(drawn, none), differing(block(drawn, 100, 200, 24, 24), block(none, 100, 200, 24, 24)))
          << "the petal is drawn at its position before it moves";
    }
    ys.push_back(gameState().petals[0].y);
    xs.push_back(gameState().petals[0].x);
  }
  // Up 6, 5, 4, 3, 2, 1, then down 0, 1, 2, ...: at rest at 179 after six
  // frames, then 179 + k (k - 1) / 2 passes 320 at k = 18.
  EXPECT_EQ(std::vector<int>(ys.begin(), ys.begin() + 8), (std::vector<int>{194, 189, 185, 182, 180, 179, 179, 180}));
  EXPECT_EQ(ys.size(), 24u);
  EXPECT_EQ(ys.back(), 332);
  EXPECT_EQ(xs.back(), 100 + 2 * 24);
  EXPECT_EQ(gameState().petals[0].active, 0);
}

TEST_F(PlayfieldTest, SpringPullsTowardsTheTarget) {
  struct Case {
    float position, velocity, target;
    float newPosition, newVelocity;
  };
  const Case cases[] = {
      {10.0f, 0.0f, 0.0f, 9.85f, -0.333333f},
      {100.0f, 0.0f, 0.0f, 99.85f, -2.1f},  // the speed is held to 2.1
      {-20.0f, -2.0f, 0.0f, -19.85f, -1.333334f},
      {0.1f, 0.5f, 0.0f, 0.0f, 0.4966667f},  // within 0.15 of the target: on it
      {25.0f, 1.0f, 25.0f, 25.0f, 1.0f},
  };
  for (const Case& c : cases) {
    float position = c.position;
    float velocity = c.velocity;
    springStep(position, velocity, c.target);
    EXPECT_NEAR(position, c.newPosition, 1e-5f) << c.position;
    EXPECT_NEAR(velocity, c.newVelocity, 1e-5f) << c.position;
  }
}

TEST_F(PlayfieldTest, FlyingLettersGatherAtTheTopAndBurstIntoPetals) {
  plantBoard({"....", "....", "....", "...."});
  launchLetters("Skip a Level!", true);
  const LetterGroup& group = gameState().letterGroups[0];
  ASSERT_EQ(group.count, 13);
  EXPECT_FLOAT_EQ(group.letters[0].x, 120.0f - 5.5f * 13);
  introAndBoardFrame(true);
  const Frame before = frame();
  updateFlyingLetters();
  EXPECT_GT(differing(frame(), before), 100) << "the letters and their shadows are drawn";
  int frames = 1;
  while (group.count > 0 && frames < 1000) {
    updateFlyingLetters();
    ++frames;
  }
  ASSERT_EQ(group.count, 0) << "the group arrives";
  EXPECT_GT(frames, 20);
  // Each letter left a petal where it arrived: in a row at the top, 13 pixels
  // apart around the middle of the screen.
  EXPECT_EQ(activePetals(), 13);
  const Petal* petals = gameState().petals;
  for (int j = 0; j < 13; ++j) {
    EXPECT_LE(petals[j].y, 25) << j;
    EXPECT_GE(petals[j].y, 20) << j;
    EXPECT_NEAR(petals[j].x, 120 + 13 * (j - 6), 3) << j;
  }
}

// --- the HUD ---

TEST_F(PlayfieldTest, ClockBarShowsTheTimeLeft) {
  struct Case {
    int clock, width;
  };
  for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 0}, Case{3, 1}, Case{20, 8}, Case{21, 8}, Case{100, 40},
                       Case{157, 62}, Case{158, 63}, Case{165, 63}}) {
    EXPECT_EQ(clockBarWidth(c.clock), c.width) << c.clock;
  }
  plantBoard({"....", "....", "....", "...."});
  GameState& game = gameState();
  const auto bar = [&](int x, int width) { return block(frame(), x, 8, width, 13); };
  game.clock = 0;
  introAndBoardFrame(true);
  const Frame empty = frame();
  game.clock = 100;
  introAndBoardFrame(true);
  const Frame full = frame();
  // 40 columns of the bar are drawn and no more.
  EXPECT_GT(differing(block(full, 175, 8, 40, 13), block(empty, 175, 8, 40, 13)), 0);
  EXPECT_EQ(block(full, 215, 8, 25, 13), block(empty, 215, 8, 25, 13));
  // Under 22 an odd clock blinks the bar (the same 8 columns at 20 and 21).
  game.clock = 20;
  introAndBoardFrame(true);
  const Frame even = bar(175, 63);
  game.clock = 21;
  introAndBoardFrame(true);
  EXPECT_NE(bar(175, 63), even);
  // In the intro nothing blinks.
  game.levelRunning = 0;
  introAndBoardFrame(true);
  const Frame introOdd = bar(175, 63);
  game.clock = 20;
  introAndBoardFrame(true);
  EXPECT_EQ(bar(175, 63), introOdd);
}

TEST_F(PlayfieldTest, TheClockTicksOverItsLast22Units) {
  plantBoard({"....", "....", "....", "...."});
  GameState& game = gameState();
  std::vector<std::pair<int, uint32_t>> ticks;
  for (int clock = 24; clock >= 0; --clock) {
    game.clock = static_cast<int16_t>(clock);
    playedSounds().clear();
    introAndBoardFrame(true);
    drawHud();  // a second HUD in the same clock unit stays quiet
    for (const uint32_t sound : playedSounds()) ticks.emplace_back(clock, sound);
  }
  // A tick whenever clock / 2 changes from 21 down to 2: TimeA on even halves, TimeB on odd.
  const std::vector<std::pair<int, uint32_t>> expected = {
      {21, 27}, {19, 28}, {17, 27}, {15, 28}, {13, 27}, {11, 28}, {9, 27}, {7, 28}, {5, 27}, {3, 28}};
  EXPECT_EQ(ticks, expected);
}

TEST_F(PlayfieldTest, ScoreCountsUpAndTheWordBarShowsTheSelection) {
  plantBoard({"....", ".ab.", "....", "...."});
  GameState& game = gameState();
  game.pendingScore = 100;
  introAndBoardFrame(true);
  EXPECT_EQ(game.score, 10);
  EXPECT_EQ(game.pendingScore, 90);
  const Frame noSelection = block(frame(), 60, 245, 120, 19);
  selectCell(1, 1);
  introAndBoardFrame(true);
  EXPECT_NE(block(frame(), 60, 245, 120, 19), noSelection) << "the word bar appears with the selection";
}

// --- boxes, message and intro ---

TEST_F(PlayfieldTest, MessageBoxTilesAreCentredAndLifted) {
  struct Case {
    int columns, rows, centreX, lift;
    int left, top, width, height;
  };
  const Case cases[] = {
      {12, 3, 120, 0, 24, 128, 192, 64},  // 4 rows (3 x 1.4), 12 columns
      {4, 2, 0, 10, 88, 130, 64, 32},     // 2 rows (2.8), raised by 14
      {19, 14, 0, 0, -32, 8, 304, 304},   // wider than the screen: clipped
  };
  for (const Case& c : cases) {
    tarsel::fillImage(0, tarsel::colourWhite(), 0);
    drawMessageBox(c.columns, c.rows, c.centreX, c.lift);
    const Frame f = frame();
    int left = 240, top = 320, right = -1, bottom = -1;
    for (int y = 0; y < 320; ++y) {
      for (int x = 0; x < 240; ++x) {
        if (f[y * 240 + x] == tarsel::colourWhite()) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    // The frame's art fills its tiles to within a pixel or two of their edges.
    EXPECT_NEAR(left, std::max(c.left, 0), 2) << c.columns;
    EXPECT_NEAR(top, c.top, 2) << c.columns;
    EXPECT_NEAR(right, std::min(c.left + c.width, 240) - 1, 2) << c.columns;
    EXPECT_NEAR(bottom, c.top + c.height - 1, 2) << c.columns;
    EXPECT_GE(left, std::max(c.left, 0));
    EXPECT_GE(top, c.top);
    // The middle is darkened, by about half (the frame's art is translucent).
    uint8_t r, g, b;
    tarsel::unpackRgb(f[(c.top + c.height / 2) * 240 + 120], r, g, b);
    EXPECT_GT(r, 100);
    EXPECT_LT(r, 180);
  }
}

TEST_F(PlayfieldTest, GameOverMessageIsShownInTheMiddle) {
  plantBoard({"....", "....", "....", "...."});
  introAndBoardFrame(true);
  const Frame before = frame();
  std::strcpy(gameState().gameOverMessage, "Out of Time!");
  drawGameOverMessage();
  const Frame after = frame();
  EXPECT_EQ(block(after, 0, 0, 240, 120), block(before, 0, 0, 240, 120));
  EXPECT_NE(block(after, 24, 128, 192, 64), block(before, 24, 128, 192, 64));
  int white = 0;
  for (const uint16_t pixel : block(after, 60, 152, 120, 16)) white += pixel == tarsel::colourWhite() ? 1 : 0;
  EXPECT_GT(white, 30) << "the message text";
}

TEST_F(PlayfieldTest, IntroFadesInTheLevelThenGeneratesIt) {
  loadShippedLists();
  gameState().difficulty = 3;
  startGame(false);
  paintLevelBackdrop(gameState().level);
  introAndBoardFrame(true);
  const Frame first = frame();
  EXPECT_EQ(playedSounds(), std::vector<uint32_t>{SOUND_NEW_LEVEL});
  bool petalsBurst = false;
  bool clockFilled = false;
  int frames = 1;
  while (gameState().levelRunning == 0 && frames < 200) {
    host_.advance(25);
    introAndBoardFrame(true);
    petalsBurst = petalsBurst || activePetals() > 0;
    clockFilled = clockFilled || gameState().clock == kMaxClock;
    ++frames;
  }
  ASSERT_EQ(gameState().levelRunning, 1);
  EXPECT_EQ(std::count(playedSounds().begin(), playedSounds().end(), SOUND_NEW_LEVEL), 1) << "once per intro";
  EXPECT_TRUE(petalsBurst) << "the sparkles burst into petals";
  EXPECT_TRUE(clockFilled);
  EXPECT_GE(frames, 26 * 4);  // 26 steps of 100 ms at 25 ms a frame
  EXPECT_GT(gameState().hiddenTotal, 0);
  EXPECT_EQ(gameState().level, 14) << "a Hard game starts at level 14 and shows \"Level 15\"";
  // The title has faded in over the sky: the middle of the screen changed.
  EXPECT_NE(block(frame(), 60, 110, 120, 30), block(first, 60, 110, 120, 30));
}

}  // namespace
}  // namespace meadowlex::testing
