// Feeds arbitrary bytes to the sound archive reader as a file, then reads
// every member it accepts as a WAVE image. Member bytes must lie inside the
// data area, names must fit their arrays, and closing frees everything.
#include <cstdlib>
#include <cstring>

#include "audio/archive.h"
#include "audio/wave.h"
#include "fuzz_file.h"
#include "storage/memory.h"

using namespace tarsel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  meadowlex_fuzz::useScratchFolder("archive");
  if (size > 1u << 20 || !meadowlex_fuzz::writeInput("fuzz.tsa", data, size)) return 0;
  static SoundArchive archive;
  const int blocks = blockRecordCount();
  if (openSoundArchive(archive, "fuzz.tsa")) {
    if (archive.count > kMaxArchiveMembers || (archive.total > 0) != (archive.data != nullptr)) std::abort();
    for (uint32_t i = 0; i < archive.count; ++i) {
      if (std::memchr(archive.names[i], 0, kArchiveNameCapacity) == nullptr) std::abort();
      if (findArchiveMember(archive, archive.names[i]) > static_cast<int32_t>(i)) std::abort();
      uint32_t memberSize = 0;
      const uint8_t* member = archiveMemberData(archive, i, memberSize);
      if (member == nullptr) continue;
      if (member < archive.data || member + memberSize > archive.data + archive.total) std::abort();
      DecodedWave wave;
      if (decodeWave(member, memberSize, wave)) freeBlock(wave.samples);
    }
  }
  closeSoundArchive(archive);
  if (blockRecordCount() != blocks) std::abort();
  return 0;
}
