// Text utilities for zero-terminated 8-bit text.
#include "storage/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace tarsel {

// --- internal helpers ---

namespace {

// Only space and tab count as blanks, so parseInt stops skipping at a newline or carriage return.
bool isBlank(char ch) { return ch == ' ' || ch == '\t'; }

// With exact false both bytes go through toLower, so only A-Z and a-z fold together; bytes such as
// 0xC9 and 0xE9 stay different.
bool sameByte(char a, char b, bool exact) { return exact ? a == b : toLower(a) == toLower(b); }

// True when needle (of needleLength bytes) matches at text, compared from its
// last byte to its first; text must hold at least needleLength bytes.
bool matchesBackwards(const char* text, const char* needle, size_t needleLength) {
  // Counting i down from needleLength to 1 keeps the size_t index from wrapping, and a
  // needleLength of 0 matches at once.
  for (size_t i = needleLength; i > 0; --i) {
    if (text[i - 1] != needle[i - 1]) return false;
  }
  return true;
}

// Removes every leading ch; true when something was removed.
bool stripLeading(char* text, char ch) {
  size_t n = 0;
  while (text[n] == ch) ++n;
  if (n == 0) return false;
  // Source and target overlap, so memmove is needed, and the +1 moves the terminator too.
  std::memmove(text, text + n, std::strlen(text + n) + 1);
  return true;
}

// Removes every trailing ch; true when something was removed.
bool stripTrailing(char* text, char ch) {
  size_t length = std::strlen(text);
  size_t end = length;
  while (end > 0 && text[end - 1] == ch) --end;
  // end stops at 0, so text made only of ch becomes empty.
  text[end] = '\0';
  return end != length;
}

}  // namespace

// --- operations ---

size_t textLength(const char* text) { return text ? std::strlen(text) : 0; }

char* copyText(char* target, const char* source) {
  // memmove, unlike strcpy, copies correctly even when source lies inside target.
  std::memmove(target, source, std::strlen(source) + 1);
  return target;
}

char* copyTextN(char* target, const char* source, size_t n) {
  size_t i = 0;
  for (; i < n && source[i] != '\0'; ++i) target[i] = source[i];
  // Runs only when source ended before n bytes, which is the only case where target ends up
  // terminated.
  for (; i < n; ++i) target[i] = '\0';
  return target;
}

char* appendText(char* target, const char* source) {
  size_t length = std::strlen(target);
  std::memmove(target + length, source, std::strlen(source) + 1);
  return target;
}

void prependText(char* target, const char* prefix) {
  size_t prefixLength = std::strlen(prefix);
  size_t targetLength = std::strlen(target);
  if (prefixLength == 0 || targetLength == 0) return;
  // The target moves right first, terminator included, and then the prefix is written: target "cd"
  // with prefix "ab" becomes "abcd".
  std::memmove(target + prefixLength, target, targetLength + 1);
  std::memmove(target, prefix, prefixLength);
}

void clearText(char* target) { target[0] = '\0'; }

bool equalText(const char* a, const char* b, bool exact) {
  size_t i = 0;
  for (; a[i] != '\0' && b[i] != '\0'; ++i) {
    if (!sameByte(a[i], b[i], exact)) return false;
  }
  // Both bytes are equal here only when both texts ended, so "ab" against "abc" is false.
  return a[i] == b[i];
}

const char* findText(const char* haystack, const char* needle, bool exact) {
  if (needle[0] == '\0') return haystack;
  for (const char* start = haystack; *start != '\0'; ++start) {
    size_t i = 0;
    while (needle[i] != '\0' && start[i] != '\0' && sameByte(start[i], needle[i], exact)) ++i;
    if (needle[i] == '\0') return start;
    // Once this start runs off the end of haystack, every later start is shorter still, so the
    // search can end.
    if (start[i] == '\0') return nullptr;  // the rest is shorter than needle
  }
  return nullptr;
}

