#include "game/saved_game.h"

#include <cstring>
#include <initializer_list>

#include "game/board.h"
#include "game/game_state.h"
#include "storage/files.h"
#include "storage/memory.h"
#include "storage/signed_file.h"
#include "storage/whole_file.h"

namespace meadowlex {

// --- constants ---

namespace {

constexpr uint8_t kValidFlag = 1;
constexpr uint8_t kFormatMark = 1;
constexpr int kMinDifficulty = 1;
constexpr int kMaxDifficulty = 3;
constexpr int kNoHintPosition = -1;

// --- types ---

// Sequential little-endian writer over the image buffer; writes past its end
// are dropped and make it fail.
struct ImageWriter {
  uint8_t* data;
  size_t size;
  size_t position;
  bool ok;

  void u8(uint8_t value) {
    if (position >= size) {
      ok = false;
      return;
    }
    data[position++] = value;
  }
  void le16(int32_t value) {
    u8(static_cast<uint8_t>(value & 0xFF));
    u8(static_cast<uint8_t>((value >> 8) & 0xFF));
  }
  void le32(int32_t value) {
    le16(value & 0xFFFF);
    le16(static_cast<int32_t>(static_cast<uint32_t>(value) >> 16));
  }
  void text(const char* value) {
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
    if (position >= size) {
      ok = false;
      return 0;
    }
    return data[position++];
  }
  int16_t le16() {
    const uint8_t low = u8();
    return static_cast<int16_t>(low | (u8() << 8));
  }
  int32_t le32() {
    const auto low = static_cast<uint16_t>(le16());
    return static_cast<int32_t>(low | (static_cast<uint32_t>(static_cast<uint16_t>(le16())) << 16));
  }
  // Decodes an offset-coded text into out (9 bytes); a text of more than
  // 8 characters, or one cut by the end of the image, fails.
  void text(char* out) {
    std::memset(out, 0, kWordTextCapacity);
    for (int i = 0; ok; ++i) {
      const auto c = static_cast<char>(static_cast<uint8_t>(u8() - kEmptyCodedText - i));
      if (c == 0) return;
      if (i >= kWordTextCapacity - 1) ok = false;
      else out[i] = c;
    }
  }
};

// --- internal helpers ---

// The image buffer, allocated zero-filled on first use (and again should it
// have been released); every use starts with bytes 0 and 1 cleared.
uint8_t* acquireBuffer() {
  GameState& game = gameState();
  if (game.saveImage == nullptr || tarsel::blockSize(game.saveImage) != kSaveImageSize) {
    game.saveImage = static_cast<uint8_t*>(tarsel::allocBlock(kSaveImageSize, tarsel::MEM_ZERO));
  }
  if (game.saveImage == nullptr) return nullptr;
  game.saveImage[0] = 0;
  game.saveImage[1] = 0;
  return game.saveImage;
}

void writeHeader(ImageWriter& out, const GameState& game) {
  for (int i = 0; i < kMaxSelection; ++i) {
    out.u8(static_cast<uint8_t>(game.selX[i]));
    out.u8(static_cast<uint8_t>(game.selY[i]));
    out.u8(static_cast<uint8_t>(game.linkX[i]));
    out.u8(static_cast<uint8_t>(game.linkY[i]));
  }
  out.le16(game.extraWords);
  out.le16(game.extraWordsThisLevel);
  out.le32(game.score);
  for (const int32_t field : {game.difficulty, game.level, game.wordsFound, static_cast<int16_t>(game.selectionLength),
                              game.hiddenRemaining, game.hiddenTotal, game.levelRunning, game.clockStep, game.clock,
                              game.boardRows, game.boardColumns, game.boardFirstColumn}) {
    out.le16(field);
  }
}

// A word that has been found and is still flying off the list is written
// without its text: its letters are gone and hiddenRemaining no longer counts
// it, so it must not come back as a hidden word.
void writeWords(ImageWriter& out, const GameState& game) {
  for (int k = 0; k < kMaxHiddenWords; ++k) {
    for (int j = 0; j < kMaxSelection; ++j) {
      out.u8(static_cast<uint8_t>(game.wordPathX[k][j]));
      out.u8(static_cast<uint8_t>(game.wordPathY[k][j]));
    }
    out.le16(game.wordValue[k]);
    for (const int16_t hint : game.wordHints[k]) out.le16(hint);
    out.text(game.wordState[k] > 0 ? "" : game.wordText[k]);
  }
}

void writeCells(ImageWriter& out, const GameState& game) {
  for (int y = 0; y < kBoardSize; ++y) {
    for (int x = 0; x < kBoardSize; ++x) {
      const BoardCell& cell = game.cells[x][y];
      out.u8(static_cast<uint8_t>(cell.letter));
      out.u8(cell.useCount);
      out.u8(cell.selected);
    }
  }
}

void readHeader(ImageReader& in, GameState& game) {
  for (int i = 0; i < kMaxSelection; ++i) {
    game.selX[i] = static_cast<int8_t>(in.u8());
    game.selY[i] = static_cast<int8_t>(in.u8());
    game.linkX[i] = static_cast<int8_t>(in.u8());
    game.linkY[i] = static_cast<int8_t>(in.u8());
  }
  game.extraWords = in.le16();
  game.extraWordsThisLevel = in.le16();
  game.score = in.le32();
  game.difficulty = in.le16();
  game.level = in.le16();
  game.wordsFound = in.le16();
  game.selectionLength = static_cast<uint16_t>(in.le16());
  game.hiddenRemaining = in.le16();
  game.hiddenTotal = in.le16();
  game.levelRunning = in.le16();
  game.clockStep = in.le16();
  game.clock = in.le16();
  game.boardRows = in.le16();
  game.boardColumns = in.le16();
  game.boardFirstColumn = in.le16();
}

void readWords(ImageReader& in, GameState& game) {
  for (int k = 0; k < kMaxHiddenWords; ++k) {
    for (int j = 0; j < kMaxSelection; ++j) {
      game.wordPathX[k][j] = static_cast<int8_t>(in.u8());
      game.wordPathY[k][j] = static_cast<int8_t>(in.u8());
    }
    game.wordValue[k] = in.le16();
    for (int16_t& hint : game.wordHints[k]) hint = in.le16();
    in.text(game.wordText[k]);
  }
}

void readCells(ImageReader& in, GameState& game) {
  for (int y = 0; y < kBoardSize; ++y) {
    for (int x = 0; x < kBoardSize; ++x) {
      BoardCell& cell = game.cells[x][y];
      cell.letter = static_cast<int8_t>(in.u8());
      cell.useCount = in.u8();
      cell.selected = in.u8();
    }
  }
}

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

bool validCells(const GameState& game) {
  for (const auto& column : game.cells) {
    for (const BoardCell& cell : column) {
      if (cell.letter != kNoFlower && cell.letter != 0 && !inRange(cell.letter, 'a', 'z')) return false;
    }
  }
  return true;
}

// The selected cells lie on the board, each a neighbour of the one before.
bool validSelection(const GameState& game) {
  for (int i = 0; i < game.selectionLength; ++i) {
    if (!onBoard(game.selX[i], game.selY[i])) return false;
    if (i == 0) continue;
    const int dx = game.selX[i] - game.selX[i - 1];
    const int dy = game.selY[i] - game.selY[i - 1];
    if ((dx == 0 && dy == 0) || !inRange(dx, -1, 1) || !inRange(dy, -1, 1)) return false;
  }
  return true;
}

// Everything that later indexes the board or the word slots must be in range;
// the trailer is only a checksum, so a rewritten file is treated as outside input.
bool validLoadedState(const GameState& game) {
  if (game.selectionLength > kMaxSelection || !inRange(game.hiddenTotal, 0, kMaxHiddenWords) ||
      !inRange(game.hiddenRemaining, 0, game.hiddenTotal) || !inRange(game.difficulty, kMinDifficulty, kMaxDifficulty) ||
      game.level < 0 || game.clock > kMaxClock || !inRange(game.boardRows, 0, kBoardSize) ||
      !inRange(game.boardColumns, 0, kBoardSize) || !inRange(game.boardFirstColumn, 0, kBoardSize)) {
    return false;
  }
  if (!validSelection(game)) return false;
  for (int k = 0; k < game.hiddenTotal; ++k) {
    for (int i = 0; i < wordTextLength(game, k); ++i) {
      if (!onBoard(game.wordPathX[k][i], game.wordPathY[k][i])) return false;
    }
    // A hint is a letter position of the word (-1: none); the word list
    // reveals the letter at it.
    for (const int16_t hint : game.wordHints[k]) {
      if (!inRange(hint, kNoHintPosition, kWordTextCapacity - 2)) return false;
    }
  }
  return validCells(game);
}

// The links are what the board draws between selected letters: each one
// names the next selected cell, the last one none. They follow from the
// selection, so they are rebuilt from it rather than taken from the file.
// (Links past the selection are never drawn, and selecting a letter writes
// its own and its predecessor's link first.)
void rebuildLinks(GameState& game) {
  for (int i = 0; i < game.selectionLength; ++i) {
    const bool hasNext = i + 1 < game.selectionLength;
    game.linkX[i] = hasNext ? game.selX[i + 1] : kNoLink;
    game.linkY[i] = hasNext ? game.selY[i + 1] : kNoLink;
  }
}

// Reads the image into a copy of the game and takes it over only when it
// parsed within the image and holds sound values.
bool parseSaveImage(const uint8_t* image) {
  if (image[0] == 0 || image[1] != kFormatMark) return false;
  GameState loaded = gameState();
  ImageReader in{image, kSaveImageSize, kSelectionOffset, true};
  readHeader(in, loaded);
  readWords(in, loaded);
  in.text(loaded.currentText);
  in.text(loaded.shownText);
  readCells(in, loaded);
  if (!in.ok || !validLoadedState(loaded)) return false;
  loaded.pendingScore = 0;
  rebuildLinks(loaded);
  gameState() = loaded;
  resetCellAnimation();
  return true;
}

bool readSavedImage(uint8_t* buffer) {
  tarsel::FileHandle file = tarsel::openFile(kSavedGameFile, tarsel::FILE_READ_SAVED);
  if (file == nullptr) return false;
  const int32_t read = tarsel::readBytes(file, buffer, static_cast<int32_t>(kSaveImageSize));
  tarsel::closeFile(file);
  return read == static_cast<int32_t>(kSaveImageSize);
}

// The image and its trailer replace the old file whole, or not at all.
bool writeSavedImage(const uint8_t* buffer) {
  return tarsel::saveWholeFile(kSavedGameFile, tarsel::FILE_WRITE_SAVED, tarsel::SAVE_SIGNED, buffer,
                               static_cast<int32_t>(kSaveImageSize));
}

}  // namespace

// --- operations ---

size_t encodeText(const char* text, uint8_t* out) {
  size_t i = 0;
  for (; i < kWordTextCapacity - 1 && text[i] != 0; ++i) {
    out[i] = static_cast<uint8_t>(static_cast<uint8_t>(text[i]) + kEmptyCodedText + i);
  }
  out[i] = static_cast<uint8_t>(kEmptyCodedText + i);
  return i + 1;
}

uint8_t* saveImageBuffer() { return acquireBuffer(); }

size_t buildSaveImage() {
  GameState& game = gameState();
  if (game.gameOver != 0) return 0;
  uint8_t* image = acquireBuffer();
  if (image == nullptr) return 0;
  image[0] = kValidFlag;
  image[1] = kFormatMark;
  game.score += game.pendingScore;
  game.pendingScore = 0;
  ImageWriter out{image, kSaveImageSize, kSelectionOffset, true};
  writeHeader(out, game);
  writeWords(out, game);
  out.text(game.currentText);
  out.text(game.shownText);
  writeCells(out, game);
  return out.ok ? out.position : 0;
}

// With no image (a finished game, no buffer) nothing is written or signed:
// the file already there stays exactly as it is.
bool saveGame() {
  if (buildSaveImage() == 0) return false;
  return writeSavedImage(gameState().saveImage);
}

bool savedGameAvailable() {
  if (!tarsel::verifyFile(kSavedGameFile)) return false;
  uint8_t* image = acquireBuffer();
  if (image == nullptr || !readSavedImage(image)) return false;
  return image[0] != 0 && image[1] == kFormatMark;
}

bool loadGame() {
  if (!savedGameAvailable()) return false;
  uint8_t* image = gameState().saveImage;
  return readSavedImage(image) && parseSaveImage(image);
}

// When the invalidated image cannot replace the file, the file is deleted
// instead: a saved game that is being continued, or given up for a new game,
// must not stay available to continue again.
bool invalidateSavedGame() {
  uint8_t* image = acquireBuffer();
  if (image != nullptr && writeSavedImage(image)) return true;
  return tarsel::removeFile(kSavedGameFile, tarsel::FILE_WRITE_SAVED) ||
         !tarsel::fileExists(kSavedGameFile, tarsel::FILE_READ_SAVED);
}

}  // namespace meadowlex
