/*
 * Reads file images without running past their end and checks the signature trailer of the game's
 * signed files. Every ByteCursor read goes through need, so the first short read clears ok_; later
 * reads then return zero or an empty string, and a caller can check ok() once after a run of
 * reads. signatureState recomputes the trailer over everything before the last kTrailerSize bytes
 * and compares it with what is stored.
 */
#include "dump_support.h"

#include <cstdio>
#include <cstring>

#include "storage/signed_file.h"
#include "tool.h"

namespace meadowlex::tool {

namespace {

constexpr uint8_t kTextOffset = 181;

}  // namespace

// Once ok_ is false every later need fails, even for a count of zero, so a failure is never
// followed by a partial success.
bool ByteCursor::need(uint64_t count) {
  if (ok_ && count <= remaining()) return true;
  ok_ = false;
  return false;
}

uint8_t ByteCursor::u8() { return need(1) ? bytes_[at_++] : 0; }

uint16_t ByteCursor::u16() {
  if (!need(2)) return 0;
  const uint16_t value = readLe16(bytes_, at_);
  at_ += 2;
  return value;
}

int16_t ByteCursor::s16() { return static_cast<int16_t>(u16()); }

int32_t ByteCursor::s32() {
  if (!need(4)) return 0;
  const uint32_t value = readLe32(bytes_, at_);
  at_ += 4;
  return static_cast<int32_t>(value);
}

std::string ByteCursor::raw(size_t count) {
  if (!need(count)) return "";
  std::string text(reinterpret_cast<const char*>(bytes_ + at_), count);
  at_ += count;
  return text;
}

std::string ByteCursor::codedText() {
  std::string text;
  for (size_t i = 0; ok_; ++i) {
    const uint8_t coded = u8();
    if (!ok_) break;
    // uint8_t arithmetic wraps mod 256: at position 2, a stored byte of 248 gives 248 - 181 - 2 =
    // 65, 'A'.
    const auto character = static_cast<uint8_t>(coded - kTextOffset - i);
    // A decoded zero is the terminator; the text is returned without it.
    if (character == 0) return text;
    if (text.size() == kMaxCodedText) {
      ok_ = false;
      break;
    }
    text.push_back(static_cast<char>(character));
  }
  // Reached only on failure (end of data or more than 255 characters), so a failed read returns an
  // empty string with ok_ false.
  return "";
}

void ByteCursor::skip(uint64_t count) {
  if (need(count)) at_ += static_cast<size_t>(count);
}

std::string signatureState(const Bytes& file) {
  // A file no longer than the trailer has nothing to sign, so it counts as missing.
  if (file.size() <= tarsel::kTrailerSize) return "missing";
  uint8_t trailer[tarsel::kTrailerSize];
  const size_t payload = file.size() - tarsel::kTrailerSize;
  tarsel::makeTrailer(file.data(), payload, trailer);
  return std::memcmp(trailer, file.data() + payload, tarsel::kTrailerSize) == 0 ? "ok" : "mismatch";
}

int printJson(const std::string& document) {
  std::fwrite(document.data(), 1, document.size(), stdout);
  return kExitOk;
}

}  // namespace meadowlex::tool
