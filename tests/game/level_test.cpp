#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/random.h"
#include "game/board.h"
#include "game/dictionary.h"
#include "game/level.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "game_support.h"

namespace meadowlex::testing {
namespace {

class LevelTest : public GameTest {};

int flowerCount(int shape) {
  int flowers = 0;
  for (int x = 0; x < kBoardSize; ++x) {
    for (int y = 0; y < kBoardSize; ++y) flowers += shapeHasFlower(shape, x, y) ? 1 : 0;
  }
  return flowers;
}

bool adjacent(int x0, int y0, int x1, int y1) {
  return (x0 != x1 || y0 != y1) && std::abs(x0 - x1) <= 1 && std::abs(y0 - y1) <= 1;
}

// Checks a generated level: enough hidden words, each a common word of 3 to
// the shape's longest letters standing on the board along a path of distinct
// neighbouring cells; cell use counts match the words; every lettered flower
// serves some word; the hints follow their rules.
void expectSoundLevel(int level) {
  const GameState& game = gameState();
  const LevelWords plan = levelWords(level);
  const int shape = boardShapeOf(level);
  ASSERT_GE(game.hiddenTotal, plan.words);
  ASSERT_LE(game.hiddenTotal, kMaxHiddenWords);
  EXPECT_EQ(game.hiddenRemaining, game.hiddenTotal);
  int uses[kBoardSize][kBoardSize] = {};
  int firstLetterHints = 0;
  int distinguishedByFirst = 0;
  for (int k = 0; k < game.hiddenTotal; ++k) {
    const char* text = game.wordText[k];
    const int length = static_cast<int>(std::strlen(text));
    SCOPED_TRACE(std::string("word ") + text);
    ASSERT_GE(length, kMinHiddenWordLength);
    ASSERT_LE(length, shapeMaxWordLength(shape));
    ASSERT_GE(findWord(text, 0), 0);
    EXPECT_EQ(game.wordState[k], WORD_HIDDEN);
    bool onPath[kBoardSize][kBoardSize] = {};
    for (int i = 0; i < length; ++i) {
      const int x = game.wordPathX[k][i];
      const int y = game.wordPathY[k][i];
      ASSERT_TRUE(shapeHasFlower(shape, x, y));
      ASSERT_EQ(game.cells[x][y].letter, text[i]);
      ASSERT_FALSE(onPath[x][y]);
      onPath[x][y] = true;
      ++uses[x][y];
      if (i > 0) {
        ASSERT_TRUE(adjacent(game.wordPathX[k][i - 1], game.wordPathY[k][i - 1], x, y));
      }
    }
    const int16_t* hints = game.wordHints[k];
    ASSERT_GE(hints[0], 0);
    ASSERT_LT(hints[0], length);
    ASSERT_GE(hints[1], -1);
    ASSERT_NE(hints[1], hints[0]);
    firstLetterHints += hints[0] == 0 || hints[1] == 0 ? 1 : 0;
    distinguishedByFirst += hints[0] == 0 ? 1 : 0;
    if (k > 0) {
      EXPECT_GE(game.wordValue[k - 1], game.wordValue[k]);
    }
  }
  // At most two words keep the first letter as their distinguishing letter;
  // others show it while fewer than F do.
  EXPECT_LE(distinguishedByFirst, 2);
  // Hiding may take the first letter back from hint 1 on later levels; on
  // level 0 nothing is hidden.
  const int showing = std::min<int>(game.hiddenTotal, std::max<int>(plan.firstLetters, distinguishedByFirst));
  EXPECT_LE(firstLetterHints, showing);
  if (level == 0) {
    EXPECT_EQ(firstLetterHints, showing);
  }
  for (int x = 0; x < kBoardSize; ++x) {
    for (int y = 0; y < kBoardSize; ++y) {
      const BoardCell& cell = game.cells[x][y];
      SCOPED_TRACE("cell " + std::to_string(x) + "," + std::to_string(y));
      EXPECT_EQ(cell.useCount, uses[x][y]);
      if (!shapeHasFlower(shape, x, y)) {
        EXPECT_EQ(cell.letter, kNoFlower);
      }
      if (cell.letter >= 'a' && cell.letter <= 'z') {
        EXPECT_GT(uses[x][y], 0);
      }
    }
  }
}

TEST_F(LevelTest, TablesMatchTheBoardShapesAndLevelAims) {
  const int flowers[kBoardShapeCount] = {8, 9, 10, 11, 12, 13, 14, 15, 15, 17, 17, 19, 21};
  const int longest[kBoardShapeCount] = {4, 4, 5, 5, 6, 6, 6, 7, 7, 7, 6, 8, 8};
  for (int shape = 0; shape < kBoardShapeCount; ++shape) {
    EXPECT_EQ(flowerCount(shape), flowers[shape]) << shape;
    EXPECT_EQ(shapeMaxWordLength(shape), longest[shape]) << shape;
  }
  EXPECT_EQ(boardShapeOf(0), 0);
  EXPECT_EQ(boardShapeOf(47), 11);
  EXPECT_EQ(boardShapeOf(48), 12);
  EXPECT_EQ(boardShapeOf(500), 12);
  struct Row { int level, words, firstLetters; };
  for (const Row row : {Row{0, 3, 3}, Row{1, 3, 3}, Row{2, 4, 4}, Row{8, 4, 3}, Row{9, 5, 5}, Row{21, 6, 5},
                        Row{45, 7, 2}, Row{46, 8, 6}, Row{56, 8, 2}, Row{57, 9, 7}, Row{62, 9, 4}, Row{63, 9, 3},
                        Row{200, 9, 3}}) {
    EXPECT_EQ(levelWords(row.level).words, row.words) << row.level;
    EXPECT_EQ(levelWords(row.level).firstLetters, row.firstLetters) << row.level;
  }
}

TEST_F(LevelTest, ClockStepExamples) {
  EXPECT_EQ(levelClockStep(0, 1, 3), 383);
  EXPECT_EQ(levelClockStep(20, 3, 6), 566);
  EXPECT_EQ(levelClockStep(7, 2, 4), (23 - 2) * 4 * 1000 / 180);
  EXPECT_EQ(levelClockStep(400, 3, 9), 1);  // never zero or negative
}

TEST_F(LevelTest, BoardSetUpMarksTheShape) {
  loadWords({"ant"});
  setUpBoard(40);  // shape 10: columns 0 to 4, rows 0 to 4
  const GameState& game = gameState();
  EXPECT_EQ(game.boardRows, 5);
  EXPECT_EQ(game.boardColumns, 5);
  EXPECT_EQ(game.boardFirstColumn, 0);
  EXPECT_EQ(game.maxWordLength, 6);
  setUpBoard(0);  // shape 0: columns 1 to 3, rows 0 to 3
  EXPECT_EQ(game.boardRows, 4);
  EXPECT_EQ(game.boardColumns, 3);
  EXPECT_EQ(game.boardFirstColumn, 1);
  EXPECT_EQ(game.cells[2][0].letter, 0);
  EXPECT_EQ(game.cells[0][0].letter, kNoFlower);
  EXPECT_EQ(game.hiddenTotal, 0);
}

TEST_F(LevelTest, LayingSharesLettersAndUndoesAFailedWalk) {
  loadWords({"ant"});
  setUpBoard(0);
  GameState& game = gameState();
  ASSERT_TRUE(layWord("tea"));
  commitWord("tea");
  ++game.hiddenTotal;
  ASSERT_TRUE(layWord("eat"));
  commitWord("eat");
  ++game.hiddenTotal;
  int lettered = 0;
  for (int x = 0; x < kBoardSize; ++x) {
    for (int y = 0; y < kBoardSize; ++y) lettered += game.cells[x][y].letter > ' ' ? 1 : 0;
  }
  EXPECT_LE(lettered, 6);
  // Nine letters cannot fit on eight flowers; the board is left as it was.
  int8_t before[kBoardSize][kBoardSize];
  for (int x = 0; x < kBoardSize; ++x) {
    for (int y = 0; y < kBoardSize; ++y) before[x][y] = game.cells[x][y].letter;
  }
  EXPECT_FALSE(layWord("qqqqqqqq"));
  for (int x = 0; x < kBoardSize; ++x) {
    for (int y = 0; y < kBoardSize; ++y) EXPECT_EQ(game.cells[x][y].letter, before[x][y]);
  }
  EXPECT_FALSE(layWord("a1b"));  // only letters a to z are laid
}

TEST_F(LevelTest, TracePathMarksItsWalkOrLeavesTheBoardAsItWas) {
  loadWords({"ant"});
  setUpBoard(0);
  GameState& game = gameState();
  // Every flower of shape 0 lettered:  . . c . .
  //                                    . a t s .
  //                                    . o n e .
  //                                    . . d . .
  const struct {
    int x, y;
    char letter;
  } flowers[] = {{2, 0, 'c'}, {1, 1, 'a'}, {2, 1, 't'}, {3, 1, 's'}, {1, 2, 'o'}, {2, 2, 'n'}, {3, 2, 'e'}, {2, 3, 'd'}};
  auto reset = [&] {
    for (const auto& f : flowers) game.cells[f.x][f.y].letter = f.letter;
  };
  auto letters = [&] {
    std::string all;
    for (int x = 0; x < kBoardSize; ++x) {
      for (int y = 0; y < kBoardSize; ++y) all += static_cast<char>(game.cells[x][y].letter);
    }
    return all;
  };
  reset();
  const std::string board = letters();
  struct Walk {
    int x, y;
    const char* text;
    std::vector<std::pair<int, int>> path;  // empty: the walk fails
  };
  const Walk walks[] = {
      {2, 0, "cat", {{2, 0}, {1, 1}, {2, 1}}},
      {2, 0, "ant", {{1, 1}, {2, 2}, {2, 1}}},  // the start cell does not fit: the walk begins beside it
      {2, 0, "cab", {}},                        // no b beside the a
      {2, 3, "dog", {}},
      {2, 0, "Cat", {}},                        // only letters a to z are walked
      {2, 0, "", {}},
      {5, 0, "cat", {}},
  };
  for (const Walk& walk : walks) {
    SCOPED_TRACE(walk.text);
    reset();
    EXPECT_EQ(tracePath(walk.x, walk.y, walk.text), !walk.path.empty());
    std::string expected = board;
    for (size_t i = 0; i < walk.path.size(); ++i) {
      expected[static_cast<size_t>(walk.path[i].first * kBoardSize + walk.path[i].second)] = static_cast<char>('0' + i);
    }
    EXPECT_EQ(letters(), expected);
  }
}

TEST_F(LevelTest, EveryLevelAndDifficultyWithTheShippedLists) {
  loadShippedLists();
  for (int difficulty = 1; difficulty <= 3; ++difficulty) {
    for (int level = 0; level < 64; ++level) {
      SCOPED_TRACE("level " + std::to_string(level) + " difficulty " + std::to_string(difficulty));
      gameState().difficulty = static_cast<int16_t>(difficulty);
      host_.advance(37);
      generateLevel(level);
      EXPECT_LE(lastGenerationAttempts(), kMaxGenerationAttempts);
      expectSoundLevel(level);
      EXPECT_EQ(gameState().clockStep, levelClockStep(level, difficulty, gameState().hiddenTotal));
    }
  }
}

TEST_F(LevelTest, FrozenClockStillFillsTheBoard) {
  // The headless clock does not move during generation (nor between levels
  // here); the seeds must still differ from pass to pass.
  loadShippedLists();
  gameState().difficulty = 2;
  for (int level = 0; level < 64; level += 3) {
    generateLevel(level);
    expectSoundLevel(level);
  }
}

TEST_F(LevelTest, PassesUnderAFrozenClockDrawDifferentWords) {
  // Each pass reseeds from the clock; with the clock standing still the seed
  // must still change, or every attempt would draw the same words.
  loadShippedLists();
  std::set<std::string> firstWords;
  for (int pass = 0; pass < 6; ++pass) {
    setUpBoard(48);
    chooseWords(8);
    firstWords.insert(gameState().wordText[0]);
  }
  EXPECT_GT(firstWords.size(), 1u);
}

TEST_F(LevelTest, SeededRunsRepeat) {
  loadShippedLists();
  auto run = [&](int level) {
    resetGameState();
    resetBoardState();
    host_.setTickCount(5000);
    tarsel::seedRandom(1234);
    gameState().difficulty = 3;
    generateLevel(level);
    return gameState();
  };
  for (const int level : {0, 17, 50}) {
    const GameState first = run(level);
    const GameState second = run(level);
    EXPECT_EQ(first.hiddenTotal, second.hiddenTotal);
    EXPECT_EQ(std::memcmp(first.wordText, second.wordText, sizeof first.wordText), 0);
    EXPECT_EQ(std::memcmp(first.wordHints, second.wordHints, sizeof first.wordHints), 0);
    EXPECT_EQ(std::memcmp(first.wordPathX, second.wordPathX, sizeof first.wordPathX), 0);
    for (int x = 0; x < kBoardSize; ++x) {
      for (int y = 0; y < kBoardSize; ++y) EXPECT_EQ(first.cells[x][y].letter, second.cells[x][y].letter);
    }
  }
}

TEST_F(LevelTest, PoorWordListEndsWithTheBestBoard) {
  // Three words cannot reach 1.5 x 3: generation stops after its bounded
  // attempts. The three differ only in their first letter, so at most two
  // keep it as their distinguishing letter and the third is dropped.
  loadWords({"bat", "cat", "hat"});
  gameState().difficulty = 1;
  generateLevel(0);
  EXPECT_EQ(lastGenerationAttempts(), kMaxGenerationAttempts);
  const GameState& game = gameState();
  EXPECT_GE(game.hiddenTotal, 1);
  EXPECT_LE(game.hiddenTotal, 2);
  for (int k = 0; k < game.hiddenTotal; ++k) EXPECT_EQ(game.wordHints[k][0], 0);
}

TEST_F(LevelTest, DistinguishingLetterIsTriedFromThe3rdLetterOnThen2ndThen1st) {
  struct Case {
    std::vector<std::string> words;
    int16_t position;
  };
  for (const Case& c : {Case{{"ant", "big", "cod"}, 2}, Case{{"cat", "cot"}, 1}, Case{{"card", "cart"}, 3},
                        Case{{"card", "cord"}, 1}}) {
    SCOPED_TRACE(c.words[0] + " " + c.words[1]);
    resetGameState();
    loadWords(c.words);
    gameState().difficulty = 1;
    generateLevel(0);
    const GameState& game = gameState();
    ASSERT_EQ(game.hiddenTotal, 2);  // eight flowers hold no more
    for (int k = 0; k < game.hiddenTotal; ++k) EXPECT_EQ(game.wordHints[k][0], c.position) << game.wordText[k];
  }
}

TEST_F(LevelTest, ListWithoutWordsOfTheShapesLengthsEndsAtOnce) {
  // Thousands of 3-letter words and a shape that asks for 5 to 8 letters: no
  // pass may spin through the list drawing words that cannot exist.
  std::vector<std::string> words;
  for (char a = 'a'; a <= 'z'; ++a) {
    for (char b = 'a'; b <= 'z'; ++b) {
      for (char c = 'a'; c <= 'g'; ++c) words.push_back({a, b, c});
    }
  }
  loadWords(words);
  gameState().difficulty = 3;
  generateLevel(44);
  EXPECT_EQ(lastGenerationAttempts(), kMaxGenerationAttempts);
  EXPECT_EQ(gameState().hiddenTotal, 0);
  EXPECT_EQ(gameState().hiddenRemaining, 0);
}

TEST_F(LevelTest, ShortWordsNeverBecomeHidden) {
  loadWords({"a", "an", "at", "ant", "tan", "nat"});
  gameState().difficulty = 1;
  generateLevel(0);
  for (int k = 0; k < gameState().hiddenTotal; ++k) EXPECT_EQ(std::strlen(gameState().wordText[k]), 3u);
}

TEST_F(LevelTest, DuplicateEntriesLeaveNoOrphanLetters) {
  // A list that repeats words can lay the same word twice; the copy that is
  // removed must give its cells back.
  std::vector<std::string> words;
  for (int i = 0; i < 6; ++i) {
    for (const char* w : {"sun", "run", "nut", "tub", "bun"}) words.emplace_back(w);
  }
  loadWords(words);
  gameState().difficulty = 1;
  for (int level = 0; level < 8; ++level) {
    host_.advance(11);
    generateLevel(level);
    SCOPED_TRACE(level);
    const GameState& game = gameState();
    int uses[kBoardSize][kBoardSize] = {};
    for (int k = 0; k < game.hiddenTotal; ++k) {
      ASSERT_NE(game.wordText[k][0], '*');
      for (int i = 0; i < wordTextLength(game, k); ++i) ++uses[game.wordPathX[k][i]][game.wordPathY[k][i]];
    }
    for (int x = 0; x < kBoardSize; ++x) {
      for (int y = 0; y < kBoardSize; ++y) EXPECT_EQ(game.cells[x][y].useCount, uses[x][y]);
    }
  }
}

TEST_F(LevelTest, CellAnimationStartsInOrder) {
  loadShippedLists();
  gameState().difficulty = 1;
  generateLevel(20);
  const GameState& game = gameState();
  int previous = 99;
  for (int y = 0; y < kBoardSize; ++y) {
    for (int x = 0; x < kBoardSize; ++x) {
      const BoardCell& cell = game.cells[x][y];
      if (cell.useCount == 0) {
        EXPECT_EQ(cell.growth, 0);
        continue;
      }
      EXPECT_LE(cell.growth, previous);
      EXPECT_GT(cell.growth, 0);
      previous = cell.growth;
    }
  }
  for (int k = game.hiddenTotal; k < kMaxHiddenWords; ++k) {
    EXPECT_EQ(game.wordState[k], game.wordText[k][0] == 0 ? WORD_EMPTY : WORD_HIDDEN);
  }
  EXPECT_EQ(findHiddenWord(""), -1);
  EXPECT_EQ(findHiddenWord(game.wordText[0]), 0);
}

TEST_F(LevelTest, BloomStartValuesStepDownInReadingOrder) {
  // Four flowers in use: n = 5, 98 / 5 = 19 made even to 18. Rows outer,
  // columns inner; flowers without a word and positions without a flower
  // start at 0.
  GameState& game = gameState();
  for (auto& column : game.cells) {
    for (BoardCell& cell : column) cell = BoardCell{kNoFlower, 0, 0, 77, 0.0f, 0.0f, 1, 0, 0};
  }
  const int used[][2] = {{3, 0}, {1, 1}, {4, 1}, {0, 4}};
  for (const auto& [x, y] : used) game.cells[x][y] = BoardCell{'e', 1, 0, 77, 0.0f, 0.0f, 1, 0, 0};
  game.cells[2][0] = BoardCell{'a', 0, 0, 77, 0.0f, 0.0f, 1, 0, 0};
  game.cells[0][0].useCount = 3;  // no flower there: not counted
  resetCellAnimation();
  const int expected[] = {98, 80, 62, 44};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(game.cells[used[i][0]][used[i][1]].growth, expected[i]) << i;
  EXPECT_EQ(game.cells[2][0].growth, 0);
  EXPECT_EQ(game.cells[0][0].growth, 0);
  for (const auto& [x, y] : used) {
    const float sway = game.cells[x][y].swayVelocity;
    EXPECT_TRUE(sway >= -0.31f && sway <= 0.31f) << sway;
  }
}

TEST_F(LevelTest, BackdropPaintsTheSkyGradientIntoSlot4) {
  tarsel::resetImageState();
  tarsel::setImageSlotCount(16);
  ASSERT_TRUE(tarsel::allocateImageTable());
  ASSERT_TRUE(tarsel::createImage(0, 240, 320, 16));
  ASSERT_TRUE(tarsel::createImage(4, 240, 320, 16));
  tarsel::setTarget(0);
  auto pixel = [](int x, int y) {
    tarsel::Colour colour = 0;
    tarsel::setTarget(4);
    tarsel::getPixel(colour, x, y);
    tarsel::setTarget(0);
    return colour;
  };
  // From level 42 on the sky is palette row 7 unblended.
  paintLevelBackdrop(42);
  EXPECT_EQ(tarsel::currentTarget(), 0);
  EXPECT_EQ(pixel(0, 29), 0);  // the score bar stays as it was
  EXPECT_EQ(pixel(0, 30), tarsel::packRgb(64, 64, 255));
  EXPECT_EQ(pixel(239, 147), tarsel::packRgb(100, 116, 170));
  // Row 116 of a band stops just short of the next colour: green 116 + 116 k x 100 = 215.1.
  EXPECT_EQ(pixel(120, 263), tarsel::packRgb(149, 215, 150));
  EXPECT_EQ(pixel(120, 264), 0);
  // Level 3 mixes row 0 (weight 3 x 0.125 = 0.375) with row 1 (0.625).
  paintLevelBackdrop(3);
  const float u = 0.375f;
  const float v = 0.625f;
  EXPECT_EQ(pixel(5, 30), tarsel::packRgb(static_cast<uint8_t>(u * 48 + v * 248), static_cast<uint8_t>(u * 116 + v * 154),
                                          static_cast<uint8_t>(u * 180 + v * 154)));
  tarsel::freeAllImages();
}

}  // namespace
}  // namespace meadowlex::testing
