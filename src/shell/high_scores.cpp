#include "shell/high_scores.h"

#include <cstring>
#include <utility>

#include "app/random.h"
#include "shell/screen_manager.h"
#include "storage/files.h"
#include "storage/memory.h"
#include "storage/signed_file.h"
#include "storage/whole_file.h"

namespace meadowlex {

// ---- constants ----

namespace {

// Ours: the tags of the entries and of the file are made from it.
constexpr const char* kIdentity = "Meadowlex High Scores";
// The game id is stored upper-cased; a file with another id is not ours.
constexpr const char* kGameId = "Meadowlex1";
constexpr uint8_t kFormatVersion = 1;
constexpr uint8_t kTableNumber = 0;
constexpr int kFileTagSourceLength = 49;  // characters of the identity hashed for the file tag
constexpr int kFileTagLength = 16;
constexpr int32_t kMaxEntryId = 32767;
constexpr int32_t kMaxRandomHeader = 32767;
// Offset coding: byte i of a stored text is (character i + 181 + i) mod 256.
constexpr uint8_t kTextOffset = 181;
// The smallest entry a file can hold: id, reserved, an empty tag, no texts,
// no values, the marker, no extra bytes and no trailing bytes.
constexpr size_t kMinEntryBytes = 4 + 4 + 1 + 1 + 1 + 1 + 4 + 4;
// fillDefaultScores gives up after this many draws, so a range that cannot
// give enough different entries (low above high) cannot hang the game.
constexpr int kMaxDefaultDraws = 100000;

constexpr const char* kDefaultNames[kDefaultScoreNames] = {
    "Poppy", "Bramble", "Wren",  "Juniper", "Pip",    "Clover", "Fennel", "Tilda", "Rowan",
    "Sorrel", "Minty",  "Ottie", "Figgy",   "Hazel",  "Nim",    "Quill",  "Basil", "Larkspur"};

// ---- internal helpers ----

HighScoreTable& table() { return screenManager().highScores; }

bool haveStorage() { return table().entries != nullptr; }

HighScoreEntry& staging() { return table().entries[table().tableSize]; }

// Copies text (null is empty) into a 256-byte field, cut to 255 characters.
void copyText(char* field, const char* text) {
  const size_t length = text != nullptr ? strnlen(text, kScoreTextCapacity - 1) : 0;
  std::memcpy(field, text != nullptr ? text : "", length);
  field[length] = '\0';
}

void clearEntry(HighScoreEntry& entry) {
  tarsel::freeBlock(entry.extraData);
  for (char* text : entry.texts) text[0] = '\0';
  for (int32_t& value : entry.values) value = kNoScore;
  entry.extraData = nullptr;
  entry.extraLength = 0;
  entry.tag[0] = '\0';
  entry.entryId = kNoScore;
  entry.reserved = 0;
}

void upperCase(char* text) {
  for (; *text != '\0'; ++text) {
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
  }
}

// MD5 hex digest of the first maxLength characters of the upper-cased identity.
void identityDigest(int maxLength, char hex[33]) {
  char text[kScoreTextCapacity];
  copyText(text, kIdentity);
  if (maxLength < kScoreTextCapacity) text[maxLength] = '\0';
  upperCase(text);
  tarsel::md5Hex(text, std::strlen(text), hex);
}

bool sameEntry(const HighScoreEntry& a, const HighScoreEntry& b) {
  if (a.entryId != b.entryId || std::strcmp(a.tag, b.tag) != 0) return false;
  for (int i = 0; i < kScoreTexts; ++i) {
    if (std::strcmp(a.texts[i], b.texts[i]) != 0) return false;
  }
  return std::memcmp(a.values, b.values, sizeof a.values) == 0;
}

// True when lower should rise above upper: it has a score and upper has none
// or a strictly smaller one (equal scores never swap).
bool ranksAbove(const HighScoreEntry& lower, const HighScoreEntry& upper) {
  const int32_t below = lower.values[SCORE_POINTS];
  const int32_t above = upper.values[SCORE_POINTS];
  return below != kNoScore && (above == kNoScore || above < below);
}

void sortWithStaging() {
  HighScoreEntry* entries = table().entries;
  const int last = table().tableSize;
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int j = 0; j < last; ++j) {
      if (!ranksAbove(entries[j + 1], entries[j])) continue;
      std::swap(entries[j], entries[j + 1]);
      swapped = true;
    }
  }
}

