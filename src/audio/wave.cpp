#include "audio/wave.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "storage/files.h"
#include "storage/memory.h"

namespace tarsel {

namespace {

// --- constants ---

constexpr uint32_t kFirstChunkOffset = 12;   // after "RIFF", size, "WAVE"
constexpr uint32_t kFmtSizeOffset = 16;
constexpr uint32_t kFmtPayloadOffset = 20;
constexpr uint32_t kFixedHeaderEnd = 36;     // tag .. bits per sample
constexpr uint32_t kPcmFmtBytes = 16;
constexpr uint32_t kChunkHeaderBytes = 8;

// Extended MS ADPCM format, offsets inside the "fmt " payload.
constexpr uint32_t kAdpcmBlockAlignAt = 12;
constexpr uint32_t kAdpcmSamplesPerBlockAt = 18;
constexpr uint32_t kAdpcmCoefCountAt = 20;
constexpr uint32_t kAdpcmCoefsAt = 22;

constexpr uint32_t kAdpcmHeaderBytesPerChannel = 7;  // predictor, delta, two samples
constexpr uint16_t kAdpcmMaxChannels = 2;
// A block header holds the predictor index in one byte, so no stream can
// reach a coefficient pair beyond the first 256.
constexpr uint32_t kAdpcmMaxCoefPairs = 256;
constexpr int32_t kAdpcmMinDelta = 16;
// A hostile stream can grow the step without end; past this bound every
// non-zero code saturates the sample anyway, so the cap changes no real clip
// and keeps the arithmetic inside 64 bits.
constexpr int64_t kAdpcmMaxDelta = int64_t{1} << 24;

constexpr int32_t kAdpcmAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                          768, 614, 512, 409, 307, 230, 230, 230};

// --- types ---

// A chunk's payload inside the image; always lies wholly inside it.
struct Chunk {
  uint32_t offset = 0;
  uint32_t size = 0;
};

struct AdpcmFormat {
  uint16_t channels = 0;
  uint16_t blockAlign = 0;
  uint16_t samplesPerBlock = 0;
  uint32_t coefPairs = 0;  // pairs kept in coef (at most kAdpcmMaxCoefPairs)
  int16_t coef[kAdpcmMaxCoefPairs][2] = {};
};

struct AdpcmChannel {
  int32_t coef1 = 0;
  int32_t coef2 = 0;
  int64_t delta = 0;
  int32_t sample1 = 0;
  int32_t sample2 = 0;
};

// --- internal helpers ---

int16_t signed16(const uint8_t* bytes) { return static_cast<int16_t>(getLE16(bytes)); }

// The chunk whose header starts at offset, when header and payload both fit.
bool chunkAt(const uint8_t* image, uint32_t length, uint64_t offset, Chunk& out) {
  if (offset + kChunkHeaderBytes > length) return false;
  const uint64_t size = getLE32(image + offset + 4);
  if (offset + kChunkHeaderBytes + size > length) return false;
  out.offset = static_cast<uint32_t>(offset + kChunkHeaderBytes);
  out.size = static_cast<uint32_t>(size);
  return true;
}

bool chunkNamed(const uint8_t* image, uint64_t offset, const char* id) {
  return std::memcmp(image + offset, id, 4) == 0;
}

// The data chunk: chunks are walked from just after the first ("fmt ") chunk,
// and only those starting below kWaveDataSearchLimit are looked at.
bool findDataChunk(const uint8_t* image, uint32_t length, uint32_t fmtSize, Chunk& out) {
  uint64_t offset = uint64_t{kFmtPayloadOffset} + fmtSize;
  while (offset < kWaveDataSearchLimit) {
    Chunk chunk;
    if (!chunkAt(image, length, offset, chunk)) return false;
    if (chunkNamed(image, offset, "data")) {
      out = chunk;
      return true;
    }
    offset += uint64_t{kChunkHeaderBytes} + chunk.size;
  }
  return false;
}

// The first chunk called id, walking the whole chunk list from offset 12.
bool findChunk(const uint8_t* image, uint32_t length, const char* id, Chunk& out) {
  uint64_t offset = kFirstChunkOffset;
  Chunk chunk;
  while (chunkAt(image, length, offset, chunk)) {
    if (chunkNamed(image, offset, id)) {
      out = chunk;
      return true;
    }
    offset += uint64_t{kChunkHeaderBytes} + chunk.size;
  }
  return false;
}

// Reads the extended format and checks that every block can be decoded
// without reading past it.
bool readAdpcmFormat(const uint8_t* image, uint32_t length, uint16_t channels, AdpcmFormat& out) {
  Chunk fmt;
  if (!findChunk(image, length, "fmt ", fmt) || fmt.size < kAdpcmCoefsAt) return false;
  const uint8_t* p = image + fmt.offset;
  const uint32_t pairs = getLE16(p + kAdpcmCoefCountAt);
  if (pairs == 0 || uint64_t{pairs} * 4 > fmt.size - kAdpcmCoefsAt) return false;
  out.channels = channels;
  out.blockAlign = getLE16(p + kAdpcmBlockAlignAt);
  out.samplesPerBlock = getLE16(p + kAdpcmSamplesPerBlockAt);
  if (channels == 0 || channels > kAdpcmMaxChannels) return false;
  const uint32_t header = kAdpcmHeaderBytesPerChannel * channels;
  if (out.blockAlign < header) return false;
  if (out.samplesPerBlock > (out.blockAlign - header) * 2 / channels + 2) return false;
  out.coefPairs = std::min(pairs, kAdpcmMaxCoefPairs);
  for (uint32_t i = 0; i < out.coefPairs; ++i) {
    out.coef[i][0] = signed16(p + kAdpcmCoefsAt + i * 4);
    out.coef[i][1] = signed16(p + kAdpcmCoefsAt + i * 4 + 2);
  }
  return true;
}

// One 4-bit code: predict from the last two samples, add the scaled code,
// clamp to 16 bits, then adapt the step. The prediction shifts (rounds down)
// rather than divides, as the reference decoders do.
int16_t expandNibble(AdpcmChannel& ch, uint8_t code) {
  const int64_t predicted = (int64_t{ch.sample1} * ch.coef1 + int64_t{ch.sample2} * ch.coef2) >> 8;
  const int64_t signedCode = code >= 8 ? int64_t{code} - 16 : int64_t{code};
  const int64_t sample = std::clamp<int64_t>(predicted + signedCode * ch.delta, -32768, 32767);
  ch.delta = std::clamp<int64_t>((kAdpcmAdaptation[code] * ch.delta) >> 8, kAdpcmMinDelta, kAdpcmMaxDelta);
  ch.sample2 = ch.sample1;
  ch.sample1 = static_cast<int32_t>(sample);
  return static_cast<int16_t>(sample);
}

// Decodes one block of frames sample frames (the caller made sure the block
// holds them) into out, interleaved little-endian 16-bit samples.
void decodeAdpcmBlock(const uint8_t* block, const AdpcmFormat& format, uint32_t frames, uint8_t* out) {
  const uint32_t n = format.channels;
  AdpcmChannel state[kAdpcmMaxChannels];
  for (uint32_t c = 0; c < n; ++c) {
    const uint32_t predictor = block[c] < format.coefPairs ? block[c] : 0;
    state[c].coef1 = format.coef[predictor][0];
    state[c].coef2 = format.coef[predictor][1];
    state[c].delta = signed16(block + n + 2 * c);
    state[c].sample1 = signed16(block + 3 * n + 2 * c);
    state[c].sample2 = signed16(block + 5 * n + 2 * c);
  }
  // The block's output starts with the older header sample, then the newer.
  const uint32_t headerSamples = std::min(frames, 2u) * n;
  for (uint32_t i = 0; i < headerSamples; ++i) {
    const AdpcmChannel& ch = state[i % n];
    putLE16(out + 2 * i, static_cast<uint16_t>(i < n ? ch.sample2 : ch.sample1));
  }
  const uint8_t* codes = block + kAdpcmHeaderBytesPerChannel * n;
  for (uint32_t i = headerSamples, k = 0; i < frames * n; ++i, ++k) {
    const uint8_t byte = codes[k / 2];
    const uint8_t code = (k % 2 == 0) ? byte >> 4 : byte & 0x0F;
    putLE16(out + 2 * i, static_cast<uint16_t>(expandNibble(state[i % n], code)));
  }
}

bool decodeAdpcm(const uint8_t* image, uint32_t length, const Chunk& data, DecodedWave& out) {
  AdpcmFormat format;
  if (!readAdpcmFormat(image, length, out.channels, format)) return false;
  const uint64_t frames = adpcmFrameCount(data.size, format.blockAlign, format.channels, format.samplesPerBlock);
  const uint64_t bytes = frames * format.channels * 2;
  if (bytes == 0 || bytes > std::numeric_limits<uint32_t>::max()) return false;
  uint8_t* samples = static_cast<uint8_t*>(allocBlock(static_cast<uint32_t>(bytes), 0));
  if (samples == nullptr) return false;
  const uint32_t header = kAdpcmHeaderBytesPerChannel * format.channels;
  uint64_t written = 0;
  for (uint64_t start = 0; start < data.size; start += format.blockAlign) {
    const uint32_t blockBytes = static_cast<uint32_t>(std::min<uint64_t>(format.blockAlign, data.size - start));
    if (blockBytes < header) break;
    const uint32_t capacity = (blockBytes - header) * 2 / format.channels + 2;
    const uint32_t blockFrames = std::min<uint32_t>(format.samplesPerBlock, capacity);
    decodeAdpcmBlock(image + data.offset + start, format, blockFrames, samples + written);
    written += uint64_t{blockFrames} * format.channels * 2;
  }
  out.samples = samples;
  out.dataBytes = static_cast<uint32_t>(bytes);
  out.blockAlign = 2;
  out.bitsPerSample = 16;
  out.avgBytesPerSec = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{out.sampleRate} * 2,
                                                                std::numeric_limits<uint32_t>::max()));
  return true;
}

