/*
 * Draws and hit-tests the on-screen keyboard that is used to type a name. Each frame drawKeyboard
 * decrements the press timer and then, row by row, lays the keys out from their measured labels:
 * it tests a tap on each key before drawing it, so the key that was hit sinks in the same frame.
 * pressKey turns a key into a click sound, a queued character and a change to the shared shift
 * flag. keyLabel is the single source of key widths for drawing, hit-testing and keyBounds, so all
 * three agree for the current shift state.
 */
#include "shell/name_entry.h"

#include <cstring>

#include "app/input.h"
#include "audio/sound.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "shell/screen_manager.h"

namespace meadowlex {

using namespace tarsel;

// ---- constants ----

namespace {

// Layout character for an empty position; layoutAt also returns it for positions off the grid.
constexpr char kNoKeyMark = '~';
constexpr char kSpaceKey = ' ';
constexpr char kBackspaceKey = '<';
constexpr char kEnterKey = '@';
constexpr char kShiftKey = '_';

constexpr int kSpaceWidth = 39;
constexpr int kMinKeyWidth = 15;
constexpr int kMaxKeyWidth = 39;
constexpr int kLabelPadding = 6;
// With a pointer y of exactly top or top + 17, the key does not count as hit.
constexpr int kKeyHitHeight = 17;  // a tap counts strictly between the top and top + 17
constexpr int kShadowOffset = 3;
// Timer value given to a newly tapped key; the sink is half of it, so 5 gives a 2-pixel sink that
// falls to 0 over the following frames.
constexpr int32_t kPressFrames = 5;
constexpr int kLabelDrop = 1;  // the label sits one pixel below the key's top

// Sound id entries of the clicks.
constexpr int kShiftSound = 0;
constexpr int kBackspaceSound = 1;
constexpr int kEnterSound = 2;
constexpr int kSpaceSound = 3;
constexpr int kLetterSound = 4;

// ---- module state ----

constexpr KeyboardState kInitialKeyboard = {0, 0};
// pressedKey starts at 0 with a timer of 0, so the first key does not sink until it is actually
// tapped.
KeyboardState keyboard = kInitialKeyboard;

// ---- internal helpers ----

char layoutAt(int row, int column) {
  // Any position off the grid reads as an empty key, which makes keyLabel return width 0 for it.
  if (row < 0 || row >= kKeyboardRows || column < 0 || column >= kKeyboardColumns) return kNoKeyMark;
  return kKeyboardLayout[row * kKeyboardColumns + column];
}

char toUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool shiftOn() { return screenManager().keyboardShift != 0; }

// Left edge of the first key of row: the row is centred on the layout width.
int rowStart(int row) {
  // Adds each key's width plus its 1-pixel gap, the last key's gap included. Keys are measured
  // with the current shift state, so a row can shift when the label case changes.
  int sum = 0;
  char label[kKeyLabelCapacity];
  for (int k = 0; k < kKeyboardColumns; ++k) {
    const int width = keyLabel(row, k, label);
    if (width > 0) sum += width + 1;
  }
  return (screenManager().layoutWidth - sum) / 2;
}

// What a tap on the key with layout character key does: sound, character, shift.
void pressKey(char key) {
  ScreenManager& m = screenManager();
  switch (key) {
    case kSpaceKey:
      playKeySound(kSpaceSound);
      characterTyped(' ');
      // After a space the next letter is typed in capitals, and so is the first letter after OK.
      m.keyboardShift = 1;
      break;
    case kBackspaceKey:
      playKeySound(kBackspaceSound);
      characterTyped(kBackspaceCharacter);
      break;
    case kEnterKey:
      playKeySound(kEnterSound);
      characterTyped(kEnterCharacter);
      m.keyboardShift = 1;
      break;
    case kShiftKey:
      playKeySound(kShiftSound);
      m.keyboardShift = m.keyboardShift != 0 ? 0 : 1;
      break;
    default:
      playKeySound(kLetterSound);
      // Shift is read before it is cleared, so only this one letter takes the capital.
      characterTyped(static_cast<uint8_t>(shiftOn() ? toUpper(key) : key));
      m.keyboardShift = 0;
      break;
  }
}

// Shadow, then face, then label of one key whose left edge is x.
void drawKey(int x, int rowY, int width, int sink, const char* label) {
  const int32_t base = screenManager().imageIds[IMAGE_ID_KEY_CAPS];
  // Without a key-cap image only the label is drawn. Image ids base, base + 1 and base + 2 are the
  // left, middle and right pieces.
  if (base >= 0) {
    const auto left = static_cast<uint32_t>(base);
    const int w = imageWidth(left);
    // For example, with 8-pixel end pieces a 15-pixel key has no middle piece, while a 17-pixel
    // key has one.
    const bool middle = 2 * w < width;
    // The shadow moves up and left as the face moves down and right, so a pressed key looks lower.
    const int shadowY = rowY + kKeyboardTop + kShadowOffset - sink;
    drawImage(left, x - sink + kShadowOffset, shadowY, DRAW_TINT, colourBlack(), -1);
    if (middle) drawImage(left + 1, x + w - sink + kShadowOffset, shadowY, DRAW_TINT, colourBlack(), -1);
    drawImage(left + 2, x + width - w - sink + kShadowOffset, shadowY, DRAW_TINT, colourBlack(), -1);
    const int faceY = rowY + kKeyboardTop + sink;
    drawImage(left, x + sink, faceY, 0, colourWhite(), -1);
    if (middle) drawImage(left + 1, x + w + sink, faceY, 0, colourWhite(), -1);
    drawImage(left + 2, x + width - w + sink, faceY, 0, colourWhite(), -1);
  }
  drawText(x + sink + width / 2, rowY + kKeyboardTop + kLabelDrop + sink, label, TEXT_CENTRE, colourWhite(), -1);
}

// One row: the tap test of every key first (when stylusDown), then its drawing.
void drawRow(int row, bool stylusDown) {
  const int rowY = kKeyRowSpacing * row;
  int x = rowStart(row);
  for (int k = 0; k < kKeyboardColumns; ++k) {
    char label[kKeyLabelCapacity];
    const int width = keyLabel(row, k, label);
    if (width == 0) continue;
    const int position = row * kKeyboardColumns + k;
    const int px = pointerX();
    const int py = pointerY();
    // The pointer is tested only while stylusDown, so a key fires once for each frame in which
    // that holds.
    if (stylusDown && x < px && px < x + width && rowY + kKeyboardTop < py && py < rowY + kKeyboardTop + kKeyHitHeight) {
      keyboard.keyPressTimer = kPressFrames;
      keyboard.pressedKey = position;
      pressKey(layoutAt(row, k));
      // Shift changes after a letter or the shift key, so this key's label is refreshed; the width
      // stays as measured before the tap, and the x already reached stays too.
      keyLabel(row, k, label);  // the shift may have changed the label
    }
    // Once the timer reaches 0 the last tapped key stops sinking but keeps its position in
    // pressedKey.
    const int sink = position == keyboard.pressedKey ? keyboard.keyPressTimer / 2 : 0;
    drawKey(x, rowY, width, sink, label);
    x += width + 1;
  }
}

}  // namespace

// ---- operations ----

int keyLabel(int row, int column, char label[kKeyLabelCapacity]) {
  label[0] = '\0';
  const char key = layoutAt(row, column);
  if (key == kNoKeyMark) return 0;
  switch (key) {
    // The space key is not measured: it always has width 39.
    case kSpaceKey: std::strcpy(label, " "); return kSpaceWidth;
    case kBackspaceKey: std::strcpy(label, "<<"); break;
    case kEnterKey: std::strcpy(label, "OK"); break;
    case kShiftKey: std::strcpy(label, "Sh"); break;
    default:
      label[0] = shiftOn() ? toUpper(key) : key;
      label[1] = '\0';
      break;
  }
  const int width = textWidth(label, 0) + kLabelPadding;
  // Clamped to 15 to 39; for example a label measuring 4 pixels gives 10, which is raised to 15.
  return width < kMinKeyWidth ? kMinKeyWidth : width > kMaxKeyWidth ? kMaxKeyWidth : width;
}

// Walks the keys in the same order and with the same 1-pixel gaps as drawRow, so the result
// matches where the key is drawn under the current shift state.
bool keyBounds(int row, int column, int& x, int& width) {
  char label[kKeyLabelCapacity];
  if (keyLabel(row, column, label) == 0) return false;
  int left = rowStart(row);
  for (int k = 0; k < kKeyboardColumns; ++k) {
    const int w = keyLabel(row, k, label);
    if (w == 0) continue;
    if (k == column) {
      x = left;
      width = w;
      return true;
    }
    left += w + 1;
  }
  return false;
}

void drawKeyboard(bool stylusDown) {
  // The timer counts down even while the feature flag hides the keyboard.
  if (keyboard.keyPressTimer > 0) --keyboard.keyPressTimer;
  if ((screenManager().featureFlags & FEATURE_KEY_IMAGES) == 0) return;
  for (int row = 0; row < kKeyboardRows; ++row) drawRow(row, stylusDown);
}

void playKeySound(int index) {
  // An index outside the sound-id table is ignored, and a negative id means that click is absent.
  if (index < 0 || index >= kSoundIdCount) return;
  const int32_t id = screenManager().soundIds[index];
  // The clicks play at full volume whatever the SoundVolume setting.
  if (id >= 0 && isSoundLoaded(static_cast<uint32_t>(id))) playSound(static_cast<uint32_t>(id), 0, 100);
}

const KeyboardState& keyboardState() { return keyboard; }

void resetKeyboard() { keyboard = kInitialKeyboard; }

}  // namespace meadowlex
