#include "game/dictionary.h"

#include <algorithm>
#include <cstring>

#include "app/random.h"
#include "storage/files.h"
#include "storage/memory.h"

namespace meadowlex {

// --- constants ---

// Control bytes from 1 to 32 repeat that many characters of the previous entry.
constexpr int kMaxPrefixControl = 32;
// addFoundWord looks at no more than this many characters of its text.
constexpr int kFoundTextCapacity = 15;
// Random draws before drawRandomWord falls back to a scan, so that a list
// without a fitting free word cannot stall level generation. The shipped
// lists always succeed long before this.
constexpr int kRandomDrawLimit = 20000;
constexpr uint8_t kMaxMark = 255;
// Buckets of the text index: a power of two, at least twice the capacity, so
// that probe runs stay short even with the table full. A load uses the
// smallest power of two, from kFewestBuckets, at least four times its
// entries (the shipped lists fill a quarter of the whole table), so that a
// short list costs no clearing of the whole table.
constexpr uint32_t kIndexBuckets = 1u << 18;
constexpr uint32_t kFewestBuckets = 1u << 10;
constexpr int32_t kNoEntry = -1;

// --- types ---

// What the loads build for fast look-ups, over entries 0 to indexedCount - 1:
// every entry's length, and a hash table of texts (open addressing) whose
// bucket holds the first entry of a text, each entry linking to the next
// entry of the same text in table order. The key of a text is its first 8
// bytes, zero-padded as entries are stored, so comparing two texts is
// comparing two 64-bit numbers.
struct DictionaryIndex {
  int32_t buckets[kIndexBuckets];
  uint32_t bucketMask;  // the buckets in use, less one
  int32_t nextEqual[kDictionaryCapacity];
  uint8_t lengths[kDictionaryCapacity];
  uint8_t plainLengths[kDictionaryCapacity];  // the length of a word of a to z only, else 0
  uint32_t letterSets[kDictionaryCapacity];   // the letters of such a word, bit 0 for 'a'
  int32_t indexedCount;
};

// --- module state ---

// Static construction leaves every count zero (the reset of start-up).
static Dictionary table;
// Built by each load; empty while indexedCount is 0.
static DictionaryIndex textIndex;

// --- internal helpers ---

namespace {

bool isLetterByte(uint8_t byte) { return byte >= 0x21 && byte <= 0x7F; }

bool lengthInRange(int32_t index, int minLength, int maxLength) {
  const int length = textIndex.lengths[index];
  return length >= minLength && length <= maxLength;
}

uint64_t entryKey(int32_t index) {
  uint64_t key = 0;
  std::memcpy(&key, table.words[index], sizeof key);
  return key;
}

// The key of a text as an entry would hold it; false for a text of more than
// 8 characters, which no entry can equal.
bool textKey(const char* text, uint64_t& key) {
  const size_t length = strnlen(text, kMaxWordLetters + 1);
  if (length > static_cast<size_t>(kMaxWordLetters)) return false;
  key = 0;
  std::memcpy(&key, text, length);
  return true;
}

uint32_t firstBucket(uint64_t key) {
  // A multiplicative mix; the high bits are the best mixed.
  return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 40) & textIndex.bucketMask;
}

// The bucket holding key's first entry, or the empty bucket where it would go.
uint32_t bucketOf(uint64_t key) {
  uint32_t bucket = firstBucket(key);
  while (textIndex.buckets[bucket] != kNoEntry && entryKey(textIndex.buckets[bucket]) != key) {
    bucket = (bucket + 1) & textIndex.bucketMask;
  }
  return bucket;
}

// The first entry whose text is text, or kNoEntry.
int32_t firstEntryOf(const char* text) {
  uint64_t key = 0;
  if (textIndex.indexedCount == 0 || !textKey(text, key)) return kNoEntry;
  return textIndex.buckets[bucketOf(key)];
}

// Indexes every loaded entry afresh (after each load: the full list is
// appended to the common one, and a fresh load rewrites the table). Entries
// go in from the last, each in front of the later entries of its text.
void indexEntries() {
  uint32_t bucketCount = kFewestBuckets;
  while (bucketCount < kIndexBuckets && bucketCount < 4u * static_cast<uint32_t>(table.wordCount)) bucketCount *= 2;
  textIndex.bucketMask = bucketCount - 1;
  std::fill_n(textIndex.buckets, bucketCount, kNoEntry);
  for (int32_t e = table.wordCount - 1; e >= 0; --e) {
    const char* word = table.words[e];
    textIndex.lengths[e] = static_cast<uint8_t>(strnlen(word, kMaxWordLetters + 1));
    const bool plain = std::all_of(word, word + textIndex.lengths[e], [](char c) { return c >= 'a' && c <= 'z'; });
    textIndex.plainLengths[e] = plain ? textIndex.lengths[e] : 0;
    uint32_t letters = 0;
    for (int i = 0; plain && i < textIndex.lengths[e]; ++i) letters |= 1u << (word[i] - 'a');
    textIndex.letterSets[e] = letters;
    int32_t& first = textIndex.buckets[bucketOf(entryKey(e))];
    textIndex.nextEqual[e] = first;
    first = e;
  }
  textIndex.indexedCount = table.wordCount;
}

// Empties the letter ranges of one list before it is loaded, so that letters
// a malformed list lacks find nothing instead of an earlier load's entries.
void clearLetterRanges(int listIndex) {
  for (int letter = 0; letter < kAlphabetSize; ++letter) {
    table.letterStart[letter][listIndex] = 0;
    table.letterEnd[letter][listIndex] = -1;
  }
}

// Writes entry e from its record: prefix characters of the previous entry (never
// more than that entry holds, and none for the first entry of the table), then
// the record's letters, cut so that the word keeps at most 8 letters.
void storeEntry(int32_t e, int prefix, const char* letters, int letterCount) {
  char* entry = table.words[e];
  char previous[kMaxWordLetters + 1] = {};
  if (e > 0) std::memcpy(previous, table.words[e - 1], sizeof previous);
  const int kept = prefix < 0 || e == 0 ? 0 : std::min(prefix, static_cast<int>(strnlen(previous, kMaxWordLetters)));
  std::memset(entry, 0, kMaxWordLetters + 1);
  std::memcpy(entry, previous, static_cast<size_t>(kept));
  const int room = kMaxWordLetters - kept;
  std::memcpy(entry + kept, letters, static_cast<size_t>(std::min(room, letterCount)));
}

}  // namespace

