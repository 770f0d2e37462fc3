// Parses arbitrary bytes as a word list (fresh, then appended as the full
// list) and checks the table: every entry holds at most 8 characters, the
// counts stay within capacity, and look-ups of entries' texts (up to
// kLookedUp of them, spread over the table: each look-up scans a letter's
// range, so all of a shipped list would cost seconds) and of odd texts stay
// inside the table, and the free words found within a letter set taken from
// the input are words of those letters only.
#include <cstdlib>
#include <cstring>

#include "game/dictionary.h"

using namespace meadowlex;

namespace {

constexpr int32_t kLookedUp = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  resetDictionary();
  const size_t half = size / 2;
  parseWordList(data, half, 0, false);
  parseWordList(data + half, size - half, 1, true);
  const Dictionary& d = dictionary();
  if (d.commonCount < 0 || d.commonCount > d.wordCount || d.wordCount > kDictionaryCapacity) std::abort();
  for (int32_t i = 0; i < d.wordCount; ++i) {
    if (strnlen(d.words[i], kMaxWordLetters + 1) > static_cast<size_t>(kMaxWordLetters)) std::abort();
  }
  const int32_t step = d.wordCount / kLookedUp + 1;
  for (int32_t i = 0; i < d.wordCount; i += step) {
    const int32_t common = findWord(d.words[i], 0);
    const int32_t full = findWord(d.words[i], 1);
    if (common >= d.commonCount || (full >= 0 && full < d.commonCount)) std::abort();
    if (common >= 0 && std::strcmp(wordAt(common), d.words[i]) != 0) std::abort();
  }
  char odd[16] = {};
  std::memcpy(odd, data, size < sizeof odd - 1 ? size : sizeof odd - 1);
  findWord(odd, 0);
  addFoundWord(odd);
  markWordUsed(odd);
  int32_t cursor = 0;
  nextFreeWord(cursor, 1, 8);
  // A letter set from the input: every entry found is a word of letters a to z within it.
  uint32_t letters = 0;
  std::memcpy(&letters, odd, sizeof letters);
  for (cursor = 0; nextFreeWord(cursor, 1, 8, letters) >= 0; ++cursor) {
    if (letters == kAnyLetters) break;
    if (plainWordLength(cursor) == 0 || (plainWordLetters(cursor) & ~letters) != 0) std::abort();
  }
  return 0;
}
