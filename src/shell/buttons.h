// Buttons and labels: the twelve button slots of the screen manager. A screen
// defines its buttons in its enter handler and calls updateButtons once per
// frame, which draws every defined button and tells which one the stylus is
// over; the screen then takes one pointer event and acts when it is a release
// of the stylus (releasedButton). A change of screen frees every slot.
//
// A button is three tile images (left end, middle, right end) repeated to its
// width in tiles: kind 0 (menu button) takes them from the manager's image id
// entry 3, kind 1 (button with its own font) from entry 4.
#pragma once

#include <cstdint>

namespace meadowlex {

// ---- constants ----

constexpr int kButtonSlotCount = 12;
constexpr int kButtonTextCapacity = 128;  // 127 characters and the terminator

// Kinds.
constexpr uint8_t BUTTON_MENU = 0;       // tiles of image id entry 3, drawn in the current font
constexpr uint8_t BUTTON_OWN_FONT = 1;   // tiles of image id entry 4, text in the button's font

// Flags.
constexpr uint8_t BUTTON_SHOWN = 1;     // what screens define their buttons with; no effect
constexpr uint8_t BUTTON_DISABLED = 2;  // drawn faded, never hit
constexpr uint8_t BUTTON_HIDDEN = 4;    // a menu button is neither drawn nor hit

// updateButtons when the stylus is over no usable button.
constexpr int16_t kNoButton = -1;

// ---- types ----

struct ButtonSlot {
  uint8_t inUse;  // 1 when the slot holds a button
  int16_t x;      // horizontal centre
  int16_t y;      // top edge
  int16_t tiles;  // width in tiles
  uint8_t kind;
  uint8_t font;   // font of a kind 1 button's text
  uint8_t flags;
  char text[kButtonTextCapacity];
};

// ---- operations ----

// Defines a menu button (kind 0) in slot; false for a slot outside 0..11.
bool defineButton(int slot, int16_t x, int16_t y, int16_t tiles, const char* text, uint8_t flags);
// Defines a button with its own font (kind 1); false for a slot outside 0..11.
bool defineFontButton(int slot, int16_t x, int16_t y, int16_t tiles, const char* text, uint8_t flags);
// Sets the label (cut to 127 characters; null is empty); bad slots ignored.
void setButtonText(int slot, const char* text);
// Sets the flags; bad slots ignored.
void setButtonFlags(int slot, uint8_t flags);
// Frees the slot (inUse and font 0); bad slots ignored.
void clearButton(int slot);
// Frees all twelve slots.
void resetButtons();
// Discards one key event, draws every defined button and returns the highest
// slot the stylus is over that is neither disabled nor hidden, or kNoButton.
int16_t updateButtons();
// Takes one pointer event: hit (the result of this frame's updateButtons)
// when the event is a release of the stylus (button 0), else kNoButton.
int16_t releasedButton(int16_t hit);
// True when the current pointer position lies strictly inside the button in
// slot (whatever its flags); false for a free or bad slot or a missing tile.
bool pointerOverButton(int slot);
// The middle of a defined button (its x, and the middle of its tile height);
// false for a free or bad slot.
bool buttonCentre(int slot, int& x, int& y);
// The slot record, or null for a slot outside 0..11.
const ButtonSlot* buttonSlot(int slot);

}  // namespace meadowlex
