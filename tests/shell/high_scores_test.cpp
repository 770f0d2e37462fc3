// The high-score table: sorting, the duplicate rule, the default scores, the
// exact bytes of "scores.ths" for a small table worked out here, reading it
// back, and a table of damaged files that must all fall back untouched.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/random.h"
#include "shell_support.h"
#include "storage/memory.h"
#include "storage/signed_file.h"

namespace meadowlex::shelltest {
namespace {

using Bytes = std::vector<uint8_t>;

// INT32_MAX marks both a free entry's id and an absent value; rows() treats an entry with this id
// as unused.
constexpr int32_t kNone = 2147483647;

// ---- an independent writer of the file layout ----

void le32(Bytes& out, uint32_t v) {
  // Writes v low byte first, so 0x01020304 becomes 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Writes the text and its terminating zero, each byte raised by 181 plus its position, modulo 256.
// An empty string gives the single byte 181, and "A" (65) gives 246 and then 182.
void coded(Bytes& out, const std::string& text) {
  for (size_t i = 0; i <= text.size(); ++i) {
    const unsigned c = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
    out.push_back(static_cast<uint8_t>((c + 181 + i) % 256));
  }
}

// Copies exactly four characters, with no terminator.
void magic(Bytes& out, const char* text) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(text[i]));
}

// md5Hex fills hex with 32 hex digits and a terminator.
std::string md5Of(const std::string& text) {
  char hex[33];
  tarsel::md5Hex(text.data(), text.size(), hex);
  return hex;
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Mirrors one stored entry. The defaults describe a free slot: id kNone, an empty tag, five empty
// texts and five kNone values. skip counts the filler bytes written after the extra data.
struct FileEntry {
  int32_t id = kNone;
  int32_t reserved = 0;
  std::string tag;
  std::vector<std::string> texts = {"", "", "", "", ""};
  std::vector<int32_t> values = {kNone, kNone, kNone, kNone, kNone};
  Bytes extra;
  uint32_t skip = 0;
};

// Writes the magic, the random number, the version byte, the coded game id, a byte 1, the second
// magic, a byte 0, the entry count and a zero header skip length. With the default id, the count
// sits at offset 9 + 11 + 1 + 4 + 1 = 26 and the first entry at 34.
Bytes header(uint32_t count, uint32_t random = 1234, uint8_t version = 1, const std::string& gameId = "MEADOWLEX1") {
  Bytes out;
  magic(out, "TGLS");
  le32(out, random);
  out.push_back(version);
  coded(out, gameId);
  out.push_back(1);
  magic(out, "THSB");
  out.push_back(0);
  le32(out, count);
  le32(out, 0);
  return out;
}

// Writes the id, the reserved field, the coded tag, the text count and texts, the value count and
// values, a byte 1, the extra length and bytes, then the skip length and that many 0xEE fillers.
// Counts are single bytes, so more than 255 texts or values wrap.
void entryBytes(Bytes& out, const FileEntry& e) {
  le32(out, static_cast<uint32_t>(e.id));
  le32(out, static_cast<uint32_t>(e.reserved));
  coded(out, e.tag);
  out.push_back(static_cast<uint8_t>(e.texts.size()));
  for (const std::string& t : e.texts) coded(out, t);
  out.push_back(static_cast<uint8_t>(e.values.size()));
  for (int32_t v : e.values) le32(out, static_cast<uint32_t>(v));
  out.push_back(1);
  le32(out, static_cast<uint32_t>(e.extra.size()));
  out.insert(out.end(), e.extra.begin(), e.extra.end());
  le32(out, e.skip);
  out.insert(out.end(), e.skip, 0xEE);
}

// Writes 24 bytes: two magics around 16 characters taken from the even positions of the MD5 hex of
// the first 49 characters of the upper-cased identity.
void closing(Bytes& out) {
  magic(out, "BING");
  const std::string digest = md5Of(upper(scoresIdentity()).substr(0, 49));
  for (int i = 0; i < 16; ++i) out.push_back(static_cast<uint8_t>(digest[2 * i]));
  magic(out, "BONG");
}

// Appends the trailer that makeTrailer computes over the payload; FileLayoutByteForByte takes the
// trailer to be the last 32 bytes.
Bytes signedFile(Bytes payload) {
  uint8_t trailer[tarsel::kTrailerSize];
  tarsel::makeTrailer(payload.data(), payload.size(), trailer);
  payload.insert(payload.end(), trailer, trailer + tarsel::kTrailerSize);
  return payload;
}

Bytes fileOf(const std::vector<FileEntry>& entries) {
  Bytes out = header(static_cast<uint32_t>(entries.size()));
  for (const FileEntry& e : entries) entryBytes(out, e);
  closing(out);
  return out;
}

void writeFile(const std::string& name, const Bytes& bytes) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // fwrite is skipped for an empty vector, so the "empty file" case still creates a zero-length
  // file.
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

Bytes readFile(const std::string& name) {
  Bytes bytes;
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (f == nullptr) return bytes;
  // A missing file gives an empty vector rather than a failure.
  for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return bytes;
}

// ---- the table ----

class HighScoresTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // A fixed seed keeps the drawn ids and default scores the same from run to run.
    tarsel::seedRandom(4242);
    setScoreTableSize(30);
    clearScores();
  }
  // Every committed or loaded entry carries this tag: the 32-character MD5 hex of the upper-cased
  // identity.
  static std::string ownerTag() { return md5Of(upper(scoresIdentity())); }
  // beginEntry, name and score, commit; the result of commitEntry.
  static bool add(const char* name, int32_t score, int32_t id = -1) {
    // Values 1 to 3 are fixed at 3, 4 and 5 so tests can check that they stay with the entry.
    beginEntry();
    setEntryTexts(name, "", "", "", "");
    setEntryValues(score, 3, 4, 5, kNone);
    if (id >= 0) setEntryId(id);
    return commitEntry();
  }
  // (name, score) of the used entries, top down.
  static std::vector<std::pair<std::string, int32_t>> rows() {
    std::vector<std::pair<std::string, int32_t>> out;
    for (int i = 0; i < scoreTableSize(); ++i) {
      if (scoreEntry(i)->entryId != kNone) out.emplace_back(scoreText(i, 0), scoreValue(i, 0));
    }
    return out;
  }
};

