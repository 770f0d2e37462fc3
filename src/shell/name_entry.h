// The name-entry keyboard: four rows of keys across the lower part of the
// screen, drawn and hit-tested in one call per frame while a name is typed
// for a new high score. A tapped key does not edit the name: it puts its
// character into the character queue (characterTyped), as a hardware keyboard
// would, and the game-over screen applies the queue with editText. The shift
// state is the screen manager's keyboardShift; the key images come from its
// image id entry 0 and the clicks from its sound ids 0 to 4.
#pragma once

#include <cstdint>

namespace meadowlex {

// ---- constants ----

constexpr int kKeyboardRows = 4;
constexpr int kKeyboardColumns = 14;
// Row r, column k is character 14 r + k; "~" leaves the position empty.
constexpr const char* kKeyboardLayout = "1234567890-=<~qwertyuiop()'~asdfghjkl;.@~~_zxcvbnm /~~~~";
constexpr int kKeyRowSpacing = 19;
constexpr int kKeyboardTop = 230;  // y of the first row's keys
constexpr int kKeyLabelCapacity = 4;

// Characters a key types that are not its own.
constexpr uint8_t kBackspaceCharacter = 8;
constexpr uint8_t kEnterCharacter = 13;

// ---- types ----

struct KeyboardState {
  int32_t keyPressTimer;  // frames left of the press animation
  int32_t pressedKey;     // layout position of the last tapped key
};

// ---- operations ----

// The label of the key at (row, column) into label and its width in pixels
// (15 to 39); 0 with an empty label where there is no key.
int keyLabel(int row, int column, char label[kKeyLabelCapacity]);
// Left edge and width of the key at (row, column) as drawn this frame; false
// where there is no key.
bool keyBounds(int row, int column, int& x, int& width);
// Draws the keyboard (nothing unless feature flag bit 0 is set) and, when
// stylusDown, handles a tap at the pointer position.
void drawKeyboard(bool stylusDown);
// Plays sound id entry index at full volume when that sound is loaded.
void playKeySound(int index);
// The press animation state.
const KeyboardState& keyboardState();
// Press animation back to its start (tests); the shift state is the manager's.
void resetKeyboard();

}  // namespace meadowlex