bool copyPcm(const uint8_t* image, const Chunk& data, DecodedWave& out) {
  uint8_t* samples = static_cast<uint8_t*>(allocBlock(data.size, 0));
  if (samples == nullptr) return false;
  copyBytes(samples, image + data.offset, data.size);
  out.samples = samples;
  out.dataBytes = data.size;
  return true;
}

}  // namespace

// --- operations ---

uint64_t adpcmFrameCount(uint32_t n, uint16_t blockAlign, uint16_t channels, uint16_t samplesPerBlock) {
  if (blockAlign == 0 || channels == 0) return 0;
  uint64_t frames = uint64_t{n / blockAlign} * samplesPerBlock;
  const uint32_t rest = n % blockAlign;
  const uint32_t header = kAdpcmHeaderBytesPerChannel * channels;
  if (rest >= header) frames += std::min<uint32_t>(samplesPerBlock, (rest - header) * 2 / channels + 2);
  return frames;
}

int32_t waveDurationMs(uint32_t dataBytes, uint32_t avgBytesPerSec, uint16_t bitsPerSample, uint32_t sampleRate) {
  uint64_t seconds = 0;
  if (avgBytesPerSec != 0) {
    seconds = dataBytes / avgBytesPerSec;
  } else if (bitsPerSample / 8 != 0 && sampleRate != 0) {
    seconds = dataBytes / (bitsPerSample / 8u) / sampleRate;
  }
  return static_cast<int32_t>(std::min<uint64_t>(seconds * 1000, std::numeric_limits<int32_t>::max()));
}

