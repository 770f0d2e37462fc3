// Helpers shared by the fuzz targets: the input is handed to the engine as a
// file, the way the game reads its files.
//
// Every run works in a scratch folder of its own, made the program folder
// (the save directory empty), so the engine's names map into it. The folder
// lies on a memory-backed file system (/dev/shm) where there is one: writing
// each input, the engine's syncs and its renames then cost no disk work, and
// the slow targets run many times faster than in a folder on disk.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "app/application.h"
#include "storage/files.h"
#include "storage/signed_file.h"

namespace meadowlex_fuzz {

namespace detail {

inline std::string& scratchFolderPath() {
  static std::string path;
  return path;
}

inline void removeScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(scratchFolderPath(), ignored);
}

// The memory-backed folder when it can be written, else the temporary folder.
inline std::filesystem::path scratchParent() {
  std::error_code code;
  const std::filesystem::path memory = "/dev/shm";
  if (std::filesystem::is_directory(memory, code) && access(memory.c_str(), W_OK) == 0) return memory;
  return std::filesystem::temp_directory_path();
}

}  // namespace detail

// Makes a new folder named after the target and the process the program
// folder (the save directory empty), once per run; it is removed when the
// run ends normally. Returns the folder, ending with '/'. Aborts when no
// folder can be made: a target that cannot write its input tests nothing.
inline const std::string& useScratchFolder(const char* targetName) {
  std::string& path = detail::scratchFolderPath();
  if (!path.empty()) return path;
  const std::filesystem::path folder =
      detail::scratchParent() / ("meadowlex-fuzz-" + std::string(targetName) + "-" + std::to_string(getpid()));
  std::error_code code;
  std::filesystem::create_directories(folder, code);
  if (code || !tarsel::setProgramDirectory(folder.string().c_str()) || !tarsel::setSaveDirectory("")) std::abort();
  path = tarsel::programDirectory();
  std::atexit(detail::removeScratchFolder);
  return path;
}

// The platform path of name inside the scratch folder.
inline std::string scratchPath(const char* name) { return detail::scratchFolderPath() + name; }

// Writes the bytes, then (when trailer is not null) the 32 trailer bytes, to
// name inside the scratch folder; false when the file cannot be written.
inline bool writeInput(const char* name, const uint8_t* data, size_t size, const uint8_t* trailer = nullptr) {
  std::FILE* file = std::fopen(scratchPath(name).c_str(), "wb");
  if (file == nullptr) return false;
  bool complete = size == 0 || std::fwrite(data, 1, size, file) == size;
  if (trailer != nullptr) complete = complete && std::fwrite(trailer, 1, tarsel::kTrailerSize, file) == size_t(tarsel::kTrailerSize);
  return std::fclose(file) == 0 && complete;
}

// Writes the bytes followed by their signed-file trailer, as the game's own
// save would leave them (without the save's syncs and rename).
inline bool writeSignedInput(const char* name, const uint8_t* data, size_t size) {
  uint8_t trailer[tarsel::kTrailerSize];
  tarsel::makeTrailer(data, size, trailer);
  return writeInput(name, data, size, trailer);
}

// The bytes of a file of the shipped data folder; aborts when it cannot be
// read (the target would test nothing).
inline std::vector<uint8_t> readShippedFile(const char* name) {
  std::ifstream in(std::string(MEADOWLEX_DATA_DIR) + "/" + name, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) std::abort();
  if (bytes.empty()) std::abort();
  return bytes;
}

}  // namespace meadowlex_fuzz
