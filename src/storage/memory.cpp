// Memory manager: tracked blocks from the platform heap.
#include "storage/memory.h"

#include <new>

#include "platform/platform.h"

namespace tarsel {

// --- constants ---

namespace {

constexpr uint32_t kInitialRecords = 3000;
constexpr float kGrowthFactor = 1.2f;
constexpr uint8_t kHeapKind = 0;
// The largest request whose padded size (size + 7, low two bits cleared)
// still fits in 32 bits.
constexpr uint32_t kMaxRequest = 0xFFFFFFFFu - 7u;

// --- module state ---

// The record table itself comes from the ordinary heap, not from the manager.
struct BlockTable {
  BlockRecord* records = nullptr;
  uint32_t capacity = 0;
  uint32_t count = 0;
};

BlockTable blocks;

// --- internal helpers ---

// Replaces the table by one of newCapacity cleared records holding the records
// in use; false (table unchanged) when the array cannot be allocated.
bool resizeTable(uint32_t newCapacity) {
  BlockRecord* fresh = new (std::nothrow) BlockRecord[newCapacity]();
  if (fresh == nullptr) return false;
  for (uint32_t i = 0; i < blocks.count; ++i) fresh[i] = blocks.records[i];
  delete[] blocks.records;
  blocks.records = fresh;
  blocks.capacity = newCapacity;
  return true;
}

// Makes room for one more record; false when the table is full and cannot grow.
bool reserveRecord() {
  if (blocks.records == nullptr && !resizeTable(kInitialRecords)) return false;
  if (blocks.count == blocks.capacity) {
    uint32_t grown = static_cast<uint32_t>(static_cast<float>(blocks.capacity) * kGrowthFactor);
    if (grown > blocks.capacity) resizeTable(grown);
  }
  return blocks.count < blocks.capacity;
}

// Index of the record of block, or -1.
int64_t findRecord(const void* block) {
  if (block == nullptr) return -1;
  for (uint32_t i = 0; i < blocks.count; ++i) {
    if (blocks.records[i].block == block) return i;
  }
  return -1;
}

// Moves the last record into index and clears the last position.
void removeRecord(uint32_t index) {
  blocks.records[index] = blocks.records[blocks.count - 1];
  blocks.records[blocks.count - 1] = BlockRecord{};
  --blocks.count;
}

}  // namespace

// --- operations ---

void* allocBlock(uint32_t size, uint8_t flags) {
  if (size == 0 || size > kMaxRequest) return nullptr;
  uint32_t allocated = (size + 7u) & ~3u;
  void* block = platform().allocate(allocated, kHeapKind);
  if (block == nullptr) return nullptr;
  if (!reserveRecord()) {
    platform().release(block, allocated);
    return nullptr;
  }
  BlockRecord& record = blocks.records[blocks.count++];
  record.block = block;
  record.requestedSize = size;
  record.slack = static_cast<uint8_t>(allocated - size);
  record.flags = flags;
  if (flags & MEM_ZERO) platform().fill(block, 0, size);
  return block;
}

void freeBlock(void* block) {
  int64_t index = findRecord(block);
  if (index < 0) return;
  const BlockRecord& record = blocks.records[index];
  platform().release(block, static_cast<size_t>(record.requestedSize) + record.slack);
  removeRecord(static_cast<uint32_t>(index));
}

uint32_t blockSize(const void* block) {
  int64_t index = findRecord(block);
  return index < 0 ? 0 : blocks.records[index].requestedSize;
}

void releaseAllBlocks() {
  uint32_t i = 0;
  while (i < blocks.count) {
    const BlockRecord& record = blocks.records[i];
    if (record.block != nullptr && !(record.flags & MEM_KEEP)) {
      freeBlock(record.block);  // index i now holds what was the last record
    } else {
      ++i;
    }
  }
}

void fillBytes(void* block, uint8_t value, size_t count) {
  if (block != nullptr && count > 0) platform().fill(block, value, count);
}

void copyBytes(void* target, const void* source, size_t count) {
  if (target != nullptr && source != nullptr && count > 0) platform().copy(target, source, count);
}

uint8_t readByte(const void* address) { return *static_cast<const uint8_t*>(address); }

void writeByte(void* address, uint8_t value) { *static_cast<uint8_t*>(address) = value; }

void memoryStartup() {}

void memoryShutdown() {}

int blockRecordCount() { return static_cast<int>(blocks.count); }

int blockRecordCapacity() { return static_cast<int>(blocks.capacity); }

const BlockRecord* blockRecordAt(int index) {
  if (index < 0 || static_cast<uint32_t>(index) >= blocks.count) return nullptr;
  return &blocks.records[index];
}

void resetMemoryForTests() {
  while (blocks.count > 0) freeBlock(blocks.records[0].block);
  delete[] blocks.records;
  blocks = BlockTable{};
}

}  // namespace tarsel
