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
