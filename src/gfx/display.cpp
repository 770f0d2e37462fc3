// Display output and screen modes: graphics start-up and shutdown, the logical
// screen mode, the pixel format read from the display, and presentation of
// slot 0 into the host's frame buffer.
#include "gfx/display.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/pack.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/startup_problems.h"
#include "platform/window.h"
#include "storage/memory.h"

namespace tarsel {

// ---------------------------------------------------------------- constants

namespace {

// Time given to the device to finish the frame in flight before closing it.
constexpr uint32_t kCloseDelayMs = 200;
// The display must offer at least this many bits per pixel.
constexpr int32_t kMinDisplayBits = 15;

// Format types handed to setPixelFormat.
constexpr uint8_t kType555 = 1;
constexpr uint8_t kType565 = 5;
constexpr uint8_t kType888 = 9;
constexpr uint8_t kType8888 = 11;

// ---------------------------------------------------------------- module state

struct DisplayState {
  uint16_t width = 320;
  uint16_t height = 240;
  uint8_t bits = 8;
  uint8_t mode = DISPLAY_WINDOWED;
  bool open = false;        // start-up opened the display and built the screen
  bool presenting = false;  // present copies only while set
  bool deviceOpen = false;  // the host display is open (ours to close)
  uint8_t formatType = 0;   // type chosen from the display's properties
  DisplayProperties properties{};
};

DisplayState display;

// ---------------------------------------------------------------- internal helpers

void closeDevice() {
  if (display.deviceOpen && host() != nullptr) host()->closeDisplay();
  display.deviceOpen = false;
}

// Stops presenting and lets the frame in flight finish before the device closes.
void stopPresenting() {
  if (display.presenting) {
    display.presenting = false;
    sleepMs(kCloseDelayMs);
  }
  closeDevice();
}

// Opens the host display and checks its depth.
bool openDevice() {
  if (host() == nullptr || !host()->openDisplay()) return false;
  display.deviceOpen = true;
  display.properties = host()->displayProperties();
  if (display.properties.cBPP < kMinDisplayBits) {
    noteStartupProblem("the display could not be used: it shows %d bits per pixel, fewer than %d",
                       display.properties.cBPP, kMinDisplayBits);
    closeDevice();
    return false;
  }
  return true;
}

// The format type for the display's properties, 0 when unsupported.
uint8_t formatTypeFor(const DisplayProperties& p) {
  if (p.ffFormat & DISPLAY_565) return kType565;
  if (p.ffFormat & DISPLAY_555) return kType555;
  if (p.ffFormat & DISPLAY_888) {
    if (p.cBPP == 24) return kType888;
    if (p.cBPP == 32) return kType8888;
  }
  return 0;
}

// Picks the pixel format and checks that the frame buffer can be reached.
bool readDisplayFormat() {
  display.properties = host()->displayProperties();
  const uint8_t type = formatTypeFor(display.properties);
  if (type == 0 || !setPixelFormat(type)) {
    noteStartupProblem("the display could not be used: its pixel format (flags 0x%x, %d bits per pixel) is not supported",
                       display.properties.ffFormat, display.properties.cBPP);
    return false;
  }
  display.formatType = type;
  if (host()->beginDraw() == nullptr) {
    noteStartupProblem("the display could not be used: its frame buffer cannot be reached");
    return false;
  }
  host()->endDraw();
  return true;
}

// Makes slot 0 the logical screen and the target, cleared and presented.
bool buildScreen() {
  setStandardColours();
  const ImageSlot* screen = imageSlot(0);
  const uint8_t bytes = static_cast<uint8_t>((display.bits + 1) / 8);
  if (screen == nullptr || screen->width != display.width || screen->height != display.height ||
      screen->bytesPerPixel != bytes) {
    if (!createImage(0, display.width, display.height, display.bits)) {
      noteStartupProblem("the %u x %u screen image at %u bits per pixel could not be made (out of memory?)",
                         display.width, display.height, display.bits);
      return false;
    }
  }
  setTarget(0);
  fillImage(0, clearColour(), 0);
  present();
  return true;
}

// Reads the display format, starts presenting and builds the screen.
bool startScreen() {
  if (!readDisplayFormat()) {
    closeDevice();
    return false;
  }
  display.open = true;
  display.presenting = true;
  return buildScreen();
}

// Rebuilds the screen of an open display in the stored mode, keeping the
// picture when the new screen has the same byte count.
bool rebuildScreen() {
  const ImageSlot* old = imageSlot(0);
  uint8_t* saved = nullptr;
  int32_t savedBytes = 0;
  if (old != nullptr) {
    saved = static_cast<uint8_t*>(allocBlock(static_cast<uint32_t>(old->pixelBytes), 0));
    if (saved != nullptr) {
      std::memcpy(saved, old->pixels, static_cast<size_t>(old->pixelBytes));
      savedBytes = old->pixelBytes;
    }
  }
  stopPresenting();
  const bool ok = openDevice() && startScreen();
  const ImageSlot* screen = imageSlot(0);
  if (ok && saved != nullptr && screen != nullptr && screen->pixelBytes == savedBytes) {
    std::memcpy(screen->pixels, saved, static_cast<size_t>(savedBytes));
  }
  freeBlock(saved);
  return ok;
}

// Full-range red, green, blue of a screen pixel for 24- and 32-bit devices.
uint32_t deviceRgb(Colour pixel) {
  uint8_t r, g, b;
  expandRgb(pixel, formatId(), r, g, b);
  return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

void storeDevicePixel(uint8_t* at, Colour pixel, int deviceBytes) {
  if (deviceBytes == 2) {
    std::memcpy(at, &pixel, 2);
    return;
  }
  const uint32_t rgb = deviceRgb(pixel);
  at[0] = static_cast<uint8_t>(rgb);
  at[1] = static_cast<uint8_t>(rgb >> 8);
  at[2] = static_cast<uint8_t>(rgb >> 16);
  if (deviceBytes == 4) at[3] = 0xFF;
}

// Copies a w x h block of 16-bit pixels (rows stride pixels apart) to the
// device with byte pitches px, py.
void copyWithPitches(const uint16_t* source, size_t stride, int w, int h, uint8_t* target, ptrdiff_t px,
                     ptrdiff_t py, int deviceBytes) {
  const size_t rowBytes = size_t(w) * 2;
  const bool wordRows = deviceBytes == 2 && px == 2;
  if (wordRows && size_t(w) == stride && py == ptrdiff_t(rowBytes)) {
    std::memcpy(target, source, rowBytes * h);
    return;
  }
  for (int y = 0; y < h; ++y) {
    uint8_t* row = target + py * y;
    const uint16_t* from = source + stride * y;
    if (wordRows) {
      std::memcpy(row, from, rowBytes);
      continue;
    }
    for (int x = 0; x < w; ++x) storeDevicePixel(row + px * x, from[x], deviceBytes);
  }
}

int deviceBytesFor(uint8_t type) {
  if (type == kType888) return 3;
  if (type == kType8888) return 4;
  return 2;
}

// Pitch of a 16-bit device, rounded down to even (toward minus infinity).
ptrdiff_t evenPitch(int32_t pitch) { return ptrdiff_t(pitch) - (pitch & 1); }

}  // namespace

// ---------------------------------------------------------------- operations

bool setScreenMode(uint16_t width, uint16_t height, uint8_t bits, uint8_t mode) {
  const bool sameSize = width == display.width && height == display.height && bits == display.bits;
  if (display.open && sameSize && (mode == SCREEN_MODE_KEEP || mode == display.mode)) return true;
  if (mode == SCREEN_MODE_TOGGLE) {
    display.mode = display.mode == DISPLAY_FULLSCREEN ? DISPLAY_WINDOWED : DISPLAY_FULLSCREEN;
  } else if (mode != SCREEN_MODE_KEEP) {
    display.mode = mode;
  }
  display.width = width;
  display.height = height;
  display.bits = bits;
  if (!display.open) return true;
  return rebuildScreen();
}

bool initGraphics() {
  if (!allocateImageTable() || !allocateFontTable()) {
    noteStartupProblem("out of memory: the image and font tables could not be made");
    return false;
  }
  selectFont(0);
  display.mode = DISPLAY_FULLSCREEN;
  if (host() == nullptr || !createApplicationWindow(display.width, display.height)) return false;
  if (!openDevice()) return false;
  return startScreen();
}

void shutdownGraphics() {
  stopPresenting();
  freeFontTable();
  freeAllImages();
  resetPackState();
  display.open = false;
}

void present() {
  if (!display.presenting || !windowActive() || host() == nullptr) return;
  uint8_t* target = host()->beginDraw();
  const ImageSlot* screen = imageSlot(0);
  if (target != nullptr && screen != nullptr && screen->bytesPerPixel == 2) {
    // Only the part that exists in both the screen and the device is copied,
    // so a device smaller than the logical screen is never written past.
    const DisplayProperties& p = display.properties;
    const uint32_t w = std::min<uint32_t>({display.width, screen->width, p.cxWidth});
    const uint32_t h = std::min<uint32_t>({display.height, screen->height, p.cyHeight});
    const int deviceBytes = deviceBytesFor(display.formatType);
    const bool wordDevice = deviceBytes == 2;
    const ptrdiff_t px = wordDevice ? evenPitch(p.cbxPitch) : p.cbxPitch;
    const ptrdiff_t py = wordDevice ? evenPitch(p.cbyPitch) : p.cbyPitch;
    if (w > 0 && h > 0) {
      copyWithPitches(reinterpret_cast<const uint16_t*>(screen->pixels), screen->width, int(w), int(h), target,
                      px, py, deviceBytes);
    }
  }
  host()->endDraw();
}

uint16_t screenWidth() { return display.width; }
uint16_t screenHeight() { return display.height; }
uint8_t screenBits() { return display.bits; }
uint8_t displayMode() { return display.mode; }
bool displayOpen() { return display.open; }
bool presenting() { return display.presenting; }

void resetDisplayState() { display = DisplayState{}; }

}  // namespace tarsel