// --- operations ---

const Dictionary& dictionary() { return table; }

void resetDictionary() {
  table.wordCount = 0;
  table.commonCount = 0;
  table.foundCount = 0;
  textIndex.indexedCount = 0;
}

bool parseWordList(const uint8_t* bytes, size_t length, int listIndex, bool append) {
  if (listIndex < 0 || listIndex >= kWordListCount) return true;
  if (!append) table.wordCount = 0;
  clearLetterRanges(listIndex);
  int nextLetter = 0;
  size_t position = 0;
  while (bytes != nullptr && position < length && table.wordCount < kDictionaryCapacity) {
    char letters[kMaxWordLetters];
    int letterCount = 0;
    while (position < length && isLetterByte(bytes[position])) {
      if (letterCount < kMaxWordLetters) letters[letterCount++] = static_cast<char>(bytes[position]);
      ++position;
    }
    if (position >= length) break;  // letters with no control byte: no record
    const int control = static_cast<int8_t>(bytes[position++]);
    const int32_t e = table.wordCount;
    storeEntry(e, control >= 1 && control <= kMaxPrefixControl ? control : 0, letters, letterCount);
    if (nextLetter < kAlphabetSize && table.words[e][0] == 'a' + nextLetter) {
      table.letterStart[nextLetter][listIndex] = e;
      if (nextLetter > 0) table.letterEnd[nextLetter - 1][listIndex] = e - 1;
      ++nextLetter;
    }
    ++table.wordCount;
  }
  // The last letter that opened a range runs to the end of the list; a list
  // that lacks some letter leaves that letter and the later ones empty.
  if (nextLetter > 0) table.letterEnd[nextLetter - 1][listIndex] = table.wordCount - 1;
  if (!append) table.commonCount = table.wordCount;
  indexEntries();
  return true;
}

