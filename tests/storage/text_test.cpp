/*
 * Tests the C-string helpers that work on caller-supplied char buffers. They cover copying and
 * joining, ASCII-only case folding and comparison, and search and replace through a bounded
 * scratch buffer. They also cover trimming, integer parsing and printing, formatting cut to
 * capacity, and conversion between char and char16_t.
 */
#include "storage/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace tarsel;

namespace {

TEST(TextTest, CopyAppendPrepend) {
  char buffer[32];
  copyText(buffer, "abc");
  appendText(buffer, "def");
  EXPECT_STREQ(buffer, "abcdef");
  prependText(buffer, "data/");
  EXPECT_STREQ(buffer, "data/abcdef");
  // Prepending empty text changes nothing, and prepending to an empty buffer leaves it empty.
  prependText(buffer, "");
  EXPECT_STREQ(buffer, "data/abcdef");
  clearText(buffer);
  prependText(buffer, "data/");
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(textLength("four"), 4u);
  // A null pointer counts as length 0.
  EXPECT_EQ(textLength(nullptr), 0u);
}

TEST(TextTest, CopyTextNPadsOrLeavesUnterminated) {
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  // Like strncpy, a short source is padded with zeros up to the count of 5, and byte 5 keeps its
  // 'x'.
  copyTextN(buffer, "ab", 5);
  EXPECT_EQ(std::string(buffer, 6), std::string("ab\0\0\0x", 6));
  std::memset(buffer, 'x', sizeof buffer);
  // A source at least as long as the count copies exactly 3 bytes with no terminator, so the 'x'
  // after them shows through.
  copyTextN(buffer, "abcdef", 3);
  EXPECT_EQ(std::string(buffer, 4), "abcx");
}

TEST(TextTest, CompareAndFind) {
  // The last argument asks for case-sensitive matching.
  EXPECT_TRUE(equalText("Config", "CONFIG", false));
  EXPECT_FALSE(equalText("Config", "CONFIG", true));
  EXPECT_FALSE(equalText("Config", "Configs", false));
  // Bytes from 0x80 up compare only as themselves.
  EXPECT_FALSE(equalText("\xC9", "\xE9", false));
  const char* hello = "Hello";
  EXPECT_EQ(findText(hello, "LL", false), hello + 2);
  EXPECT_EQ(findText(hello, "LL", true), nullptr);
  // An empty needle matches at the start, and an empty haystack matches no non-empty needle.
  EXPECT_EQ(findText(hello, "", true), hello);
  EXPECT_EQ(findText("", "a", true), nullptr);
  EXPECT_EQ(findText(hello, "lo", true), hello + 3);
  EXPECT_EQ(findText(hello, "lox", true), nullptr);
}

TEST(TextTest, ReplaceText) {
  struct Case {
    const char* text;
    const char* find;
    const char* replacement;
    const char* expected;
  } cases[] = {
      {"a\\b\\c", "\\", "/", "a/b/c"},
      {"aaaa", "aa", "a", "aa"},        // continues after each replacement
      {"abab", "ab", "abab", "abababab"},
      {"xyz", "q", "r", "xyz"},
      {"one two", "two", "", "one "},
  };
  // Matches are replaced left to right without overlap, and inserted text is not searched again,
  // so "aaaa" becomes "aa" and "abab" stops at "abababab".
  for (const Case& c : cases) {
    char buffer[64];
    copyText(buffer, c.text);
    EXPECT_TRUE(replaceText(buffer, c.find, c.replacement)) << c.text;
    EXPECT_STREQ(buffer, c.expected) << c.text;
  }
  char buffer[8] = "abc";
  // An empty search string is refused and the buffer is left as it was.
  EXPECT_FALSE(replaceText(buffer, "", "x"));
  EXPECT_STREQ(buffer, "abc");
}

TEST(TextTest, ReplaceTextRefusesResultsPastItsScratchBuffer) {
  // 9999 bytes is the most the scratch buffer holds with its terminator.
  std::vector<char> big(20000, '\0');
  std::memset(big.data(), 'a', 3333);
  // 3333 bytes, each tripled, make exactly 9999, the largest result accepted.
  EXPECT_TRUE(replaceText(big.data(), "a", "abc"));
  EXPECT_EQ(std::strlen(big.data()), 9999u);
  std::memset(big.data(), 0, big.size());
  std::memset(big.data(), 'a', 5000);
  // 5000 bytes doubled would be 10000, one past the limit, so nothing is written even though the
  // 20000-byte destination has room.
  EXPECT_FALSE(replaceText(big.data(), "a", "aa"));
  EXPECT_EQ(std::strlen(big.data()), 5000u);  // unchanged
}

TEST(TextTest, CaseChangesAreAsciiOnly) {
  char text[] = "MiXeD 9\xE9\xC9z";
  upperText(text);
  EXPECT_STREQ(text, "MIXED 9\xE9\xC9Z");
  lowerText(text);
  EXPECT_STREQ(text, "mixed 9\xE9\xC9z");
  // '[' follows 'Z' and '@' precedes 'A', so these check the ends of the letter ranges.
  EXPECT_EQ(toUpper('['), '[');
  EXPECT_EQ(toLower('@'), '@');
}

TEST(TextTest, TrimText) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {{" \tx \t", "x"}, {"\t \t a b \t \t", "a b"}, {"", ""}, {" \t ", ""}, {"keep", "keep"}};
  for (const Case& c : cases) {
    char buffer[32];
    copyText(buffer, c.text);
    // Spaces and tabs go from both ends, and text made only of them becomes empty.
    trimText(buffer);
    EXPECT_STREQ(buffer, c.expected) << '[' << c.text << ']';
  }
}

