/*
 * Builds RIFF WAVE files in memory: a RIFF header whose size finishRiff patches last, a fmt chunk
 * and a data chunk. writeAdpcmWave pads the clip to whole 500-sample blocks, adds the ADPCM
 * extension and a fact chunk, and encodes each block by running AdpcmChannel, a copy of the
 * decoder's arithmetic, for every predictor pair and start delta, keeping the trial whose decoded
 * samples have the least squared error.
 */
#include "formats/wave_writer.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace meadowlex {

namespace {

// Indexed by the code's 4-bit pattern, in 256ths: with delta 100, code 7 gives (614 * 100) >> 8 =
// 239 and code 0 gives 89.
constexpr std::array<int, 16> kAdaptation = {230, 230, 230, 230, 307, 409, 512, 614,
                                             768, 614, 512, 409, 307, 230, 230, 230};
constexpr int kCoefficientPairs = 7;
// Pairs in 256ths weighting the last and the second-last sample; the same table is written into
// the fmt chunk, so the decoder reads these values.
constexpr int kCoefficients[kCoefficientPairs][2] = {{256, 0},   {512, -256}, {0, 0},     {192, 64},
                                                     {240, 0},   {460, -208}, {392, -232}};
constexpr int kMinimumDelta = 16;
constexpr std::array<int, 8> kStartDeltas = {16, 32, 64, 128, 256, 512, 1024, 2048};
// Samples per block and pair count (2 bytes each), then 4 bytes per pair: 32 bytes.
constexpr uint16_t kAdpcmExtraBytes = 4 + 4 * kCoefficientPairs;

// Decoder state of one channel: the last two samples and the step size.
struct AdpcmChannel {
  int sample1 = 0;  // most recent
  int sample2 = 0;
  int delta = kMinimumDelta;
  int predictor = 0;

  int predict() const {
    // Predictor 1 extrapolates: sample1 100, sample2 80 gives (51200 - 20480) >> 8 = 120.
    return (sample1 * kCoefficients[predictor][0] + sample2 * kCoefficients[predictor][1]) >> 8;
  }
  // Applies one 4-bit code (signed -8..7) and returns the new sample.
  int apply(int code) {
    const int sample = std::clamp(predict() + code * delta, -32768, 32767);
    sample2 = sample1;
    sample1 = sample;
    // The new step comes from the old delta and never drops below kMinimumDelta.
    delta = std::max(kMinimumDelta, (kAdaptation[code & 15] * delta) >> 8);
    return sample;
  }
};

struct EncodedBlock {
  int predictor = 0;
  int startDelta = kMinimumDelta;
  // Entries 0 and 1 stay unused: the first two samples go into the block header unencoded.
  std::array<int8_t, kAdpcmSamplesPerBlock> codes{};
  // -1 marks a block no trial has filled yet, which encodeBest replaces unconditionally.
  long long error = -1;
};

// Encodes samples 2.. of one block with a fixed predictor and start delta.
EncodedBlock encodeWith(const int16_t* block, int predictor, int startDelta) {
  EncodedBlock result;
  result.predictor = predictor;
  result.startDelta = startDelta;
  result.error = 0;
  // block[1] is the most recent sample because block[0] plays first, matching the header order
  // appendBlock writes.
  AdpcmChannel channel{block[1], block[0], startDelta, predictor};
  for (int i = 2; i < kAdpcmSamplesPerBlock; ++i) {
    const int difference = block[i] - channel.predict();
    const int half = channel.delta / 2;
    // Rounds to the nearest code: difference 70 with delta 32 gives (70 + 16) / 32 = 2, and -70
    // gives -2.
    const int rounded = (difference >= 0 ? difference + half : difference - half) / channel.delta;
    const int code = std::clamp(rounded, -8, 7);
    // The error is taken against the decoded, clamped sample, so drift carried into later samples
    // counts too.
    const int error = block[i] - channel.apply(code);
    result.codes[i] = static_cast<int8_t>(code);
    result.error += static_cast<long long>(error) * error;
  }
  return result;
}

EncodedBlock encodeBest(const int16_t* block) {
  EncodedBlock best;
  for (int predictor = 0; predictor < kCoefficientPairs; ++predictor) {
    for (int startDelta : kStartDeltas) {
      EncodedBlock trial = encodeWith(block, predictor, startDelta);
      // The strict comparison keeps the earliest trial on ties: the lowest predictor, then the
      // smallest start delta.
      if (best.error < 0 || trial.error < best.error) best = trial;
    }
  }
  return best;
}

void appendBlock(Bytes& out, const int16_t* block) {
  const EncodedBlock encoded = encodeBest(block);
  out.push_back(static_cast<uint8_t>(encoded.predictor));
  appendLe16(out, static_cast<uint16_t>(encoded.startDelta));
  appendLe16(out, static_cast<uint16_t>(block[1]));  // the later of the two header samples
  appendLe16(out, static_cast<uint16_t>(block[0]));  // played first
  // A 7-byte header plus 498 codes packed two per byte makes 7 + 249 = 256 bytes, exactly
  // kAdpcmBlockAlign.
  for (int i = 2; i < kAdpcmSamplesPerBlock; i += 2) {
    // The earlier sample takes the high nibble; & 15 keeps the two's-complement bits, so -3
    // becomes 13.
    out.push_back(static_cast<uint8_t>(((encoded.codes[i] & 15) << 4) | (encoded.codes[i + 1] & 15)));
  }
}

void appendChunkHeader(Bytes& out, const char* id, uint32_t size) {
  out.insert(out.end(), id, id + 4);
  appendLe32(out, size);
}

void appendFormat(Bytes& out, uint16_t tag, uint32_t rate, uint32_t bytesPerSecond, uint16_t blockAlign,
                  uint16_t bits) {
  appendLe16(out, tag);
  appendLe16(out, 1);  // mono
  appendLe32(out, rate);
  appendLe32(out, bytesPerSecond);
  appendLe16(out, blockAlign);
  appendLe16(out, bits);
}

// Fills in the RIFF size once the whole file is built.
void finishRiff(Bytes& out) {
  // The RIFF size counts everything after its own 8-byte header.
  const uint32_t size = static_cast<uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(size >> (8 * i));
}

}  // namespace