bool decodeWave(const uint8_t* image, uint32_t length, DecodedWave& out) {
  out = DecodedWave{};
  if (image == nullptr || length < kFixedHeaderEnd) return false;
  const uint32_t fmtSize = getLE32(image + kFmtSizeOffset);
  out.formatTag = getLE16(image + 20);
  out.channels = getLE16(image + 22);
  out.sampleRate = getLE32(image + 24);
  out.avgBytesPerSec = getLE32(image + 28);
  out.blockAlign = getLE16(image + 32);
  out.bitsPerSample = getLE16(image + 34);
  if (out.formatTag != WAVE_FORMAT_PCM && out.formatTag != WAVE_FORMAT_MS_ADPCM) return false;
  // A first chunk shorter than the fields read above would overlap the next.
  if (fmtSize < kPcmFmtBytes) return false;
  Chunk data;
  if (!findDataChunk(image, length, fmtSize, data)) return false;
  out.dataOffset = static_cast<int32_t>(data.offset);
  const bool decoded = out.formatTag == WAVE_FORMAT_PCM ? copyPcm(image, data, out)
                                                        : decodeAdpcm(image, length, data, out);
  if (!decoded) {
    out.samples = nullptr;
    return false;
  }
  out.durationMs = waveDurationMs(out.dataBytes, out.avgBytesPerSec, out.bitsPerSample, out.sampleRate);
  return true;
}

}  // namespace tarsel
