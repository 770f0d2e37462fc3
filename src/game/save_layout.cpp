/*
 * Describes the saved game's body as a nested constexpr table of SaveField entries whose order is
 * the order of bytes in the image. Each value entry has an accessor that takes the GameState and a
 * SaveIndex holding the element number of every repetition around it. walkField walks this table
 * recursively, fills the index, and reports lists, groups and values to a SaveLayoutVisitor.
 * FieldWriter and FieldReader are two such visitors that move each value between GameState and the
 * image, through ImageWriter and ImageReader, starting at kSelectionOffset. The static_asserts tie
 * the table's byte counts to the fixed offsets and sizes from the header, so any edit to the table
 * must keep them true.
 */
#include "game/save_layout.h"

#include <cstring>
#include <string_view>
#include <type_traits>

#include "game/saved_game.h"

namespace meadowlex {

// --- types ---

namespace {

using Index = const SaveIndex&;

// Sequential little-endian writer over the image buffer; writes past its end
// are dropped and make it fail.
struct ImageWriter {
  uint8_t* data;
  size_t size;
  size_t position;
  // Becomes false on the first dropped byte and stays false.
  bool ok;

  void u8(uint8_t value) {
    // Past the end, the position stays at size and nothing is written.
    if (position >= size) {
      ok = false;
      return;
    }
    data[position++] = value;
  }
  // Low byte first; only the low 16 bits of value are used.
  void le16(int32_t value) {
    u8(static_cast<uint8_t>(value & 0xFF));
    u8(static_cast<uint8_t>((value >> 8) & 0xFF));
  }
  void le32(int32_t value) {
    le16(value & 0xFFFF);
    // The unsigned cast makes the shift fill with zeros for negative values.
    le16(static_cast<int32_t>(static_cast<uint32_t>(value) >> 16));
  }
  void text(const char* value) {
    // Holds whatever encodeText produced, count bytes of it.
    uint8_t coded[kWordTextCapacity];
    const size_t count = encodeText(value, coded);
    for (size_t i = 0; i < count; ++i) u8(coded[i]);
  }
};

// Sequential reader; reading past the end makes it fail.
struct ImageReader {
  const uint8_t* data;
  size_t size;
  size_t position;
  bool ok;

