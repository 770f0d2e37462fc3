// Builds the game's two word lists from Debian's scowl word files.
//
//   make-words SCOWL_DIR EXCLUDE_DIR OUT_DIR
//
// The common list (the hidden words) takes the english and american word
// files of sizes up to 35: one spelling family, so a board never hides both
// "armor" and "armour". The full list (extra words) takes the english,
// american and british files up to 70, minus every common word, so British
// spellings still count as extra words. Both keep words of 3 to 8 letters a
// to z only, so possessives, capitalised words and accented words fall out.
// Slurs (exclude-slurs.txt) leave both lists; the words of exclude-common.txt
// (vulgar, grim, archaic, colloquial ...) leave the common list only.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "formats/dic_writer.h"
#include "formats/file_bytes.h"

namespace {

constexpr int kCommonMaxSize = 35;
constexpr int kFullMaxSize = 70;
constexpr size_t kMinLetters = 3;
const char* const kCommonFamilies[] = {"english-words.", "american-words."};
const char* const kFullFamilies[] = {"english-words.", "american-words.", "british-words."};
// Sizes up to 35 hold no word beginning with x; the loader needs every letter.
const char* const kCommonAdditions[] = {"xenon"};

using WordSet = std::set<std::string>;

bool keepWord(const std::string& word) { return word.size() >= kMinLetters && meadowlex::isDicWord(word); }

// Adds the words of one file that the lists may hold; false if unreadable.
bool readWords(const std::filesystem::path& path, WordSet& words, bool filter) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (!filter || keepWord(line)) words.insert(line);
  }
  return true;
}

// The size number of a scowl file name such as "british-words.35" when its
// family is one of families, else -1.
template <size_t N>
int familySize(const std::string& name, const char* const (&families)[N]) {
  for (const char* prefix : families) {
    const std::string p(prefix);
    if (name.rfind(p, 0) != 0) continue;
    const std::string digits = name.substr(p.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(digits);
  }
  return -1;
}

template <size_t N>
bool collect(const std::filesystem::path& scowl, const char* const (&families)[N], int maxSize, WordSet& words) {
  std::error_code error;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(scowl, error)) {
    const int size = familySize(entry.path().filename().string(), families);
    if (size < 0 || size > maxSize) continue;
    if (!readWords(entry.path(), words, true)) return false;
    ++files;
  }
  return !error && files > 0;
}

void removeAll(WordSet& words, const WordSet& excluded) {
  for (const std::string& word : excluded) words.erase(word);
}

bool writeList(const WordSet& set, const std::filesystem::path& path) {
  std::vector<std::string> words(set.begin(), set.end());
  meadowlex::Bytes bytes;
  if (!meadowlex::encodeWordList(words, bytes)) {
    std::fprintf(stderr, "make-words: %s: a word does not fit the format\n", path.c_str());
    return false;
  }
  const std::string missing = meadowlex::missingInitials(words);
  if (!missing.empty()) {
    std::fprintf(stderr, "make-words: %s: no word begins with '%s'\n", path.c_str(), missing.c_str());
    return false;
  }
  if (!meadowlex::writeFileBytes(path.string(), bytes)) {
    std::fprintf(stderr, "make-words: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s: %zu words, %zu bytes\n", path.c_str(), words.size(), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make-words SCOWL_DIR EXCLUDE_DIR OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path scowl(argv[1]), excludeDir(argv[2]), out(argv[3]);
  WordSet slurs, vulgar, common, full;
  if (!readWords(excludeDir / "exclude-slurs.txt", slurs, false) ||
      !readWords(excludeDir / "exclude-common.txt", vulgar, false)) {
    std::fprintf(stderr, "make-words: cannot read the exclusion lists in %s\n", excludeDir.c_str());
    return 1;
  }
  if (!collect(scowl, kCommonFamilies, kCommonMaxSize, common) ||
      !collect(scowl, kFullFamilies, kFullMaxSize, full)) {
    std::fprintf(stderr, "make-words: cannot read the scowl word files in %s\n", scowl.c_str());
    return 1;
  }
  for (const char* word : kCommonAdditions) common.insert(word);
  removeAll(common, slurs);
  removeAll(common, vulgar);
  removeAll(full, slurs);
  removeAll(full, common);
  if (common.size() + full.size() >= meadowlex::kDicMaxWords) {
    std::fprintf(stderr, "make-words: %zu words do not fit the dictionary\n", common.size() + full.size());
    return 1;
  }
  const bool ok = writeList(common, out / "english-common.dic") && writeList(full, out / "english-full.dic");
  return ok ? 0 : 1;
}
