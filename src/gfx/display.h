// Display output and screen modes.
//
// Graphics start-up builds the slot table and the font table, creates the
// application window, opens the host's display, picks the pixel format from
// the display's properties and makes slot 0 the screen: a back buffer of the
// logical size (the game uses 240 x 320 at 16 bits). Every frame is drawn into
// slot 0 and `present` copies it into the host's frame buffer with the
// buffer's pitches, which may be negative (rotated or mirrored devices); 24-
// and 32-bit frame buffers get a per-pixel conversion from the 16-bit screen.
#pragma once

#include <cstdint>

namespace tarsel {

// Values of displayMode.
constexpr uint8_t DISPLAY_WINDOWED = 1;
constexpr uint8_t DISPLAY_FULLSCREEN = 2;
// setScreenMode mode argument: keep the current mode / toggle it.
constexpr uint8_t SCREEN_MODE_KEEP = 0;
constexpr uint8_t SCREEN_MODE_TOGGLE = 4;

// Stores the logical screen mode; on an open display rebuilds (and reopens) it.
// False when the rebuild fails.
bool setScreenMode(uint16_t width, uint16_t height, uint8_t bits, uint8_t mode);
// Builds slot and font tables, window, display and screen; false on any failure.
bool initGraphics();
// Stops presenting, closes the display, frees the fonts and all images.
void shutdownGraphics();
// Copies slot 0 into the device frame buffer while presenting and active.
void present();

uint16_t screenWidth();
uint16_t screenHeight();
// Depth of slot 0 and default depth of loaded images.
uint8_t screenBits();
uint8_t displayMode();
bool displayOpen();
bool presenting();

// Back to the start-up defaults (tests); does not touch the host.
void resetDisplayState();

}  // namespace tarsel
