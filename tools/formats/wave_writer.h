// Writers of RIFF WAVE files holding 16-bit mono clips: plain PCM, and
// Microsoft ADPCM (4 bits a sample in blocks of 256 bytes, 500 samples each,
// with the seven standard predictor pairs). The ADPCM encoder mirrors the
// decoder step by step and, per block, keeps the predictor and starting step
// size that reproduce the block with the least squared error.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/byte_order.h"

namespace meadowlex {

constexpr uint16_t kAdpcmBlockAlign = 256;
constexpr uint16_t kAdpcmSamplesPerBlock = 500;  // 2 in the header + 2 per data byte

// A complete 16-bit mono PCM WAVE file of samples at rate Hz.
Bytes writePcmWave(const std::vector<int16_t>& samples, uint32_t rate);
// A complete mono Microsoft ADPCM WAVE file of samples at rate Hz; the last
// block is padded with silence.
Bytes writeAdpcmWave(const std::vector<int16_t>& samples, uint32_t rate);

}  // namespace meadowlex
