// Helpers shared by the fuzz targets: the input is handed to the engine as a
// file in the current directory, the way the game reads its files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/application.h"
#include "storage/files.h"

namespace meadowlex_fuzz {

// Writes data to path; false when the file cannot be written.
inline bool writeInput(const char* path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  bool complete = size == 0 || std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && complete;
}

// Makes a folder of the temporary directory named folderName the program
// folder (the save directory empty), once per run: the targets that read
// saved files write their input there.
inline void useScratchFolder(const char* folderName) {
  static bool done = false;
  if (done) return;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / folderName;
  std::filesystem::create_directories(folder);
  tarsel::setProgramDirectory(folder.string().c_str());
  tarsel::setSaveDirectory("");
  done = true;
}

}  // namespace meadowlex_fuzz
