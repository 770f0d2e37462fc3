// The sound archive: named WAVE members in one file.
//
// Layout, all numbers unsigned 32-bit big-endian: the member count, then per
// member its size, its offset (counted from the start of the data area) and
// its NUL-terminated name, then the data area holding the members back to
// back. Opening reads the directory and the whole data area into one owned
// memory-manager block that lives until the archive is closed or replaced.
//
// Bounds: at most 200 members with names of at most 63 characters; a file that
// exceeds either is refused as a whole. The data area is as long as the sum of
// the member sizes, or shorter when the file ends early; a member that does
// not lie wholly inside it is never read. Look-ups compare names without
// regard to ASCII case and the first match in directory order wins.
#pragma once

#include <cstdint>

namespace tarsel {

constexpr uint32_t kMaxArchiveMembers = 200;
constexpr uint32_t kArchiveNameCapacity = 64;  // 63 characters and the terminator

struct SoundArchive {
  uint32_t count = 0;        // members (0 while nothing is open)
  uint8_t* data = nullptr;   // owned data area, null when empty
  uint32_t total = 0;        // bytes in data
  char names[kMaxArchiveMembers][kArchiveNameCapacity] = {};
  uint32_t sizes[kMaxArchiveMembers] = {};
  uint32_t offsets[kMaxArchiveMembers] = {};
};

// The program's one sound archive: the game opens it at start-up and binds
// its sounds from it. The data area is a memory block, freed by
// closeSoundArchive or by the release sweep at exit.
SoundArchive& soundArchive();

// Reads the archive file at path (data-folder relative, read mode 0) into
// archive, replacing what it held. False, with archive unchanged, when the
// file cannot be read, is not a valid archive, or memory runs out.
bool openSoundArchive(SoundArchive& archive, const char* path);
// The same from an archive image of length bytes in memory (copied).
bool readSoundArchive(SoundArchive& archive, const uint8_t* bytes, uint32_t length);
// Frees the data area and empties archive.
void closeSoundArchive(SoundArchive& archive);

// Index of the first member called name (ASCII case ignored), or -1.
int32_t findArchiveMember(const SoundArchive& archive, const char* name);
// The bytes of member index and their count in size; null (size 0) when the
// index is out of range or the member does not lie inside the data area.
uint8_t* archiveMemberData(const SoundArchive& archive, uint32_t index, uint32_t& size);
// Loads the first member called name into sound slot with loadSound, the
// archive keeping its bytes. The result of loadSound, or false when no
// member has that name or it lies outside the data area.
bool loadSoundFromArchive(const SoundArchive& archive, uint16_t slot, const char* name);

}  // namespace tarsel
