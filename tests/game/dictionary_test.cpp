/*
 * Tests the word table: the byte-record decoder that fills it, the per-list, per-initial-letter
 * index behind findWord, the found list, and the used marks that steer random and sequential
 * draws. Tables come from bytes built in the test, through parse or loadWords, or from the shipped
 * files. List 0, the common list, fills indices 0 to commonCount - 1 and list 1, the full list,
 * follows it. Loads that do not append replace the table, so some tests reload without
 * resetDictionary and compare findWord and markWordUsed against scanFind and scanMark, plain scans
 * of the entries.
 */
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/random.h"
#include "game/dictionary.h"
#include "game_support.h"

namespace meadowlex::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Embedded zero bytes in length-given std::string literals survive into the record stream.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Defaults decode into list 0 without appending, which replaces the table.
void parse(const Bytes& bytes, int list = 0, bool append = false) {
  parseWordList(bytes.data(), bytes.size(), list, append);
}

std::vector<std::string> entries() {
  std::vector<std::string> out;
  for (int32_t i = 0; i < dictionary().wordCount; ++i) out.emplace_back(wordAt(i));
  return out;
}

class DictionaryTest : public GameTest {};

// A label, the raw record bytes, built with an explicit length wherever they hold zero bytes, and
// the entries expected in list 0.
struct RecordCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> words;
};

TEST_F(DictionaryTest, DecodesRecordsAndCutsMalformedOnes) {
  // A record is letters then one control byte: 0 or a negative byte keeps the letters as a whole
  // word, and a positive n keeps the previous word's first n letters before them. Traced: "xy"
  // with 3 after "abcde" gives "abcxy"; "s" with 10 after "cat" cuts 10 to 3 and gives "cats";
  // "xyz" with 5 after "abcdefg" gives "abcde" + "xyz", 8 letters.
  const std::vector<RecordCase> cases = {
      {"prefix then letters", std::string("abcde\0xy\3", 9), {"abcde", "abcxy"}},
      {"control 0 is a whole word", std::string("abcde\0xy\0", 9), {"abcde", "xy"}},
      {"prefix without letters", std::string("abcde\0\2", 7), {"abcde", "ab"}},
      {"negative control is a whole word", "abc\x80" "de\xff", {"abc", "de"}},
      {"line feed is a prefix of 10, cut to the previous word", "cat\ns\n", {"cat", "cats"}},
      {"over-long letters cut to 8", std::string("abcdefghijkl\0", 13), {"abcdefgh"}},
      {"prefix plus letters cut to 8", std::string("abcdefg\0xyz\5", 12), {"abcdefg", "abcdexyz"}},
      {"prefix beyond the previous word", std::string("ab\0c\x20", 5), {"ab", "abc"}},
      {"prefix on the first record", std::string("dog\4", 4), {"dog"}},
      {"missing final control byte", std::string("cat\0dog", 7), {"cat"}},
      {"only letters", "abc", {}},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    resetDictionary();
    parse(bytesOf(c.bytes));
    EXPECT_EQ(entries(), c.words);
    // Decoding into list 0 makes every entry common.
    EXPECT_EQ(dictionary().commonCount, static_cast<int32_t>(c.words.size()));
  }
}

TEST_F(DictionaryTest, StopsAtCapacity) {
  Bytes bytes;
  // A cycling initial plus "xy" and a 0 control byte, 500 records beyond capacity.
  for (int i = 0; i < kDictionaryCapacity + 500; ++i) {
    const std::string word = std::string(1, static_cast<char>('a' + i % 26)) + "xy";
    bytes.insert(bytes.end(), word.begin(), word.end());
    bytes.push_back(0);
  }
  resetDictionary();
  parse(bytes);
  EXPECT_EQ(dictionary().wordCount, kDictionaryCapacity);
  // Appending to a full table adds nothing and leaves the full list empty.
  parse(bytesOf(std::string("zebra\0", 6)), 1, true);
  EXPECT_EQ(dictionary().wordCount, kDictionaryCapacity);
  EXPECT_EQ(findWord("zebra", 1), -1);
}