  uint8_t u8() {
    // Past the end, this yields 0 and marks the reader failed; later reads keep returning 0.
    if (position >= size) {
      ok = false;
      return 0;
    }
    return data[position++];
  }
  int16_t le16() {
    // The low byte is read into its own variable because the operands of | have no set evaluation
    // order.
    const uint8_t low = u8();
    return static_cast<int16_t>(low | (u8() << 8));
  }
  int32_t le32() {
    // Same ordering reason: the lower half is read first.
    const auto low = static_cast<uint16_t>(le16());
    return static_cast<int32_t>(low | (static_cast<uint32_t>(static_cast<uint16_t>(le16())) << 16));
  }
  // Decodes an offset-coded text into out (9 bytes); a text of more than
  // 8 characters, or one cut by the end of the image, fails.
  void text(char* out) {
    std::memset(out, 0, kWordTextCapacity);
    for (int i = 0; ok; ++i) {
      // Each byte carries kEmptyCodedText plus its position i, and a byte that decodes to 0 ends
      // the text.
      const auto c = static_cast<char>(static_cast<uint8_t>(u8() - kEmptyCodedText - i));
      if (c == 0) return;
      // The ninth character (i = 8) must be the terminator. A failed u8 also clears ok, which ends
      // the loop.
      if (i >= kWordTextCapacity - 1) ok = false;
      else out[i] = c;
    }
  }
};

// --- internal helpers (the table's builders) ---

constexpr SaveField value(const char* name, SaveKind kind, SaveValueRef (*at)(GameState&, Index), uint8_t count = 1) {
  // Plain values have no members and no writtenEmpty predicate.
  return SaveField{name, kind, count, SaveShape::Record, {}, at, nullptr};
}

constexpr SaveField text(const char* name, SaveValueRef (*at)(GameState&, Index),
                         bool (*writtenEmpty)(const GameState&, Index) = nullptr) {
  // When writtenEmpty returns true for an element, the text is written as empty.
  return SaveField{name, SaveKind::Text, 1, SaveShape::Record, {}, at, writtenEmpty};
}

constexpr SaveField group(const char* name, int count, SaveShape shape, std::span<const SaveField> members) {
  // Groups have no accessor of their own; their members address the game.
  return SaveField{name, SaveKind::Group, static_cast<uint8_t>(count), shape, members, nullptr, nullptr};
}

// A word that has been found and is still flying off the list is written
// without its text: its letters are gone and hiddenRemaining no longer counts
// it, so it must not come back as a hidden word.
bool flyingOff(const GameState& game, Index i) { return game.wordState[i[0]] > 0; }

// --- constants: the table ---

constexpr SaveField kSelectionStep[] = {
    value("x", SaveKind::Int8, [](GameState& g, Index i) -> SaveValueRef { return &g.selX[i[0]]; }),
    value("y", SaveKind::Int8, [](GameState& g, Index i) -> SaveValueRef { return &g.selY[i[0]]; }),
    value("linkX", SaveKind::Int8, [](GameState& g, Index i) -> SaveValueRef { return &g.linkX[i[0]]; }),
    value("linkY", SaveKind::Int8, [](GameState& g, Index i) -> SaveValueRef { return &g.linkY[i[0]]; }),
};

// One step of a hidden word's path: column, then row.
constexpr SaveField kPathStep[] = {
    value("x", SaveKind::Int8, [](GameState& g, Index i) -> SaveValueRef { return &g.wordPathX[i[0]][i[1]]; }),
    value("y", SaveKind::Int8, [](GameState& g, Index i) -> SaveValueRef { return &g.wordPathY[i[0]][i[1]]; }),
};

// Index i[0] is the hidden word. The path and the hints are repetitions inside it, so their
// element is i[1].
constexpr SaveField kHiddenWord[] = {
    group("path", kMaxSelection, SaveShape::Tuple, kPathStep),
    value("value", SaveKind::Int16, [](GameState& g, Index i) -> SaveValueRef { return &g.wordValue[i[0]]; }),
    value("hints", SaveKind::Int16, [](GameState& g, Index i) -> SaveValueRef { return &g.wordHints[i[0]][i[1]]; },
          kHintCount),
    text("text", [](GameState& g, Index i) -> SaveValueRef { return g.wordText[i[0]]; }, flyingOff),
};

// A cell of the board; rows are stored from the top, cells from the left.
constexpr SaveField kCell[] = {
    value("letter", SaveKind::Letter, [](GameState& g, Index i) -> SaveValueRef { return &g.cells[i[1]][i[0]].letter; }),
    value("useCount", SaveKind::UInt8,
          [](GameState& g, Index i) -> SaveValueRef { return &g.cells[i[1]][i[0]].useCount; }),
    value("selected", SaveKind::UInt8,
          [](GameState& g, Index i) -> SaveValueRef { return &g.cells[i[1]][i[0]].selected; }),
};

// Index i[0] is the row and i[1] is the cell within it, so cells is indexed [cell][row].
constexpr SaveField kBoardRow[] = {
    group("cells", kBoardSize, SaveShape::Record, kCell),
};

// The order here is the byte order of the image. Fields before extraWords and hiddenWords are
// pinned by the static_asserts, so inserting or moving one of them breaks the build.
constexpr SaveField kLayout[] = {
    group("selection", kMaxSelection, SaveShape::Record, kSelectionStep),
    value("extraWords", SaveKind::Int16, [](GameState& g, Index) -> SaveValueRef { return &g.extraWords; }),
    value("extraWordsThisLevel", SaveKind::Int16,
          [](GameState& g, Index) -> SaveValueRef { return &g.extraWordsThisLevel; }),
    value("score", SaveKind::Int32, [](GameState& g, Index) -> SaveValueRef { return &g.score; }),
    value("difficulty", SaveKind::Int16, [](GameState& g, Index) -> SaveValueRef { return &g.difficulty; }),
    value("level", SaveKind::Int16, [](GameState& g, Index) -> SaveValueRef { return &g.level; }),
    value("wordsFound", SaveKind::Int16, [](GameState& g, Index) -> SaveValueRef { return &g.wordsFound; }),
    value("selectionLength", SaveKind::UInt16,
          [](GameState& g, Index) -> SaveValueRef { return &g.selectionLength; }),
    value("hiddenRemaining", SaveKind::Int16, [](GameState& g, Index) -> SaveValueRef { return &g.hiddenRemaining; }),
    value("hiddenTotal", SaveKind::Int16, [](GameState& g, Index) -> SaveValueRef { return &g.hiddenTotal; }),
    value("levelRunning", SaveKind::Int16, [](GameState& g, Index) -> SaveValueRef { return &g.levelRunning; }),
    value("clockStep", SaveKind::Int16, [](GameState& g, Index) -> SaveValueRef { return &g.clockStep; }),
    value("clock", SaveKind::Int16, [](GameState& g, Index) -> SaveValueRef { return &g.clock; }),
    value("boardRows", SaveKind::Int16, [](GameState& g, Index) -> SaveValueRef { return &g.boardRows; }),
    value("boardColumns", SaveKind::Int16, [](GameState& g, Index) -> SaveValueRef { return &g.boardColumns; }),
    value("boardFirstColumn", SaveKind::Int16,
          [](GameState& g, Index) -> SaveValueRef { return &g.boardFirstColumn; }),
    group("hiddenWords", kMaxHiddenWords, SaveShape::Record, kHiddenWord),
    text("currentText", [](GameState& g, Index) -> SaveValueRef { return g.currentText; }),
    text("shownText", [](GameState& g, Index) -> SaveValueRef { return g.shownText; }),
    group("board", kBoardSize, SaveShape::Tuple, kBoardRow),
};

// --- internal helpers (sizes, checked against the header's offsets) ---

constexpr size_t kindBytes(SaveKind kind) {
  switch (kind) {
    case SaveKind::Int8:
    case SaveKind::UInt8:
    case SaveKind::Letter: return 1;
    case SaveKind::Int16:
    case SaveKind::UInt16: return 2;
    case SaveKind::Int32: return 4;
    case SaveKind::Text:
    // Texts vary in size and groups are counted through their members, so both give 0 here.
    case SaveKind::Group: break;
  }
  return 0;
}

// Bytes of a field with each text taking textBytes.
constexpr size_t fieldBytes(const SaveField& field, size_t textBytes) {
  // One element's bytes are its own plus those of its members, times count. For example, a hidden
  // word takes 2 * kMaxSelection + 2 + 2 * kHintCount bytes plus its text.
  size_t one = field.kind == SaveKind::Text ? textBytes : kindBytes(field.kind);
  for (const SaveField& member : field.members) one += fieldBytes(member, textBytes);
  return one * field.count;
}

// Bytes of the top-level fields before the one called name (all of them for
// a name not in the table), with each text taking textBytes.
constexpr size_t bytesBefore(std::string_view name, size_t textBytes) {
  size_t bytes = 0;
  for (const SaveField& field : kLayout) {
    // The empty name matches no field, so it counts the whole table.
    if (name == field.name) break;
    bytes += fieldBytes(field, textBytes);
  }
  return bytes;
}

constexpr const SaveField& fieldNamed(std::string_view name) {
  for (const SaveField& field : kLayout) {
    if (name == field.name) return field;
  }
  // An unknown name falls back to the first field.
  return kLayout[0];
}

// Deepest nesting of repetitions around a value.
constexpr int repetitionDepth(std::span<const SaveField> fields) {
  int deepest = 0;
  for (const SaveField& field : fields) {
    // Only a count above 1 uses an index slot, which matches walkField. For example, board and
    // then cells give depth 2.
    const int inner = repetitionDepth(field.members) + (field.count > 1 ? 1 : 0);
    deepest = inner > deepest ? inner : deepest;
  }
  return deepest;
}

// extraWords must start exactly at the header's offset.
static_assert(kSelectionOffset + bytesBefore("extraWords", 0) == kHeaderOffset, "the header values follow the selection");
// The same result with texts of 0 and of full size shows that no text precedes the hidden words,
// so their offset does not depend on text lengths.
static_assert(bytesBefore("hiddenWords", 0) == bytesBefore("hiddenWords", kWordTextCapacity) &&
                  kSelectionOffset + bytesBefore("hiddenWords", 0) == kWordRecordsOffset,
              "the hidden-word records start at a fixed offset");
// With texts counted as 0, the records are exactly their fixed parts.
static_assert(fieldBytes(fieldNamed("hiddenWords"), 0) == kWordRecordFixedSize * kMaxHiddenWords,
              "a hidden-word record is its fixed part and its text");
// Every text at kWordTextCapacity bytes is the longest possible image.
static_assert(kSelectionOffset + bytesBefore("", kWordTextCapacity) <= kSaveImageSize,
              "the longest image fits the buffer");
static_assert(repetitionDepth(kLayout) <= kSaveDepth, "SaveIndex holds every repetition around a value");

// --- internal helpers (the walk and its two game visitors) ---

void walkField(const SaveField& field, SaveIndex& index, int depth, const char* key, bool inTuple,
               SaveLayoutVisitor& visitor) {
  // Elements of a repetition get no key; a repetition inside a tuple also opens no list of its
  // own.
  const bool repeated = field.count > 1;
  if (repeated && !inTuple) visitor.beginList(key);
  for (int element = 0; element < field.count; ++element) {
    // A field with count 1 takes no slot, so depth advances only for repetitions.
    if (repeated) index[depth] = element;
    const int inner = repeated ? depth + 1 : depth;
    const char* elementKey = repeated ? nullptr : key;
    if (field.kind != SaveKind::Group) {
      visitor.value(field, index, elementKey);
      continue;
    }
    visitor.beginGroup(elementKey, field.shape);
    const bool tuple = field.shape == SaveShape::Tuple;
    for (const SaveField& member : field.members) {
      // Members of a tuple are walked without names.
      walkField(member, index, inner, tuple ? nullptr : member.name, tuple, visitor);
    }
    visitor.end();
  }
  if (repeated && !inTuple) visitor.end();
}

class FieldWriter final : public SaveLayoutVisitor {
 public:
  FieldWriter(GameState& game, ImageWriter& out) : game_(game), out_(out) {}
  void value(const SaveField& field, const SaveIndex& index, const char*) override {
    const SaveValueRef at = field.at(game_, index);
    if (field.kind == SaveKind::Text) {
      const bool empty = field.writtenEmpty != nullptr && field.writtenEmpty(game_, index);
      // A writtenEmpty predicate that returns true, such as flyingOff, writes an empty text in
      // place of the stored one.
      out_.text(empty ? "" : std::get<char*>(at));
      return;
    }
    // Reads through whichever pointer type the accessor returned, widened to int32_t.
    const int32_t number = std::visit([](const auto* p) { return static_cast<int32_t>(*p); }, at);
    // Texts have returned above and groups never reach value, so the default case serves Int32.
    switch (kindBytes(field.kind)) {
      case 1: out_.u8(static_cast<uint8_t>(number)); break;
      case 2: out_.le16(number); break;
      default: out_.le32(number); break;
    }
  }

