// The browser host: the game in a web page, built with Emscripten. The
// logical screen is a canvas whose backing store has the logical size and
// which the page shows scaled by the largest whole number of device pixels
// that fits, with crisp (pixelated) pixels. Mouse and touch on the canvas are
// the stylus, the keyboard gives the desktop host's virtual keys and the
// characters typed, window focus and page visibility are the focus messages.
// The frame buffer is a 16-bit 5-6-5 buffer owned here; the last frame ended
// is expanded to RGBA and put on the canvas once per animation frame (the
// page shows no more often than that). WebAudio stands behind the wave-output
// operations: clips play one after another at the device volume, and nothing
// plays until the page's first tap or key lets the browser start sound.
//
// Time: the page's clock, or with a virtual clock (tests) a count that only
// sleeping advances, as under the headless host. Sleeping cannot block in a
// page, so on the real clock it returns at once and the program paces frames
// from the browser's animation frames.
//
// The player's files live in a folder backed by the browser's IndexedDB
// (Emscripten's IDBFS): mountSaveFolder reads it in before start-up and
// flushSaveFolder writes changes back.
//
// Only built by Emscripten; elsewhere this file and its source are empty.
#pragma once

#if defined(__EMSCRIPTEN__)

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/host.h"

struct EmscriptenMouseEvent;
struct EmscriptenKeyboardEvent;
struct EmscriptenTouchEvent;
struct EmscriptenFocusEvent;
struct EmscriptenUiEvent;
struct EmscriptenVisibilityChangeEvent;

namespace tarsel {

struct WebHostOptions {
  bool virtualClock = false;          // time passes only when the program sleeps
  std::string canvas = "#screen";     // CSS selector of the page's canvas
  std::string executablePath;         // the program's path; its folder holds data/
};

class WebHost : public Host {
 public:
  explicit WebHost(const WebHostOptions& options);
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // Mounts the IndexedDB-backed folder (created when missing) and reads its
  // files in; ready(true) is called once they are there, ready(false) when
  // the browser's storage could not be read (the folder then starts empty
  // and lives only as long as the page).
  static void mountSaveFolder(const char* folder, void (*ready)(int ok));
  // Writes the mounted folder's changes back to IndexedDB; a flush asked for
  // while one is running follows it.
  static void flushSaveFolder();
  // Queues every file of the folder for IndexedDB before returning, for a
  // page that is being left (a full flush could not finish in time).
  static void flushSaveFolderNow();
  // Tells the page that the game has closed (the page then says so).
  static void showClosed(int exitCode);

  bool virtualClock() const { return options_.virtualClock; }
  // True while the page is shown (not a hidden tab or a minimised window).
  bool pageVisible() const { return visible_; }
  // Puts the last frame ended on the canvas, unless it is there already;
  // the program calls this once per animation frame and after a script.
  void paint();

  uint32_t tickCount() override;
  void sleep(uint32_t ms) override;
  int screenMetric(bool wide) override;
  std::string executablePath() override { return options_.executablePath; }
  // Pages of one site may be open in several tabs; each runs its own copy.
  bool findRunningInstance(const char*, const char*) override { return false; }
  bool createWindow(const char* className, const char* title, int width, int height) override;
  void destroyWindow() override;
  bool peekMessage(Message& out) override;
  void postMessage(const Message& message) override;
  bool openDisplay() override;
  DisplayProperties displayProperties() override;
  uint8_t* beginDraw() override;
  void endDraw() override;
  void suspendDisplay() override { suspended_ = true; }
  void resumeDisplay() override { suspended_ = false; }
  void closeDisplay() override { displayOpen_ = false; }
  int waveDeviceCount() override;
  bool waveOpen(int device, const WaveFormat& format) override;
  bool waveCaps(uint32_t& support) override;
  bool waveWrite(const uint8_t* data, uint32_t bytes) override;
  bool waveReset() override;
  bool waveSetVolume(uint32_t volume) override;
  void waveClose() override;

 private:
  static int onMouse(int type, const EmscriptenMouseEvent* event, void* self);
  static int onTouch(int type, const EmscriptenTouchEvent* event, void* self);
  static int onKey(int type, const EmscriptenKeyboardEvent* event, void* self);
  static int onFocus(int type, const EmscriptenFocusEvent* event, void* self);
  static int onVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
  static int onResize(int type, const EmscriptenUiEvent* event, void* self);
  void listen(bool on);
  void fitCanvas();
  void postPointer(uint32_t id, double clientX, double clientY);
  bool handleMouse(int type, const EmscriptenMouseEvent& event);
  bool handleKey(int type, const EmscriptenKeyboardEvent& event);
  void setActive(bool focused, bool visible);

  WebHostOptions options_;
  bool windowOpen_ = false;
  int width_ = 0;
  int height_ = 0;
  bool displayOpen_ = false;
  bool suspended_ = false;
  bool unpainted_ = false;      // a frame ended since the last paint
  bool focused_ = true;
  bool visible_ = true;
  uint32_t buttonsHeld_ = 0;     // bit 0 left, bit 1 right, pressed on the canvas
  long touchId_ = -1;            // the touch that is the stylus, -1 for none
  uint32_t clock_ = 0;           // the virtual clock
  std::vector<uint16_t> frame_;
  std::vector<uint8_t> rgba_;
  std::deque<Message> queue_;
  bool audioOpen_ = false;
  WaveFormat audioFormat_;
  uint32_t volume_ = 0xFFFFFFFFu;
};

}  // namespace tarsel

#endif  // __EMSCRIPTEN__
