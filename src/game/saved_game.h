// The saved game "meadowback.dat" in the save directory: a fixed 4968-byte
// image of the word game's state (little-endian fields, offset-coded texts)
// followed by the signed-file trailer. One zero-filled buffer, allocated the
// first time it is needed (GameState::saveImage), serves saving, checking and
// loading; getting it clears its bytes 0 (valid flag) and 1 (format mark).
// Starting any game invalidates the file, so a saved game continues once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace meadowlex {

constexpr uint32_t kSaveImageSize = 4968;
constexpr const char* kSavedGameFile = "meadowback.dat";
constexpr size_t kSelectionOffset = 2;
constexpr size_t kHeaderOffset = 34;
constexpr size_t kWordRecordsOffset = 66;
constexpr size_t kWordRecordFixedSize = 26;
constexpr uint8_t kEmptyCodedText = 181;

// Replaces the file whole with the game and its trailer (unless the game is
// over); the pending points are credited first. True only when the complete
// signed file is in place; on false the previous file is unchanged (for a
// finished game nothing at all is written).
bool saveGame();
// True when a signed, valid saved game exists.
bool savedGameAvailable();
// Reads the saved game into GameState; false when none is available or its
// contents are out of range (GameState is then unchanged).
bool loadGame();
// Replaces the file with a signed image whose valid flag is 0, or, when that
// fails, deletes it; true when no saved game is left to continue.
bool invalidateSavedGame();
// Builds the image of the current game into the buffer; its length in bytes
// (up to the cells' end), or 0 when the game is over or there is no buffer.
size_t buildSaveImage();
// The image buffer (null when it cannot be allocated).
uint8_t* saveImageBuffer();
// Offset-codes text into out (room for 9 bytes); bytes written, terminator included.
size_t encodeText(const char* text, uint8_t* out);

}  // namespace meadowlex