TEST_F(HighScoresTest, SortKeepsOlderEqualScoresAboveAndTheLastPlaceNeedsOneMore) {
  // Thirty entries fill the table exactly, from 1290 at index 0 down to 1000 at index 29.
  for (int i = 0; i < 30; ++i) add("Old", 1000 + 10 * i);  // 1000 .. 1290
  EXPECT_EQ(scoreValue(0, 0), 1290);
  EXPECT_EQ(scoreValue(29, 0), 1000);
  add("Equal", 1000);
  EXPECT_EQ(scoreText(29, 0), std::string("Old")) << "a score equal to the 30th does not enter";
  // 1150 sits at index (1290 - 1150) / 10 = 14, so Tie lands at 15 and pushes 1000 out. That
  // leaves 1010 last, which is why 1011 then enters at 29.
  add("Tie", 1150);
  EXPECT_EQ(scoreValue(14, 0), 1150);
  EXPECT_EQ(scoreText(14, 0), std::string("Old"));
  EXPECT_EQ(scoreText(15, 0), std::string("Tie")) << "the newcomer goes below an equal score";
  add("Plus", 1011);
  EXPECT_EQ(scoreText(29, 0), std::string("Plus"));
  EXPECT_EQ(scoreValue(29, 0), 1011);
  // The values of a committed entry stay with it.
  EXPECT_EQ(scoreValue(15, SCORE_LEVEL), 3);
  EXPECT_EQ(scoreValue(15, SCORE_WORDS_FOUND), 4);
  EXPECT_EQ(scoreValue(15, SCORE_EXTRA_WORDS), 5);
  EXPECT_EQ(scoreValue(15, 4), 0) << "none reads as 0";
}

