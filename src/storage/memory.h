// Memory manager: every dynamic block of the engine and the game.
//
// Each live block has a record (address, requested size, slack, flags) in one
// packed table, so a block's size can be asked for later, a foreign pointer is
// recognised and ignored, and everything still allocated is released in one
// sweep at exit. Blocks come from platform().allocate with 4 to 7 bytes of
// slack at their end (size + 4 rounded up to a multiple of 4). The record table
// starts at 3000 records and grows by a factor of 1.2 when full; releasing a
// block moves the last record into its place, so record order changes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarsel {

// Allocation flags.
constexpr uint8_t MEM_KEEP = 0x02;  // the block survives releaseAllBlocks
constexpr uint8_t MEM_ZERO = 0x04;  // the requested bytes are zeroed

// One live block, as the manager records it.
struct BlockRecord {
  void* block = nullptr;  // null marks a free record
  uint32_t requestedSize = 0;
  uint8_t slack = 0;  // bytes allocated beyond requestedSize (4 to 7)
  uint8_t flags = 0;
};

// A new block of size bytes; null for size 0, a size too large to pad, an
// exhausted heap or no free record.
void* allocBlock(uint32_t size, uint8_t flags);
// Releases a block of this manager; null and foreign pointers are ignored.
void freeBlock(void* block);
// The requested size of a block of this manager; 0 for any other pointer.
uint32_t blockSize(const void* block);
// Frees every block not allocated with MEM_KEEP.
void releaseAllBlocks();
// Sets count bytes at block to value (no effect for null).
void fillBytes(void* block, uint8_t value, size_t count);
// Copies count bytes from source to target (no effect for null).
void copyBytes(void* target, const void* source, size_t count);
// Plain one-byte load.
uint8_t readByte(const void* address);
// Plain one-byte store.
void writeByte(void* address, uint8_t value);
// Start-up point of the manager (nothing to do).
void memoryStartup();
// Release point of the manager (nothing to do; see releaseAllBlocks).
void memoryShutdown();

// --- inspection, for tests and tools ---
// Number of records in use.
int blockRecordCount();
// Current capacity of the record table (0 before the first allocation).
int blockRecordCapacity();
// Record index (0 .. count-1), or null when out of range.
const BlockRecord* blockRecordAt(int index);
// Frees every block (kept ones too) and drops the record table; tests only.
void resetMemoryForTests();

}  // namespace tarsel