// ---- the file writer ----

// Appends to a fixed buffer; the first write that does not fit sticks as a failure.
struct ByteWriter {
  uint8_t* bytes;
  size_t capacity;
  size_t at;
  bool ok;

  void put(const void* data, size_t count) {
    if (!ok || count > capacity - at) {
      ok = false;
      return;
    }
    std::memcpy(bytes + at, data, count);
    at += count;
  }
  void u8(uint8_t value) { put(&value, 1); }
  void u32(uint32_t value) {
    uint8_t le[4];
    tarsel::putLE32(le, value);
    put(le, 4);
  }
  void magic(const char* text) { put(text, 4); }
  // text (at most 255 characters) offset-coded with its terminator.
  void coded(const char* text) {
    const size_t length = strnlen(text, kScoreTextCapacity - 1);
    for (size_t i = 0; i <= length; ++i) {
      const uint8_t c = i < length ? static_cast<uint8_t>(text[i]) : 0;
      u8(static_cast<uint8_t>(c + kTextOffset + i));
    }
  }
};

void writeEntry(ByteWriter& out, const HighScoreEntry& entry) {
  out.u32(static_cast<uint32_t>(entry.entryId));
  out.u32(static_cast<uint32_t>(entry.reserved));
  out.coded(entry.tag);
  out.u8(kScoreTexts);
  for (const char* text : entry.texts) out.coded(text);
  out.u8(kScoreValues);
  for (int32_t value : entry.values) out.u32(static_cast<uint32_t>(value));
  out.u8(1);
  const bool hasExtra = entry.extraData != nullptr && entry.extraLength > 0;
  out.u32(hasExtra ? static_cast<uint32_t>(entry.extraLength) : 0);
  if (hasExtra) out.put(entry.extraData, static_cast<size_t>(entry.extraLength));
  out.u32(0);
}

// The one place the file is written: the complete bytes (payload and trailer)
// in a single write.
// The bytes (signed already) replace the file whole, through a temporary
// file: a write that fails (a full disk) leaves the previous table as it was.
bool writeScoresBytes(const char* name, const uint8_t* bytes, size_t size) {
  return tarsel::saveWholeFile(name, tarsel::FILE_WRITE_SAVED, tarsel::SAVE_PLAIN, bytes, static_cast<int32_t>(size));
}

// ---- the file reader ----

// Reads from bytes[0, size); a read past the end fails and the failure sticks.
struct ByteReader {
  const uint8_t* bytes;
  size_t size;
  size_t at;
  bool ok;

  size_t remaining() const { return size - at; }
  bool need(size_t count) {
    if (ok && count <= remaining()) return true;
    ok = false;
    return false;
  }
  uint8_t u8() { return need(1) ? bytes[at++] : 0; }
  uint32_t u32() {
    if (!need(4)) return 0;
    const uint32_t value = tarsel::getLE32(bytes + at);
    at += 4;
    return value;
  }
  void skip(size_t count) {
    if (need(count)) at += count;
  }
  // An offset-coded text into a 256-byte field: up to the coded terminator,
  // which must lie inside the image; characters past 255 are read and dropped.
  void coded(char* field) {
    size_t i = 0;
    for (;; ++i) {
      const uint8_t c = static_cast<uint8_t>(u8() - kTextOffset - i);
      if (!ok) break;
      if (c == 0) break;
      if (i < static_cast<size_t>(kScoreTextCapacity - 1)) field[i] = static_cast<char>(c);
    }
    field[i < static_cast<size_t>(kScoreTextCapacity - 1) ? i : kScoreTextCapacity - 1] = '\0';
  }
};

