// Writer of ".dic" word lists: records of letters ended by one control byte;
// control 0 means the letters are the whole word, control k (1 to 8 here)
// means the word is the previous word's first k letters followed by the
// record's letters. Words are sorted and deduplicated before encoding so the
// game's loader finds each initial letter in one contiguous run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/byte_order.h"

namespace meadowlex {

constexpr size_t kDicMaxLetters = 8;
constexpr size_t kDicMaxWords = 100000;

// True when word is 1 to 8 letters, each 'a' to 'z'.
bool isDicWord(std::string_view word);
// Sorts and deduplicates words in place and encodes them into out; false (out
// empty) when a word is not a dictionary word or there are more than 100000.
bool encodeWordList(std::vector<std::string>& words, Bytes& out);
// Empty when bytes are a well-formed word list; otherwise what is wrong and
// at which record: a prefix on the first record, a prefix longer than the
// previous word, a word over 8 letters, no final control byte, or more than
// 100000 records.
std::string wordListProblem(const Bytes& bytes);
// Initial letters a to z that no word of the sorted list starts with.
std::string missingInitials(const std::vector<std::string>& words);

}  // namespace meadowlex