 private:
  GameState& game_;
  ImageWriter& out_;
};

class FieldReader final : public SaveLayoutVisitor {
 public:
  FieldReader(GameState& game, ImageReader& in) : game_(game), in_(in) {}
  void value(const SaveField& field, const SaveIndex& index, const char*) override {
    const SaveValueRef at = field.at(game_, index);
    if (field.kind == SaveKind::Text) {
      // Decodes straight into the game's char buffer.
      in_.text(std::get<char*>(at));
      return;
    }
    // After a failure the reader returns zeros, so every later number reads as 0 and every later
    // text as empty. game is still written as far as the walk goes.
    const int32_t number = readNumber(field.kind);
    // Narrows the number to the type the accessor points to.
    std::visit([number](auto* p) { *p = static_cast<std::remove_pointer_t<decltype(p)>>(number); }, at);
  }

 private:
  int32_t readNumber(SaveKind kind) {
    switch (kind) {
      case SaveKind::Int8:
      // Int8 and Letter are sign-extended from the byte.
      case SaveKind::Letter: return static_cast<int8_t>(in_.u8());
      case SaveKind::UInt8: return in_.u8();
      case SaveKind::Int16: return in_.le16();
      // The 16 bits are read again as unsigned, so values above 32767 survive.
      case SaveKind::UInt16: return static_cast<uint16_t>(in_.le16());
      default: return in_.le32();
    }
  }
  GameState& game_;
  ImageReader& in_;
};

}  // namespace

// --- operations ---

std::span<const SaveField> saveLayout() { return kLayout; }

void walkSaveLayout(SaveLayoutVisitor& visitor) {
  // Every slot starts at 0, and each top-level field is keyed by its name at depth 0.
  SaveIndex index{};
  for (const SaveField& field : kLayout) walkField(field, index, 0, field.name, false, visitor);
}

size_t writeSaveFields(GameState& game, uint8_t* image, size_t size) {
  // The image before kSelectionOffset is not touched here.
  ImageWriter out{image, size, kSelectionOffset, true};
  FieldWriter writer(game, out);
  walkSaveLayout(writer);
  // Returns the end position of the image, or 0 if any byte did not fit.
  return out.ok ? out.position : 0;
}

bool readSaveFields(const uint8_t* image, size_t size, GameState& game) {
  ImageReader in{image, size, kSelectionOffset, true};
  FieldReader reader(game, in);
  walkSaveLayout(reader);
  // True only if every byte the layout asks for was present and every text decoded within its
  // capacity.
  return in.ok;
}

}  // namespace meadowlex