TEST_F(HighScoresTest, DuplicatesAreDroppedButEqualGamesWithOtherIdsStay) {
  EXPECT_TRUE(add("Ann", 500, 77));
  EXPECT_FALSE(add("Ann", 500, 77)) << "same id, texts, values and tag";
  EXPECT_TRUE(add("ann", 500, 77)) << "texts compare with case";
  EXPECT_TRUE(add("Ann", 500, 78));
  // With id -1, add skips setEntryId and commitEntry draws an id, so two such entries differ and
  // both stay.
  EXPECT_TRUE(add("Ann", 500));  // a random id
  EXPECT_TRUE(add("Ann", 500));
  EXPECT_EQ(rows().size(), 5u);
  EXPECT_EQ(std::string(scoreEntry(0)->tag), ownerTag());
  // Equal scores keep their insertion order, so index 4 is the last entry with a drawn id, and
  // that id must lie in 1..32767.
  EXPECT_GE(scoreEntry(4)->entryId, 1);
  EXPECT_LE(scoreEntry(4)->entryId, 32767);
}

TEST_F(HighScoresTest, DefaultScoresFillTheTable) {
  add("Kept", 4321);
  fillDefaultScores(kDefaultScoreLow, kDefaultScoreHigh);
  std::set<std::pair<std::string, int32_t>> seen;
  int32_t previous = INT32_MAX;
  for (int i = 0; i < 30; ++i) {
    const HighScoreEntry* e = scoreEntry(i);
    ASSERT_NE(e->entryId, kNone) << i;
    const int32_t score = scoreValue(i, 0);
    EXPECT_LE(score, previous);
    previous = score;
    // The one real entry is skipped. Every other row must be a default: id 0, a score that is a
    // multiple of 10 within 2000..5000, no second value, and no repeated name and score.
    if (std::string(scoreText(i, 0)) == "Kept") continue;
    EXPECT_EQ(e->entryId, 0);
    EXPECT_EQ(score % 10, 0);
    EXPECT_GE(score, 2000);
    EXPECT_LE(score, 5000);
    EXPECT_EQ(e->values[1], kNone);
    EXPECT_TRUE(seen.insert({scoreText(i, 0), score}).second) << "no two equal in name and score";
  }
  EXPECT_EQ(rows().size(), 30u);
  // The 29 defaults were all collected, each one different.
  EXPECT_GE(seen.size(), 29u);
  // A range that cannot give 30 different entries ends all the same.
  clearScores();
  // With the low bound above the high one, the table ends with no more than kDefaultScoreNames
  // rows.
  fillDefaultScores(5000, 2000);
  EXPECT_LE(rows().size(), static_cast<size_t>(kDefaultScoreNames));
}

TEST_F(HighScoresTest, OutOfRangeReadsAndSizeLimits) {
  add("Zed", 10);
  // Text index 5 lies past the five texts, and rows -1 and 30 lie past the table; each reads as
  // "".
  EXPECT_STREQ(scoreText(0, 5), "");
  EXPECT_STREQ(scoreText(-1, 0), "");
  EXPECT_STREQ(scoreText(30, 0), "");
  EXPECT_EQ(scoreValue(30, 0), 0);
  EXPECT_EQ(scoreValue(0, -1), 0);
  EXPECT_EQ(scoreValue(1, 0), 0) << "a free entry reads as 0";
  // Sizes below 5 rise to 5 and sizes above 200 fall to 200. 65566 gives 30 and -1 gives 200,
  // which fits the request being taken as 16-bit unsigned before the clamp.
  const std::pair<int32_t, uint16_t> sizes[] = {{3, 5}, {5, 5}, {30, 30}, {200, 200}, {201, 200},
                                                {65536 + 30, 30}, {-1, 200}};
  for (const auto& [asked, got] : sizes) {
    setScoreTableSize(asked);
    EXPECT_EQ(scoreTableSize(), got) << asked;
  }
}