Bytes writePcmWave(const std::vector<int16_t>& samples, uint32_t rate) {
  Bytes out;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  appendChunkHeader(out, "RIFF", 0);
  out.insert(out.end(), {'W', 'A', 'V', 'E'});
  appendChunkHeader(out, "fmt ", 16);
  appendFormat(out, 1, rate, rate * 2, 2, 16);
  appendChunkHeader(out, "data", dataBytes);
  for (int16_t sample : samples) appendLe16(out, static_cast<uint16_t>(sample));
  finishRiff(out);
  return out;
}

Bytes writeAdpcmWave(const std::vector<int16_t>& samples, uint32_t rate) {
  std::vector<int16_t> padded(samples);
  // Even an empty clip yields one block; 1001 samples give 3 blocks, padded with 499 zeros.
  const size_t blocks = std::max<size_t>(1, (padded.size() + kAdpcmSamplesPerBlock - 1) / kAdpcmSamplesPerBlock);
  padded.resize(blocks * kAdpcmSamplesPerBlock, 0);
  Bytes out;
  appendChunkHeader(out, "RIFF", 0);
  out.insert(out.end(), {'W', 'A', 'V', 'E'});
  appendChunkHeader(out, "fmt ", 18 + kAdpcmExtraBytes);  // 16 basic bytes, the extra size, the extra bytes
  // At 22050 Hz the byte rate is 22050 * 256 / 500 = 11289, truncated.
  appendFormat(out, 2, rate, rate * kAdpcmBlockAlign / kAdpcmSamplesPerBlock, kAdpcmBlockAlign, 4);
  appendLe16(out, kAdpcmExtraBytes);
  appendLe16(out, kAdpcmSamplesPerBlock);
  appendLe16(out, kCoefficientPairs);
  for (const auto& pair : kCoefficients) {
    appendLe16(out, static_cast<uint16_t>(pair[0]));
    appendLe16(out, static_cast<uint16_t>(pair[1]));
  }
  appendChunkHeader(out, "fact", 4);
  // The count includes the padding, so the reported length covers the added silence.
  appendLe32(out, static_cast<uint32_t>(padded.size()));
  appendChunkHeader(out, "data", static_cast<uint32_t>(blocks * kAdpcmBlockAlign));
  for (size_t b = 0; b < blocks; ++b) appendBlock(out, padded.data() + b * kAdpcmSamplesPerBlock);
  finishRiff(out);
  return out;
}

}  // namespace meadowlex
