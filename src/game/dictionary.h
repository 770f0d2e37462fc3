// The dictionary: every word the game knows, in one static table of 100000
// entries of at most 8 letters, filled at start-up from the common list
// (list 0, the only source of hidden words) and the full list (list 1, extra
// words). Entries 0 to commonCount - 1 hold list 0, commonCount to
// wordCount - 1 list 1. Each list is grouped by initial letter a to z, and
// letterStart/letterEnd give each letter's range per list; a look-up finds the
// first equal entry within one range. Besides the words the table keeps
// per-level bookkeeping: a used mark per entry (level generation never lays a
// word twice) and the found list (a word counts once per level). Each load
// also indexes its entries (texts and lengths) in a fixed table of its own, so
// that look-ups and marks never scan the list. Nothing is allocated after the
// loads.
#pragma once

#include <cstddef>
#include <cstdint>

namespace meadowlex {

constexpr int kDictionaryCapacity = 100000;
constexpr int kMaxWordLetters = 8;
constexpr int kWordListCount = 2;
constexpr int kAlphabetSize = 26;

struct Dictionary {
  char words[kDictionaryCapacity][kMaxWordLetters + 1];
  uint8_t usedMarks[kDictionaryCapacity];
  int32_t letterStart[kAlphabetSize][kWordListCount];
  int32_t letterEnd[kAlphabetSize][kWordListCount];
  int32_t wordCount;
  int32_t commonCount;
  int32_t foundList[kDictionaryCapacity];
  int32_t foundCount;
};

// Read-only view of the one dictionary (tests, tools, the state snapshot).
const Dictionary& dictionary();
// Sets wordCount, commonCount and foundCount to 0 and empties the index;
// marks and ranges stay.
void resetDictionary();
// Parses one word-list file from the data folder into list listIndex (0 or 1),
// starting the table afresh unless append. A missing file leaves the list
// empty. Malformed input is cut, never written past an entry. Returns true.
bool loadWordList(const char* fileName, int listIndex, bool append);
// The parser behind loadWordList, on bytes already in memory; returns true.
bool parseWordList(const uint8_t* bytes, size_t length, int listIndex, bool append);
// Entry index of text in list listIndex, or -1 (also for texts that do not
// begin with a to z).
int32_t findWord(const char* text, int listIndex);
// Text of entry index, or "" for an index outside the loaded entries.
const char* wordAt(int32_t index);
// Letters of entry index when it holds 1 to 8 letters a to z, else 0 (also
// for an index outside the loaded entries).
int plainWordLength(int32_t index);
// The letters of such an entry as a set; 0 for any other entry.
uint32_t plainWordLetters(int32_t index);
// Appends the entry of text (lower-cased; common list first) to the found
// list; false for a non-word or a word already found.
bool addFoundWord(const char* text);
// True when entry index is in the found list.
bool isWordFound(int32_t index);
// Empties the found list.
void clearFoundWords();
// Raises the used mark (saturating at 255) of the first entry equal to text.
void markWordUsed(const char* text);
// Sets the used mark of every loaded entry to 0.
void clearUsedMarks();
// A random free common-list entry of minLength to maxLength letters, or -1
// when the common list has none.
int32_t drawRandomWord(int minLength, int maxLength);
// Letter sets (bit 0 for 'a' to bit 25 for 'z'): every letter.
constexpr uint32_t kAnyLetters = ~0u;
// The first free common-list entry in the length range at or after cursor
// that is a word of letters a to z all in letters, or any entry there when
// letters is kAnyLetters (cursor is moved to it); -1 with cursor at
// commonCount when there is none.
int32_t nextFreeWord(int32_t& cursor, int minLength, int maxLength, uint32_t letters = kAnyLetters);

}  // namespace meadowlex