// One entry into entry (its extra data pointing into the image); false when damaged.
bool readEntry(ByteReader& in, HighScoreEntry& entry) {
  entry.entryId = static_cast<int32_t>(in.u32());
  entry.reserved = static_cast<int32_t>(in.u32());
  in.coded(entry.tag);
  // More than five texts or values: the first five are kept, the rest read past.
  char spare[kScoreTextCapacity];
  for (int count = in.u8(), t = 0; t < count && in.ok; ++t) in.coded(t < kScoreTexts ? entry.texts[t] : spare);
  for (int count = in.u8(), v = 0; v < count && in.ok; ++v) {
    const int32_t value = static_cast<int32_t>(in.u32());
    if (v < kScoreValues) entry.values[v] = value;
  }
  in.u8();  // always 1
  const int32_t extraLength = static_cast<int32_t>(in.u32());
  if (!in.ok || extraLength < 0 || !in.need(static_cast<size_t>(extraLength))) return false;
  entry.extraLength = extraLength;
  entry.extraData = extraLength > 0 ? const_cast<uint8_t*>(in.bytes + in.at) : nullptr;
  in.skip(static_cast<size_t>(extraLength));
  in.skip(in.u32());
  return in.ok;
}

// The header up to the entries; the entry count into count.
ScoresReadStatus readHeader(ByteReader& in, ScoresFileInfo& info) {
  in.skip(4);  // "TGLS"
  info.randomNumber = in.u32();
  info.version = in.u8();
  if (!in.ok) return SCORES_DAMAGED;
  if (info.version != kFormatVersion) return SCORES_BAD_VERSION;
  in.coded(info.gameId);
  if (!in.ok) return SCORES_DAMAGED;
  char ours[kScoreTextCapacity];
  copyText(ours, kGameId);
  upperCase(ours);
  if (std::strcmp(info.gameId, ours) != 0) return SCORES_FOREIGN;
  in.u8();     // 1
  in.skip(4);  // "THSB"
  in.u8();     // the table number
  info.entryCount = in.u32();
  in.skip(in.u32());
  if (!in.ok) return SCORES_DAMAGED;
  // Every entry takes some bytes: a count the rest of the file cannot hold is damage.
  if (info.entryCount > in.remaining() / kMinEntryBytes) return SCORES_DAMAGED;
  return SCORES_OK;
}

// The closing blocks, when present: "BING", the file tag, "BONG" (ignored when loading).
void readClosing(ByteReader& in, ScoresFileInfo& info) {
  if (in.remaining() < 4 + kFileTagLength + 4) return;
  std::memcpy(info.fileTag, in.bytes + in.at + 4, kFileTagLength);
  info.fileTag[kFileTagLength] = '\0';
  in.at += 4 + kFileTagLength + 4;
}

// Puts an entry read from a file into the table, as loading does.
void commitReadEntry(const HighScoreEntry& read, void*) {
  HighScoreEntry& entry = staging();
  clearEntry(entry);
  for (int t = 0; t < kScoreTexts; ++t) copyText(entry.texts[t], read.texts[t]);
  std::memcpy(entry.values, read.values, sizeof entry.values);
  copyText(entry.tag, read.tag);
  entry.entryId = read.entryId;
  entry.reserved = read.reserved;
  if (read.extraLength > 0) {
    // A failed allocation leaves the entry without extra data.
    entry.extraData = static_cast<uint8_t*>(tarsel::allocBlock(static_cast<uint32_t>(read.extraLength), 0));
    if (entry.extraData != nullptr) {
      std::memcpy(entry.extraData, read.extraData, static_cast<size_t>(read.extraLength));
      entry.extraLength = read.extraLength;
    }
  }
  if (entry.entryId != kNoScore) commitEntry();
  clearEntry(staging());
}

}  // namespace

// ---- operations ----

const char* scoresIdentity() { return kIdentity; }

void setScoreTableSize(int32_t n) {
  if (!haveStorage()) return;
  const uint16_t size = static_cast<uint16_t>(n);
  table().tableSize = size < kMinScoreTableSize ? kMinScoreTableSize : size > kMaxScoreTableSize ? kMaxScoreTableSize : size;
}

uint16_t scoreTableSize() { return haveStorage() ? table().tableSize : 0; }

