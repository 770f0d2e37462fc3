#include "shell/buttons.h"

#include <cstring>

#include "app/input.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "shell/screen_manager.h"

namespace meadowlex {

using namespace tarsel;

// ---- constants ----

namespace {

constexpr int16_t kShadowPercent = 50;
constexpr int16_t kDisabledPercent = 75;
// A menu button's shadow is 3 scale steps below and right, 2 when pressed; a
// button with its own font stands higher: 5, and 4 when the stylus is over it.
constexpr int kMenuShadow = 3;
constexpr int kMenuPressedShadow = 2;
constexpr int kFontShadow = 5;
constexpr int kFontPressedShadow = 4;

// ---- internal helpers ----

bool validSlot(int slot) { return slot >= 0 && slot < kButtonSlotCount; }

ButtonSlot& slotRecord(int slot) { return screenManager().buttons[slot]; }

// First tile image of a kind, or -1 for an unknown kind.
int32_t tileBase(uint8_t kind) {
  const ScreenManager& m = screenManager();
  if (kind == BUTTON_MENU) return m.imageIds[IMAGE_ID_BUTTON];
  if (kind == BUTTON_OWN_FONT) return m.imageIds[IMAGE_ID_FONT_BUTTON];
  return -1;
}

// Geometry of a button: left edge, tile size; false when its base tile is missing.
struct ButtonBox {
  int32_t base;
  int32_t left;
  int32_t tileWidth;
  int32_t tileHeight;
};

bool buttonBox(const ButtonSlot& b, ButtonBox& box) {
  box.base = tileBase(b.kind);
  if (box.base < 0 || !isImageValid(static_cast<uint32_t>(box.base))) return false;
  box.tileWidth = imageWidth(static_cast<uint32_t>(box.base));
  box.tileHeight = imageHeight(static_cast<uint32_t>(box.base));
  box.left = b.x - (box.tileWidth * b.tiles) / 2;
  return true;
}

// Strictly inside: the stylus on the left or top edge is not over it.
bool pointerInside(const ButtonSlot& b, const ButtonBox& box) {
  const int32_t px = pointerX();
  const int32_t py = pointerY();
  return px > box.left && px < box.left + box.tileWidth * b.tiles && py > b.y && py < b.y + box.tileHeight;
}

// Tile image of position k: left end, right end (k above 0), middle otherwise.
uint32_t tileOf(const ButtonSlot& b, const ButtonBox& box, int k) {
  if (k == 0) return static_cast<uint32_t>(box.base);
  if (k == b.tiles - 1) return static_cast<uint32_t>(box.base + 2);
  return static_cast<uint32_t>(box.base + 1);
}

void drawShadowAndFace(const ButtonSlot& b, const ButtonBox& box, int shadow, int face) {
  for (int k = 0; k < b.tiles; ++k) {
    const uint32_t tile = tileOf(b, box, k);
    const int32_t x = box.left + box.tileWidth * k;
    drawImage(tile, x + shadow, b.y + shadow, DRAW_ALPHA | DRAW_SILHOUETTE, colourBlack(), kShadowPercent);
    drawImage(tile, x + face, b.y + face, DRAW_ALPHA, colourWhite(), -1);
  }
}

void drawLabel(const ButtonSlot& b, const ButtonBox& box, int face, uint8_t textFlags) {
  const int32_t y = b.y + face + (box.tileHeight - lineHeight()) / 2;
  drawText(b.x + face, y, b.text, textFlags, colourWhite(), -1);
}

// Draws a menu button; true when it counts as hit (pressed and usable or not).
bool drawMenuButton(const ButtonSlot& b) {
  if ((b.flags & BUTTON_HIDDEN) != 0) return false;
  ButtonBox box;
  if (!buttonBox(b, box)) return false;
  const int s = screenManager().uiScale;
  const bool disabled = (b.flags & BUTTON_DISABLED) != 0;
  const bool pressed = pointerInside(b, box) || disabled;
  const int face = pressed ? s : 0;
  if (disabled) {
    for (int k = 0; k < b.tiles; ++k) {
      drawImage(tileOf(b, box, k), box.left + box.tileWidth * k + s, b.y + s, DRAW_BLEND, colourBlack(),
                kDisabledPercent);
    }
    drawLabel(b, box, face, TEXT_CENTRE | TEXT_BLEND);
  } else {
    drawShadowAndFace(b, box, s * (pressed ? kMenuPressedShadow : kMenuShadow), face);
    drawLabel(b, box, face, TEXT_CENTRE | TEXT_SHADOW);
  }
  return pressed;
}

// Draws a button with its own font (its flags are not looked at); true when
// the stylus is over it.
bool drawFontButton(const ButtonSlot& b) {
  ButtonBox box;
  if (!buttonBox(b, box)) return false;
  const int s = screenManager().uiScale;
  const bool over = pointerInside(b, box);
  const int face = over ? s : 0;
  drawShadowAndFace(b, box, s * (over ? kFontPressedShadow : kFontShadow), face);
  const uint32_t previous = currentFontIndex();
  if (b.font != previous) selectFont(b.font);
  drawLabel(b, box, face, TEXT_CENTRE | TEXT_SHADOW);
  selectFont(previous);
  return over;
}

bool define(int slot, int16_t x, int16_t y, int16_t tiles, const char* text, uint8_t flags, uint8_t kind) {
  if (!validSlot(slot)) return false;
  ButtonSlot& b = slotRecord(slot);
  b.inUse = 1;
  b.x = x;
  b.y = y;
  b.tiles = tiles;
  b.kind = kind;
  setButtonText(slot, text);
  b.flags = flags;
  return true;
}

}  // namespace

// ---- operations ----

bool defineButton(int slot, int16_t x, int16_t y, int16_t tiles, const char* text, uint8_t flags) {
  return define(slot, x, y, tiles, text, flags, BUTTON_MENU);
}

bool defineFontButton(int slot, int16_t x, int16_t y, int16_t tiles, const char* text, uint8_t flags) {
  return define(slot, x, y, tiles, text, flags, BUTTON_OWN_FONT);
}

void setButtonText(int slot, const char* text) {
  if (!validSlot(slot)) return;
  char* out = slotRecord(slot).text;
  size_t length = text != nullptr ? strnlen(text, kButtonTextCapacity - 1) : 0;
  std::memcpy(out, text != nullptr ? text : "", length);
  out[length] = '\0';
}

void setButtonFlags(int slot, uint8_t flags) {
  if (validSlot(slot)) slotRecord(slot).flags = flags;
}

void clearButton(int slot) {
  if (!validSlot(slot)) return;
  slotRecord(slot).inUse = 0;
  slotRecord(slot).font = 0;
}

void resetButtons() {
  for (int slot = 0; slot < kButtonSlotCount; ++slot) clearButton(slot);
}

int16_t updateButtons() {
  nextKeyEvent();  // every call takes one key event
  int16_t hit = kNoButton;
  for (int slot = 0; slot < kButtonSlotCount; ++slot) {
    const ButtonSlot& b = slotRecord(slot);
    if (b.inUse == 0) continue;
    bool reported = false;
    if (b.kind == BUTTON_MENU) reported = drawMenuButton(b);
    if (b.kind == BUTTON_OWN_FONT) reported = drawFontButton(b);
    // A later slot overrides an earlier one.
    if (reported && (b.flags & (BUTTON_DISABLED | BUTTON_HIDDEN)) == 0) hit = static_cast<int16_t>(slot);
  }
  return hit;
}

int16_t releasedButton(int16_t hit) {
  const InputEvent event = nextPointerEvent();
  return event.kind == EVENT_RELEASE && event.code == 0 ? hit : kNoButton;
}

bool pointerOverButton(int slot) {
  if (!validSlot(slot) || slotRecord(slot).inUse == 0) return false;
  ButtonBox box;
  return buttonBox(slotRecord(slot), box) && pointerInside(slotRecord(slot), box);
}

bool buttonCentre(int slot, int& x, int& y) {
  if (!validSlot(slot) || slotRecord(slot).inUse == 0) return false;
  const ButtonSlot& b = slotRecord(slot);
  ButtonBox box;
  const int32_t tileHeight = buttonBox(b, box) ? box.tileHeight : 0;
  x = b.x;
  y = b.y + tileHeight / 2;
  return true;
}

const ButtonSlot* buttonSlot(int slot) { return validSlot(slot) ? &slotRecord(slot) : nullptr; }

}  // namespace meadowlex
