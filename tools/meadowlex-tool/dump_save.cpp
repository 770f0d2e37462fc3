// dump-save: the saved game "meadowback.dat" as JSON. The file is a fixed
// 4968-byte image followed by one or more 32-byte trailers (a save that wrote
// nothing still signs the file again); the image of a valid game is read
// field by field, an invalidated one shows its two flags only.
#include "dump_support.h"
#include "storage/signed_file.h"
#include "tool.h"

namespace meadowlex::tool {

namespace {

constexpr size_t kImageBytes = 4968;
constexpr int kSelectionSteps = 8;
constexpr int kHiddenWordSlots = 80;
constexpr int kHintCount = 4;
constexpr int kBoardSide = 5;

// The header fields after the selection, in file order (offsets 34 to 65).
const char* const kHeaderFields[] = {
    "extraWords", "extraWordsThisLevel", "score", "difficulty", "level", "wordsFound",
    "selectionLength", "hiddenRemaining", "hiddenTotal", "levelRunning", "clockStep", "clock",
    "boardRows", "boardColumns", "boardFirstColumn"};

void dumpSelection(ByteCursor& cursor, JsonWriter& json) {
  json.beginArray("selection");
  for (int i = 0; i < kSelectionSteps; ++i) {
    json.beginObject();
    for (const char* key : {"x", "y", "linkX", "linkY"}) json.number(static_cast<int8_t>(cursor.u8()), key);
    json.end();
  }
  json.end();
}

void dumpHeaderFields(ByteCursor& cursor, JsonWriter& json) {
  for (const std::string key : kHeaderFields) {
    if (key == "score") {
      json.number(cursor.s32(), key.c_str());
    } else if (key == "selectionLength") {
      json.number(cursor.u16(), key.c_str());
    } else {
      json.number(cursor.s16(), key.c_str());
    }
  }
}

void dumpHiddenWord(ByteCursor& cursor, JsonWriter& json) {
  json.beginObject();
  json.beginArray("path");
  for (int j = 0; j < kSelectionSteps; ++j) {
    json.beginArray();
    json.number(static_cast<int8_t>(cursor.u8()));
    json.number(static_cast<int8_t>(cursor.u8()));
    json.end();
  }
  json.end();
  json.number(cursor.s16(), "value");
  json.beginArray("hints");
  for (int h = 0; h < kHintCount; ++h) json.number(cursor.s16());
  json.end();
  json.string(cursor.codedText(), "text");
  json.end();
}

// The board as rows of cells, row y = 0 to 4, column x = 0 to 4.
void dumpBoard(ByteCursor& cursor, JsonWriter& json) {
  json.beginArray("board");
  for (int y = 0; y < kBoardSide; ++y) {
    json.beginArray();
    for (int x = 0; x < kBoardSide; ++x) {
      json.beginObject();
      const uint8_t letter = cursor.u8();
      json.string(letter == 0 ? "" : std::string(1, static_cast<char>(letter)), "letter");
      json.number(cursor.u8(), "useCount");
      json.number(cursor.u8(), "selected");
      json.end();
    }
    json.end();
  }
  json.end();
}

}  // namespace

int runDumpSave(const Args& args) {
  if (args.size() != 1) return usageError("dump-save");
  Bytes file;
  if (!readInput(args[0], file)) return kExitFailed;
  if (file.size() < kImageBytes) {
    return fail(args[0] + ": not a saved game (" + std::to_string(file.size()) + " bytes, the image alone is 4968)");
  }
  ByteCursor cursor(file.data(), kImageBytes);
  JsonWriter json;
  json.beginObject();
  json.string(signatureState(file), "signature");
  json.number(static_cast<int64_t>((file.size() - kImageBytes) / tarsel::kTrailerSize), "trailers");
  const uint8_t valid = cursor.u8();
  const uint8_t format = cursor.u8();
  json.number(valid, "valid");
  json.number(format, "format");
  // An invalidated file (valid flag 0, written when a saved game is continued
  // or a new game starts) holds no game: the rest of its image is whatever the
  // game's buffer held before and is not decoded.
  if (valid == 0) {
    json.end();
    return printJson(json.text());
  }
  dumpSelection(cursor, json);
  dumpHeaderFields(cursor, json);
  json.beginArray("hiddenWords");
  for (int slot = 0; slot < kHiddenWordSlots && cursor.ok(); ++slot) dumpHiddenWord(cursor, json);
  json.end();
  json.string(cursor.codedText(), "currentText");
  json.string(cursor.codedText(), "shownText");
  dumpBoard(cursor, json);
  json.end();
  if (format != 1) return fail(args[0] + ": not a saved game (format mark " + std::to_string(format) + ", not 1)");
  if (!cursor.ok()) return fail(args[0] + ": damaged saved game (stops at byte " + std::to_string(cursor.offset()) + ")");
  return printJson(json.text());
}

}  // namespace meadowlex::tool
