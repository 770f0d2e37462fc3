/*
 * Reads and writes whole files in binary mode through C stdio, reporting success only when the
 * stream shows no error; a failed read leaves out empty.
 */
#include "formats/file_bytes.h"

#include <cstdio>

namespace meadowlex {

bool readFileBytes(const std::string& path, Bytes& out) {
  out.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  uint8_t chunk[65536];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) out.insert(out.end(), chunk, chunk + got);
  // fread returning zero means either end of file or an error, so ferror tells the two apart, and
  // on error the partial data is dropped rather than returned.
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  if (!ok) out.clear();
  return ok;
}

bool writeFileBytes(const std::string& path, const Bytes& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose flushes buffered output, so a failure there counts as a failed write even when fwrite
  // accepted every byte.
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}

}  // namespace meadowlex