bool loadWordList(const char* fileName, int listIndex, bool append) {
  auto* block = static_cast<uint8_t*>(tarsel::loadWholeFile(fileName, nullptr, 0));
  // The block stays allocated for the rest of the run, like the lists it holds.
  return parseWordList(block, block != nullptr ? tarsel::blockSize(block) : 0, listIndex, append);
}

int32_t findWord(const char* text, int listIndex) {
  if (text == nullptr || text[0] < 'a' || text[0] > 'z' || listIndex < 0 || listIndex >= kWordListCount) {
    return -1;
  }
  // The first entry equal to text within the letter's range of the list: the
  // equal entries are linked in table order.
  const int letter = text[0] - 'a';
  const int32_t first = std::max(table.letterStart[letter][listIndex], 0);
  const int32_t last = std::min(table.letterEnd[letter][listIndex], table.wordCount - 1);
  int32_t entry = firstEntryOf(text);
  while (entry != kNoEntry && entry < first) entry = textIndex.nextEqual[entry];
  return entry != kNoEntry && entry <= last ? entry : -1;
}

const char* wordAt(int32_t index) {
  return index >= 0 && index < table.wordCount ? table.words[index] : "";
}

int plainWordLength(int32_t index) {
  return index >= 0 && index < textIndex.indexedCount && index < table.wordCount ? textIndex.plainLengths[index] : 0;
}

uint32_t plainWordLetters(int32_t index) {
  return plainWordLength(index) > 0 ? textIndex.letterSets[index] : 0;
}

bool addFoundWord(const char* text) {
  if (text == nullptr || text[0] == 0) return false;
  char lower[kFoundTextCapacity + 1] = {};
  for (int i = 0; i < kFoundTextCapacity && text[i] != 0; ++i) {
    lower[i] = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
  }
  int32_t index = findWord(lower, 0);
  if (index < 0) index = findWord(lower, 1);
  if (index < 0 || isWordFound(index) || table.foundCount >= kDictionaryCapacity) return false;
  table.foundList[table.foundCount++] = index;
  return true;
}

bool isWordFound(int32_t index) {
  for (int32_t i = 0; i < table.foundCount; ++i) {
    if (table.foundList[i] == index) return true;
  }
  return false;
}

void clearFoundWords() { table.foundCount = 0; }

void markWordUsed(const char* text) {
  if (text == nullptr) return;
  // The first equal entry, in table order, whose mark is not yet full.
  for (int32_t e = firstEntryOf(text); e != kNoEntry && e < table.wordCount; e = textIndex.nextEqual[e]) {
    if (table.usedMarks[e] < kMaxMark) {
      ++table.usedMarks[e];
      return;
    }
  }
}

void clearUsedMarks() { std::memset(table.usedMarks, 0, static_cast<size_t>(table.wordCount)); }

int32_t drawRandomWord(int minLength, int maxLength) {
  if (table.commonCount < 1) return -1;
  for (int draw = 0; draw < kRandomDrawLimit; ++draw) {
    const int32_t r = tarsel::randomRange(0, table.commonCount - 1);
    if (lengthInRange(r, minLength, maxLength) && table.usedMarks[r] == 0) return r;
  }
  const int32_t start = tarsel::randomRange(0, table.commonCount - 1);
  for (int32_t step = 0; step < table.commonCount; ++step) {
    const int32_t r = (start + step) % table.commonCount;
    if (table.usedMarks[r] == 0 && lengthInRange(r, minLength, maxLength)) return r;
  }
  return -1;
}

int32_t nextFreeWord(int32_t& cursor, int minLength, int maxLength, uint32_t letters) {
  if (cursor < 0) cursor = 0;
  // A word of other characters has no letter set: it is outside every set but kAnyLetters.
  const bool any = letters == kAnyLetters;
  for (; cursor < table.commonCount; ++cursor) {
    if (table.usedMarks[cursor] != 0 || !lengthInRange(cursor, minLength, maxLength)) continue;
    if (any || (textIndex.plainLengths[cursor] != 0 && (textIndex.letterSets[cursor] & ~letters) == 0)) return cursor;
  }
  return -1;
}

}  // namespace meadowlex
