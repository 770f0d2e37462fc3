// Whole-file saves: a file is only ever replaced by its complete new version.
//
// The new contents go to a temporary file beside the old one (the name with
// ".tmp" added, so in the same folder). Committing forces it to the disk,
// signs it when the save is a signed one (the trailer of signed_file.h), and
// only then renames it over the old file in one step and forces the folder
// entry to the disk. A failure at any step deletes the temporary file and
// leaves the old file exactly as it was; a crash at any moment leaves either
// the old file or the complete new one (and at worst a stale temporary file,
// which the next save of that name overwrites).
//
// Bytes built in memory (the saved game, the high scores):
//   ok = saveWholeFile("scores.ths", FILE_WRITE_SAVED, SAVE_SIGNED, bytes, count);
// Written piece by piece through the usual file operations (the settings):
//   WholeFileSave save;
//   if (!beginWholeFileSave(save, name, mode, SAVE_PLAIN)) return false;
//   if (!(writeText(save.file, ...) && ...)) { abortWholeFileSave(save); return false; }
//   return commitWholeFileSave(save);
// Commit refuses (and cleans up) when any write through save.file fell short,
// so one unchecked write cannot put a damaged file in place.
#pragma once

#include <cstdint>

#include "storage/files.h"

namespace tarsel {

// Save flags.
constexpr uint8_t SAVE_PLAIN = 0x00;   // the bytes as written
constexpr uint8_t SAVE_SIGNED = 0x01;  // the bytes followed by the signed-file trailer

constexpr char kTemporarySuffix[] = ".tmp";

// A save in progress; write the new contents through file.
struct WholeFileSave {
  FileHandle file = nullptr;
  char name[kPathBufferSize] = {};
  char temporaryName[kPathBufferSize] = {};
  uint8_t mode = 0;   // FILE_WRITE_SAVED or FILE_WRITE, as the caller's mode maps
  uint8_t flags = 0;
};

// Opens the temporary file for name (in the folder the path rule gives name
// with mode) and forgets the reason of any earlier file failure; false
// (nothing to clean up) when the name is empty or too long, a signed save is
// asked for outside the save area (signatures are made there), or the open
// fails.
bool beginWholeFileSave(WholeFileSave& save, const char* name, uint8_t mode, uint8_t flags);
// Puts the written contents in place of the file; true only when the
// complete (and signed) new file is in place. On false the temporary file is
// gone and the old file unchanged.
bool commitWholeFileSave(WholeFileSave& save);
// Drops the save: closes and deletes the temporary file; the old file stays.
void abortWholeFileSave(WholeFileSave& save);
// begin, write count bytes, commit: true only when the complete new file is in place.
bool saveWholeFile(const char* name, uint8_t mode, uint8_t flags, const void* bytes, int32_t count);
// Writes one line to standard error naming the file (its platform path) and
// the reason of the latest file failure. The engine itself never calls it.
void reportSaveFailure(const char* name, uint8_t mode);

}  // namespace tarsel
