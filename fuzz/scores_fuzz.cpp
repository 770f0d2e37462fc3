// Hands arbitrary bytes to the high-score reader, once as a file image and
// once as a correctly signed "scores.ths" loaded into the table, and checks
// that whatever loads keeps the table's invariants: entries sorted best
// first, texts terminated within their fields, extra data of its stated
// length, and the table written back and read again unchanged in size.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/application.h"
#include "fuzz_file.h"
#include "shell/high_scores.h"
#include "shell/screen_manager.h"
#include "storage/files.h"
#include "storage/memory.h"
#include "storage/signed_file.h"

using namespace meadowlex;

namespace {

void checkEntry(const HighScoreEntry& entry, void*) {
  for (const char* text : entry.texts) {
    if (strnlen(text, kScoreTextCapacity) >= static_cast<size_t>(kScoreTextCapacity)) std::abort();
  }
  if (strnlen(entry.tag, kScoreTextCapacity) >= static_cast<size_t>(kScoreTextCapacity)) std::abort();
  if (entry.extraLength < 0 || (entry.extraLength > 0) != (entry.extraData != nullptr)) std::abort();
}

void checkTable() {
  for (int i = 0; i < scoreTableSize(); ++i) {
    const HighScoreEntry* entry = scoreEntry(i);
    checkEntry(*entry, nullptr);
    if (entry->extraData != nullptr && tarsel::blockSize(entry->extraData) != static_cast<uint32_t>(entry->extraLength)) {
      std::abort();
    }
    if (i > 0 && entry->values[0] != kNoScore) {
      const int32_t above = scoreEntry(i - 1)->values[0];
      if (above == kNoScore || above < entry->values[0]) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  meadowlex_fuzz::useScratchFolder("scores");
  readScoresImage(data, size, checkEntry, nullptr, nullptr);
  if (!meadowlex_fuzz::writeSignedInput(kScoresFileName, data, size)) return 0;
  setScoreTableSize(kGameScoreTableSize);
  clearScores();
  if (!loadScores(kScoresFileName)) return 0;
  checkTable();
  if (saveScores(kScoresFileName) && !loadScores(kScoresFileName)) std::abort();
  checkTable();
  clearScores();
  return 0;
}