void clearScores() {
  if (!haveStorage()) return;
  for (int i = 0; i < kMaxScoreTableSize; ++i) clearEntry(table().entries[i]);
}

void clearScoreStorage() {
  if (!haveStorage()) return;
  for (int i = 0; i < kScoreStorageEntries; ++i) clearEntry(table().entries[i]);
}

void beginEntry() {
  if (!haveStorage()) return;
  clearEntry(staging());
  staging().entryId = tarsel::randomRange(1, kMaxEntryId);
}

void setEntryTexts(const char* t0, const char* t1, const char* t2, const char* t3, const char* t4) {
  if (!haveStorage()) return;
  const char* texts[kScoreTexts] = {t0, t1, t2, t3, t4};
  for (int t = 0; t < kScoreTexts; ++t) copyText(staging().texts[t], texts[t]);
}

void setEntryValues(int32_t v0, int32_t v1, int32_t v2, int32_t v3, int32_t v4) {
  if (!haveStorage()) return;
  const int32_t values[kScoreValues] = {v0, v1, v2, v3, v4};
  std::memcpy(staging().values, values, sizeof values);
}

void setEntryId(int32_t id) {
  if (haveStorage()) staging().entryId = id;
}

bool commitEntry() {
  if (!haveStorage() || table().tableSize == 0) return false;
  HighScoreEntry& entry = staging();
  identityDigest(kScoreTextCapacity - 1, entry.tag);
  for (int i = 0; i < table().tableSize; ++i) {
    if (sameEntry(entry, table().entries[i])) return false;
  }
  sortWithStaging();
  return true;
}

const char* scoreText(int32_t index, int32_t column) {
  if (!haveStorage() || index < 0 || index >= table().tableSize || column < 0 || column >= kScoreTexts) return "";
  return table().entries[index].texts[column];
}

int32_t scoreValue(int32_t index, int32_t column) {
  if (!haveStorage() || index < 0 || index >= table().tableSize || column < 0 || column >= kScoreValues) return 0;
  const int32_t value = table().entries[index].values[column];
  return value == kNoScore ? 0 : value;
}

const HighScoreEntry* scoreEntry(int32_t index) {
  if (!haveStorage() || index < 0 || index > table().tableSize) return nullptr;
  return &table().entries[index];
}

void fillDefaultScores(int32_t low, int32_t high) {
  if (!haveStorage() || table().tableSize == 0) return;
  // high + 9 in 64 bits, so a high near the largest value cannot wrap.
  const int64_t top = static_cast<int64_t>(high) + 9;
  const int32_t drawTop = top > INT32_MAX ? INT32_MAX : static_cast<int32_t>(top);
  const HighScoreEntry& last = table().entries[table().tableSize - 1];
  for (int draws = 0; last.entryId == kNoScore && draws < kMaxDefaultDraws; ++draws) {
    beginEntry();
    const char* name = kDefaultNames[tarsel::randomBelow(kDefaultScoreNames)];
    const int32_t r = tarsel::randomRange(low, drawTop);
    setEntryTexts(name, "", "", "", "");
    setEntryValues(r - r % 10, kNoScore, kNoScore, kNoScore, kNoScore);
    setEntryId(0);
    commitEntry();  // an exact duplicate is dropped and the loop draws again
  }
}

size_t buildScoresFile(uint8_t* buffer, size_t capacity) {
  if (!haveStorage() || buffer == nullptr) return 0;
  ByteWriter out{buffer, capacity, 0, true};
  char gameId[kScoreTextCapacity];
  copyText(gameId, kGameId);
  upperCase(gameId);
  out.magic("TGLS");
  out.u32(static_cast<uint32_t>(tarsel::randomRange(0, kMaxRandomHeader)));
  out.u8(kFormatVersion);
  out.coded(gameId);
  out.u8(1);
  out.magic("THSB");
  out.u8(kTableNumber);
  out.u32(table().tableSize);
  out.u32(0);
  for (int i = 0; i < table().tableSize; ++i) writeEntry(out, table().entries[i]);
  out.magic("BING");
  char digest[33];
  identityDigest(kFileTagSourceLength, digest);
  for (int i = 0; i < kFileTagLength; ++i) out.u8(static_cast<uint8_t>(digest[2 * i]));
  out.magic("BONG");
  return out.ok ? out.at : 0;
}

