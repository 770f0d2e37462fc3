// Text utilities for zero-terminated 8-bit text.
//
// Case rules are ASCII only: bytes outside A-Z and a-z (every byte from 0x80
// up included) are never changed by a case operation and compare only as
// themselves. Nothing here allocates; every routine works in place or into a
// buffer the caller provides.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarsel {

constexpr size_t kReplaceScratchSize = 10000;  // replaceText's result limit, terminator included

// Bytes before the terminator (0 for null).
size_t textLength(const char* text);
// Copies source with its terminator; returns target.
char* copyText(char* target, const char* source);
// Copies at most n bytes, zero-filling the rest when source is shorter; no
// terminator when it is not; returns target.
char* copyTextN(char* target, const char* source, size_t n);
// Appends source to the end of target; returns target.
char* appendText(char* target, const char* source);
// Puts prefix in front of target; nothing when either text is empty.
void prependText(char* target, const char* prefix);
// Makes target empty.
void clearText(char* target);
// True when equal; with exact false, ASCII case is ignored.
bool equalText(const char* a, const char* b, bool exact);
// First occurrence of needle in haystack, or null; an empty needle gives
// haystack, an empty haystack null.
const char* findText(const char* haystack, const char* needle, bool exact);
// Replaces every occurrence of find (left to right, continuing after each
// replacement); false with target unchanged when find is empty or the result
// would need more than kReplaceScratchSize bytes. The caller's buffer must hold
// the result.
bool replaceText(char* target, const char* find, const char* replacement);
// ASCII upper case of ch; other bytes unchanged.
char toUpper(char ch);
// ASCII lower case of ch; other bytes unchanged.
char toLower(char ch);
// Upper-cases text in place.
void upperText(char* text);
// Lower-cases text in place.
void lowerText(char* text);
// Removes leading and trailing spaces and tabs (mixed runs included).
void trimText(char* text);
// Leading spaces and tabs, optional sign, decimal digits; 0 without digits.
int32_t parseInt(const char* text);
// Writes value with "%d" (at most 12 bytes); nothing for a null target.
void intToText(char* target, int32_t value);
// printf-style formatting into target of capacity bytes; the text is cut to
// fit and always terminated; false when it was cut, the format failed or
// capacity is 0.
bool formatText(char* target, size_t capacity, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Copies each byte (as 0..255) into one 16-bit code unit, terminator included.
void widenText(char16_t* target, const char* source);
// Copies the low byte of each code unit up to the first zero low byte, and
// terminates.
void narrowText(char* target, const char16_t* source);

}  // namespace tarsel
