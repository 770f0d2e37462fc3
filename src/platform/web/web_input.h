// The browser host's translations that need no browser: DOM key names to the
// virtual-key codes of the desktop host, the character a key press types, a
// page point to the logical screen, and the 5-6-5 frame to the canvas's
// RGBA bytes. Plain functions of their arguments, so the native tests run
// them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarsel {

// Where the canvas's pixels lie on the page, in client (CSS) pixels: the
// content box after any border, padding and CSS scaling.
struct CanvasBox {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

// Virtual-key code for a DOM key event (key: the key value such as "a",
// "Enter", "ArrowLeft", "F5"; code: the physical key such as "Digit1"), the
// same codes the desktop host delivers; 0 when the key has none. Letters
// come from the key value (any case), digits from the key value or, when a
// layout shifts them, from the digit-row or keypad code.
uint32_t virtualKeyForDomKey(const char* key, const char* code);
// The character a key press types into a text entry: the key value when it
// is one character from 32 to 255 other than 127, 8 for Backspace and 13 for
// Enter; -1 when it types nothing (names such as "Shift", characters beyond
// Latin-1, or a Control or Meta chord without AltGr).
int32_t typedCharacter(const char* key, bool control, bool alt, bool meta);
// The logical screen point under client point (x, y) on a canvas showing a
// logicalWidth x logicalHeight screen in box; false when the box is empty.
// Points outside the canvas map outside the screen (negative or past its
// size), bounded to the 16-bit range of pointer messages.
bool logicalPoint(const CanvasBox& box, double x, double y, int logicalWidth, int logicalHeight,
                  int& logicalX, int& logicalY);
// Expands count 5-6-5 pixels into RGBA bytes (4 * count), each channel
// filled by bit replication (white stays 255) and alpha 255.
void expandFrameToRgba(const uint16_t* pixels, size_t count, uint8_t* rgba);
// The largest whole number of device pixels per logical pixel at which a
// logicalWidth x logicalHeight screen fits a page of pageWidth x pageHeight
// CSS pixels at devicePixelRatio; at least 1.
int canvasDeviceScale(double pageWidth, double pageHeight, double devicePixelRatio, int logicalWidth,
                      int logicalHeight);

}  // namespace tarsel
