// Helpers shared by the fuzz targets: the input is handed to the engine as a
// file in the current directory, the way the game reads its files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace meadowlex_fuzz {

// Writes data to path; false when the file cannot be written.
inline bool writeInput(const char* path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  bool complete = size == 0 || std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && complete;
}

}  // namespace meadowlex_fuzz