TEST_F(DictionaryTest, LooksUpWithinTheRightListAndLetter) {
  loadWords(withAlphabet({"ant", "apple", "bee", "cat", "zoo"}), withAlphabet({"ark", "bat", "cat", "zed"}));
  const int32_t common = dictionary().commonCount;
  // The common words have initials a, b, c and z, so withAlphabet adds 22 fillers: 5 + 22 = 27.
  // The full list likewise gets 4 + 22 = 26.
  EXPECT_EQ(common, 27);  // 5 words and 22 fillers
  EXPECT_EQ(dictionary().wordCount, common + 26);
  EXPECT_EQ(findWord("ant", 0), 0);
  EXPECT_EQ(findWord("apple", 0), 1);
  EXPECT_STREQ(wordAt(findWord("cat", 0)), "cat");
  // Text in both lists has two indices, one below commonCount and one at or above it.
  EXPECT_LT(findWord("cat", 0), common);
  EXPECT_GE(findWord("cat", 1), common);
  EXPECT_STREQ(wordAt(findWord("zed", 1)), "zed");
  EXPECT_EQ(findWord("zed", 0), -1);
  EXPECT_EQ(findWord("zoo", 1), -1);
  EXPECT_EQ(findWord("ap", 0), -1);
  EXPECT_EQ(findWord("Cat", 0), -1);  // findWord itself is case-sensitive
  // A first character outside a to z finds nothing.
  for (const char* text : {"", "*", "1ab", "{ab", "\xe9t\xe9"}) EXPECT_EQ(findWord(text, 0), -1) << text;
  EXPECT_EQ(findWord(nullptr, 0), -1);
  // A list number outside 0 to kWordListCount - 1 finds nothing, and wordAt gives an empty string
  // outside the table.
  EXPECT_EQ(findWord("cat", 2), -1);
  EXPECT_STREQ(wordAt(-1), "");
  EXPECT_STREQ(wordAt(dictionary().wordCount), "");
}

TEST_F(DictionaryTest, ListLackingALetterFindsNothingPastIt) {
  // "c" is missing: the letters from c on get no range in this list.
  loadWords({"ant", "bee", "dog"}, {"ark", "bat", "cow", "dot"});
  // The common list is ant 0, bee 1, dog 2; the full list starts at 3, so dot is at 3 + 3 = 6.
  EXPECT_EQ(findWord("ant", 0), 0);
  EXPECT_EQ(findWord("bee", 0), 1);
  // dog is stored at index 2 yet list 0 does not find it.
  EXPECT_EQ(findWord("dog", 0), -1);
  EXPECT_EQ(findWord("dot", 1), 6);
  EXPECT_EQ(findWord("dog", 1), -1);
}

TEST_F(DictionaryTest, FoundListCountsEachWordOncePerLevel) {
  loadWords(withAlphabet({"ant", "cat"}), withAlphabet({"ant", "bat"}));
  // Empty text and words in neither list are refused, as is a second add of a found word.
  EXPECT_FALSE(addFoundWord(""));
  EXPECT_FALSE(addFoundWord("xyz"));
  EXPECT_TRUE(addFoundWord("Cat"));  // lower-cased first
  EXPECT_FALSE(addFoundWord("cat"));
  EXPECT_TRUE(isWordFound(findWord("cat", 0)));
  // A word in both lists is recorded under its common index only.
  EXPECT_TRUE(addFoundWord("ant"));  // in both lists: its common index
  EXPECT_TRUE(isWordFound(0));
  EXPECT_FALSE(isWordFound(findWord("ant", 1)));
  EXPECT_TRUE(addFoundWord("bat"));  // only in the full list
  EXPECT_TRUE(isWordFound(findWord("bat", 1)));
  EXPECT_GE(findWord("bat", 1), dictionary().commonCount);
  clearFoundWords();
  EXPECT_FALSE(isWordFound(0));
  EXPECT_TRUE(addFoundWord("cat"));
}