TEST_F(HighScoresTest, WithoutStorageEverythingIsEmpty) {
  ScreenManager& m = screenManager();
  // The storage is swapped for an empty table and put back at the end, so later code sees the
  // original buffer.
  const HighScoreTable kept = m.highScores;
  m.highScores = HighScoreTable{0, nullptr};
  setScoreTableSize(30);
  beginEntry();
  EXPECT_FALSE(commitEntry());
  fillDefaultScores(2000, 5000);
  EXPECT_EQ(scoreTableSize(), 0);
  EXPECT_EQ(scoreValue(0, 0), 0);
  EXPECT_STREQ(scoreText(0, 0), "");
  EXPECT_FALSE(saveScores("scores.ths"));
  EXPECT_FALSE(loadScores("scores.ths"));
  m.highScores = kept;
}

// ---- the file ----

TEST_F(HighScoresTest, FileLayoutByteForByte) {
  // A size of 5 means three free entries are saved as well; entries[2] to entries[4] keep the free
  // defaults to match them.
  setScoreTableSize(5);
  add("Robin", 4200, 77);
  add("", 900, 5);  // an empty name is the single byte 181
  ASSERT_TRUE(saveScores("scores.ths"));
  const Bytes file = readFile("scores.ths");
  ASSERT_GT(file.size(), 32u);
  const Bytes payload(file.begin(), file.end() - 32);
  std::vector<FileEntry> entries(5);
  entries[0].id = 77;
  entries[0].texts[0] = "Robin";
  entries[0].values = {4200, 3, 4, 5, kNone};
  entries[1].id = 5;
  entries[1].values = {900, 3, 4, 5, kNone};
  for (int i = 0; i < 2; ++i) entries[i].tag = ownerTag();
  Bytes expected = fileOf(entries);
  // Bytes 4 to 7 hold a random number from 0 to 32767.
  const uint32_t random = tarsel::getLE32(payload.data() + 4);
  EXPECT_LE(random, 32767u);
  std::memcpy(expected.data() + 4, payload.data() + 4, 4);
  EXPECT_EQ(payload, expected);
  // The offset is 26 header bytes, plus count and skip (8), id and reserved (8), the 33-byte coded
  // tag, the text count byte and the 6 bytes of "Robin", which lands on the first byte of text 1.
  EXPECT_EQ(expected[9 + 11 + 1 + 4 + 1 + 8 + 8 + 33 + 1 + 6], 181) << "the empty text 1 of the first entry";
  EXPECT_EQ(file, signedFile(payload)) << "the trailer of the payload";
  EXPECT_TRUE(tarsel::verifyFile("scores.ths"));
}

TEST_F(HighScoresTest, SavedTableLoadsBackOnceEvenWhenLoadedTwice) {
  fillDefaultScores(2000, 5000);
  add("Champion", 9990);
  ASSERT_TRUE(saveScores("scores.ths"));
  const auto before = rows();
  clearScores();
  // Loading into the cleared table restores the same rows. Loading again must add no copies, since
  // each loaded entry equals one already present.
  ASSERT_TRUE(loadScores("scores.ths"));
  EXPECT_EQ(rows(), before);
  ASSERT_TRUE(loadScores("scores.ths"));
  EXPECT_EQ(rows(), before) << "ids, texts, values and tags are equal: nothing doubles";
  EXPECT_EQ(std::string(scoreEntry(0)->tag), ownerTag());
}

