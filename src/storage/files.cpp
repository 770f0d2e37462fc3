// File layer: open-file table, path mapping and byte order.
#include "storage/files.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/file_faults.h"
#include "storage/memory.h"
#include "storage/text.h"

namespace tarsel {

// --- constants ---

namespace {

constexpr uint8_t kSaveAreaModes = FILE_SAVE_AREA | FILE_UPDATE | FILE_APPEND;
constexpr uint8_t kWritableModes = FILE_WRITE | FILE_UPDATE | FILE_APPEND;

// --- types ---

struct OpenFile {
  FileHandle file = nullptr;  // null in a free record
  int32_t size = 0;           // length at open time
  int32_t position = 0;       // bytes read plus bytes written since open
  uint8_t mode = 0;
  bool failed = false;        // a write through this file fell short, or a sync failed
};

// --- module state ---

struct FileTable {
  OpenFile records[kMaxOpenFiles];
  int count = 0;  // records 0 .. count-1 are in use
  char saveDirectory[kPathBufferSize] = {};
  FileChangeHook changeHook = nullptr;
};

FileTable files;

// --- internal helpers ---

// Maps name to a platform path in path (kPathBufferSize bytes); false when
// the name or the mapped path does not fit.
bool mapPath(const char* name, uint8_t mode, char* path) {
  if (name == nullptr) return false;
  size_t nameLength = std::strlen(name);
  if (nameLength >= kPathBufferSize) return false;
  copyText(path, name);
  if (mode & kSaveAreaModes) {
    if (nameLength + std::strlen(files.saveDirectory) >= kPathBufferSize) return false;
    prependText(path, files.saveDirectory);
  }
  replaceText(path, "\\", "/");  // never grows, so it always fits
  return platform().prependProgramDirectory(path, kPathBufferSize);
}

// Tells the change hook that a file changed (when the change went through).
bool noteChange(bool changed) {
  if (changed && files.changeHook != nullptr) files.changeHook();
  return changed;
}

OpenFile* findFile(FileHandle handle) {
  if (handle == nullptr) return nullptr;
  for (int i = 0; i < files.count; ++i) {
    if (files.records[i].file == handle) return &files.records[i];
  }
  return nullptr;
}

// The platform's length, clamped to the signed 32-bit record field.
int32_t platformLength(FileHandle file) {
  long length = platform().platformFileSize(file);
  if (length < 0) return 0;
  return length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
}

// Reads count bytes into bytes, zeroing whatever could not be read.
void readExactly(FileHandle handle, uint8_t* bytes, int32_t count) {
  int32_t got = readBytes(handle, bytes, count);
  for (int32_t i = got < 0 ? 0 : got; i < count; ++i) bytes[i] = 0;
}

// Reads the whole of an open file into buffer (or a new block); null on failure.
void* readOpenFile(FileHandle handle, void* buffer) {
  int32_t length = fileLength(handle);
  if (length <= 0) return nullptr;
  uint32_t capacity = blockSize(buffer);
  if (buffer != nullptr && capacity != 0 && capacity < static_cast<uint32_t>(length)) {
    readBytes(handle, buffer, static_cast<int32_t>(capacity));  // the start of the file only
    return nullptr;
  }
  void* target = buffer != nullptr ? buffer : allocBlock(static_cast<uint32_t>(length), 0);
  if (target == nullptr) return nullptr;
  if (readBytes(handle, target, length) != length) {
    if (buffer == nullptr) freeBlock(target);
    return nullptr;
  }
  return target;
}

}  // namespace

// --- operations ---

bool setSaveDirectory(const char* path) {
  if (path == nullptr || std::strlen(path) >= kPathBufferSize) return false;
  copyText(files.saveDirectory, path);
  return true;
}

const char* saveDirectory() { return files.saveDirectory; }

void setFileChangeHook(FileChangeHook hook) { files.changeHook = hook; }

FileHandle openFile(const char* name, uint8_t mode) {
  char path[kPathBufferSize];
  if (!mapPath(name, mode, path)) {
    noteFileError(ENAMETOOLONG);
    return nullptr;
  }
  if (files.count >= kMaxOpenFiles) {  // a full table refuses the open
    noteFileError(EMFILE);
    return nullptr;
  }
  FileHandle file = platform().platformOpen(path, mode);
  if (file == nullptr) return nullptr;
  files.records[files.count++] = OpenFile{file, platformLength(file), 0, mode, false};
  return file;
}

bool closeFile(FileHandle handle) {
  OpenFile* record = findFile(handle);
  if (record == nullptr) return false;
  const bool complete = !record->failed;
  const bool written = (record->mode & kWritableModes) != 0;
  const bool closed = platform().platformClose(record->file);
  *record = files.records[files.count - 1];
  files.records[files.count - 1] = OpenFile{};
  --files.count;
  return written ? noteChange(closed && complete) : closed && complete;
}

bool syncFile(FileHandle handle) {
  OpenFile* record = findFile(handle);
  if (record == nullptr) return false;
  if (!platform().platformSync(record->file)) record->failed = true;
  return !record->failed;
}

void closeAllFiles() {
  int i = 0;
  while (i < files.count) {
    if (files.records[i].file != nullptr) {
      closeFile(files.records[i].file);  // index i now holds what was the last record
    } else {
      ++i;
    }
  }
}

int32_t readBytes(FileHandle handle, void* buffer, int32_t count) {
  OpenFile* record = findFile(handle);
  if (record == nullptr || buffer == nullptr || count <= 0) return 0;
  int64_t remaining = static_cast<int64_t>(record->size) - record->position;
  int32_t wanted = remaining < count ? static_cast<int32_t>(remaining) : count;
  if (wanted <= 0) return 0;
  size_t got = platform().platformRead(record->file, buffer, static_cast<size_t>(wanted));
  record->position += static_cast<int32_t>(got);
  return static_cast<int32_t>(got);
}

int32_t writeBytes(FileHandle handle, const void* buffer, int32_t count) {
  OpenFile* record = findFile(handle);
  if (record == nullptr || buffer == nullptr || count <= 0) return 0;
  if ((record->mode & kWritableModes) == 0) return 0;
  size_t written = platform().platformWrite(record->file, buffer, static_cast<size_t>(count));
  // A short write is reported as such rather than as the full count, and
  // the file stays marked as failed.
  int32_t done = static_cast<int32_t>(written);
  if (done != count) record->failed = true;
  record->position = static_cast<int32_t>(static_cast<uint32_t>(record->position) + static_cast<uint32_t>(done));
  return done;
}

int32_t fileLength(FileHandle handle) {
  OpenFile* record = findFile(handle);
  return record == nullptr ? 0 : record->size;
}

int openFileCount() { return files.count; }

bool fileExists(const char* name, uint8_t mode) {
  char path[kPathBufferSize];
  if (!mapPath(name, mode, path)) return false;
  FileHandle file = platform().platformOpen(path, 0);
  if (file == nullptr) return false;
  platform().platformClose(file);
  return true;
}

bool mapFilePath(const char* name, uint8_t mode, char* path) { return path != nullptr && mapPath(name, mode, path); }

bool replaceFile(const char* from, const char* to, uint8_t mode) {
  char fromPath[kPathBufferSize];
  char toPath[kPathBufferSize];
  if (!mapPath(from, mode, fromPath) || !mapPath(to, mode, toPath)) {
    noteFileError(ENAMETOOLONG);
    return false;
  }
  if (!platform().platformRename(fromPath, toPath)) return false;
  // The rename has happened: the new file is complete and in place. Forcing
  // the folder only makes it outlast a power cut, and some file systems
  // cannot, so its result does not undo the move.
  platform().platformSyncFolder(toPath);
  return noteChange(true);
}

bool removeFile(const char* name, uint8_t mode) {
  char path[kPathBufferSize];
  return mapPath(name, mode, path) && noteChange(platform().platformRemove(path));
}

void* loadWholeFile(const char* name, void* buffer, uint8_t mode) {
  FileHandle handle = openFile(name, mode);
  if (handle == nullptr) return nullptr;
  void* result = readOpenFile(handle, buffer);
  closeFile(handle);
  return result;
}

uint8_t readU8(FileHandle handle) {
  uint8_t byte = 0;
  readExactly(handle, &byte, 1);
  return byte;
}

uint16_t readBE16(FileHandle handle) {
  uint8_t b[2];
  readExactly(handle, b, 2);
  return static_cast<uint16_t>((b[0] << 8) | b[1]);
}

uint32_t readBE32(FileHandle handle) {
  uint8_t b[4];
  readExactly(handle, b, 4);
  return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
}

uint32_t readLE32(FileHandle handle) {
  uint8_t b[4];
  readExactly(handle, b, 4);
  return getLE32(b);
}

int32_t writeU8(FileHandle handle, uint8_t value) { return writeBytes(handle, &value, 1); }

int32_t writeLE32(FileHandle handle, uint32_t value) {
  uint8_t b[4];
  putLE32(b, value);
  return writeBytes(handle, b, 4);
}

bool writeText(FileHandle handle, const char* format, ...) {
  char text[kWriteTextBufferSize];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (length < 0 || length >= kWriteTextBufferSize) return false;  // refused, not cut
  if (length == 0) return findFile(handle) != nullptr;
  return writeBytes(handle, text, length) == length;
}

bool readText(FileHandle handle, char* buffer, int32_t capacity) {
  if (buffer == nullptr || capacity <= 0) return false;
  buffer[0] = '\0';
  if (findFile(handle) == nullptr) return false;
  int32_t length = 0;
  while (length < capacity - 1) {
    char ch = 0;
    if (readBytes(handle, &ch, 1) != 1 || ch == '\0') break;
    buffer[length++] = ch;
  }
  buffer[length] = '\0';
  return true;
}

uint16_t getLE16(const void* bytes) {
  const uint8_t* b = static_cast<const uint8_t*>(bytes);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t getLE32(const void* bytes) {
  const uint8_t* b = static_cast<const uint8_t*>(bytes);
  return uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
}

void putLE16(void* target, uint16_t value) {
  uint8_t* b = static_cast<uint8_t*>(target);
  b[0] = static_cast<uint8_t>(value);
  b[1] = static_cast<uint8_t>(value >> 8);
}

void putLE32(void* target, uint32_t value) {
  uint8_t* b = static_cast<uint8_t*>(target);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(value >> (8 * i));
}

void fixLE16(void* bytes) {
  uint16_t value = getLE16(bytes);
  std::memcpy(bytes, &value, sizeof value);
}

void resetFilesForTests() {
  closeAllFiles();
  files.saveDirectory[0] = '\0';
  files.changeHook = nullptr;
}

}  // namespace tarsel
