#include "game/saved_game.h"

#include "game/board.h"
#include "game/game_state.h"
#include "game/save_layout.h"
#include "storage/files.h"
#include "storage/memory.h"
#include "storage/signed_file.h"
#include "storage/whole_file.h"

namespace meadowlex {

// --- constants ---

namespace {

constexpr uint8_t kValidFlag = 1;
constexpr uint8_t kFormatMark = kSaveFormatMark;
constexpr int kMinDifficulty = 1;
constexpr int kMaxDifficulty = 3;
constexpr int kNoHintPosition = -1;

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
  if (!readSaveFields(image, kSaveImageSize, loaded) || !validLoadedState(loaded)) return false;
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
  return writeSaveFields(game, image, kSaveImageSize);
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