TEST_F(DictionaryTest, UsedMarksSteerTheDraws) {
  // ant, cat and dog have 3 letters, bees 4 and eagle 5; fox and goat are full-list words.
  loadWords({"ant", "bees", "cat", "dog", "eagle"}, {"fox", "goat"});
  tarsel::seedRandom(5);
  std::set<std::string> drawn;
  // Seed 5 makes the 200 draws repeatable; bounds 3..3 allow only the three 3-letter common words.
  for (int i = 0; i < 200; ++i) drawn.insert(wordAt(drawRandomWord(3, 3)));
  EXPECT_EQ(drawn, (std::set<std::string>{"ant", "cat", "dog"}));  // never the full list's fox
  markWordUsed("cat");
  markWordUsed("dog");
  for (int i = 0; i < 50; ++i) EXPECT_STREQ(wordAt(drawRandomWord(3, 3)), "ant");
  markWordUsed("ant");
  EXPECT_EQ(drawRandomWord(3, 3), -1);  // no free word: no endless draw
  // nextFreeWord scans common indices from cursor, leaves cursor on the first free word within the
  // length bounds and returns that index; the caller steps past it.
  int32_t cursor = 0;
  EXPECT_EQ(nextFreeWord(cursor, 4, 5), 1);
  EXPECT_EQ(cursor, 1);
  ++cursor;
  // From 2, cat and dog have 3 letters, so eagle at 4 comes next.
  EXPECT_EQ(nextFreeWord(cursor, 4, 5), 4);
  ++cursor;
  EXPECT_EQ(nextFreeWord(cursor, 4, 5), -1);
  // With nothing left the cursor stops at commonCount.
  EXPECT_EQ(cursor, dictionary().commonCount);
  clearUsedMarks();
  cursor = 0;
  EXPECT_EQ(nextFreeWord(cursor, 3, 3), 0);
}

// Only words whose every letter is in the set are found; a word of other
// characters only when any letter goes.
TEST_F(DictionaryTest, FreeWordsWithinASetOfLetters) {
  loadWords({"ant", "c-t", "cat", "tact", "zoo"});
  const auto letters = [](const std::string& text) {
    uint32_t set = 0;
    // One bit per letter, bit c - 'a': "act" sets bits 0, 2 and 19.
    for (char c : text) set |= 1u << (c - 'a');
    return set;
  };
  const struct {
    const char* name;
    uint32_t letters;
    std::vector<std::string> found;
  } cases[] = {
      {"any letter", kAnyLetters, {"ant", "c-t", "cat", "tact", "zoo"}},
      {"a, c and t", letters("act"), {"cat", "tact"}},
      {"a, n, t and o", letters("anto"), {"ant"}},
      {"no letter", 0, {}},
  };
  // With "anto", zoo fails on z and cat on c; with 0 nothing qualifies, while kAnyLetters also
  // passes c-t.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> found;
    // Each hit leaves cursor on the found index, which is read before stepping past it.
    for (int32_t cursor = 0; nextFreeWord(cursor, 3, 4, c.letters) >= 0; ++cursor) found.emplace_back(wordAt(cursor));
    EXPECT_EQ(found, c.found);
  }
}

TEST_F(DictionaryTest, UsedMarkSaturatesAndPassesToAnEqualEntry) {
  loadWords({"cat", "cat"});
  for (int i = 0; i < 255; ++i) markWordUsed("cat");
  EXPECT_EQ(dictionary().usedMarks[0], 255);
  EXPECT_EQ(dictionary().usedMarks[1], 0);
  // The first copy is full at 255, so the 256th mark goes to the next equal entry.
  markWordUsed("cat");
  EXPECT_EQ(dictionary().usedMarks[0], 255);
  EXPECT_EQ(dictionary().usedMarks[1], 1);
}

