// Input events, the three event queues and the key translation table.
#include "app/input.h"

#include <array>
#include <cstring>

#include "platform/clock.h"
#include "storage/numbers.h"

namespace tarsel {

namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnter = 13;
// The display's default logical screen, until the window procedure passes
// the current one.
constexpr int32_t kDefaultPointerWidth = 320;
constexpr int32_t kDefaultPointerHeight = 240;

// Engine key n is pressed by virtual-key code keyCodes[n]. Return appears
// twice (7 and the keypad Enter 78); translation keeps the last match.
constexpr std::array<uint8_t, kKeyCount> buildKeyCodes() {
  std::array<uint8_t, kKeyCount> t{};
  int n = 0;
  auto run = [&](int first, int last) {
    for (int v = first; v <= last; ++v) t[n++] = static_cast<uint8_t>(v);
  };
  auto one = [&](int v) { t[n++] = static_cast<uint8_t>(v); };
  run(0x01, 0x04);                        // 0-3 mouse buttons, cancel
  one(0xC2);                              // 4 application key 2
  one(0x09); one(0x0C); one(0x0D);        // 5-7 tab, clear, return
  run(0x10, 0x12);                        // 8-10 shift, control, menu
  one(0xC3);                              // 11 application key 3
  one(0x14); one(0x1B);                   // 12-13 caps lock, escape
  one(0xC1);                              // 14 application key 1
  run(0x21, 0x29);                        // 15-23 page, end, home, arrows, select
  one(0x2D); one(0x2E);                   // 24-25 insert, delete
  one(0xC4);                              // 26 application key 4
  run(0x30, 0x39);                        // 27-36 digits
  run(0x41, 0x5A);                        // 37-62 letters
  run(0x5B, 0x5D);                        // 63-65 left and right system keys, apps
  run(0x60, 0x6B);                        // 66-77 keypad digits, multiply, add
  one(0x0D);                              // 78 keypad Enter
  run(0x6D, 0x6F);                        // 79-81 subtract, decimal, divide
  run(0x70, 0x87);                        // 82-105 F1-F24
  one(0x90); one(0x91);                   // 106-107 num lock, scroll lock
  run(0xA0, 0xA5);                        // 108-113 left/right shift, control, menu
  for (int v : {0xBD, 0xBB, 0xDB, 0xDD, 0xBA, 0xC0}) one(v);  // 114-119
  one(0xC5);                              // 120 application key 5
  for (int v : {0xBC, 0xBE, 0xBF, 0xDE, 0xDC}) one(v);        // 121-125
  return t;
}

constexpr std::array<uint8_t, kKeyCount> keyCodes = buildKeyCodes();

struct EventQueue {
  int32_t writeIndex = 0;
  int32_t readIndex = 0;
  InputEvent slots[kEventQueueCapacity];
};

struct InputState {
  EventQueue keys;
  EventQueue pointer;
  EventQueue characters;
  // A key pressed at elapsed time 0 must still count as held, so the held
  // state is kept apart from the hold time instead of reading 0 as "up".
  bool keyHeld[kKeyCount] = {};
  uint32_t holdTimes[kKeyCount] = {};
  bool buttonDown[kPointerButtons] = {};
  uint32_t buttonPressTime[kPointerButtons] = {};
  int16_t pointerX = 0;
  int16_t pointerY = 0;
  int32_t boundsWidth = kDefaultPointerWidth;
  int32_t boundsHeight = kDefaultPointerHeight;
};

InputState input;

// A full queue (the write slot still unread) drops the new event.
void push(EventQueue& queue, const InputEvent& event) {
  if (event.kind == EVENT_NONE) return;
  InputEvent& slot = queue.slots[queue.writeIndex];
  if (slot.kind != EVENT_NONE) return;
  slot = event;
  queue.writeIndex = (queue.writeIndex + 1) % kEventQueueCapacity;
}

InputEvent pop(EventQueue& queue) {
  InputEvent& slot = queue.slots[queue.readIndex];
  InputEvent copy = slot;
  if (copy.kind != EVENT_NONE) {
    slot = InputEvent{};
    queue.readIndex = (queue.readIndex + 1) % kEventQueueCapacity;
  }
  return copy;
}

bool held(int key) { return input.keyHeld[key]; }

}  // namespace

int translateKey(uint32_t virtualKey) {
  int found = kNoKey;
  for (int n = 0; n < kKeyCount; ++n)
    if (keyCodes[n] == virtualKey) found = n;
  return found;
}

