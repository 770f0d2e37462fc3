// Level generation per board shape and dictionary look-ups, on the shipped
// word lists (found beside this file's folder, or under MEADOWLEX_DATA).
//
// BM_GenerateLevel/<shape> is the sweep that matters for the intro's frames:
// every level of the shape at the three difficulties from 100 clock readings,
// each generation timed on its own (the fastest of three identical runs, a
// sweep apart), reported as the median, 99th percentile and worst over the
// cases (counters in microseconds) with the slowest case's level, difficulty
// and clock. The 13 shapes together cover all 64 levels x 3 difficulties x
// 100 clock readings once.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/random.h"
#include "game/board.h"
#include "game/dictionary.h"
#include "game/game_state.h"
#include "game/level.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"

namespace {

using namespace meadowlex;

constexpr int kClockReadings = 100;
constexpr int kDifficulties = 3;
// Clock readings 1000, 1331, ... spread over the generator's whole seed range.
constexpr uint32_t kFirstClock = 1000;
constexpr uint32_t kClockStep = 331;
// Each case runs this often, once in each of as many sweeps, and counts its
// fastest run: on a shared virtual machine a thread's processor time still
// takes in time the host gave to others, and those bursts are far longer
// than a generation.
constexpr int kRunsPerCase = 3;

// A virtual clock, so that a generation's seeds depend on the reading chosen
// and not on how long the previous one took.
tarsel::HeadlessHost& benchHost() {
  static tarsel::HeadlessHost host;
  tarsel::setHost(&host);
  return host;
}

std::filesystem::path dataFolder() {
  const char* data = std::getenv("MEADOWLEX_DATA");
  return data != nullptr ? std::filesystem::path(data) : std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
}

bool& loadedLists() {
  static bool loaded = false;
  return loaded;
}

bool loadShippedLists() {
  bool& loaded = loadedLists();
  if (loaded) return true;
  const std::filesystem::path folder = dataFolder();
  tarsel::setProgramDirectory(folder.parent_path().string().c_str());
  resetDictionary();
  loadWordList("data/english-common.dic", 0, false);
  loadWordList("data/english-full.dic", 1, true);
  loaded = dictionary().commonCount > 0;
  return loaded;
}

struct GenerationCase {
  int level;
  int difficulty;
  uint32_t clock;
};

// Every level of shape, each difficulty, each clock reading.
std::vector<GenerationCase> casesOfShape(int shape) {
  std::vector<GenerationCase> cases;
  for (int level = 0; level < kLevelTableRows; ++level) {
    if (boardShapeOf(level) != shape) continue;
    for (int difficulty = 1; difficulty <= kDifficulties; ++difficulty) {
      for (int reading = 0; reading < kClockReadings; ++reading) {
        cases.push_back({level, difficulty, kFirstClock + static_cast<uint32_t>(reading) * kClockStep});
      }
    }
  }
  return cases;
}

// Value at fraction q of the sorted durations.
double quantile(std::vector<double> sorted, double q) {
  if (sorted.empty()) return 0.0;
  std::sort(sorted.begin(), sorted.end());
  const size_t at = std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size())));
  return sorted[at];
}