TEST_F(HighScoresTest, LoadingTakesOurTagAndKeepsExtraData) {
  FileEntry e;
  e.id = 9;
  e.tag = "someone else";
  e.texts[0] = "Mo";
  e.values = {700, 1, 2, 3, kNone};
  e.extra = {1, 2, 3, 4, 5};
  e.skip = 3;
  // free keeps id kNone and is skipped on load, so only e arrives, at index 0.
  FileEntry free;  // free entries are not loaded
  writeFile("scores.ths", signedFile(fileOf({free, e, free})));
  ASSERT_TRUE(loadScores("scores.ths"));
  ASSERT_EQ(rows().size(), 1u);
  const HighScoreEntry* loaded = scoreEntry(0);
  EXPECT_EQ(std::string(loaded->tag), ownerTag());
  ASSERT_EQ(loaded->extraLength, 5);
  EXPECT_EQ(Bytes(loaded->extraData, loaded->extraData + 5), e.extra);
  // Written back with its extra bytes (and no trailing bytes).
  setScoreTableSize(5);
  ASSERT_TRUE(saveScores("again.ths"));
  const Bytes again = readFile("again.ths");
  e.tag = ownerTag();
  e.skip = 0;
  std::vector<FileEntry> expected(5);
  expected[0] = e;
  Bytes payload = fileOf(expected);
  std::memcpy(payload.data() + 4, again.data() + 4, 4);
  EXPECT_EQ(again, signedFile(payload));
  clearScores();
  // clearScores releases the extra data and leaves the pointer null.
  EXPECT_EQ(scoreEntry(0)->extraData, nullptr);
}

TEST_F(HighScoresTest, OverlongTextsAndExtraTextsOrValuesAreCut) {
  FileEntry e;
  e.id = 3;
  // Seven texts and six values are stored, and only the first five of each are kept. The
  // 300-character text is cut to 255, and the 400-character tag still loads.
  e.texts = {std::string(300, 'n'), "b", "c", "d", "e", "sixth", "seventh"};
  e.values = {800, 1, 2, 3, 4, 5};
  e.tag = std::string(400, 't');
  writeFile("scores.ths", signedFile(fileOf({e})));
  ASSERT_TRUE(loadScores("scores.ths"));
  EXPECT_EQ(std::string(scoreText(0, 0)), std::string(255, 'n'));
  EXPECT_STREQ(scoreText(0, 4), "e");
  EXPECT_EQ(scoreValue(0, 0), 800);
  EXPECT_EQ(scoreValue(0, 4), 4);
}

