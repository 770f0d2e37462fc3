// Generated levels, fingerprinted. Every level of the table at every
// difficulty is generated from several clock readings with the shipped word
// lists, and everything generation leaves behind is hashed: the board, the 80
// word slots, the counts, the clock step, the neighbour order, the random
// generator's state afterwards, the used marks and the found list. The hashes
// below were recorded from the straightforward generator before its look-ups
// were indexed; any change to a generated level shows up here.
//
// When the shipped word lists change on purpose, the levels change with them:
// the first check then fails with a hash of the lists, and the failing test
// prints the new table to paste in (recorded from code known to be right).
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/random.h"
#include "game/board.h"
#include "game/dictionary.h"
#include "game/level.h"
#include "game_support.h"

namespace meadowlex::testing {
namespace {

// Clock readings each level is generated from (elapsedMs at generation),
// spread over the generator's seed range; the last is past 2^31, so the seed
// taken from it is negative.
constexpr uint32_t kClocks[] = {1000, 2600, 7919, 12345, 23456, 27811, 31999, 32000, 65537, 4000000017u};
constexpr int kDifficulties = 3;

// 64-bit FNV-1a.
class Fingerprint {
 public:
  void add(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
      hash_ ^= bytes[i];
      hash_ *= 0x100000001b3ull;
    }
  }
  template <typename T>
  void addValue(const T& value) {
    add(&value, sizeof value);
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

// The shipped lists' texts and counts, so that a changed list is told apart
// from a changed generator.
uint64_t wordListHash() {
  const Dictionary& d = dictionary();
  Fingerprint print;
  print.addValue(d.wordCount);
  print.addValue(d.commonCount);
  print.add(d.words, sizeof d.words[0] * static_cast<size_t>(d.wordCount));
  print.add(d.letterStart, sizeof d.letterStart);
  print.add(d.letterEnd, sizeof d.letterEnd);
  return print.value();
}

// The board's cells, field by field (a cell has padding bytes).
void addBoard(Fingerprint& print) {
  const GameState& game = gameState();
  for (int x = 0; x < kBoardSize; ++x) {
    for (int y = 0; y < kBoardSize; ++y) {
      const BoardCell& cell = game.cells[x][y];
      print.addValue(cell.letter);
      print.addValue(cell.useCount);
      print.addValue(cell.selected);
      print.addValue(cell.growth);
      print.addValue(cell.swayVelocity);
    }
  }
}

// Everything generation writes. The random state cannot be read directly; 200
// draws (more than its 97 lag values) stand for it, so this comes last.
void addGeneratedLevel(Fingerprint& print) {
  const GameState& game = gameState();
  addBoard(print);
  print.add(game.wordText, sizeof game.wordText);
  print.add(game.wordPathX, sizeof game.wordPathX);
  print.add(game.wordPathY, sizeof game.wordPathY);
  print.add(game.wordValue, sizeof game.wordValue);
  print.add(game.wordHints, sizeof game.wordHints);
  print.add(game.wordState, sizeof game.wordState);
  for (const int16_t field : {game.hiddenTotal, game.hiddenRemaining, game.maxWordLength, game.boardRows,
                              game.boardColumns, game.boardFirstColumn, game.clockStep}) {
    print.addValue(field);
  }
  print.addValue(lastGenerationAttempts());
  print.add(neighbourOffsets(), sizeof(Offset) * kNeighbourCount);
  const Dictionary& d = dictionary();
  print.add(d.usedMarks, static_cast<size_t>(d.wordCount));
  print.addValue(d.foundCount);
  print.add(d.foundList, sizeof d.foundList[0] * static_cast<size_t>(d.foundCount));
  for (int draw = 0; draw < 200; ++draw) print.addValue(tarsel::nextRandom());
}

class LevelEquivalenceTest : public GameTest {
 protected:
  // Sets the virtual clock so that elapsedMs() reads clock, whatever time
  // base an earlier test started.
  void setElapsed(uint32_t clock) {
    host_.setTickCount(0);
    const uint32_t base = 0u - tarsel::elapsedMs();
    host_.setTickCount(base + clock);
  }
  // Level, difficulty and clock from a fresh start: a new game state, the
  // neighbour table in its first order, the generator seeded from the clock.
  void generateFresh(int level, int difficulty, uint32_t clock) {
    resetGameState();
    resetBoardState();
    setElapsed(clock);
    tarsel::seedRandom(static_cast<int32_t>(clock));
    gameState().difficulty = static_cast<int16_t>(difficulty);
    generateLevel(level);
  }
};

// Prints the table in source form, for re-recording after a deliberate change.
void printTable(const char* name, const std::vector<uint64_t>& hashes) {
  std::printf("constexpr uint64_t %s[] = {\n", name);
  for (size_t i = 0; i < hashes.size(); ++i) {
    std::printf("%s0x%016" PRIx64 "ull,%s", i % 4 == 0 ? "    " : " ", hashes[i], i % 4 == 3 ? "\n" : "");
  }
  std::printf("};\n");
}

constexpr uint64_t kWordListHash = 0xd0e562ee40e996aaull;

// One hash per level over its three difficulties and all clock readings.
constexpr uint64_t kLevelHashes[kLevelTableRows] = {
    0x0c952fc08fe57aafull, 0x0c952fc08fe57aafull, 0x4fc7bb717981dd6cull, 0x4fc7bb717981dd6cull,
    0x6ac2edef211e7f81ull, 0xa559a9fd51e815cbull, 0xf6c999baeef00588ull, 0x5cceb553a3ce7aabull,
    0xf486be0e1820f25dull, 0xfd7fa4ad9b31a112ull, 0x41f9999eac9f59eeull, 0xb18fadbeeb4955a2ull,
    0x5c6434153ebe5b39ull, 0x5c6434153ebe5b39ull, 0x19efb6b7ae0789b6ull, 0x980e19bae095a961ull,
    0xcc55a281d08d5640ull, 0xcc55a281d08d5640ull, 0x5234933e621f16b4ull, 0x3bf534683e4839aeull,
    0x9f7e812e631a7b02ull, 0xf7ee797383c4fb93ull, 0xce2b7e066872b230ull, 0xce2b7e066872b230ull,
    0xdecba03022e2b8e5ull, 0x2a75e70fa9409f42ull, 0x2a75e70fa9409f42ull, 0x5f7b3003d77fe01eull,
    0x715ea245f2fe3158ull, 0x715ea245f2fe3158ull, 0x555975ef075001b2ull, 0x555975ef075001b2ull,
    0x22507f4c7ff3474aull, 0x22507f4c7ff3474aull, 0x22507f4c7ff3474aull, 0xab8737a4ee8e4b0dull,
    0xefba4b6492e917f1ull, 0xefba4b6492e917f1ull, 0xefba4b6492e917f1ull, 0xefba4b6492e917f1ull,
    0xb4fb219b9b785352ull, 0xb4fb219b9b785352ull, 0xbb7706b7d9cd99aeull, 0xbb7706b7d9cd99aeull,
    0x367b8a6dd3fc81e1ull, 0xa4755307cc939b1bull, 0xcef746e377228440ull, 0xcef746e377228440ull,
    0x66cb416e6db8aa35ull, 0xef15af277094d452ull, 0xf39b4f22019e21c4ull, 0xf39b4f22019e21c4ull,
    0xf39b4f22019e21c4ull, 0xf39b4f22019e21c4ull, 0xb8b80f114a45c13cull, 0x28f92c610d24cc0aull,
    0x636ca0ee850b3383ull, 0xd4b260f410d166deull, 0x0910170cf73f0557ull, 0x9b4b21bbcc95a4cfull,
    0x154d9386e453c0c1ull, 0x154d9386e453c0c1ull, 0x154d9386e453c0c1ull, 0xabbdce34b2b850e4ull,
};

// Games running through levels 0 to 63 without a reset between them: the
// neighbour order and the seeding memory carry over. The clock moves by a
// step between levels and stands still during generation; with a step of 0
// every pass of the game reads the same clock.
struct GameRun {
  int difficulty;
  uint32_t firstClock;
  uint32_t step;
};
constexpr GameRun kGameRuns[] = {{1, 2600, 37}, {2, 2600, 37}, {3, 9100, 1234}, {2, 5000, 0}};
constexpr uint64_t kGameRunHashes[std::size(kGameRuns)] = {
    0x063026ed03f74774ull, 0xbdc02c669dfbe116ull, 0xf26e699bbb8389baull, 0x333bcb7dcc1d69a0ull,
};

TEST_F(LevelEquivalenceTest, ShippedListsGenerateTheRecordedLevels) {
  loadShippedLists();
  ASSERT_EQ(wordListHash(), kWordListHash) << "the shipped word lists changed (now 0x" << std::hex << wordListHash()
                                          << "); re-record the level hashes";
  std::vector<uint64_t> hashes;
  for (int level = 0; level < kLevelTableRows; ++level) {
    Fingerprint print;
    for (int difficulty = 1; difficulty <= kDifficulties; ++difficulty) {
      for (const uint32_t clock : kClocks) {
        generateFresh(level, difficulty, clock);
        addGeneratedLevel(print);
      }
    }
    hashes.push_back(print.value());
    EXPECT_EQ(print.value(), kLevelHashes[level]) << "level " << level;
  }
  if (::testing::Test::HasFailure()) printTable("kLevelHashes", hashes);
}

TEST_F(LevelEquivalenceTest, GamesRunningThroughTheLevelsCarryTheirStateOver) {
  loadShippedLists();
  std::vector<uint64_t> hashes;
  for (const GameRun& run : kGameRuns) {
    resetGameState();
    resetBoardState();
    setElapsed(run.firstClock);
    tarsel::seedRandom(static_cast<int32_t>(run.firstClock));
    gameState().difficulty = static_cast<int16_t>(run.difficulty);
    Fingerprint print;
    for (int level = 0; level < kLevelTableRows; ++level) {
      host_.advance(run.step);
      generateLevel(level);
      const GameState& game = gameState();
      addBoard(print);
      print.add(game.wordText, sizeof game.wordText);
      print.add(game.wordPathX, sizeof game.wordPathX);
      print.add(game.wordPathY, sizeof game.wordPathY);
      print.add(game.wordValue, sizeof game.wordValue);
      print.add(game.wordHints, sizeof game.wordHints);
      print.addValue(game.hiddenTotal);
    }
    addGeneratedLevel(print);
    hashes.push_back(print.value());
    EXPECT_EQ(print.value(), kGameRunHashes[hashes.size() - 1]) << "run " << hashes.size() - 1;
  }
  if (::testing::Test::HasFailure()) printTable("kGameRunHashes", hashes);
}

}  // namespace
}  // namespace meadowlex::testing
