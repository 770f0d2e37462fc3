/*
 * Checks the block allocator from storage/memory.h, which records each block it hands out in a
 * growable table of BlockRecord entries holding the pointer, requested size, slack and flags. The
 * fixture resets the allocator before and after each case, so record indexes start at 0. The cases
 * cover the slack added to a size, refusal of zero and wrapping sizes, zeroing and stored flags,
 * recognition of exact block pointers only, release by moving the last record into the freed
 * place, table growth and the sweep that keeps MEM_KEEP blocks.
 */
#include "storage/memory.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarsel;

namespace {

class MemoryTest : public ::testing::Test {
 protected:
  void SetUp() override { resetMemoryForTests(); }
  void TearDown() override { resetMemoryForTests(); }

  // Bytes obtained from the platform for the block at record index.
  static uint32_t obtained(int index) {
    const BlockRecord* r = blockRecordAt(index);
    return r == nullptr ? 0 : r->requestedSize + r->slack;
  }
};

TEST_F(MemoryTest, SizesCarryFourToSevenBytesOfSlack) {
  // The obtained size is size + 7 rounded down to a multiple of 4: 1 gives 8, 4 gives 8, 5 gives
  // 12, 8 gives 12, 9 gives 16 and 1001 gives 1008, so the slack is always 4 to 7 bytes.
  struct Case {
    uint32_t size, obtained;
  } cases[] = {{1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 12}, {8, 12}, {9, 16}, {1000, 1004}, {1001, 1008}};
  for (const Case& c : cases) {
    void* block = allocBlock(c.size, 0);
    ASSERT_NE(block, nullptr) << c.size;
    EXPECT_EQ(blockSize(block), c.size);
    // A new record is appended at the end, so the last index holds the block just allocated.
    int last = blockRecordCount() - 1;
    EXPECT_EQ(blockRecordAt(last)->block, block);
    EXPECT_EQ(obtained(last), c.obtained) << c.size;
  }
}

TEST_F(MemoryTest, ZeroAndOverflowingSizesAreRefused) {
  EXPECT_EQ(allocBlock(0, 0), nullptr);
  // size + 7 would wrap in 32 bits and pad to a tiny block.
  EXPECT_EQ(allocBlock(0xFFFFFFFFu, 0), nullptr);
  // 0xFFFFFFFB + 7 wraps to 2 and 0xFFFFFFFF + 7 wraps to 6; both are refused, and no record is
  // created.
  EXPECT_EQ(allocBlock(0xFFFFFFFBu, 0), nullptr);
  EXPECT_EQ(blockRecordCount(), 0);
}

TEST_F(MemoryTest, ZeroFlagClearsAndOtherFlagsAreStored) {
  // Dirty the heap first so a zeroed block is not zero by luck.
  for (int round = 0; round < 4; ++round) {
    auto* dirty = static_cast<uint8_t*>(allocBlock(256, 0));
    fillBytes(dirty, 0xAB, 256);
    freeBlock(dirty);
  }
  // Each dirty block was freed, so this block holds record 0; the unknown flag 0x80 is stored
  // along with MEM_ZERO.
  auto* zeroed = static_cast<uint8_t*>(allocBlock(256, MEM_ZERO | 0x80));
  ASSERT_NE(zeroed, nullptr);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(zeroed[i], 0) << i;
  EXPECT_EQ(blockRecordAt(0)->flags, MEM_ZERO | 0x80);
}

TEST_F(MemoryTest, ForeignAndInteriorPointersAreNotBlocks) {
  auto* block = static_cast<uint8_t*>(allocBlock(64, 0));
  int local = 0;
  // Only the exact pointer returned by allocBlock counts as a block: interior, stack and null
  // pointers report size 0, and freeing them leaves the one record alone.
  EXPECT_EQ(blockSize(block + 1), 0u);
  EXPECT_EQ(blockSize(&local), 0u);
  EXPECT_EQ(blockSize(nullptr), 0u);
  freeBlock(&local);  // ignored, not handed to the heap
  freeBlock(block + 8);
  freeBlock(nullptr);
  EXPECT_EQ(blockRecordCount(), 1);
  freeBlock(block);
  EXPECT_EQ(blockSize(block), 0u);
  freeBlock(block);  // double free is ignored
  EXPECT_EQ(blockRecordCount(), 0);
}

TEST_F(MemoryTest, ReleaseMovesLastRecordIntoThePlace) {
  void* a = allocBlock(10, 0);
  void* b = allocBlock(20, 0);
  void* c = allocBlock(30, 0);
  // Freeing the record at index 0 moves the last record, c, into its place; b stays at 1, and
  // index 2 is now past the count.
  freeBlock(a);
  ASSERT_EQ(blockRecordCount(), 2);
  EXPECT_EQ(blockRecordAt(0)->block, c);
  EXPECT_EQ(blockRecordAt(1)->block, b);
  EXPECT_EQ(blockRecordAt(2), nullptr);
}

TEST_F(MemoryTest, TableGrowsByOnePointTwoAndKeepsEveryBlock) {
  std::vector<void*> live;
  // The table starts with no capacity and holds exactly 3000 records after 3000 allocations; the
  // next allocations grow it to 3000 * 1.2 = 3600 and then to 3600 * 1.2 = 4320, and every block
  // keeps its size.
  EXPECT_EQ(blockRecordCapacity(), 0);
  for (int i = 0; i < 3000; ++i) live.push_back(allocBlock(static_cast<uint32_t>(i % 50 + 1), 0));
  EXPECT_EQ(blockRecordCapacity(), 3000);
  live.push_back(allocBlock(7, 0));
  EXPECT_EQ(blockRecordCapacity(), 3600);
  while (live.size() < 3600) live.push_back(allocBlock(3, 0));
  EXPECT_EQ(blockRecordCapacity(), 3600);
  live.push_back(allocBlock(3, 0));
  EXPECT_EQ(blockRecordCapacity(), 4320);
  for (size_t i = 0; i < 3000; ++i) ASSERT_EQ(blockSize(live[i]), i % 50 + 1) << i;
  EXPECT_EQ(blockSize(live[3000]), 7u);
}

TEST_F(MemoryTest, ReleaseSweepKeepsOnlyKeptBlocks) {
  std::vector<void*> dropped, kept;
  for (int i = 0; i < 20; ++i) {
    // Indexes 0, 3, ..., 18 are kept: 7 blocks with MEM_KEEP against 13 without, so the sweep
    // leaves 7 records.
    bool keep = i % 3 == 0;
    (keep ? kept : dropped).push_back(allocBlock(16, keep ? MEM_KEEP : MEM_ZERO));
  }
  releaseAllBlocks();
  EXPECT_EQ(blockRecordCount(), static_cast<int>(kept.size()));
  for (void* block : dropped) EXPECT_EQ(blockSize(block), 0u);
  for (void* block : kept) EXPECT_EQ(blockSize(block), 16u);
  // Blocks may still be allocated after the sweep.
  EXPECT_NE(allocBlock(4, 0), nullptr);
}

TEST_F(MemoryTest, ByteHelpers) {
  // Fills a, changes one byte, copies all 8 bytes to b and reads two of them back.
  auto* a = static_cast<uint8_t*>(allocBlock(8, 0));
  auto* b = static_cast<uint8_t*>(allocBlock(8, 0));
  fillBytes(a, 0x5A, 8);
  writeByte(a + 3, 0x11);
  copyBytes(b, a, 8);
  EXPECT_EQ(readByte(b + 3), 0x11);
  EXPECT_EQ(readByte(b + 7), 0x5A);
}

}  // namespace