// Every damaged file must be refused with the table left as it was.
TEST_F(HighScoresTest, DamagedFilesFallBackUntouched) {
  FileEntry good;
  good.id = 11;
  good.texts[0] = "Good";
  good.values = {600, 1, 1, 1, kNone};
  // valid holds two copies of good. withCount overwrites the count at offset 26, and entryWith
  // builds a one-entry file from a changed copy of good.
  const Bytes valid = fileOf({good, good});
  auto withCount = [&](uint32_t count) {
    Bytes b = valid;
    tarsel::putLE32(b.data() + 9 + 11 + 1 + 4 + 1, count);
    return b;
  };
  auto entryWith = [&](auto change) {
    FileEntry e = good;
    Bytes b = header(1);
    change(e);
    entryBytes(b, e);
    closing(b);
    return b;
  };
  // This is 34, the start of the first entry, so firstEntry - 4 is the header skip length.
  const size_t firstEntry = header(0).size();
  // An entry's tag running to the end without its terminator.
  Bytes unterminated = header(1);
  le32(unterminated, 11);
  le32(unterminated, 0);
  // Forty bytes that each decode to 'a' at their position, with no byte decoding to zero, so the
  // tag never ends.
  for (int i = 0; i < 40; ++i) unterminated.push_back(static_cast<uint8_t>('a' + 181 + i));
  Bytes hugeExtra = entryWith([](FileEntry&) {});
  // The closing blocks take 24 bytes and good has no extra or skip bytes. So 32 bytes from the end
  // is the extra length and 28 from the end is the skip length.
  tarsel::putLE32(hugeExtra.data() + hugeExtra.size() - 24 - 8, 0x7FFFFFF0u);
  Bytes negativeExtra = hugeExtra;
  tarsel::putLE32(negativeExtra.data() + negativeExtra.size() - 24 - 8, 0xFFFFFFF0u);
  Bytes hugeSkip = entryWith([](FileEntry&) {});
  tarsel::putLE32(hugeSkip.data() + hugeSkip.size() - 24 - 4, 0xFFFFFFFFu);
  Bytes hugeHeaderSkip = valid;
  tarsel::putLE32(hugeHeaderSkip.data() + firstEntry - 4, 0x80000000u);
  Bytes manyTexts = header(1);
  le32(manyTexts, 11);
  le32(manyTexts, 0);
  coded(manyTexts, "");
  manyTexts.push_back(255);  // 255 texts announced, 3 present
  for (int i = 0; i < 3; ++i) coded(manyTexts, "x");
  struct Case {
    const char* what;
    Bytes file;          // written as it stands
    bool sign;           // append the right trailer
    ScoresReadStatus status;
  };
  // The first four cases fail the trailer check before any parsing; the rest carry a correct
  // trailer and reach the parser. A count of 3 claims one entry more than the two present.
  const Case cases[] = {
      {"empty file", {}, false, SCORES_BAD_TRAILER},
      {"32 bytes", Bytes(32, 7), false, SCORES_BAD_TRAILER},
      {"unsigned", valid, false, SCORES_BAD_TRAILER},
      {"truncated after signing", [&] { Bytes b = signedFile(valid); b.pop_back(); return b; }(), false,
       SCORES_BAD_TRAILER},
      {"truncated inside an entry, signed", Bytes(valid.begin(), valid.begin() + firstEntry + 30), true,
       SCORES_DAMAGED},
      {"truncated inside the header, signed", Bytes(valid.begin(), valid.begin() + 12), true, SCORES_DAMAGED},
      {"version 2", [&] { Bytes b = valid; b[8] = 2; return b; }(), true, SCORES_BAD_VERSION},
      {"another game", [&] { Bytes b = header(0, 1, 1, "MEADOWLEX2"); closing(b); return b; }(), true,
       SCORES_FOREIGN},
      {"lower-case id", [&] { Bytes b = header(0, 1, 1, "Meadowlex1"); closing(b); return b; }(), true,
       SCORES_FOREIGN},
      {"huge entry count", withCount(0xFFFFFFFFu), true, SCORES_DAMAGED},
      {"one entry too many", withCount(3), true, SCORES_DAMAGED},
      {"huge header skip", hugeHeaderSkip, true, SCORES_DAMAGED},
      {"unterminated text", unterminated, true, SCORES_DAMAGED},
      {"huge extra length", hugeExtra, true, SCORES_DAMAGED},
      {"negative extra length", negativeExtra, true, SCORES_DAMAGED},
      {"huge trailing skip", hugeSkip, true, SCORES_DAMAGED},
      {"more texts than bytes", manyTexts, true, SCORES_DAMAGED},
  };
  add("Mine", 123, 1);
  const auto before = rows();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each file is read alone, with no visitor or info, for its status, then passed to loadScores,
    // which must fail and leave the single "Mine" row in place.
    writeFile("scores.ths", c.sign ? signedFile(c.file) : c.file);
    EXPECT_EQ(readScoresFile("scores.ths", nullptr, nullptr, nullptr), c.status);
    EXPECT_FALSE(loadScores("scores.ths"));
    EXPECT_EQ(rows(), before);
  }
  std::filesystem::remove("scores.ths");
  EXPECT_EQ(readScoresFile("scores.ths", nullptr, nullptr, nullptr), SCORES_MISSING);
  EXPECT_FALSE(loadScores("scores.ths"));
  // The file with the closing blocks left off is still read: they are ignored.
  Bytes noClosing = header(1);
  entryBytes(noClosing, good);
  writeFile("scores.ths", signedFile(noClosing));
  EXPECT_TRUE(loadScores("scores.ths"));
}

