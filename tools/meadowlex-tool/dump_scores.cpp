// dump-scores: the high-score file "scores.ths" as JSON, read by the game's
// own reader: the trailer is verified first and every count, length and text
// is bounded, so a file the game would refuse gives a message, not a dump.
#include <string>
#include <vector>

#include "dump_support.h"
#include "shell/high_scores.h"
#include "storage/files.h"
#include "storage/signed_file.h"
#include "tool.h"

namespace meadowlex::tool {

namespace {

// One entry as read, copied out before the reader frees the file image.
struct DumpedEntry {
  int32_t id;
  int32_t reserved;
  std::string tag;
  std::vector<std::string> texts;
  std::vector<int32_t> values;
  std::string extraHex;
};

void collectEntry(const HighScoreEntry& entry, void* context) {
  static const char digits[] = "0123456789abcdef";
  DumpedEntry out{entry.entryId, entry.reserved, entry.tag, {}, {}, {}};
  for (const char* text : entry.texts) out.texts.emplace_back(text);
  out.values.assign(entry.values, entry.values + kScoreValues);
  for (int32_t i = 0; i < entry.extraLength && entry.extraData != nullptr; ++i) {
    out.extraHex += digits[entry.extraData[i] >> 4];
    out.extraHex += digits[entry.extraData[i] & 15];
  }
  static_cast<std::vector<DumpedEntry>*>(context)->push_back(std::move(out));
}

// "none" (no value, a free entry's id) shows as null.
void numberOrNull(JsonWriter& json, int32_t value, const char* key = nullptr) {
  if (value == kNoScore) {
    json.null(key);
  } else {
    json.number(value, key);
  }
}

void writeEntry(JsonWriter& json, const DumpedEntry& entry) {
  json.beginObject();
  numberOrNull(json, entry.id, "id");
  json.number(entry.reserved, "reserved");
  json.string(entry.tag, "tag");
  json.beginArray("texts");
  for (const std::string& text : entry.texts) json.string(text);
  json.end();
  json.beginArray("values");
  for (int32_t value : entry.values) numberOrNull(json, value);
  json.end();
  json.string(entry.extraHex, "extra");
  json.end();
}

}  // namespace

int runDumpScores(const Args& args) {
  if (args.size() != 1) return usageError("dump-scores");
  const std::string& path = args[0];
  if (path.empty() || path.size() > kMaxEnginePath) {
    return fail(path + ": path longer than " + std::to_string(kMaxEnginePath) + " characters");
  }
  std::vector<DumpedEntry> entries;
  ScoresFileInfo info{};
  const ScoresReadStatus status = readScoresFile(path.c_str(), collectEntry, &entries, &info);
  if (status == SCORES_MISSING) return fail(path + ": cannot read");
  if (status == SCORES_DAMAGED) {
    return fail(path + ": damaged high-score file (stops at byte " + std::to_string(info.stopOffset) + ")");
  }
  if (status != SCORES_OK) return fail(path + ": not a high-score file the game loads: " + scoresStatusText(status));
  JsonWriter json;
  json.beginObject();
  json.string("ok", "signature");
  json.number(info.randomNumber, "random");
  json.number(info.version, "version");
  json.string(info.gameId, "gameId");
  json.number(info.entryCount, "entryCount");
  json.beginArray("entries");
  for (const DumpedEntry& entry : entries) writeEntry(json, entry);
  json.end();
  json.string(info.fileTag, "fileTag");
  json.end();
  return printJson(json.text());
}

}  // namespace meadowlex::tool
