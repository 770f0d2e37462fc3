// Byte-order helpers for the writers: append little- or big-endian numbers to
// a growing byte vector, and read them back from a bounded span. Readers take
// an offset that the caller has already checked against the span's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace meadowlex {

using Bytes = std::vector<uint8_t>;

// Appends value as two bytes, least significant first.
inline void appendLe16(Bytes& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

// Appends value as four bytes, least significant first.
inline void appendLe32(Bytes& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// Appends value as two bytes, most significant first.
inline void appendBe16(Bytes& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

// Appends value as four bytes, most significant first.
inline void appendBe32(Bytes& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// Little-endian 16-bit value at bytes[at], bytes[at + 1].
inline uint16_t readLe16(const uint8_t* bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Little-endian 32-bit value at bytes[at .. at + 3].
inline uint32_t readLe32(const uint8_t* bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
         (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// Big-endian 32-bit value at bytes[at .. at + 3].
inline uint32_t readBe32(const uint8_t* bytes, size_t at) {
  return (static_cast<uint32_t>(bytes[at]) << 24) | (static_cast<uint32_t>(bytes[at + 1]) << 16) |
         (static_cast<uint32_t>(bytes[at + 2]) << 8) | static_cast<uint32_t>(bytes[at + 3]);
}

}  // namespace meadowlex
