// Verifies arbitrary bytes as a signed file and compares the answer with the
// trailer computed directly; then signs the bytes and expects them to verify.
#include <cstdlib>
#include <cstring>

#include "fuzz_file.h"
#include "storage/files.h"
#include "storage/memory.h"
#include "storage/signed_file.h"

using namespace tarsel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  meadowlex_fuzz::useScratchFolder("signed_file");
  if (!meadowlex_fuzz::writeInput("fuzz-signed.dat", data, size)) return 0;
  bool expected = false;
  if (size > static_cast<size_t>(kTrailerSize)) {
    uint8_t trailer[kTrailerSize];
    makeTrailer(data, size - kTrailerSize, trailer);
    expected = std::memcmp(trailer, data + size - kTrailerSize, kTrailerSize) == 0;
  }
  if (verifyFile("fuzz-signed.dat") != expected) std::abort();
  bool signedOk = signFile("fuzz-signed.dat");
  if (signedOk != (size > 0)) std::abort();
  if (size > 0 && !verifyFile("fuzz-signed.dat")) std::abort();
  if (openFileCount() != 0 || blockRecordCount() != 0) std::abort();
  return 0;
}
