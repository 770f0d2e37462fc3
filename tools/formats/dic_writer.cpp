#include "formats/dic_writer.h"

#include <algorithm>

namespace meadowlex {

namespace {

size_t sharedPrefix(std::string_view a, std::string_view b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

}  // namespace

bool isDicWord(std::string_view word) {
  if (word.empty() || word.size() > kDicMaxLetters) return false;
  return std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool encodeWordList(std::vector<std::string>& words, Bytes& out) {
  out.clear();
  if (!std::all_of(words.begin(), words.end(), [](const std::string& w) { return isDicWord(w); })) return false;
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  if (words.size() > kDicMaxWords) return false;
  std::string_view previous;
  for (const std::string& word : words) {
    // In a sorted unique list a word is never a prefix of the word before
    // it, so every record keeps at least one letter after the shared part.
    const size_t keep = sharedPrefix(previous, word);
    out.insert(out.end(), word.begin() + static_cast<std::ptrdiff_t>(keep), word.end());
    out.push_back(static_cast<uint8_t>(keep));
    previous = word;
  }
  return true;
}

std::string wordListProblem(const Bytes& bytes) {
  size_t records = 0, previousLength = 0, letters = 0;
  for (uint8_t byte : bytes) {
    if (byte >= 0x21 && byte <= 0x7F) {
      ++letters;
      continue;
    }
    ++records;
    const std::string where = "record " + std::to_string(records) + ": ";
    // Bytes 1 to 32 repeat that many letters of the previous word; 0 and the
    // bytes from 0x80 up start a whole word.
    const size_t prefix = byte >= 1 && byte <= 32 ? byte : 0;
    if (prefix > 0 && records == 1) return where + "the first word repeats a prefix";
    if (prefix > previousLength) return where + "repeats more letters than the previous word has";
    previousLength = prefix + letters;
    if (previousLength > kDicMaxLetters) return where + "word longer than 8 letters";
    if (records > kDicMaxWords) return "more than 100000 words";
    letters = 0;
  }
  if (letters > 0) return "the last word has no control byte";
  if (records == 0) return "no words";
  return "";
}

std::string missingInitials(const std::vector<std::string>& words) {
  std::string missing;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const bool present = std::any_of(words.begin(), words.end(),
                                     [letter](const std::string& w) { return !w.empty() && w[0] == letter; });
    if (!present) missing.push_back(letter);
  }
  return missing;
}

}  // namespace meadowlex
