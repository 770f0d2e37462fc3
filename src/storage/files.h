// File layer: the table of open files, the path rule and byte order.
//
// Every engine and game file is opened here and recorded in one packed table
// of 1000 open files (file, length at open time, position, mode). A handle is
// the platform file pointer itself. Reads never pass the length the file had
// when it was opened; the position counts bytes read and bytes written.
//
// Path rule: the name is copied into a 256-byte working buffer; modes with
// FILE_SAVE_AREA, FILE_UPDATE or FILE_APPEND get the save directory in front
// (when both are non-empty); every backslash becomes a slash; then the platform
// puts the program folder in front (on Linux only of a relative path, so an
// absolute save directory stands on its own). Names or mapped paths that do not fit the
// buffer are refused (the open fails).
//
// Every write, flush, sync and close result is checked: a write that falls
// short or a failed sync marks its file as failed, and closing or syncing a
// failed file reports false, so a caller that checks only the close still
// learns of a lost byte.
// Whole files that must never be half written go through whole_file.h.
//
// Engine file headers are big-endian; the game's own files are little-endian.
// The memory helpers work byte by byte, so unaligned addresses are fine.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace tarsel {

using FileHandle = PlatformFile*;

// Open-mode bits.
constexpr uint8_t FILE_WRITE = 0x01;      // create or truncate for writing
constexpr uint8_t FILE_UPDATE = 0x02;     // open for reading and writing
constexpr uint8_t FILE_APPEND = 0x04;     // open for appending
constexpr uint8_t FILE_SAVE_AREA = 0x20;  // the name is relative to the save directory

// The modes the system uses.
constexpr uint8_t FILE_READ_DATA = 0x00;   // read a data file
constexpr uint8_t FILE_READ_SAVED = 0x20;  // ' ': read a saved file
constexpr uint8_t FILE_WRITE_SAVED = 0x21; // '!': write a saved file
constexpr uint8_t FILE_APPEND_SAVED = 0x24;// '$': append to a saved file

constexpr int kMaxOpenFiles = 1000;
constexpr int kPathBufferSize = 256;      // the working buffer, terminator included
constexpr int kWriteTextBufferSize = 5000;

// Sets the save directory; false (old value kept) for null or 256+ characters.
bool setSaveDirectory(const char* path);
// The current save directory ("" at start).
const char* saveDirectory();
// Called after every change to a file that went through: a file opened for
// writing closed complete, a file replaced, a file removed. Null for none.
using FileChangeHook = void (*)();
void setFileChangeHook(FileChangeHook hook);
// Opens name with the mode byte; null when the path is refused, the table is
// full or the platform cannot open it.
FileHandle openFile(const char* name, uint8_t mode);
// Closes an open file; false for null or unknown handles (which are otherwise
// ignored), when the close failed, or when a write or sync through the handle
// failed.
bool closeFile(FileHandle handle);
// Forces everything written through handle to the disk; false when that
// fails, a write through the handle fell short, or the handle is unknown.
bool syncFile(FileHandle handle);
// Closes every open file.
void closeAllFiles();
// Reads up to count bytes, never past the length at open time; bytes read
// (0 for null buffer, count <= 0 or an unknown handle).
int32_t readBytes(FileHandle handle, void* buffer, int32_t count);
// Writes count bytes; bytes actually written (0 for null buffer, count <= 0,
// an unknown handle or a file opened without FILE_WRITE, FILE_UPDATE or
// FILE_APPEND).
int32_t writeBytes(FileHandle handle, const void* buffer, int32_t count);
// Length of the file at open time; 0 for an unknown handle.
int32_t fileLength(FileHandle handle);
// Number of open files.
int openFileCount();
// True when name (mapped with mode) can be opened for reading.
bool fileExists(const char* name, uint8_t mode);
// The platform path of name mapped with mode, into path (kPathBufferSize
// bytes); false when the name or the path does not fit.
bool mapFilePath(const char* name, uint8_t mode, char* path);
// Moves the file from over the file to (both mapped with mode) in one step,
// then forces the folder entry to the disk where the system allows; false
// (nothing moved) when a path is refused or the rename fails.
bool replaceFile(const char* from, const char* to, uint8_t mode);
// Deletes name (mapped with mode); false when it cannot be deleted.
bool removeFile(const char* name, uint8_t mode);
// Reads the whole file into buffer, or into a new block when buffer is null;
// the buffer, or null when the file is missing or empty, a memory-manager
// buffer is too small (it then holds the start of the file), or allocation
// or the read fails. A buffer that is not a block of the memory manager is
// trusted to hold the whole file.
void* loadWholeFile(const char* name, void* buffer, uint8_t mode);

// One byte; 0 when nothing could be read.
uint8_t readU8(FileHandle handle);
// Two bytes, most significant first (missing bytes read as 0).
uint16_t readBE16(FileHandle handle);
// Four bytes, most significant first (missing bytes read as 0).
uint32_t readBE32(FileHandle handle);
// Four bytes, least significant first (missing bytes read as 0).
uint32_t readLE32(FileHandle handle);
// Writes one byte; bytes written.
int32_t writeU8(FileHandle handle, uint8_t value);
// Writes four bytes, least significant first; bytes written.
int32_t writeLE32(FileHandle handle, uint32_t value);
// Formats into a 5000-byte buffer and writes the text without its terminator;
// false (nothing written) when the text would need 5000 bytes or more, the
// format fails, or not every byte was written.
bool writeText(FileHandle handle, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Reads bytes into buffer up to a zero byte, end of file or capacity - 1
// bytes, and terminates; false for an unknown handle or no room (buffer then
// empty when it has room for the terminator).
bool readText(FileHandle handle, char* buffer, int32_t capacity);

// bytes[0] + 256 * bytes[1].
uint16_t getLE16(const void* bytes);
// Four bytes, least significant first.
uint32_t getLE32(const void* bytes);
// Stores value least significant byte first.
void putLE16(void* target, uint16_t value);
// Stores value least significant byte first.
void putLE32(void* target, uint32_t value);
// Turns two little-endian bytes in place into a native 16-bit value.
void fixLE16(void* bytes);

// Closes every file and drops the table, the save directory and the change
// hook; tests only.
void resetFilesForTests();

}  // namespace tarsel
