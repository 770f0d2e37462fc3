// Shared pieces of the dump commands: a bounds-checked reader over a file
// image, the signature check of the game's signed files, and the engine's
// JSON writer (the `state` script command writes its snapshots with it too).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/byte_order.h"
#include "storage/json_writer.h"

namespace meadowlex::tool {

using tarsel::JsonWriter;

// Longest offset-coded text read back (the game keeps 255 characters).
constexpr size_t kMaxCodedText = 255;

// Reads little-endian fields from bytes[0, size); every read fails instead of
// passing the end, and the first failure sticks.
class ByteCursor {
 public:
  ByteCursor(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
  uint8_t u8();
  int16_t s16();
  uint16_t u16();
  int32_t s32();
  // count bytes as they stand (a magic, a stored digest).
  std::string raw(size_t count);
  // An offset-coded text: byte i holds (character i + 181 + i) mod 256, up to
  // and including the coded terminator; fails past 255 characters.
  std::string codedText();
  // Skips count bytes.
  void skip(uint64_t count);
  size_t offset() const { return at_; }
  size_t remaining() const { return size_ - at_; }
  // False once any read went past the end or a text was too long.
  bool ok() const { return ok_; }

 private:
  bool need(uint64_t count);
  const uint8_t* bytes_;
  size_t size_;
  size_t at_ = 0;
  bool ok_ = true;
};

// "ok" when the file's last 32 bytes are the trailer of everything before
// them, "mismatch" when not, "missing" when the file is shorter than 33 bytes.
std::string signatureState(const Bytes& file);

// Prints a finished JSON document on standard output; returns kExitOk.
int printJson(const std::string& document);

}  // namespace meadowlex::tool
