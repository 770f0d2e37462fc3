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

// Clock readings each level is generated from (elapsedMs at generation). The
// last is past 2^31, so the seed taken from it is negative.
constexpr uint32_t kClocks[] = {1000, 23456, 31999, 4000000017u};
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

constexpr uint64_t kWordListHash = 0x8e3f7b974864a045ull;

// One hash per level over its three difficulties and all clock readings.
constexpr uint64_t kLevelHashes[kLevelTableRows] = {
    0xf25c8b772b6f4078ull, 0xf25c8b772b6f4078ull, 0xb67568fdfc3631a9ull, 0xb67568fdfc3631a9ull,
    0x5d6918906c67de0aull, 0xe9d1040620bd5c31ull, 0x57e5e0bada460709ull, 0x3b88f1b2b4c260a1ull,
    0x264f16fc7c356cc9ull, 0x4a7d29a62721ce3full, 0x00b54367a1d9bdc1ull, 0xcafdd841788f7685ull,
    0xbd36d3d67b74be0full, 0xbd36d3d67b74be0full, 0xd48e5863baed972dull, 0x91a0200d4f149a52ull,
    0x341421384d35030aull, 0x341421384d35030aull, 0x3619d8f412da8a54ull, 0x630222275e6d7f04ull,
    0xbefc1fe7e54271e0ull, 0x527539ea6df97c17ull, 0xd8d3bc93e0af0de9ull, 0xd8d3bc93e0af0de9ull,
    0xd2fda3bd11ceed89ull, 0x1508cbcfd75b2a8bull, 0x1508cbcfd75b2a8bull, 0x5fed3fa1cac966a8ull,
    0xe859028b68ec1d35ull, 0xe859028b68ec1d35ull, 0xa892a9c1c296210cull, 0xa892a9c1c296210cull,
    0x021af36d640f45b6ull, 0x021af36d640f45b6ull, 0x021af36d640f45b6ull, 0x487e3db0f2f037d2ull,
    0xa36164b7ab930607ull, 0xa36164b7ab930607ull, 0xa36164b7ab930607ull, 0xa36164b7ab930607ull,
    0x3bb427e639ca10e7ull, 0x3bb427e639ca10e7ull, 0x9e69c9fb14cb0ad2ull, 0x9e69c9fb14cb0ad2ull,
    0x9146f9502fb0acc1ull, 0xed3decfc71ef46dbull, 0xc40af6b2114d27c6ull, 0xc40af6b2114d27c6ull,
    0x4360289e0b9e87a5ull, 0x38cadf5d0101c4d6ull, 0x151a09f6780120a9ull, 0x151a09f6780120a9ull,
    0x151a09f6780120a9ull, 0x151a09f6780120a9ull, 0x9904161c96b41a6aull, 0x307f62e24f4a355eull,
    0x62f16ac8641efcc5ull, 0x4f9070aadd66e60eull, 0x284eabd4a0ea68c6ull, 0x84dc3a3f7cf8cdb6ull,
    0xf12b5107c23d0930ull, 0xf12b5107c23d0930ull, 0xf12b5107c23d0930ull, 0xca65caede8e27a78ull,
};

// A game's run of levels 0 to 63 without a reset between them: the neighbour
// order and the seeding memory carry over, the clock moves 37 ms a level and
// stands still during generation.
constexpr uint64_t kGameRunHash = 0x00645fb7f3deddf7ull;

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

TEST_F(LevelEquivalenceTest, AGamesRunOfLevelsCarriesItsStateOver) {
  loadShippedLists();
  resetGameState();
  resetBoardState();
  setElapsed(2600);
  tarsel::seedRandom(2600);
  gameState().difficulty = 2;
  Fingerprint print;
  for (int level = 0; level < kLevelTableRows; ++level) {
    host_.advance(37);
    generateLevel(level);
    Fingerprint levelPrint;
    const GameState& game = gameState();
    addBoard(levelPrint);
    levelPrint.add(game.wordText, sizeof game.wordText);
    levelPrint.add(game.wordHints, sizeof game.wordHints);
    print.addValue(levelPrint.value());
  }
  addGeneratedLevel(print);
  EXPECT_EQ(print.value(), kGameRunHash) << std::hex << print.value();
}

}  // namespace
}  // namespace meadowlex::testing
