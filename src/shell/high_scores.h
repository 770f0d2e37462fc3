// The high-score table and its signed file "scores.ths".
//
// The table is kept sorted best first in the screen manager's storage block
// of 201 entries: entries 0 to tableSize - 1 form the table and the entry at
// tableSize is the staging entry where a new entry is built (beginEntry,
// setEntryTexts, setEntryValues) before commitEntry sorts it in. An entry
// with the id "none" is free. Without a storage block every operation does
// nothing and the table has no entries.
//
// The file is built whole in memory and written in one piece; the reader
// checks the trailer first and then bounds every count, length and text
// against the file image and the entry, so a damaged file is refused (and
// start-up falls back to the default scores) instead of being half read.
#pragma once

#include <cstddef>
#include <cstdint>

namespace meadowlex {

// ---- constants ----

constexpr int kScoreTexts = 5;
constexpr int kScoreValues = 5;
constexpr int kScoreTextCapacity = 256;  // 255 characters and the terminator
constexpr int32_t kNoScore = 2147483647;  // "none": no value, or a free entry's id
constexpr int kScoreStorageEntries = 201;
constexpr uint16_t kMinScoreTableSize = 5;
constexpr uint16_t kMaxScoreTableSize = 200;
constexpr uint16_t kGameScoreTableSize = 30;
constexpr int kDefaultScoreNames = 18;
constexpr int32_t kDefaultScoreLow = 2000;
constexpr int32_t kDefaultScoreHigh = 5000;
constexpr const char* kScoresFileName = "scores.ths";
// The save buffer; a table that would not fit is not saved.
constexpr size_t kScoresBufferSize = 10000;

// Columns of the values.
constexpr int SCORE_POINTS = 0;
constexpr int SCORE_LEVEL = 1;
constexpr int SCORE_WORDS_FOUND = 2;
constexpr int SCORE_EXTRA_WORDS = 3;

// ---- types ----

struct HighScoreEntry {
  char texts[kScoreTexts][kScoreTextCapacity];  // text 0 is the player's name
  int32_t values[kScoreValues];                 // value 0 is the score (the sort key)
  uint8_t* extraData;                           // owned memory-manager block, or null
  int32_t extraLength;
  char tag[kScoreTextCapacity];                 // the owner tag set by commitEntry
  int32_t entryId;                              // kNoScore marks a free entry
  int32_t reserved;
};

struct HighScoreTable {
  uint16_t tableSize;       // 0 without a storage block
  HighScoreEntry* entries;  // kScoreStorageEntries records, or null
};

// Why reading a scores file stopped.
enum ScoresReadStatus : int {
  SCORES_OK = 0,
  SCORES_MISSING,          // no such file, or it could not be read
  SCORES_BAD_TRAILER,      // too short to be signed, or the trailer does not match
  SCORES_BAD_VERSION,      // the format version byte is not 1
  SCORES_FOREIGN,          // the game id is not ours
  SCORES_DAMAGED,          // a count, length or text runs past the file or the entry
};

// What the reader found besides the entries (the format tool shows it).
struct ScoresFileInfo {
  uint32_t randomNumber;
  uint8_t version;
  char gameId[kScoreTextCapacity];
  uint32_t entryCount;
  char fileTag[17];
  size_t stopOffset;  // where reading stopped (the damage, or the end)
};

// Receives each entry as read from a file, before anything is done with it.
using ScoreEntryVisitor = void (*)(const HighScoreEntry& entry, void* context);

// ---- operations ----

// The identity text the tags are made from.
const char* scoresIdentity();
// The table size as unsigned 16-bit, limited to 5..200; stays 0 without storage.
void setScoreTableSize(int32_t n);
// The table size (0 without storage).
uint16_t scoreTableSize();
// Clears entries 0 to 199 (and so frees their extra data).
void clearScores();
// Clears all 201 records of the storage, the staging entry too (construction).
void clearScoreStorage();
// Clears the staging entry and gives it a random id from 1 to 32767.
void beginEntry();
// Copies five texts (null is empty; each cut to 255 characters) into the staging entry.
void setEntryTexts(const char* t0, const char* t1, const char* t2, const char* t3, const char* t4);
// Sets the five values of the staging entry.
void setEntryValues(int32_t v0, int32_t v1, int32_t v2, int32_t v3, int32_t v4);
// Sets the staging entry's id.
void setEntryId(int32_t id);
// Tags the staging entry and sorts it into the table; false (nothing
// inserted) for a duplicate of a table entry or without storage.
bool commitEntry();
// Text column of entry index; "" when out of range.
const char* scoreText(int32_t index, int32_t column);
// Value column of entry index; 0 when out of range or none.
int32_t scoreValue(int32_t index, int32_t column);
// The entry record (table and staging entry), or null when out of range.
const HighScoreEntry* scoreEntry(int32_t index);
// Fills the free end of the table with default names and scores, multiples
// of 10 from low to high.
void fillDefaultScores(int32_t low, int32_t high);
// The complete file (before its trailer) into buffer; its length, or 0 when
// it does not fit capacity or there is no storage.
size_t buildScoresFile(uint8_t* buffer, size_t capacity);
// Writes the table to the save-area file name and signs it; false when the
// buffer cannot be had, the table does not fit, or the file was not written
// and signed in full.
bool saveScores(const char* name);
// Verifies and reads the save-area file name, passing each entry read to
// visit (null: none) and filling info (may be null); SCORES_OK or why not.
// Nothing in the table changes.
ScoresReadStatus readScoresFile(const char* name, ScoreEntryVisitor visit, void* context, ScoresFileInfo* info);
// Reads a file image (payload only, no trailer) the same way.
ScoresReadStatus readScoresImage(const uint8_t* bytes, size_t size, ScoreEntryVisitor visit, void* context,
                                 ScoresFileInfo* info);
// Loads the file into the table: every entry read with an id is committed.
// False, with the table untouched, when the file is missing, unsigned,
// tampered, of another version or game, or damaged anywhere.
bool loadScores(const char* name);
// Start-up's scores: the table size 30, cleared, loaded from name or, when
// that fails, filled with the default scores; then saved at once. The save's result.
bool loadScoresOrDefaults(const char* name);
// A text for status ("missing", "bad trailer", ...).
const char* scoresStatusText(ScoresReadStatus status);

}  // namespace meadowlex