TEST_F(DictionaryTest, ShippedListsLoadWithEveryLetter) {
  loadShippedLists();
  const Dictionary& d = dictionary();
  ASSERT_GT(d.commonCount, 1000);
  ASSERT_GT(d.wordCount, d.commonCount);
  for (int list = 0; list < kWordListCount; ++list) {
    // 0 to commonCount - 1 for the common list, commonCount to wordCount - 1 for the full one.
    const int32_t first = list == 0 ? 0 : d.commonCount;
    const int32_t last = list == 0 ? d.commonCount - 1 : d.wordCount - 1;
    int32_t expectedStart = first;
    for (int letter = 0; letter < kAlphabetSize; ++letter) {
      SCOPED_TRACE(std::string(1, static_cast<char>('a' + letter)) + " list " + std::to_string(list));
      // Each letter's range begins one past the previous letter's end and holds at least one
      // entry, so the ranges run back to back in letter order.
      EXPECT_EQ(d.letterStart[letter][list], expectedStart);
      EXPECT_GE(d.letterEnd[letter][list], d.letterStart[letter][list]);
      for (int32_t i = d.letterStart[letter][list]; i <= d.letterEnd[letter][list]; ++i) {
        ASSERT_EQ(d.words[i][0], 'a' + letter);
      }
      expectedStart = d.letterEnd[letter][list] + 1;
    }
    // The z range must end on the list's last index, so the ranges cover the whole list.
    EXPECT_EQ(expectedStart, last + 1);
  }
  for (int32_t i = 0; i < d.commonCount; ++i) {
    const size_t length = std::strlen(d.words[i]);
    ASSERT_GE(length, 3u) << d.words[i];
    ASSERT_LE(length, 8u) << d.words[i];
    // Each common word is found at its own index, so no equal entry comes before it in its range.
    ASSERT_EQ(findWord(d.words[i], 0), i) << d.words[i];
  }
}

// Look-ups as a plain scan: the first entry of the letter's range equal to
// text, and the first equal entry of the table whose mark is not full.
int32_t scanFind(const char* text, int list) {
  const Dictionary& d = dictionary();
  // The same rejections as findWord: null text, a first character outside a to z, or a list number
  // out of range.
  if (text == nullptr || text[0] < 'a' || text[0] > 'z' || list < 0 || list >= kWordListCount) return -1;
  const int letter = text[0] - 'a';
  // The range is clamped to 0..wordCount - 1, so the scan stays within the entries whatever the
  // index holds.
  for (int32_t i = std::max(d.letterStart[letter][list], 0); i <= std::min(d.letterEnd[letter][list], d.wordCount - 1);
       ++i) {
    if (std::strncmp(d.words[i], text, kMaxWordLetters + 1) == 0) return i;
  }
  return -1;
}

// A model of markWordUsed over both lists: the first equal entry still below 255 goes up by one,
// and nothing changes once every copy is full.
void scanMark(std::vector<uint8_t>& marks, const char* text) {
  const Dictionary& d = dictionary();
  for (int32_t i = 0; i < d.wordCount; ++i) {
    if (marks[i] < 255 && std::strncmp(d.words[i], text, kMaxWordLetters + 1) == 0) {
      ++marks[i];
      return;
    }
  }
}

// Every entry's text, its prefixes and extensions, and texts no entry holds.
std::vector<std::string> probeTexts(int32_t step) {
  // Fixed probes: empty text, one letter, absent texts, 8 and 9 letters, an upper-case initial and
  // a non-letter.
  std::vector<std::string> texts = {"", "a", "zz", "abcdefgh", "abcdefghi", "catcatcat", "Cat", "*"};
  for (int32_t i = 0; i < dictionary().wordCount; i += step) {
    const std::string word = wordAt(i);
    texts.push_back(word);
    texts.push_back(word + "s");
    // The shortened form is added only for entries longer than one letter.
    if (word.size() > 1) texts.push_back(word.substr(0, word.size() - 1));
  }
  return texts;
}

