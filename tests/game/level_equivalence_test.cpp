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

constexpr uint64_t kWordListHash = 0x8e3f7b974864a045ull;

// One hash per level over its three difficulties and all clock readings.
constexpr uint64_t kLevelHashes[kLevelTableRows] = {
    0x15acd1af34893e51ull, 0x15acd1af34893e51ull, 0x7b46b0996655a03aull, 0x7b46b0996655a03aull,
    0x8cfd7ae59da61475ull, 0x6d193261ec47990dull, 0x66ffd1c52e0c627aull, 0xa6f802bf3ffeb38dull,
    0x9b3768926c0a39ceull, 0x83f51e5e5041075dull, 0x9f49ca24e1da4d6bull, 0x2706204f96d1872full,
    0x33c3538fc96baad5ull, 0x33c3538fc96baad5ull, 0xe9c37ebc87e3f3aeull, 0x2be48497061bf4f4ull,
    0xef1e532530330368ull, 0xef1e532530330368ull, 0xad210c14d3dae84dull, 0x71fc088aca170c32ull,
    0x9d887eea256e00b2ull, 0x46ccfc45f93c69faull, 0x634e130cf84f89eaull, 0x634e130cf84f89eaull,
    0xae1ae6492b7e5ca0ull, 0x034e94f87ed0217full, 0x034e94f87ed0217full, 0xf7be2d724aecd1a5ull,
    0xe041e5eacf356063ull, 0xe041e5eacf356063ull, 0xf577493040b258ffull, 0xf577493040b258ffull,
    0x8ca06973840702adull, 0x8ca06973840702adull, 0x8ca06973840702adull, 0xd6bc94238f6e5f23ull,
    0x44d6e617280c21bbull, 0x44d6e617280c21bbull, 0x44d6e617280c21bbull, 0x44d6e617280c21bbull,
    0x18a155b80ef9112bull, 0x18a155b80ef9112bull, 0x556065b2b818df53ull, 0x556065b2b818df53ull,
    0x1d71d141242b7d28ull, 0x5d34b84030e2d19bull, 0x8306cab71d19132eull, 0x8306cab71d19132eull,
    0x0a6ecdcd4a5d4f0cull, 0xae5844c52ac27f2dull, 0x25e94d7115fc6013ull, 0x25e94d7115fc6013ull,
    0x25e94d7115fc6013ull, 0x25e94d7115fc6013ull, 0xfcb4703997af6aceull, 0x08cd4dc487751ae0ull,
    0xb2d6bf1b9178abb4ull, 0xe40801b50e036257ull, 0x45152c2d79f851e3ull, 0x34711293300e7c17ull,
    0xcecb483a3fd9cd37ull, 0xcecb483a3fd9cd37ull, 0xcecb483a3fd9cd37ull, 0x9e1a1013002f5832ull,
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
    0x9ca859249ae2a7aeull, 0x24cf5e99a6ab80caull, 0x314e7a1f7d181a1bull, 0x431430f10e7282ecull,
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