TEST_F(HighScoresTest, SaveReportsFailureTruthfully) {
  // A folder where the file should go: it cannot be opened for writing.
  std::filesystem::create_directory("blocked.ths");
  // A folder cannot be opened for writing, so the save reports false.
  EXPECT_FALSE(saveScores("blocked.ths"));
  // A table that does not fit the 10000-byte buffer is not written at all.
  setScoreTableSize(200);
  const std::string longName(255, 'w');
  // 200 names of 255 characters each overflow the buffer, so the save fails and big.ths must not
  // exist.
  for (int i = 0; i < 200; ++i) add(longName.c_str(), 100 + i);
  EXPECT_FALSE(saveScores("big.ths"));
  EXPECT_FALSE(std::filesystem::exists("big.ths"));
  clearScores();
  setScoreTableSize(30);
  fillDefaultScores(2000, 5000);
  EXPECT_TRUE(saveScores("small.ths"));
  EXPECT_TRUE(loadScores("small.ths"));
}

TEST_F(HighScoresTest, StartUpLoadsOrMakesTheDefaultsAndSavesAtOnce) {
  std::filesystem::remove("scores.ths");
  // A missing file gives a full default table of 30 rows, saved at once with a valid trailer.
  ASSERT_TRUE(loadScoresOrDefaults("scores.ths"));
  EXPECT_EQ(scoreTableSize(), 30);
  EXPECT_EQ(rows().size(), 30u);
  EXPECT_TRUE(tarsel::verifyFile("scores.ths")) << "a missing file is created with the defaults";
  add("Newcomer", 99999);
  ASSERT_TRUE(saveScores("scores.ths"));
  const auto saved = rows();
  clearScores();
  // The size is set to 200 before the second start-up, yet the loaded rows equal the saved ones.
  setScoreTableSize(200);
  ASSERT_TRUE(loadScoresOrDefaults("scores.ths"));
  EXPECT_EQ(rows(), saved);
  // A damaged file gives the defaults, written over it.
  Bytes file = readFile("scores.ths");
  // Changing byte 40 makes the trailer stop matching, so start-up falls back to 30 default rows
  // and rewrites a verifiable file.
  file[40] ^= 0x55;
  writeFile("scores.ths", file);
  ASSERT_TRUE(loadScoresOrDefaults("scores.ths"));
  EXPECT_NE(scoreText(0, 0), std::string("Newcomer"));
  EXPECT_EQ(rows().size(), 30u);
  EXPECT_TRUE(tarsel::verifyFile("scores.ths"));
}

TEST_F(HighScoresTest, ReaderReportsWhatItFound) {
  FileEntry e;
  e.id = 4;
  e.texts[0] = "Ivy";
  e.values = {1500, 2, 3, 0, kNone};
  Bytes payload = fileOf({e, FileEntry{}});
  writeFile("scores.ths", signedFile(payload));
  std::vector<std::string> names;
  ScoresFileInfo info{};
  // The visitor pushes each entry's first text into the vector passed as context. The free entry
  // is visited as well and gives "".
  const auto visit = [](const HighScoreEntry& entry, void* context) {
    static_cast<std::vector<std::string>*>(context)->push_back(entry.texts[0]);
  };
  ASSERT_EQ(readScoresFile("scores.ths", visit, &names, &info), SCORES_OK);
  EXPECT_EQ(names, (std::vector<std::string>{"Ivy", ""}));
  EXPECT_EQ(info.version, 1);
  EXPECT_STREQ(info.gameId, "MEADOWLEX1");
  EXPECT_EQ(info.entryCount, 2u);
  EXPECT_EQ(info.randomNumber, 1234u);
  // stopOffset equals the payload size, with the trailer not counted; fileTag holds the 16
  // characters written by closing.
  EXPECT_EQ(info.stopOffset, payload.size());
  EXPECT_EQ(std::strlen(info.fileTag), 16u);
  // Reading alone leaves the table as SetUp's clearScores left it.
  EXPECT_TRUE(rows().empty()) << "reading alone changes nothing";
}

}  // namespace
}  // namespace meadowlex::shelltest
