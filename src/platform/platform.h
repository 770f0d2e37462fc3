// The platform services object: the one place where the heap, files, the
// clock and sleep are reached. `PortablePlatform` is built on the C runtime;
// `LinuxPlatform` derives from it and adds the program folder, the real tick
// count and sleep (both through the installed host, so the headless host's
// virtual clock drives them). One instance lives for the whole program.
// Failed file operations record their reason, and tests can make any file
// operation that changes a file fail (platform/file_faults.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace tarsel {

using PlatformFile = std::FILE;

class Platform {
 public:
  virtual ~Platform() = default;
  // Heap block of size bytes, or null; kind is a hint and may be ignored.
  virtual void* allocate(size_t size, uint8_t kind) = 0;
  virtual void release(void* pointer, size_t size) = 0;
  virtual void fill(void* pointer, uint8_t value, size_t count) = 0;
  virtual void copy(void* target, const void* source, size_t count) = 0;
  // Opens path with the open-mode byte of the file layer; null on failure.
  virtual PlatformFile* platformOpen(const char* path, uint8_t mode) = 0;
  // Closes the file; false when its last buffered bytes could not be written.
  virtual bool platformClose(PlatformFile* file) = 0;
  // Bytes actually read.
  virtual size_t platformRead(PlatformFile* file, void* buffer, size_t count) = 0;
  // Bytes actually written; the file is flushed after every write, and a
  // failed flush counts as nothing written.
  virtual size_t platformWrite(PlatformFile* file, const void* buffer, size_t count) = 0;
  // Length of the file; the read position is left where it was.
  virtual long platformFileSize(PlatformFile* file) = 0;
  // Flushes the file and forces its bytes to the disk; false on failure.
  virtual bool platformSync(PlatformFile* file) = 0;
  // Moves from over to in one step (to is replaced whole); false on failure.
  virtual bool platformRename(const char* from, const char* to) = 0;
  // Deletes the file path; false when it could not be deleted.
  virtual bool platformRemove(const char* path) = 0;
  // Forces the folder holding path (its entries: names created, renamed,
  // deleted) to the disk; false on failure.
  virtual bool platformSyncFolder(const char* path) = 0;
  virtual double squareRoot(double x) = 0;
  // Puts the program folder in front of path (in place, capacity bytes in all);
  // false when the result would not fit. The Linux platform leaves an
  // absolute path as it is.
  virtual bool prependProgramDirectory(char* path, size_t capacity) = 0;
  virtual void sectionEnd() = 0;
  // Milliseconds, wrapping at 2^32.
  virtual uint32_t tickCount() = 0;
  virtual void sleep(uint32_t ms) = 0;
  virtual void shutdown() = 0;
  virtual void sectionBegin(const char* label) = 0;
};

// The base on the C runtime: heap, memory, files and square root; no program
// folder, a clock that stays at 0 and a sleep that returns at once.
class PortablePlatform : public Platform {
 public:
  void* allocate(size_t size, uint8_t kind) override;
  void release(void* pointer, size_t size) override;
  void fill(void* pointer, uint8_t value, size_t count) override;
  void copy(void* target, const void* source, size_t count) override;
  PlatformFile* platformOpen(const char* path, uint8_t mode) override;
  bool platformClose(PlatformFile* file) override;
  size_t platformRead(PlatformFile* file, void* buffer, size_t count) override;
  size_t platformWrite(PlatformFile* file, const void* buffer, size_t count) override;
  long platformFileSize(PlatformFile* file) override;
  bool platformSync(PlatformFile* file) override;
  bool platformRename(const char* from, const char* to) override;
  bool platformRemove(const char* path) override;
  bool platformSyncFolder(const char* path) override;
  double squareRoot(double x) override;
  bool prependProgramDirectory(char* path, size_t capacity) override;
  void sectionEnd() override;
  uint32_t tickCount() override;
  void sleep(uint32_t ms) override;
  void shutdown() override;
  void sectionBegin(const char* label) override;
};

// The Linux variant: the program folder in front of paths, and the tick count
// and sleep of the installed host (0 and no wait while none is installed).
class LinuxPlatform : public PortablePlatform {
 public:
  bool prependProgramDirectory(char* path, size_t capacity) override;
  uint32_t tickCount() override;
  void sleep(uint32_t ms) override;
};

// fopen mode text for an open-mode byte: update "r+", append "a+", write
// "wb", otherwise "rb".
const char* fileModeText(uint8_t mode);

// The program's platform object (a LinuxPlatform), never destroyed.
Platform& platform();

}  // namespace tarsel
