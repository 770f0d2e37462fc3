// dump-save: the saved game "meadowback.dat" as JSON. The file is a fixed
// 4968-byte image followed by one or more 32-byte trailers (earlier versions
// signed the file again on a save that wrote nothing); the image of a valid
// game is read field by field along the game's layout table, an invalidated
// one shows its two flags only.
#include "dump_support.h"
#include "game/save_layout.h"
#include "game/saved_game.h"
#include "storage/signed_file.h"
#include "tool.h"

namespace meadowlex::tool {

namespace {

// Shows each field of the layout table as it is read from the image.
class SaveDumper final : public SaveLayoutVisitor {
 public:
  SaveDumper(ByteCursor& cursor, JsonWriter& json) : cursor_(cursor), json_(json) {}
  void beginList(const char* key) override { json_.beginArray(key); }
  void beginGroup(const char* key, SaveShape shape) override {
    if (shape == SaveShape::Record) {
      json_.beginObject(key);
    } else {
      json_.beginArray(key);
    }
  }
  void end() override { json_.end(); }
  void value(const SaveField& field, const SaveIndex&, const char* key) override {
    switch (field.kind) {
      case SaveKind::Int8: json_.number(static_cast<int8_t>(cursor_.u8()), key); break;
      case SaveKind::UInt8: json_.number(cursor_.u8(), key); break;
      case SaveKind::Letter: {
        const uint8_t letter = cursor_.u8();
        json_.string(letter == 0 ? "" : std::string(1, static_cast<char>(letter)), key);
        break;
      }
      case SaveKind::Int16: json_.number(cursor_.s16(), key); break;
      case SaveKind::UInt16: json_.number(cursor_.u16(), key); break;
      case SaveKind::Int32: json_.number(cursor_.s32(), key); break;
      case SaveKind::Text: json_.string(cursor_.codedText(), key); break;
      case SaveKind::Group: break;
    }
  }

 private:
  ByteCursor& cursor_;
  JsonWriter& json_;
};

}  // namespace

int runDumpSave(const Args& args) {
  if (args.size() != 1) return usageError("dump-save");
  Bytes file;
  if (!readInput(args[0], file)) return kExitFailed;
  if (file.size() < kSaveImageSize) {
    return fail(args[0] + ": not a saved game (" + std::to_string(file.size()) + " bytes, the image alone is " +
                std::to_string(kSaveImageSize) + ")");
  }
  ByteCursor cursor(file.data(), kSaveImageSize);
  JsonWriter json;
  json.beginObject();
  json.string(signatureState(file), "signature");
  json.number(static_cast<int64_t>((file.size() - kSaveImageSize) / tarsel::kTrailerSize), "trailers");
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
  SaveDumper dumper(cursor, json);
  walkSaveLayout(dumper);
  json.end();
  if (format != kSaveFormatMark) {
    return fail(args[0] + ": not a saved game (format mark " + std::to_string(format) + ", not " +
                std::to_string(kSaveFormatMark) + ")");
  }
  if (!cursor.ok()) return fail(args[0] + ": damaged saved game (stops at byte " + std::to_string(cursor.offset()) + ")");
  return printJson(json.text());
}

}  // namespace meadowlex::tool
