// The saved game's image as one table of fields, in file order, from byte 2
// on (byte 0 is the valid flag, byte 1 the format mark). A field is a
// little-endian integer, an offset-coded text (see encodeText), or a group
// whose member fields follow one another; any field may repeat (count). The
// selection, the header values, the hidden-word records, the two texts and
// the board's rows of cells are all stated here, once: the game's writer and
// reader and the format tool's dump walk this table, so none of them restates
// a size or an order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

#include "game/game_state.h"

namespace meadowlex {

// ---- constants ----

// Byte 1 of an image written by this game.
constexpr uint8_t kSaveFormatMark = 1;
// Repetitions a value can sit inside (a hidden word's path step, a board row's cell).
constexpr int kSaveDepth = 2;

// ---- types ----

enum class SaveKind : uint8_t {
  Int8,    // one byte, signed
  UInt8,   // one byte
  Letter,  // one byte: a board letter, 0 for a flower without one
  Int16,   // two bytes, signed
  UInt16,  // two bytes
  Int32,   // four bytes, signed
  Text,    // offset-coded characters and terminator, 8 characters at most
  Group,   // the member fields in turn
};

// How the element of a group reads: a record of named members, or a tuple
// whose members' values simply follow one another.
enum class SaveShape : uint8_t { Record, Tuple };

// The element of each enclosing repetition a value belongs to, outermost first.
using SaveIndex = std::array<int, kSaveDepth>;
// Where a value lives in the game record (texts: a buffer of kWordTextCapacity).
using SaveValueRef = std::variant<int8_t*, uint8_t*, int16_t*, uint16_t*, int32_t*, char*>;

struct SaveField {
  const char* name;
  SaveKind kind;
  uint8_t count;                       // repetitions, 1 for a single one
  SaveShape shape;                     // groups
  std::span<const SaveField> members;  // groups
  SaveValueRef (*at)(GameState& game, const SaveIndex& index);  // values
  // Texts, may be null: true when the text is written empty instead.
  bool (*writtenEmpty)(const GameState& game, const SaveIndex& index);
};

// Receives the walk of the table in file order. A repeated field opens a
// list, except inside a tuple, where its elements stand in the tuple itself;
// each element of a group opens a record or a tuple. key is the field's name
// where it stands in a record, else null.
class SaveLayoutVisitor {
 public:
  virtual ~SaveLayoutVisitor() = default;
  virtual void beginList(const char* /*key*/) {}
  virtual void beginGroup(const char* /*key*/, SaveShape /*shape*/) {}
  // Ends the innermost list or group.
  virtual void end() {}
  virtual void value(const SaveField& field, const SaveIndex& index, const char* key) = 0;
};

// ---- operations ----

// The table, from byte 2 on.
std::span<const SaveField> saveLayout();
// Walks every field of the table in file order.
void walkSaveLayout(SaveLayoutVisitor& visitor);
// Writes the fields of game into image from byte 2 on; the offset just past
// the last byte written, or 0 when they do not fit in size bytes.
size_t writeSaveFields(GameState& game, uint8_t* image, size_t size);
// Reads the fields of image (size bytes) into game; false when a field lies
// past the end or a text is longer than 8 characters (game is then partly
// overwritten).
bool readSaveFields(const uint8_t* image, size_t size, GameState& game);

}  // namespace meadowlex
