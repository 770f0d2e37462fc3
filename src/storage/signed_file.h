// Signed data files: a payload followed by a 32-byte trailer.
//
// The trailer is the 32-character lower-case hex MD5 digest (RFC 1321) of the
// payload, stored reversed with every character complemented: trailer byte i
// is 255 minus digest character 31 - i. There is no length, magic or version.
// Names resolve in the save area (like the files the game writes with '!').
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarsel {

constexpr int kTrailerSize = 32;

// Running MD5 state.
struct Md5State {
  uint32_t words[4];
  uint64_t bitCount;
  uint8_t block[64];
};

// Starts a digest.
void md5Init(Md5State& state);
// Adds count bytes.
void md5Update(Md5State& state, const void* data, size_t count);
// Finishes the digest into 16 bytes.
void md5Final(Md5State& state, uint8_t digest[16]);
// Lower-case hex digest of count bytes into hex (33 bytes, terminated).
void md5Hex(const void* data, size_t count, char hex[33]);
// The trailer of a payload into trailer (32 bytes).
void makeTrailer(const void* payload, size_t count, uint8_t trailer[kTrailerSize]);

// Appends the trailer to the save-area file name in place and forces it to
// the disk; false when the file is missing, empty or cannot be read back, or
// the trailer could not be completely written. A file is written whole and
// signed in one step with saveWholeFile (whole_file.h).
bool signFile(const char* name);
// True only when the save-area file exists, holds at least 33 bytes and its
// last 32 bytes are the trailer of everything before them.
bool verifyFile(const char* name);

}  // namespace tarsel
