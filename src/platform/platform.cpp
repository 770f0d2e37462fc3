// The platform services object: the portable base on the C runtime and the
// Linux variant that adds the program folder, the host's clock and sleep.
#include "platform/platform.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_faults.h"
#include "platform/host.h"
#include "platform/program_folder.h"

namespace tarsel {

namespace {

// Open-mode bits of the file layer that choose the fopen mode text.
constexpr uint8_t kModeWrite = 0x01;
constexpr uint8_t kModeUpdate = 0x02;
constexpr uint8_t kModeAppend = 0x04;
constexpr uint8_t kWritingModes = kModeWrite | kModeUpdate | kModeAppend;

// Longest folder name platformSyncFolder takes.
constexpr size_t kFolderPathCapacity = 4096;

// --- internal helpers ---

// Records the current errno (EIO when a failing call left none).
void noteErrno() { noteFileError(errno != 0 ? errno : EIO); }

bool openedForWriting(PlatformFile* file) {
  int flags = fcntl(fileno(file), F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

}  // namespace

const char* fileModeText(uint8_t mode) {
  if (mode & kModeUpdate) return "r+";
  if (mode & kModeAppend) return "a+";
  if (mode & kModeWrite) return "wb";
  return "rb";
}

void* PortablePlatform::allocate(size_t size, uint8_t) { return std::malloc(size); }

void PortablePlatform::release(void* pointer, size_t) { std::free(pointer); }

void PortablePlatform::fill(void* pointer, uint8_t value, size_t count) {
  if (pointer != nullptr && count > 0) std::memset(pointer, value, count);
}

void PortablePlatform::copy(void* target, const void* source, size_t count) {
  if (target != nullptr && source != nullptr && count > 0) std::memmove(target, source, count);
}

PlatformFile* PortablePlatform::platformOpen(const char* path, uint8_t mode) {
  if (path == nullptr) return nullptr;
  if ((mode & kWritingModes) != 0 && fileFaultDue(FileOperation::Open)) return nullptr;
  errno = 0;
  std::FILE* file = std::fopen(path, fileModeText(mode));
  if (file == nullptr) noteErrno();
  // Only regular files: a folder opens for reading on Linux and reports a
  // nonsense length.
  struct stat info {};
  if (file != nullptr && (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))) {
    noteFileError(EISDIR);
    std::fclose(file);
    return nullptr;
  }
  return file;
}

// A close that the seam fails still releases the file.
bool PortablePlatform::platformClose(PlatformFile* file) {
  if (file == nullptr) return false;
  const bool injected = openedForWriting(file) && fileFaultDue(FileOperation::Close);
  errno = 0;
  if (std::fclose(file) != 0) {
    noteErrno();
    return false;
  }
  return !injected;
}

size_t PortablePlatform::platformRead(PlatformFile* file, void* buffer, size_t count) {
  if (file == nullptr || buffer == nullptr) return 0;
  return std::fread(buffer, 1, count, file);
}

// A write that the seam fails stores only the first half of its bytes, as
// a full disk would.
size_t PortablePlatform::platformWrite(PlatformFile* file, const void* buffer, size_t count) {
  if (file == nullptr || buffer == nullptr) return 0;
  const size_t allowed = fileFaultDue(FileOperation::Write) ? count / 2 : count;
  errno = 0;
  const size_t written = std::fwrite(buffer, 1, allowed, file);
  if (written < allowed) noteErrno();
  if (fileFaultDue(FileOperation::Flush)) return 0;
  errno = 0;
  if (std::fflush(file) != 0) {
    noteErrno();
    return 0;
  }
  return written;
}

long PortablePlatform::platformFileSize(PlatformFile* file) {
  if (file == nullptr) return 0;
  long position = std::ftell(file);
  if (position < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
  long size = std::ftell(file);
  std::fseek(file, position, SEEK_SET);
  return size < 0 ? 0 : size;
}

bool PortablePlatform::platformSync(PlatformFile* file) {
  if (file == nullptr || fileFaultDue(FileOperation::Sync)) return false;
  errno = 0;
  if (std::fflush(file) != 0 || fsync(fileno(file)) != 0) {
    noteErrno();
    return false;
  }
  return true;
}

bool PortablePlatform::platformRename(const char* from, const char* to) {
  if (from == nullptr || to == nullptr || fileFaultDue(FileOperation::Rename)) return false;
  errno = 0;
  if (std::rename(from, to) != 0) {
    noteErrno();
    return false;
  }
  return true;
}

// Deleting is the clean-up after a failure: it keeps that failure's reason.
bool PortablePlatform::platformRemove(const char* path) { return path != nullptr && std::remove(path) == 0; }

bool PortablePlatform::platformSyncFolder(const char* path) {
  if (path == nullptr) return false;
  const char* slash = std::strrchr(path, '/');
  char folder[kFolderPathCapacity] = ".";
  if (slash != nullptr) {
    size_t length = slash == path ? 1 : static_cast<size_t>(slash - path);  // "/name" lives in "/"
    if (length >= sizeof folder) return false;
    std::memcpy(folder, path, length);
    folder[length] = '\0';
  }
  errno = 0;
  int descriptor = open(folder, O_RDONLY | O_DIRECTORY);
  bool synced = descriptor >= 0 && fsync(descriptor) == 0;
  if (!synced) noteErrno();
  if (descriptor >= 0) close(descriptor);
  return synced;
}

double PortablePlatform::squareRoot(double x) { return std::sqrt(x); }

bool PortablePlatform::prependProgramDirectory(char*, size_t) { return true; }

void PortablePlatform::sectionEnd() {}

uint32_t PortablePlatform::tickCount() { return 0; }

void PortablePlatform::sleep(uint32_t) {}

void PortablePlatform::shutdown() {}

void PortablePlatform::sectionBegin(const char*) {}

bool LinuxPlatform::prependProgramDirectory(char* path, size_t capacity) {
  if (path == nullptr || capacity == 0) return false;
  const char* folder = programDirectory();
  size_t folderLength = std::strlen(folder);
  size_t pathLength = strnlen(path, capacity);
  if (pathLength == capacity) return false;  // not terminated inside capacity
  if (folderLength == 0 || pathLength == 0) return true;
  if (folderLength + pathLength + 1 > capacity) return false;
  std::memmove(path + folderLength, path, pathLength + 1);
  std::memcpy(path, folder, folderLength);
  return true;
}

uint32_t LinuxPlatform::tickCount() {
  Host* h = host();
  return h != nullptr ? h->tickCount() : 0;
}

void LinuxPlatform::sleep(uint32_t ms) {
  Host* h = host();
  if (h != nullptr) h->sleep(ms);
}

// Built on first use and never destroyed: the application's exit-time
// release handler, which may run after this object's destructor would have,
// still frees blocks and closes files through it.
Platform& platform() {
  static LinuxPlatform* const instance = new LinuxPlatform;
  return *instance;
}

}  // namespace tarsel
