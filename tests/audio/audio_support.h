// Helpers shared by the audio tests: files, sox, and WAVE images built in memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace audiotest {

using Bytes = std::vector<uint8_t>;

inline Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::string fixture(const std::string& name) {
  const char* root = std::getenv("MEADOWLEX_FIXTURES");
  return std::string(root != nullptr ? root : "tests/fixtures") + "/audio/" + name;
}

inline bool haveSox() { return std::system("sox --version > /dev/null 2>&1") == 0; }

// Runs sox with args (no dither, errors only); true on success.
inline bool sox(const std::string& args) { return std::system(("sox -D -V1 " + args).c_str()) == 0; }

inline void putLE16(Bytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void putLE32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

inline uint32_t getLE32(const Bytes& b, size_t at) {
  return uint32_t{b[at]} | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) | (uint32_t{b[at + 3]} << 24);
}

inline void appendChunk(Bytes& b, const char* id, const Bytes& payload) {
  const size_t at = b.size();
  b.resize(at + 8 + payload.size());
  for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(id[i]);
  putLE32(b, at + 4, static_cast<uint32_t>(payload.size()));
  std::copy(payload.begin(), payload.end(), b.begin() + static_cast<std::ptrdiff_t>(at + 8));
}

// A canonical PCM WAVE image: a 16-byte "fmt " chunk, then optional extra
// chunks, then the data chunk with frames sample frames of a ramp.
inline Bytes makePcmWave(uint32_t frames, uint16_t channels = 1, uint32_t rate = 22050, uint16_t bits = 16,
                         const Bytes& extraChunk = {}) {
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  Bytes fmt(16);
  putLE16(fmt, 0, 1);
  putLE16(fmt, 2, channels);
  putLE32(fmt, 4, rate);
  putLE32(fmt, 8, rate * align);
  putLE16(fmt, 12, align);
  putLE16(fmt, 14, bits);
  Bytes data(size_t{frames} * align);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + 3);
  Bytes wave = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  appendChunk(wave, "fmt ", fmt);
  if (!extraChunk.empty()) appendChunk(wave, "junk", extraChunk);
  appendChunk(wave, "data", data);
  putLE32(wave, 4, static_cast<uint32_t>(wave.size() - 8));
  return wave;
}

// Byte offset of the chunk header called id, walking from offset 12; npos when absent.
inline size_t chunkOffset(const Bytes& wave, const char* id) {
  size_t at = 12;
  while (at + 8 <= wave.size()) {
    if (std::string(wave.begin() + at, wave.begin() + at + 4) == id) return at;
    at += 8 + getLE32(wave, at + 4);
  }
  return std::string::npos;
}

}  // namespace audiotest