TEST(TextTest, ParseIntAndIntToText) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {{"  -42abc", -42}, {"abc", 0}, {"+7", 7}, {"\t12abc", 12}, {"-", 0}, {"2147483647", 2147483647}};
  // Leading whitespace and one sign are skipped, and digits are read up to the first other
  // character; no digits gives 0.
  for (const Case& c : cases) EXPECT_EQ(parseInt(c.text), c.value) << c.text;
  char buffer[12];
  // The most negative int32 needs 11 characters plus the terminator, which is why the buffer holds
  // 12.
  intToText(buffer, -2147483647 - 1);
  EXPECT_STREQ(buffer, "-2147483648");
  // A null buffer must be ignored without a crash.
  intToText(nullptr, 5);
}

TEST(TextTest, FormatTextCutsToCapacity) {
  char buffer[8];
  EXPECT_TRUE(formatText(buffer, sizeof buffer, "%d-%s", 12, "ab"));
  EXPECT_STREQ(buffer, "12-ab");
  // Output that does not fit is cut to 7 characters plus the terminator and reported as false.
  EXPECT_FALSE(formatText(buffer, sizeof buffer, "%s", "0123456789"));
  EXPECT_STREQ(buffer, "0123456");
  EXPECT_FALSE(formatText(buffer, 0, "%s", "x"));
}

TEST(TextTest, WidenAndNarrow) {
  char16_t wide[8];
  widenText(wide, "Ab\xE9");
  EXPECT_EQ(wide[0], u'A');
  // 0xE9 widens to 0x00E9 rather than being sign-extended.
  EXPECT_EQ(wide[2], char16_t{0xE9});
  EXPECT_EQ(wide[3], 0);
  const char16_t source[] = {u'H', 0x0169, u'i', 0x0100, u'x', 0};
  char narrow[8];
  // Only the low byte of each unit is kept, and a unit whose low byte is zero ends the copy.
  narrowText(narrow, source);
  EXPECT_STREQ(narrow, "Hii");  // 0x0169 keeps its low byte 'i'; 0x0100 stops
}

}  // namespace
