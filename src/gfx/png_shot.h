// Screenshots: a 16-bit image slot written as an RGB PNG file.
#pragma once

#include <cstdint>

namespace tarsel {

// Writes 16-bit slot (in the current family, 5-6-5 or 5-5-5) to path as an
// 8-bit-per-channel RGB PNG, channels widened by bit replication; false when
// the slot is not a valid 16-bit image or the file cannot be written.
bool saveImagePng(uint32_t slot, const char* path);

}  // namespace tarsel