// Processor time of this thread in microseconds: a generation that the
// shared machine pre-empts is not charged for the other programs' time.
double threadMicros() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// One iteration is the whole sweep of the shape.
void BM_GenerateLevel(benchmark::State& state) {
  if (!loadShippedLists()) {
    state.SkipWithError("word lists not found");
    return;
  }
  tarsel::HeadlessHost& host = benchHost();
  const std::vector<GenerationCase> cases = casesOfShape(static_cast<int>(state.range(0)));
  std::vector<double> micros;
  int words = 0;
  int attempts = 0;
  GenerationCase slowest{};
  double slowestMicros = -1.0;
  for (auto _ : state) {
    // The runs of a case lie a whole sweep apart, so that one burst of the
    // host's other work cannot slow all of them.
    micros.assign(cases.size(), 0.0);
    for (int run = 0; run < kRunsPerCase; ++run) {
      for (size_t i = 0; i < cases.size(); ++i) {
        const GenerationCase& c = cases[i];
        resetGameState();
        resetBoardState();
        host.setTickCount(c.clock);
        tarsel::seedRandom(static_cast<int32_t>(c.clock));
        gameState().difficulty = static_cast<int16_t>(c.difficulty);
        const double start = threadMicros();
        generateLevel(c.level);
        const double took = threadMicros() - start;
        micros[i] = run == 0 ? took : std::min(micros[i], took);
        if (run > 0) continue;
        words += gameState().hiddenTotal;
        attempts = std::max(attempts, lastGenerationAttempts());
      }
    }
    for (size_t i = 0; i < cases.size(); ++i) {
      if (micros[i] <= slowestMicros) continue;
      slowestMicros = micros[i];
      slowest = cases[i];
    }
  }
  state.counters["levels"] = static_cast<double>(micros.size());
  state.counters["median_us"] = quantile(micros, 0.5);
  state.counters["p99_us"] = quantile(micros, 0.99);
  state.counters["worst_us"] = quantile(micros, 1.0);
  state.counters["words"] = static_cast<double>(words) / static_cast<double>(std::max<size_t>(micros.size(), 1));
  state.counters["most_attempts"] = attempts;
  // Which generation was the slowest, to run it again by hand.
  state.counters["worst_level"] = slowest.level;
  state.counters["worst_difficulty"] = slowest.difficulty;
  state.counters["worst_clock"] = slowest.clock;
}
BENCHMARK(BM_GenerateLevel)->DenseRange(0, kBoardShapeCount - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

std::vector<uint8_t> fileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Parsing and indexing both shipped lists, as start-up does (from memory).
void BM_LoadWordLists(benchmark::State& state) {
  const std::filesystem::path folder = dataFolder();
  const std::vector<uint8_t> common = fileBytes(folder / "english-common.dic");
  const std::vector<uint8_t> full = fileBytes(folder / "english-full.dic");
  if (common.empty() || full.empty()) {
    state.SkipWithError("word lists not found");
    return;
  }
  for (auto _ : state) {
    resetDictionary();
    parseWordList(common.data(), common.size(), 0, false);
    parseWordList(full.data(), full.size(), 1, true);
  }
  state.counters["words"] = dictionary().wordCount;
  loadedLists() = false;  // the table now holds what this benchmark left
}
BENCHMARK(BM_LoadWordLists)->Unit(benchmark::kMicrosecond);

// Look-up texts: every 97th entry of both lists, and some misses.
std::vector<std::string> lookupTexts() {
  std::vector<std::string> texts;
  const Dictionary& d = dictionary();
  for (int32_t i = 0; i < d.wordCount; i += 97) texts.emplace_back(d.words[i]);
  for (const char* miss : {"qzx", "abcdefgh", "sx", "zzzz", "mnop", "e"}) texts.emplace_back(miss);
  return texts;
}

// findWord over a mix of common words, full-list words and misses, in the way
// tracing looks up the selection after every letter.
void BM_FindWord(benchmark::State& state) {
  if (!loadShippedLists()) {
    state.SkipWithError("word lists not found");
    return;
  }
  const std::vector<std::string> texts = lookupTexts();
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

// markWordUsed as level generation calls it once per laid word: common words
// (marks cleared every 64 calls so they never saturate).
void BM_MarkWordUsed(benchmark::State& state) {
  if (!loadShippedLists()) {
    state.SkipWithError("word lists not found");
    return;
  }
  std::vector<std::string> texts;
  const Dictionary& d = dictionary();
  for (int32_t i = 0; i < d.commonCount; i += 53) texts.emplace_back(d.words[i]);
  size_t next = 0;
  int calls = 0;
  for (auto _ : state) {
    markWordUsed(texts[next].c_str());
    next = next + 1 == texts.size() ? 0 : next + 1;
    if (++calls % 64 == 0) clearUsedMarks();
  }
  clearUsedMarks();
}
BENCHMARK(BM_MarkWordUsed);

// The word supply of one word-choosing pass: a few random draws and the walk
// of the whole common list for free words of range(0) to 8 letters.
void BM_WordSupply(benchmark::State& state) {
  if (!loadShippedLists()) {
    state.SkipWithError("word lists not found");
    return;
  }
  const int minLength = static_cast<int>(state.range(0));
  tarsel::seedRandom(11);
  for (auto _ : state) {
    clearUsedMarks();
    for (int i = 0; i < 4; ++i) benchmark::DoNotOptimize(drawRandomWord(minLength, kMaxWordLetters));
    int32_t cursor = 0;
    int32_t supplied = 0;
    while (nextFreeWord(cursor, minLength, kMaxWordLetters) >= 0) {
      ++supplied;
      ++cursor;
    }
    benchmark::DoNotOptimize(supplied);
  }
}
BENCHMARK(BM_WordSupply)->Arg(3)->Arg(7)->Unit(benchmark::kMicrosecond);

// The random generator as level generation uses it: a seeding per
// word-choosing pass, ranged draws for words and start cells, and the
// skipped draws of failed tries (62 at a time).
void BM_SeedRandom(benchmark::State& state) {
  int32_t seed = 0;
  for (auto _ : state) tarsel::seedRandom(++seed);
}
BENCHMARK(BM_SeedRandom);

void BM_RandomRange(benchmark::State& state) {
  tarsel::seedRandom(5);
  for (auto _ : state) benchmark::DoNotOptimize(tarsel::randomRange(0, 24392));
}
BENCHMARK(BM_RandomRange);

void BM_SkipRandom(benchmark::State& state) {
  tarsel::seedRandom(5);
  const auto count = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) tarsel::skipRandom(count);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SkipRandom)->Arg(62)->Arg(6200);

}  // namespace

BENCHMARK_MAIN();