bool replaceText(char* target, const char* find, const char* replacement) {
  size_t findLength = std::strlen(find);
  if (findLength == 0) return false;
  size_t replacementLength = std::strlen(replacement);
  // The result is built in this buffer, which every call shares, so target stays untouched when
  // the result does not fit.
  static char scratch[kReplaceScratchSize];
  size_t targetLength = std::strlen(target);
  size_t out = 0;
  size_t in = 0;
  while (in < targetLength) {
    // The length check keeps matchesBackwards inside the text. For target "aaa", find "aa" and
    // replacement "b", offset 0 matches and gives "b"; offset 2 has only 1 byte left, so 'a' is
    // copied and the result is "ba".
    bool match = targetLength - in >= findLength && matchesBackwards(target + in, find, findLength);
    const char* piece = match ? replacement : target + in;
    size_t pieceLength = match ? replacementLength : 1;
    // Using >= keeps one byte free for the terminator written after the loop.
    if (out + pieceLength >= kReplaceScratchSize) return false;  // no room for it and the terminator
    std::memcpy(scratch + out, piece, pieceLength);
    out += pieceLength;
    in += match ? findLength : 1;
  }
  scratch[out] = '\0';
  std::memcpy(target, scratch, out + 1);
  return true;
}

char toUpper(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }

char toLower(char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch; }

void upperText(char* text) {
  for (; *text != '\0'; ++text) *text = toUpper(*text);
}

void lowerText(char* text) {
  for (; *text != '\0'; ++text) *text = toLower(*text);
}

void trimText(char* text) {
  bool shortened = true;
  // Mixed runs need repeated passes: " \t x" loses ' ' and then '\t' in the first pass and the
  // second ' ' in the next, and the loop stops after a pass that removes nothing.
  while (shortened && text[0] != '\0') {
    shortened = false;
    shortened |= stripLeading(text, ' ');
    shortened |= stripTrailing(text, ' ');
    shortened |= stripLeading(text, '\t');
    shortened |= stripTrailing(text, '\t');
  }
}

int32_t parseInt(const char* text) {
  while (isBlank(*text)) ++text;
  bool negative = false;
  // Only one sign is taken, so "--5" gives 0 because the second '-' is not a digit.
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  // Unsigned arithmetic wraps like the original 32-bit accumulator, without
  // the undefined behaviour of signed overflow.
  uint32_t value = 0;
  // Values too large for 32 bits wrap modulo 2^32, so "4294967297" gives 1.
  for (; *text >= '0' && *text <= '9'; ++text) value = value * 10u + static_cast<uint32_t>(*text - '0');
  // Negation happens in unsigned arithmetic, so "-2147483648" becomes the smallest int32_t without
  // signed overflow.
  return static_cast<int32_t>(negative ? 0u - value : value);
}

void intToText(char* target, int32_t value) {
  if (target == nullptr) return;
  // Twelve bytes fit the longest value, "-2147483648" (11 characters), plus its terminator.
  std::snprintf(target, 12, "%d", static_cast<int>(value));
}

bool formatText(char* target, size_t capacity, const char* format, ...) {
  if (target == nullptr || capacity == 0) return false;
  va_list args;
  va_start(args, format);
  int written = std::vsnprintf(target, capacity, format, args);
  va_end(args);
  if (written < 0) {
    target[0] = '\0';
    return false;
  }
  // vsnprintf returns the full length the text needed, so "hello" with capacity 5 returns 5,
  // leaves "hell" in target and gives false.
  return static_cast<size_t>(written) < capacity;
}

void widenText(char16_t* target, const char* source) {
  size_t i = 0;
  do {
    // Going through uint8_t keeps 0xE9 as 0x00E9 instead of sign-extending it.
    target[i] = static_cast<char16_t>(static_cast<uint8_t>(source[i]));
  } while (source[i++] != '\0');
}

void narrowText(char* target, const char16_t* source) {
  size_t i = 0;
  // The high byte is dropped: 0x0141 becomes 0x41, and 0x0100 ends the text because its low byte
  // is zero.
  for (; (source[i] & 0xFF) != 0; ++i) target[i] = static_cast<char>(source[i] & 0xFF);
  target[i] = '\0';
}

}  // namespace tarsel
