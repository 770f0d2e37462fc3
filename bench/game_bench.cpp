// Level generation per board shape and dictionary look-ups, on the shipped
// word lists (found beside this file's folder, or under MEADOWLEX_DATA).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/random.h"
#include "game/board.h"
#include "game/dictionary.h"
#include "game/game_state.h"
#include "game/level.h"

namespace {

using namespace meadowlex;

bool loadShippedLists() {
  static bool loaded = false;
  if (loaded) return true;
  const char* data = std::getenv("MEADOWLEX_DATA");
  const std::filesystem::path folder =
      data != nullptr ? std::filesystem::path(data) : std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
  tarsel::setProgramDirectory(folder.parent_path().string().c_str());
  resetDictionary();
  loadWordList("data/english-common.dic", 0, false);
  loadWordList("data/english-full.dic", 1, true);
  loaded = dictionary().commonCount > 0;
  return loaded;
}

// One whole level (the attempt loop, clean-up, hints, clock) of board shape
// range(0), at level 4 x shape.
void BM_GenerateLevel(benchmark::State& state) {
  if (!loadShippedLists()) {
    state.SkipWithError("word lists not found");
    return;
  }
  const int level = static_cast<int>(state.range(0)) * 4;
  gameState().difficulty = 2;
  tarsel::seedRandom(7);
  int words = 0;
  for (auto _ : state) {
    generateLevel(level);
    words += gameState().hiddenTotal;
  }
  state.counters["words"] = benchmark::Counter(words, benchmark::Counter::kAvgIterations);
  state.counters["attempts"] = lastGenerationAttempts();
}
BENCHMARK(BM_GenerateLevel)->DenseRange(0, kBoardShapeCount - 1)->Unit(benchmark::kMicrosecond);

// findWord over a mix of common words, full-list words and misses, in the way
// tracing looks up the selection after every letter.
void BM_FindWord(benchmark::State& state) {
  if (!loadShippedLists()) {
    state.SkipWithError("word lists not found");
    return;
  }
  std::vector<std::string> texts;
  const Dictionary& d = dictionary();
  for (int32_t i = 0; i < d.wordCount; i += 97) texts.emplace_back(d.words[i]);
  for (const char* miss : {"qzx", "abcdefgh", "sx", "zzzz", "mnop", "e"}) texts.emplace_back(miss);
  size_t next = 0;
  int32_t found = 0;
  for (auto _ : state) {
    const std::string& text = texts[next];
    next = next + 1 == texts.size() ? 0 : next + 1;
    int32_t index = findWord(text.c_str(), 0);
    if (index < 0) index = findWord(text.c_str(), 1);
    found += index >= 0 ? 1 : 0;
    benchmark::DoNotOptimize(index);
  }
  state.counters["hit rate"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindWord);

}  // namespace

BENCHMARK_MAIN();