TEST_F(DictionaryTest, IndexedLookUpsAgreeWithAScanOfTheTable) {
  struct ListCase {
    const char* name;
    std::vector<std::string> common, full;
  };
  const std::vector<ListCase> cases = {
      {"sorted, a word in both lists", withAlphabet({"ant", "cat", "cats"}), withAlphabet({"cat", "dog"})},
      {"repeats and letters out of order", {"cat", "ant", "bee", "cat", "ant", "", "dog", "cat"},
       {"ant", "cat", "zed", "cat", "abcdefgh"}},
      {"a list lacking letters", {"ant", "bee", "dog", "dog"}, {"ark", "bat", "cow", "dot", "ark"}},
      {"other characters", {"ant", "Bee", "c-d", "dog"}, {"a1b", "zed", "Zed"}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Loaded over an earlier load without a reset: the index must forget it.
    loadWords({"cat", "ant", "cows"}, {"cow"});
    // The common list replaces the previous load and the full list is appended after it.
    parse(wordListBytes(c.common), 0, false);
    parse(wordListBytes(c.full), 1, true);
    std::vector<uint8_t> marks(dictionary().wordCount, 0);
    for (const std::string& text : probeTexts(1)) {
      for (int list = 0; list < kWordListCount; ++list) EXPECT_EQ(findWord(text.c_str(), list), scanFind(text.c_str(), list)) << text;
      // 300 marks per probe pass 255, so the remainder must move on to equal entries exactly as
      // scanMark does.
      for (int repeat = 0; repeat < 300; ++repeat) {
        markWordUsed(text.c_str());
        scanMark(marks, text.c_str());
      }
    }
    EXPECT_EQ(std::vector<uint8_t>(dictionary().usedMarks, dictionary().usedMarks + dictionary().wordCount), marks);
    clearUsedMarks();
    // The range -1 to wordCount includes both out-of-range indices, where wordAt gives "" and the
    // expected length is 0.
    for (int32_t i = -1; i <= dictionary().wordCount; ++i) {
      const std::string word = wordAt(i);
      const bool plain = std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
      // The length for an entry of a to z only, and 0 for one with any other character.
      EXPECT_EQ(plainWordLength(i), plain ? static_cast<int>(word.size()) : 0) << i;
    }
  }
  loadShippedLists();
  // Every 7th shipped entry keeps the probe count down.
  const std::vector<std::string> shippedProbes = probeTexts(7);
  for (const std::string& text : shippedProbes) {
    for (int list = 0; list < kWordListCount; ++list) ASSERT_EQ(findWord(text.c_str(), list), scanFind(text.c_str(), list)) << text;
  }
  // A short list after the shipped ones indexes into far fewer buckets: the
  // shipped words must be gone from it.
  parse(wordListBytes(cases[0].common), 0, false);
  for (const std::string& text : shippedProbes) ASSERT_EQ(findWord(text.c_str(), 0), scanFind(text.c_str(), 0)) << text;
  // cats comes from the short list; its only z word is the filler, so zebra is absent.
  EXPECT_GE(findWord("cats", 0), 0);
  EXPECT_EQ(findWord("zebra", 0), -1);
  resetDictionary();
  EXPECT_EQ(findWord("cat", 0), -1);
}

TEST_F(DictionaryTest, MissingFileLeavesTheListEmpty) {
  loadWords({"ant"});
  // A non-appending load clears the table even when the file does not exist.
  loadWordList("data/no-such-list.dic", 0, false);
  EXPECT_EQ(dictionary().wordCount, 0);
  EXPECT_EQ(dictionary().commonCount, 0);
  EXPECT_EQ(findWord("ant", 0), -1);
  // An empty table makes drawRandomWord return -1 for any length bounds.
  EXPECT_EQ(drawRandomWord(3, 8), -1);
}

}  // namespace
}  // namespace meadowlex::testing
