// dump-scores: the high-score file "scores.ths" as JSON. The file is checked
// field by field, so a damaged one gives a message rather than a wrong dump.
#include <cstdio>

#include "dump_support.h"
#include "storage/signed_file.h"
#include "tool.h"

namespace meadowlex::tool {

namespace {

constexpr int32_t kNoValue = 2147483647;  // "none": a free entry or an unused value
constexpr size_t kFileTagBytes = 16;

std::string hexBytes(ByteCursor& cursor, uint64_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (uint64_t i = 0; i < count && cursor.ok(); ++i) {
    const uint8_t byte = cursor.u8();
    hex += digits[byte >> 4];
    hex += digits[byte & 15];
  }
  return hex;
}

void numberOrNull(JsonWriter& json, int32_t value, const char* key = nullptr) {
  if (value == kNoValue) {
    json.null(key);
  } else {
    json.number(value, key);
  }
}

// One entry; false when the cursor ran out or the extra length is negative.
bool dumpEntry(ByteCursor& cursor, JsonWriter& json) {
  json.beginObject();
  numberOrNull(json, cursor.s32(), "id");
  json.number(cursor.s32(), "reserved");
  json.string(cursor.codedText(), "tag");
  json.beginArray("texts");
  for (int count = cursor.u8(), i = 0; i < count && cursor.ok(); ++i) json.string(cursor.codedText());
  json.end();
  json.beginArray("values");
  for (int count = cursor.u8(), i = 0; i < count && cursor.ok(); ++i) numberOrNull(json, cursor.s32());
  json.end();
  json.number(cursor.u8(), "marker");
  const int32_t extraLength = cursor.s32();
  if (extraLength < 0) return false;
  json.string(hexBytes(cursor, static_cast<uint64_t>(extraLength)), "extra");
  const int32_t skipped = cursor.s32();
  if (skipped < 0) return false;
  cursor.skip(static_cast<uint64_t>(skipped));
  json.end();
  return cursor.ok();
}

bool dumpHeader(ByteCursor& cursor, JsonWriter& json, int32_t& entryCount) {
  json.string(cursor.raw(4), "magic");
  json.number(cursor.s32(), "random");
  json.number(cursor.u8(), "version");
  json.string(cursor.codedText(), "gameId");
  json.number(cursor.u8(), "marker");
  json.string(cursor.raw(4), "tableMagic");
  json.number(cursor.u8(), "table");
  entryCount = cursor.s32();
  json.number(entryCount, "entryCount");
  const int32_t skipped = cursor.s32();
  if (skipped < 0 || entryCount < 0) return false;
  cursor.skip(static_cast<uint64_t>(skipped));
  return cursor.ok();
}

}  // namespace

int runDumpScores(const Args& args) {
  if (args.size() != 1) return usageError("dump-scores");
  Bytes file;
  if (!readInput(args[0], file)) return kExitFailed;
  if (file.size() < 4 || std::string(file.begin(), file.begin() + 4) != "TGLS") {
    return fail(args[0] + ": not a high-score file (no TGLS magic)");
  }
  const std::string signature = signatureState(file);
  // The payload ends where the trailer starts; an unsigned file is read whole.
  const size_t payload = signature == "missing" ? file.size() : file.size() - tarsel::kTrailerSize;
  ByteCursor cursor(file.data(), payload);
  JsonWriter json;
  json.beginObject();
  json.string(signature, "signature");
  int32_t entryCount = 0;
  bool ok = dumpHeader(cursor, json, entryCount);
  json.beginArray("entries");
  for (int32_t i = 0; ok && i < entryCount; ++i) ok = dumpEntry(cursor, json);
  json.end();
  if (ok) {
    json.string(cursor.raw(4), "closeMagic");
    json.string(cursor.raw(kFileTagBytes), "fileTag");
    json.string(cursor.raw(4), "endMagic");
    ok = cursor.ok();
  }
  json.end();
  if (!ok) return fail(args[0] + ": damaged high-score file (stops at byte " + std::to_string(cursor.offset()) + ")");
  return printJson(json.text());
}

}  // namespace meadowlex::tool
