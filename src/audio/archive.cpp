#include "audio/archive.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "audio/sound.h"
#include "storage/files.h"
#include "storage/memory.h"
#include "storage/text.h"

namespace tarsel {

namespace {

// --- constants ---

constexpr uint32_t kCountBytes = 4;
constexpr uint32_t kEntryNumberBytes = 8;  // size and offset

// --- types ---

// A forward-only reader over an archive image that never passes its end.
struct ArchiveReader {
  const uint8_t* bytes = nullptr;
  uint32_t length = 0;
  uint32_t position = 0;

  uint32_t remaining() const { return length - position; }
};

// --- module state ---

// The program's one sound archive.
SoundArchive programArchive;

// --- internal helpers ---

bool readBE32At(ArchiveReader& in, uint32_t& value) {
  if (in.remaining() < 4) return false;
  const uint8_t* p = in.bytes + in.position;
  value = (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
  in.position += 4;
  return true;
}

// Reads one NUL-terminated name into target; false when the name has no
// terminator before the end or does not fit kArchiveNameCapacity.
bool readName(ArchiveReader& in, char* target) {
  const uint8_t* start = in.bytes + in.position;
  const void* nul = std::memchr(start, 0, in.remaining());
  if (nul == nullptr) return false;
  const size_t characters = static_cast<const uint8_t*>(nul) - start;
  if (characters >= kArchiveNameCapacity) return false;
  std::memcpy(target, start, characters);
  target[characters] = '\0';
  in.position += static_cast<uint32_t>(characters + 1);
  return true;
}

// Fills the directory of out and returns the sum of the member sizes in sum.
bool readDirectory(ArchiveReader& in, SoundArchive& out, uint64_t& sum) {
  uint32_t count = 0;
  if (!readBE32At(in, count) || count > kMaxArchiveMembers) return false;
  sum = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (in.remaining() < kEntryNumberBytes) return false;
    readBE32At(in, out.sizes[i]);
    readBE32At(in, out.offsets[i]);
    if (!readName(in, out.names[i])) return false;
    sum += out.sizes[i];
  }
  out.count = count;
  return sum <= std::numeric_limits<uint32_t>::max();
}

}  // namespace

// --- operations ---

SoundArchive& soundArchive() { return programArchive; }

bool readSoundArchive(SoundArchive& archive, const uint8_t* bytes, uint32_t length) {
  if (bytes == nullptr || length < kCountBytes) return false;
  SoundArchive parsed;
  ArchiveReader in{bytes, length, 0};
  uint64_t sum = 0;
  if (!readDirectory(in, parsed, sum)) return false;
  // A file that ends early gives a shorter data area; members past its end
  // are then never read.
  parsed.total = static_cast<uint32_t>(std::min<uint64_t>(sum, in.remaining()));
  if (parsed.total > 0) {
    parsed.data = static_cast<uint8_t*>(allocBlock(parsed.total, 0));
    if (parsed.data == nullptr) return false;
    copyBytes(parsed.data, bytes + in.position, parsed.total);
  }
  closeSoundArchive(archive);
  archive = parsed;
  return true;
}

bool openSoundArchive(SoundArchive& archive, const char* path) {
  uint8_t* image = static_cast<uint8_t*>(loadWholeFile(path, nullptr, FILE_READ_DATA));
  if (image == nullptr) return false;
  const bool read = readSoundArchive(archive, image, blockSize(image));
  freeBlock(image);
  return read;
}

void closeSoundArchive(SoundArchive& archive) {
  freeBlock(archive.data);
  archive = SoundArchive{};
}

int32_t findArchiveMember(const SoundArchive& archive, const char* name) {
  if (name == nullptr) return -1;
  for (uint32_t i = 0; i < archive.count; ++i) {
    if (equalText(archive.names[i], name, false)) return static_cast<int32_t>(i);
  }
  return -1;
}

uint8_t* archiveMemberData(const SoundArchive& archive, uint32_t index, uint32_t& size) {
  size = 0;
  if (index >= archive.count || archive.data == nullptr) return nullptr;
  if (uint64_t{archive.offsets[index]} + archive.sizes[index] > archive.total) return nullptr;
  size = archive.sizes[index];
  return archive.data + archive.offsets[index];
}

bool loadSoundFromArchive(const SoundArchive& archive, uint16_t slot, const char* name) {
  const int32_t index = findArchiveMember(archive, name);
  if (index < 0) return false;
  uint32_t size = 0;
  uint8_t* member = archiveMemberData(archive, static_cast<uint32_t>(index), size);
  if (member == nullptr) return false;
  return loadSound(slot, member, size, false);
}

}  // namespace tarsel