uint32_t virtualKeyOf(int n) { return (n >= 0 && n < kKeyCount) ? keyCodes[n] : 0; }

uint16_t currentModifiers() {
  uint16_t modifiers = 0;
  if (held(KEY_SHIFT) || held(108) || held(109)) modifiers |= MOD_SHIFT;
  if (held(KEY_CONTROL) || held(110) || held(111)) modifiers |= MOD_CONTROL;
  return modifiers;
}

void keyDown(uint32_t virtualKey) {
  int n = translateKey(virtualKey);
  if (n == kNoKey) return;
  uint16_t modifiers = currentModifiers();
  // Auto-repeat queues a press per repeat; the hold time keeps the first.
  if (!input.keyHeld[n]) {
    input.keyHeld[n] = true;
    input.holdTimes[n] = elapsedMs();
  }
  push(input.keys, InputEvent{n, 0, EVENT_PRESS, modifiers, 0, 0});
}

void keyUp(uint32_t virtualKey) {
  int n = translateKey(virtualKey);
  if (n == kNoKey) return;
  uint16_t modifiers = currentModifiers();
  if (!input.keyHeld[n]) return;
  uint32_t duration = elapsedMs() - input.holdTimes[n];
  input.keyHeld[n] = false;
  input.holdTimes[n] = 0;
  push(input.keys, InputEvent{n, duration, EVENT_RELEASE, modifiers, 0, 0});
}

void characterTyped(uint32_t ch) {
  push(input.characters, InputEvent{static_cast<int32_t>(ch & 0xFF), 0, EVENT_PRESS, 0, 0, 0});
}

void setPointerBounds(int32_t width, int32_t height) {
  input.boundsWidth = width;
  input.boundsHeight = height;
}

// Window coordinates are logical screen coordinates: the window has the
// logical size, so only clamping applies.
void pointerMoved(int x, int y) {
  input.pointerX = static_cast<int16_t>(clampInt(x, 0, maxInt(1, input.boundsWidth) - 1));
  input.pointerY = static_cast<int16_t>(clampInt(y, 0, maxInt(1, input.boundsHeight) - 1));
}

void pointerDown(int button) {
  if (button < 0 || button >= kPointerButtons) return;
  InputEvent event{button, 0, EVENT_PRESS, currentModifiers(), input.pointerX, input.pointerY};
  if (!input.buttonDown[button]) {
    input.buttonDown[button] = true;
    input.buttonPressTime[button] = elapsedMs();
  }
  push(input.pointer, event);
}

void pointerUp(int button) {
  if (button < 0 || button >= kPointerButtons) return;
  InputEvent event{button, 0, EVENT_RELEASE, currentModifiers(), input.pointerX, input.pointerY};
  if (!input.buttonDown[button]) return;
  input.buttonDown[button] = false;
  event.duration = elapsedMs() - input.buttonPressTime[button];
  push(input.pointer, event);
}

InputEvent nextKeyEvent() { return pop(input.keys); }

InputEvent nextPointerEvent() { return pop(input.pointer); }

uint8_t nextCharacter() { return static_cast<uint8_t>(pop(input.characters).code); }

void clearKeyEvents() { input.keys = EventQueue{}; }

void clearPointerEvents() { input.pointer = EventQueue{}; }

void clearCharacters() { input.characters = EventQueue{}; }

bool editText(char* buffer, int maxLength) {
  if (buffer == nullptr || maxLength < 0) return true;
  size_t length = strnlen(buffer, static_cast<size_t>(maxLength));
  buffer[length] = '\0';  // a text longer than maxLength is cut to it
  for (InputEvent event = pop(input.characters); event.kind != EVENT_NONE;
       event = pop(input.characters)) {
    uint8_t ch = static_cast<uint8_t>(event.code);
    if (ch == kBackspace || ch == '=' || ch == '\\') {
      if (length > 0) buffer[--length] = '\0';
    } else if (ch == kEnter) {
      return false;
    } else if (ch >= 32 && length < static_cast<size_t>(maxLength)) {
      buffer[length++] = static_cast<char>(ch);
      buffer[length] = '\0';
    }
  }
  return true;
}

int16_t pointerX() { return input.pointerX; }

int16_t pointerY() { return input.pointerY; }

bool pointerButtonDown(int button) {
  return button >= 0 && button < kPointerButtons && input.buttonDown[button];
}

void resetInput() { input = InputState{}; }

}  // namespace tarsel
