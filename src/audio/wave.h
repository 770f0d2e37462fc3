// WAVE images: header parsing and Microsoft ADPCM decoding.
//
// A WAVE image is a whole RIFF file held in memory. The header is read at its
// fixed positions (the "fmt " chunk must come first); the data chunk is found
// by walking the chunks that start below offset 4096. PCM payloads are copied
// as they are; Microsoft ADPCM payloads are decoded to 16-bit PCM, so the
// result is always ready to send to the wave device unchanged.
//
// Every size read from the image is checked against the image length: a chunk
// that claims more bytes than the image holds makes the image invalid, and no
// byte outside [image, image + length) is ever read.
#pragma once

#include <cstdint>

namespace tarsel {

// WAVE format tags.
constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint16_t WAVE_FORMAT_MS_ADPCM = 2;

// Data chunks are only searched for at chunk offsets below this.
constexpr uint32_t kWaveDataSearchLimit = 4096;

// A WAVE image made playable. After ADPCM decoding the fields describe the
// 16-bit PCM result (block align 2, bits 16, average bytes = rate * 2), while
// formatTag keeps the tag of the file.
struct DecodedWave {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  int32_t dataOffset = 0;   // payload of the data chunk inside the image
  uint32_t dataBytes = 0;   // size of samples
  int32_t durationMs = 0;   // whole seconds only, in ms (see waveDurationMs)
  uint8_t* samples = nullptr;  // memory-manager block owned by the caller
};

// Parses image (length bytes) and fills out, with samples in a new block of
// the memory manager that the caller frees (freeBlock). False, with nothing
// allocated and out.samples null, for a format other than PCM or MS ADPCM, no
// data chunk below offset 4096, chunk sizes that do not fit the image, an
// ADPCM layout that cannot be decoded, or a failed allocation.
bool decodeWave(const uint8_t* image, uint32_t length, DecodedWave& out);

// Playing time in ms, counted in whole seconds: (bytes / rate) * 1000 with
// the average byte rate, or when that is 0 with bits / 8 * sample rate. A
// clip under one second lasts 0. 0 when the rate is unknown.
int32_t waveDurationMs(uint32_t dataBytes, uint32_t avgBytesPerSec, uint16_t bitsPerSample,
                       uint32_t sampleRate);

// Number of sample frames that n bytes of MS ADPCM data decode to: whole
// blocks of samplesPerBlock, plus a partial last block holding at least its
// header. 0 when blockAlign or channels is 0.
uint64_t adpcmFrameCount(uint32_t n, uint16_t blockAlign, uint16_t channels,
                         uint16_t samplesPerBlock);

}  // namespace tarsel
