// Signed data files: MD5 (RFC 1321) and the reversed, complemented trailer.
#include "storage/signed_file.h"

#include <cstdio>
#include <cstring>

#include "storage/files.h"
#include "storage/memory.h"

namespace tarsel {

// --- constants ---

namespace {

// Per-step additive constants: floor(abs(sin(i + 1)) * 2^32).
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Left-rotation amounts, four per round.
constexpr uint32_t kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// Both modes carry FILE_SAVE_AREA, so signFile and verifyFile resolve names against the save
// directory.
constexpr uint8_t kReadSaved = FILE_READ_SAVED;
constexpr uint8_t kAppendSaved = FILE_APPEND_SAVED;

// --- internal helpers ---

uint32_t rotateLeft(uint32_t x, uint32_t n) { return (x << n) | (x >> (32 - n)); }

// Runs the four rounds over one 64-byte block.
void md5Transform(uint32_t words[4], const uint8_t block[64]) {
  uint32_t m[16];
  // Message words are read least significant byte first by the byte-wise helper, so the block
  // needs no alignment.
  for (int i = 0; i < 16; ++i) m[i] = getLE32(block + 4 * i);
  uint32_t a = words[0], b = words[1], c = words[2], d = words[3];
  for (int i = 0; i < 64; ++i) {
    // Each group of 16 steps has its own mixing function and message order; e.g. step 17 uses word
    // (5*17+1)%16 = 6, step 33 word 8 and step 50 word 14.
    int round = i / 16;
    uint32_t f;
    int g;
    if (round == 0) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (round == 1) {
      f = (d & b) | (~d & c);
      g = (5 * i + 1) % 16;
    } else if (round == 2) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    uint32_t next = b + rotateLeft(a + f + kSine[i] + m[g], kShift[round][i % 4]);
    // The registers shift one place: d moves to a, c to d and b to c, and the new value becomes b.
    a = d;
    d = c;
    c = b;
    b = next;
  }
  // Adding the step results to the chaining words, modulo 2^32, carries the state into the next
  // block.
  words[0] += a;
  words[1] += b;
  words[2] += c;
  words[3] += d;
}

void digestToHex(const uint8_t digest[16], char hex[33]) {
  static const char kDigits[] = "0123456789abcdef";
  for (int i = 0; i < 16; ++i) {
    // The high nibble comes first, in lowercase, so byte 0x3C gives "3c".
    hex[2 * i] = kDigits[digest[i] >> 4];
    hex[2 * i + 1] = kDigits[digest[i] & 15];
  }
  hex[32] = '\0';
}

// Hex digest of the first count bytes of an open file; false on a short read.
bool md5OfOpenFile(FileHandle handle, int32_t count, char hex[33]) {
  // allocBlock refuses size 0, so a count of 0 ends in false; the read starts at the handle's
  // current position and stops just after the counted bytes.
  void* payload = allocBlock(static_cast<uint32_t>(count), 0);
  if (payload == nullptr) return false;
  bool complete = readBytes(handle, payload, count) == count;
  if (complete) md5Hex(payload, static_cast<size_t>(count), hex);
  freeBlock(payload);
  return complete;
}

}  // namespace

// --- operations ---

void md5Init(Md5State& state) {
  state.words[0] = 0x67452301;
  state.words[1] = 0xefcdab89;
  state.words[2] = 0x98badcfe;
  state.words[3] = 0x10325476;
  state.bitCount = 0;
  std::memset(state.block, 0, sizeof state.block);
}

void md5Update(Md5State& state, const void* data, size_t count) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  // The bytes already buffered are the byte count modulo 64: after 70 bytes, bitCount is 560 and
  // used is 6.
  size_t used = static_cast<size_t>((state.bitCount >> 3) & 63);
  state.bitCount += static_cast<uint64_t>(count) << 3;
  while (count > 0) {
    size_t take = 64 - used < count ? 64 - used : count;
    std::memcpy(state.block + used, bytes, take);
    used += take;
    bytes += take;
    count -= take;
    if (used == 64) {
      md5Transform(state.words, state.block);
      used = 0;
    }
  }
}

void md5Final(Md5State& state, uint8_t digest[16]) {
  uint8_t length[8];
  // The length is captured before padding, because the padding calls also raise bitCount.
  for (int i = 0; i < 8; ++i) length[i] = static_cast<uint8_t>(state.bitCount >> (8 * i));
  size_t used = static_cast<size_t>((state.bitCount >> 3) & 63);
  static const uint8_t kPadding[64] = {0x80};
  // Pads with 0x80 and then zeros until 56 bytes of a block are used, which leaves 8 for the
  // length: used 6 takes 50 bytes, and used 56 or 60 takes 64 or 60 and spills into a second
  // block.
  md5Update(state, kPadding, used < 56 ? 56 - used : 120 - used);
  md5Update(state, length, 8);
  for (int i = 0; i < 4; ++i) putLE32(digest + 4 * i, state.words[i]);
}

void md5Hex(const void* data, size_t count, char hex[33]) {
  Md5State state;
  md5Init(state);
  md5Update(state, data, count);
  uint8_t digest[16];
  md5Final(state, digest);
  digestToHex(digest, hex);
}

void makeTrailer(const void* payload, size_t count, uint8_t trailer[kTrailerSize]) {
  char hex[33];
  md5Hex(payload, count, hex);
  // Trailer byte i holds 255 minus digest character 31 - i, so the hex text is stored reversed and
  // complemented; 'a' (0x61) becomes 0x9E.
  for (int i = 0; i < kTrailerSize; ++i) trailer[i] = static_cast<uint8_t>(255 - static_cast<uint8_t>(hex[31 - i]));
}

bool signFile(const char* name) {
  // The whole file goes into a new memory-manager block; a missing or empty file gives null and so
  // false.
  void* payload = loadWholeFile(name, nullptr, kReadSaved);
  if (payload == nullptr) return false;
  uint8_t trailer[kTrailerSize];
  makeTrailer(payload, blockSize(payload), trailer);  // the requested size, not the padded one
  freeBlock(payload);
  FileHandle handle = openFile(name, kAppendSaved);
  if (handle == nullptr) return false;
  // A trailer cut short leaves a file that no longer verifies, never one
  // that verifies with other contents.
  bool written = writeBytes(handle, trailer, kTrailerSize) == kTrailerSize && syncFile(handle);
  // The file is closed even after a failed write; closeFile also reports a failed write or sync
  // through the handle.
  return closeFile(handle) && written;
}

bool verifyFile(const char* name) {
  if (!fileExists(name, kReadSaved)) return false;
  FileHandle handle = openFile(name, kReadSaved);
  if (handle == nullptr) return false;
  int32_t length = fileLength(handle);
  char computed[33];
  char stored[33];
  // The trailer must leave at least one payload byte; the digest covers everything before it and
  // leaves the position at the trailer.
  bool valid = length > kTrailerSize && md5OfOpenFile(handle, length - kTrailerSize, computed);
  if (valid) {
    uint8_t trailer[kTrailerSize] = {};
    valid = readBytes(handle, trailer, kTrailerSize) == kTrailerSize;
    // Complementing undoes 255 - x and the index undoes the reversal; after a short read the
    // zeroed trailer is decoded too, but valid is already false.
    for (int i = 0; i < kTrailerSize; ++i) stored[31 - i] = static_cast<char>(~trailer[i] & 0xFF);
    stored[32] = '\0';
  }
  closeFile(handle);
  return valid && std::memcmp(computed, stored, 33) == 0;
}

}  // namespace tarsel
