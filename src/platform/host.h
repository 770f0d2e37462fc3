// The host: everything Tarsel needs from the machine it runs on.
//
// The engine was written against a handheld's window system, its game display
// interface and its wave-output device. On Linux one small interface stands in
// for all three, with two implementations picked at start: the SDL2 host (a real
// window, mouse, keyboard and audio device) and the headless host (a virtual
// clock, an in-memory frame buffer, scripted messages and a recorded sound log).
//
// The engine reaches the host only through `host()`. Exactly one host is
// installed at a time; installing another replaces it (tests do this freely).
#pragma once

#include <cstdint>
#include <string>

namespace tarsel {

// Window message numbers understood by the window procedure.
enum MessageId : uint32_t {
  WM_DESTROY = 2,
  WM_SETFOCUS = 7,
  WM_KILLFOCUS = 8,
  WM_PAINT = 15,
  WM_CLOSE = 16,
  WM_QUIT = 18,
  WM_QUERYNEWPALETTE = 783,
  WM_KEYDOWN = 256,
  WM_KEYUP = 257,
  WM_CHAR = 258,
  WM_MOUSEMOVE = 512,
  WM_LBUTTONDOWN = 513,
  WM_LBUTTONUP = 514,
  WM_RBUTTONDOWN = 516,
  WM_RBUTTONUP = 517,
  WM_APP_FULLSCREEN = 1022,  // the host switched fullscreen on (wParam 1) or off (0)
  WM_APP_CLOSE = 1023,  // one below the user range: closes like WM_CLOSE
};

// One queued window message. Pointer messages pack x in the low and y in the
// high 16 bits of lParam, both signed.
struct Message {
  uint32_t id = 0;
  uint32_t wParam = 0;
  int32_t lParam = 0;
};

constexpr int32_t packPointer(int x, int y) {
  return static_cast<int32_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

// Display format flags of DisplayProperties::ffFormat.
enum DisplayFormat : uint32_t {
  DISPLAY_555 = 0x40,
  DISPLAY_565 = 0x80,
  DISPLAY_888 = 0x100,
};

// The device frame buffer as the display reports it. Pitches are in bytes and
// may be negative (rotated or mirrored buffers).
struct DisplayProperties {
  uint32_t cxWidth = 0;
  uint32_t cyHeight = 0;
  int32_t cbxPitch = 0;
  int32_t cbyPitch = 0;
  int32_t cBPP = 0;
  uint32_t ffFormat = 0;
};

// PCM format of the wave-output device.
struct WaveFormat {
  uint16_t formatTag = 1;
  uint16_t channels = 1;
  uint32_t samplesPerSec = 22050;
  uint32_t avgBytesPerSec = 44100;
  uint16_t blockAlign = 2;
  uint16_t bitsPerSample = 16;
};

// Wave device capability bits (WaveCaps::support).
enum WaveSupport : uint32_t {
  WAVECAPS_VOLUME = 4,
  WAVECAPS_LRVOLUME = 8,
};

// Device id of the wave mapper: "any device that can play this format".
constexpr int kWaveMapper = -1;

class Host {
 public:
  virtual ~Host() = default;

  // --- time ---
  // Milliseconds since some fixed origin; wraps at 2^32.
  virtual uint32_t tickCount() = 0;
  // Blocks for ms milliseconds (the headless host advances its clock instead).
  virtual void sleep(uint32_t ms) = 0;

  // --- system ---
  // Size of the physical screen in pixels (width when wide is true).
  virtual int screenMetric(bool wide) = 0;
  // Full path of the running executable ("" when unknown).
  virtual std::string executablePath() = 0;

  // --- window and messages ---
  // True when another copy of the program already runs; that copy is brought
  // to the front.
  virtual bool findRunningInstance(const char* className, const char* title) = 0;
  // Creates and shows the application window of the logical screen size.
  virtual bool createWindow(const char* className, const char* title, int width, int height) = 0;
  virtual void destroyWindow() = 0;
  // Takes the oldest pending message; false when none is pending.
  virtual bool peekMessage(Message& out) = 0;
  // Appends a message to the window's queue.
  virtual void postMessage(const Message& message) = 0;
  // Shows the window fullscreen or as a window; false when the host cannot
  // (the window stays as it was). A switch the player makes on the host's
  // own keys is posted as WM_APP_FULLSCREEN; this call posts nothing.
  virtual bool setFullscreen(bool) { return false; }
  // True while the window is fullscreen.
  virtual bool fullscreen() const { return false; }

  // --- display ---
  // Opens the frame buffer full screen; false when it cannot be used.
  virtual bool openDisplay() = 0;
  virtual DisplayProperties displayProperties() = 0;
  // Address of pixel (0, 0) of the frame buffer, or null.
  virtual uint8_t* beginDraw() = 0;
  // Ends access; the frame is shown.
  virtual void endDraw() = 0;
  virtual void suspendDisplay() = 0;
  virtual void resumeDisplay() = 0;
  virtual void closeDisplay() = 0;

  // --- wave output ---
  virtual int waveDeviceCount() = 0;
  // Opens device id (kWaveMapper for any) in format; false when refused.
  virtual bool waveOpen(int device, const WaveFormat& format) = 0;
  // Capability bits of the open device (WaveSupport); false when unknown.
  virtual bool waveCaps(uint32_t& support) = 0;
  // Queues a whole clip for playback; false when the device refuses.
  virtual bool waveWrite(const uint8_t* data, uint32_t bytes) = 0;
  // Stops playback and drops everything queued.
  virtual bool waveReset() = 0;
  // Device volume: left in the low 16 bits, right in the high 16 bits.
  virtual bool waveSetVolume(uint32_t volume) = 0;
  // Stops playback and releases the open device (nothing when none is open).
  virtual void waveClose() {}
};

// The installed host. Null before one is installed.
Host* host();
// Installs h as the host (not owned); null uninstalls.
void setHost(Host* h);

}  // namespace tarsel
