// Helpers shared by the content-tool tests: paths, files, running the tool
// and sox, and reading WAVE samples back.
#pragma once

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/byte_order.h"
#include "formats/file_bytes.h"

namespace toolstest {

using meadowlex::Bytes;

inline std::string envOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : fallback;
}

inline std::string dataDir() { return envOr("MEADOWLEX_DATA", std::string(MEADOWLEX_SOURCE_DIR) + "/data"); }
inline std::string sourceDir() { return MEADOWLEX_SOURCE_DIR; }

inline Bytes readBytes(const std::string& path) {
  Bytes bytes;
  meadowlex::readFileBytes(path, bytes);
  return bytes;
}

inline void writeBytes(const std::string& path, const Bytes& bytes) { meadowlex::writeFileBytes(path, bytes); }

inline void writeText(const std::string& path, const std::string& text) {
  writeBytes(path, Bytes(text.begin(), text.end()));
}

inline std::string readText(const std::string& path) {
  const Bytes bytes = readBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

struct RunResult {
  int exitCode = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs a shell command line, capturing both streams.
inline RunResult run(const std::string& command) {
  RunResult result;
  const std::string errFile = "run-stderr.txt";
  std::FILE* pipe = popen((command + " 2>" + errFile).c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, got);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.err = readText(errFile);
  return result;
}

// Runs meadowlex-tool with args (a shell-quoted argument string).
inline RunResult tool(const std::string& args) { return run(std::string("'") + MEADOWLEX_TOOL + "' " + args); }

inline bool haveSox() { return std::system("sox --version > /dev/null 2>&1") == 0; }

// Signal-to-noise ratio in dB of decoded against reference (over the
// reference's length).
inline double snrDb(const std::vector<int16_t>& reference, const std::vector<int16_t>& decoded) {
  double signal = 0, noise = 0;
  for (size_t i = 0; i < reference.size(); ++i) {
    const double d = i < decoded.size() ? decoded[i] : 0;
    signal += double(reference[i]) * reference[i];
    noise += (reference[i] - d) * (reference[i] - d);
  }
  return noise == 0 ? 200.0 : 10 * std::log10(signal / noise);
}

// 16-bit little-endian samples from raw bytes.
inline std::vector<int16_t> samplesOf(const uint8_t* bytes, size_t size) {
  std::vector<int16_t> samples(size / 2);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(meadowlex::readLe16(bytes, 2 * i));
  return samples;
}

}  // namespace toolstest
