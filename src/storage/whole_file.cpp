// Whole-file saves through a temporary file renamed over the old one.
#include "storage/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_faults.h"
#include "storage/signed_file.h"

namespace tarsel {

// --- operations ---

bool beginWholeFileSave(WholeFileSave& save, const char* name, uint8_t mode, uint8_t flags) {
  // Resetting save leaves temporaryName empty, so an abort after an early failure deletes nothing.
  save = WholeFileSave{};
  // Clearing the recorded error lets reportSaveFailure show this save's own reason.
  noteFileError(0);
  // The same folder as the path rule gives name with mode.
  const bool saveArea = (mode & (FILE_SAVE_AREA | FILE_UPDATE | FILE_APPEND)) != 0;
  if (name == nullptr || name[0] == '\0') return false;
  if ((flags & SAVE_SIGNED) != 0 && !saveArea) return false;
  const size_t length = std::strlen(name);
  // sizeof kTemporarySuffix counts ".tmp" plus the terminator, so a name of L bytes needs L + 5
  // bytes.
  if (length + sizeof kTemporarySuffix > sizeof save.temporaryName) {
    noteFileError(ENAMETOOLONG);
    return false;
  }
  std::memcpy(save.name, name, length + 1);
  std::memcpy(save.temporaryName, name, length);
  std::memcpy(save.temporaryName + length, kTemporarySuffix, sizeof kTemporarySuffix);
  save.mode = saveArea ? FILE_WRITE_SAVED : FILE_WRITE;
  save.flags = flags;
  save.file = openFile(save.temporaryName, save.mode);
  return save.file != nullptr;
}

bool commitWholeFileSave(WholeFileSave& save) {
  if (save.file == nullptr) return false;
  // Both steps run even when the sync fails, and file is cleared so a later abort does not close
  // it a second time.
  const bool synced = syncFile(save.file);
  const bool closed = closeFile(save.file);
  save.file = nullptr;
  // signFile reads the payload back from the disk and appends the trailer.
  bool ready = synced && closed && ((save.flags & SAVE_SIGNED) == 0 || signFile(save.temporaryName));
  ready = ready && replaceFile(save.temporaryName, save.name, save.mode);
  // Any failed step, including the rename, deletes the temporary file and leaves the old file in
  // place.
  if (!ready) removeFile(save.temporaryName, save.mode);
  return ready;
}

void abortWholeFileSave(WholeFileSave& save) {
  if (save.file != nullptr) closeFile(save.file);
  save.file = nullptr;
  if (save.temporaryName[0] != '\0') removeFile(save.temporaryName, save.mode);
}

bool saveWholeFile(const char* name, uint8_t mode, uint8_t flags, const void* bytes, int32_t count) {
  if (count < 0 || (count > 0 && bytes == nullptr)) return false;
  WholeFileSave save;
  if (!beginWholeFileSave(save, name, mode, flags)) return false;
  // A count of 0 writes nothing but still commits, which gives an empty plain file.
  if (count > 0 && writeBytes(save.file, bytes, count) != count) {
    abortWholeFileSave(save);
    return false;
  }
  return commitWholeFileSave(save);
}

void reportSaveFailure(const char* name, uint8_t mode) {
  char path[kPathBufferSize];
  // If the name cannot be mapped to a path, the raw name is shown instead, or "(no name)" when it
  // is null.
  const char* shown = mapFilePath(name, mode, path) ? path : (name != nullptr ? name : "(no name)");
  const int code = lastFileError();
  std::fprintf(stderr, "Could not save %s: %s\n", shown,
               code != 0 ? std::strerror(code) : "the file could not be written completely");
}

}  // namespace tarsel