bool saveScores(const char* name) {
  if (!haveStorage() || name == nullptr) return false;
  // The payload may take the whole 10000 bytes; the trailer goes after it.
  auto* buffer = static_cast<uint8_t*>(tarsel::allocBlock(kScoresBufferSize + tarsel::kTrailerSize, 0));
  if (buffer == nullptr) return false;
  const size_t payload = buildScoresFile(buffer, kScoresBufferSize);
  bool saved = false;
  if (payload > 0) {
    // Signed in memory: the same bytes as writing, then appending the trailer.
    tarsel::makeTrailer(buffer, payload, buffer + payload);
    saved = writeScoresBytes(name, buffer, payload + tarsel::kTrailerSize);
  }
  tarsel::freeBlock(buffer);
  return saved;
}

ScoresReadStatus readScoresImage(const uint8_t* bytes, size_t size, ScoreEntryVisitor visit, void* context,
                                 ScoresFileInfo* info) {
  ScoresFileInfo local{};
  ScoresFileInfo& found = info != nullptr ? *info : local;
  found = ScoresFileInfo{};
  if (bytes == nullptr) return SCORES_MISSING;
  ByteReader in{bytes, size, 0, true};
  ScoresReadStatus status = readHeader(in, found);
  for (uint32_t i = 0; status == SCORES_OK && i < found.entryCount; ++i) {
    HighScoreEntry entry;
    entry.extraData = nullptr;
    clearEntry(entry);
    if (!readEntry(in, entry)) {
      status = SCORES_DAMAGED;
    } else if (visit != nullptr) {
      visit(entry, context);
    }
  }
  if (status == SCORES_OK) readClosing(in, found);
  found.stopOffset = in.at;
  return status;
}

ScoresReadStatus readScoresFile(const char* name, ScoreEntryVisitor visit, void* context, ScoresFileInfo* info) {
  if (info != nullptr) *info = ScoresFileInfo{};
  if (name == nullptr || !tarsel::fileExists(name, tarsel::FILE_READ_SAVED)) return SCORES_MISSING;
  if (!tarsel::verifyFile(name)) return SCORES_BAD_TRAILER;
  auto* image = static_cast<uint8_t*>(tarsel::loadWholeFile(name, nullptr, tarsel::FILE_READ_SAVED));
  if (image == nullptr) return SCORES_MISSING;
  const size_t size = tarsel::blockSize(image);
  // verifyFile saw at least 33 bytes; a file that shrank since is not read.
  ScoresReadStatus status = SCORES_BAD_TRAILER;
  if (size > static_cast<size_t>(tarsel::kTrailerSize)) {
    status = readScoresImage(image, size - tarsel::kTrailerSize, visit, context, info);
  }
  tarsel::freeBlock(image);
  return status;
}

bool loadScores(const char* name) {
  if (!haveStorage()) return false;
  // The whole file is checked before the first entry goes in, so a damaged
  // file leaves the table as it was.
  if (readScoresFile(name, nullptr, nullptr, nullptr) != SCORES_OK) return false;
  return readScoresFile(name, commitReadEntry, nullptr, nullptr) == SCORES_OK;
}

bool loadScoresOrDefaults(const char* name) {
  setScoreTableSize(kGameScoreTableSize);
  clearScores();
  if (!loadScores(name)) fillDefaultScores(kDefaultScoreLow, kDefaultScoreHigh);
  return saveScores(name);
}

const char* scoresStatusText(ScoresReadStatus status) {
  switch (status) {
    case SCORES_OK: return "ok";
    case SCORES_MISSING: return "missing or unreadable";
    case SCORES_BAD_TRAILER: return "not signed, or the trailer does not match";
    case SCORES_BAD_VERSION: return "not format version 1";
    case SCORES_FOREIGN: return "the game id is not MEADOWLEX1";
    case SCORES_DAMAGED: return "damaged: a count, length or text runs past the end";
  }
  return "unknown";
}

}  // namespace meadowlex
