/*
 * Checks the MD5 routines against known digests, against hashing in pieces and against the system
 * md5sum tool, then checks signFile and verifyFile. A signed file is its payload followed by a
 * 32-byte trailer built from the payload's digest, and verification must reject any changed, added
 * or removed byte. The fixture tests also require that signing leaves no open file and no
 * allocated block, even when an injected fault stops signing at any one of its file operations.
 */
#include "storage/signed_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "storage/disk.h"
#include "storage/files.h"
#include "storage/memory.h"
#include "support/save_faults.h"

using namespace tarsel;
using storage_test::readDisk;
using storage_test::writeDisk;

namespace {

std::string hexOf(const std::string& text) {
  // Room for the 32 hex digits plus the terminator that md5Hex is relied on to write, since the
  // returned string is built up to that terminator.
  char hex[33];
  md5Hex(text.data(), text.size(), hex);
  return hex;
}

std::string md5sumOf(const std::string& path) {
  int status = 0;
  std::string out = storage_test::runCommand("md5sum " + path, status);
  // A failed command yields text that can never equal a 32-digit lowercase digest, so the
  // comparison fails instead of matching garbage.
  return status == 0 ? out.substr(0, 32) : "md5sum failed";
}

std::vector<uint8_t> randomBytes(size_t count, unsigned seed) {
  // A fixed seed gives the same bytes on every run, and each byte is the low 8 bits of one 32-bit
  // draw.
  std::mt19937 generator(seed);
  std::vector<uint8_t> bytes(count);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(generator());
  return bytes;
}

class SignedFileTest : public ::testing::Test {
 protected:
  storage_test::ScratchFolder folder_;
  void SetUp() override {
    // Starts each case from fresh file and memory state, so the open-file and block counts checked
    // below belong to this case alone.
    resetFilesForTests();
    resetMemoryForTests();
  }
};

TEST(Md5Test, Rfc1321Vectors) {
  struct Case {
    const char* text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) EXPECT_EQ(hexOf(c.text), c.digest) << c.text;
}

TEST(Md5Test, PiecewiseUpdatesMatchOneUpdate) {
  std::vector<uint8_t> data = randomBytes(1000, 7);
  char whole[33];
  md5Hex(data.data(), data.size(), whole);
  // Chunk sizes on both sides of the 64-byte MD5 block exercise carries across block boundaries;
  // with step 63, the 1000 bytes go in as 15 chunks of 63 and a last chunk of 55.
  for (size_t step : {1u, 3u, 63u, 64u, 65u, 200u}) {
    Md5State state;
    md5Init(state);
    for (size_t at = 0; at < data.size(); at += step) md5Update(state, data.data() + at, std::min(step, data.size() - at));
    uint8_t digest[16];
    md5Final(state, digest);
    char hex[33];
    // Each byte becomes two lowercase hex digits, and the size 3 leaves room for the terminator,
    // so the last call puts it at hex[32].
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    EXPECT_STREQ(hex, whole) << step;
  }
}

TEST(Md5Test, AgreesWithMd5sum) {
  storage_test::ScratchFolder folder;
  // Every length from 0 to 200 covers both padding cases: the length field fits in the last block,
  // or it spills into an extra block.
  for (size_t size = 0; size <= 200; ++size) {
    std::vector<uint8_t> data = randomBytes(size, static_cast<unsigned>(size));
    writeDisk("md5.bin", data);
    char hex[33];
    md5Hex(data.data(), data.size(), hex);
    ASSERT_EQ(std::string(hex), md5sumOf("md5.bin")) << size;
  }
  // 3 MiB plus 17 bytes gives many whole blocks and a ragged tail.
  std::vector<uint8_t> big = randomBytes(3 * 1024 * 1024 + 17, 99);
  writeDisk("md5.bin", big);
  char hex[33];
  md5Hex(big.data(), big.size(), hex);
  EXPECT_EQ(std::string(hex), md5sumOf("md5.bin"));
}

TEST_F(SignedFileTest, AbcSignsWithTheReversedComplementedDigest) {
  writeDisk("abc.dat", std::string("abc"));
  ASSERT_TRUE(signFile("abc.dat"));
  std::vector<uint8_t> bytes = readDisk("abc.dat");
  // 3 payload bytes plus the 32-byte trailer.
  ASSERT_EQ(bytes.size(), 35u);
  EXPECT_EQ(bytes[3], 205);  // 255 - '2'
  const std::string digest = "900150983cd24fb0d6963f7d28e17f72";
  // Trailer byte 3+i is 255 minus hex digit 31-i, so the first trailer byte comes from the last
  // digit '2' (50) and is 205.
  for (int i = 0; i < 32; ++i) EXPECT_EQ(bytes[3 + i], 255 - digest[31 - i]) << i;
  EXPECT_TRUE(verifyFile("abc.dat"));
  EXPECT_EQ(blockRecordCount(), 0);  // nothing left allocated
  EXPECT_EQ(openFileCount(), 0);
}

TEST_F(SignedFileTest, SignsAndVerifiesInTheSaveArea) {
  ::mkdir("saves", 0755);
  ASSERT_TRUE(setSaveDirectory("saves/"));
  writeDisk("saves/game.dat", randomBytes(500, 3));
  // The name is resolved inside the save directory, and 500 payload bytes grow to 532.
  ASSERT_TRUE(signFile("game.dat"));
  EXPECT_EQ(readDisk("saves/game.dat").size(), 532u);
  EXPECT_TRUE(verifyFile("game.dat"));
}

TEST_F(SignedFileTest, ShortOrMissingFilesNeverVerify) {
  writeDisk("empty.dat", std::string());
  EXPECT_FALSE(signFile("empty.dat"));
  EXPECT_TRUE(readDisk("empty.dat").empty());
  EXPECT_FALSE(verifyFile("empty.dat"));
  EXPECT_FALSE(verifyFile("missing.dat"));
  EXPECT_FALSE(signFile("missing.dat"));
  // A bare trailer of an empty payload is still refused.
  std::vector<uint8_t> trailer(kTrailerSize);
  makeTrailer("", 0, trailer.data());
  writeDisk("bare.dat", trailer);
  EXPECT_FALSE(verifyFile("bare.dat"));
}

TEST_F(SignedFileTest, EveryOneByteChangeBreaksTheSignature) {
  std::vector<uint8_t> payload = randomBytes(40, 11);
  writeDisk("s.dat", payload);
  ASSERT_TRUE(signFile("s.dat"));
  const std::vector<uint8_t> signedBytes = readDisk("s.dat");
  ASSERT_TRUE(verifyFile("s.dat"));
  // The loop runs to at == size so that a byte is also added after the end. That position has no
  // byte to remove or flip, hence the break. The 40-byte payload signs to 72 bytes, giving 73
  // insertions, 72 removals and 72 flips.
  for (size_t at = 0; at <= signedBytes.size(); ++at) {
    std::vector<uint8_t> added = signedBytes;
    added.insert(added.begin() + static_cast<long>(at), 0x5A);
    writeDisk("s.dat", added);
    ASSERT_FALSE(verifyFile("s.dat")) << "added at " << at;
    if (at == signedBytes.size()) break;
    std::vector<uint8_t> removed = signedBytes;
    removed.erase(removed.begin() + static_cast<long>(at));
    writeDisk("s.dat", removed);
    ASSERT_FALSE(verifyFile("s.dat")) << "removed at " << at;
    std::vector<uint8_t> changed = signedBytes;
    changed[at] ^= 0x01;
    writeDisk("s.dat", changed);
    ASSERT_FALSE(verifyFile("s.dat")) << "changed at " << at;
  }
  // Putting the original back and verifying it shows that the failures came from the edits.
  writeDisk("s.dat", signedBytes);
  EXPECT_TRUE(verifyFile("s.dat"));
}

// Signing in place: whichever step fails, the failure is reported and the
// payload is left alone, followed by nothing that verifies or by its one
// whole trailer (a failed flush or close may still have written it).
TEST_F(SignedFileTest, FailedSigningIsReportedAndKeepsThePayload) {
  using save_test::FaultCounter;
  const std::vector<uint8_t> payload = randomBytes(300, 5);
  writeDisk("s.dat", payload);
  // A first run with nothing failing counts how many file operations signing performs.
  FaultCounter::install(0);
  ASSERT_TRUE(signFile("s.dat"));
  FaultCounter::remove();
  const std::vector<uint8_t> signedBytes = readDisk("s.dat");
  const int operations = FaultCounter::seen;
  EXPECT_EQ(FaultCounter::kinds.size(), 5u);  // open, write, flush, sync, close
  // Each round restores the unsigned payload and fails operation n alone.
  for (int n = 1; n <= operations; ++n) {
    SCOPED_TRACE(n);
    writeDisk("s.dat", payload);
    FaultCounter::install(n);
    const bool signedOk = signFile("s.dat");
    FaultCounter::remove();
    EXPECT_FALSE(signedOk);
    const std::vector<uint8_t> bytes = readDisk("s.dat");
    ASSERT_GE(bytes.size(), payload.size());
    // The payload must survive as the prefix, whatever trailer bytes follow it.
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), bytes.begin()));
    if (verifyFile("s.dat")) {
      // If the file verifies at all, it must hold the one whole trailer and not a partial one.
      EXPECT_EQ(bytes, signedBytes);
    }
    EXPECT_EQ(openFileCount(), 0);
    EXPECT_EQ(blockRecordCount(), 0);
  }
}

}  // namespace
