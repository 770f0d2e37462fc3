// Input events and the key map. The window procedure turns key, character and
// stylus messages into events held in three queues (keys, pointer,
// characters) of kEventQueueCapacity events each until a frame handler reads
// them. A full queue drops the newest event. Virtual-key codes become engine
// key numbers through a fixed table of kKeyCount entries; the stylus is a
// pointer with a position in logical screen coordinates and kPointerButtons
// buttons.
#pragma once

#include <cstdint>

namespace tarsel {

constexpr int kEventQueueCapacity = 10;
constexpr int kKeyCount = 126;
constexpr int kPointerButtons = 7;
constexpr int kNoKey = 127;

// Event kinds.
constexpr int16_t EVENT_NONE = 0;
constexpr int16_t EVENT_PRESS = 1;
constexpr int16_t EVENT_RELEASE = 2;

// Modifier bits.
constexpr uint16_t MOD_SHIFT = 1;
constexpr uint16_t MOD_CONTROL = 4;

// Engine key numbers used by name elsewhere.
constexpr int KEY_TAB = 5;
constexpr int KEY_SHIFT = 8;
constexpr int KEY_CONTROL = 9;
constexpr int KEY_MENU = 10;
constexpr int KEY_ESCAPE = 13;
constexpr int KEY_LEFT = 19;
constexpr int KEY_UP = 20;
constexpr int KEY_RIGHT = 21;
constexpr int KEY_DOWN = 22;
constexpr int KEY_DIGIT_0 = 27;
constexpr int KEY_LETTER_A = 37;
constexpr int KEY_RETURN = 78;
constexpr int KEY_F1 = 82;

struct InputEvent {
  int32_t code = 0;
  uint32_t duration = 0;
  int16_t kind = EVENT_NONE;
  uint16_t modifiers = 0;
  int16_t x = 0;
  int16_t y = 0;
};
static_assert(sizeof(InputEvent) == 16, "InputEvent is 16 bytes");

// Engine key number of a virtual-key code (the last table match), or kNoKey.
int translateKey(uint32_t virtualKey);
// Virtual-key code of engine key n, or 0 for an invalid number.
uint32_t virtualKeyOf(int n);

// --- platform side (window procedure) ---
// Queues a key press; unknown keys are ignored.
void keyDown(uint32_t virtualKey);
// Queues a key release with its hold time; unknown or unpressed keys ignored.
void keyUp(uint32_t virtualKey);
// Queues a character (the low byte of ch).
void characterTyped(uint32_t ch);
// Sets the size of the logical screen the pointer stays on (320 x 240 until
// set; a size below 1 counts as 1).
void setPointerBounds(int32_t width, int32_t height);
// Sets the pointer position, clamped to the pointer bounds.
void pointerMoved(int x, int y);
// Queues a press of button (0..6) at the pointer position.
void pointerDown(int button);
// Queues a release of a pressed button (0..6) with its hold time.
void pointerUp(int button);

// --- game side (frame handlers) ---
// Oldest key event, or one with kind EVENT_NONE.
InputEvent nextKeyEvent();
// Oldest pointer event, or one with kind EVENT_NONE.
InputEvent nextPointerEvent();
// Byte of the oldest character event, or 0.
uint8_t nextCharacter();
void clearKeyEvents();
void clearPointerEvents();
void clearCharacters();
// Applies queued characters to buffer (up to maxLength chars, capacity
// maxLength + 1); false when Enter ended the entry, true when the queue ran
// empty. A null buffer or negative length leaves the queue untouched.
bool editText(char* buffer, int maxLength);
// Current pointer position in logical screen coordinates.
int16_t pointerX();
int16_t pointerY();
// True while pointer button (0..6) is held.
bool pointerButtonDown(int button);
// Modifier word for the keys held now.
uint16_t currentModifiers();

// Clears hold times, queues, pointer buttons and position (tests, start-up).
void resetInput();

}  // namespace tarsel
