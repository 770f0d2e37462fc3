// The SDL2 host: the desktop game. The logical screen is shown in a
// resizable window scaled by an integer factor with nearest-neighbour
// filtering; F11 or Alt+Enter toggles fullscreen and tells the engine with a
// WM_APP_FULLSCREEN message. The window shows the icon of a PNG file, read
// with libpng. Mouse, keyboard, text,
// focus and close arrive as window messages in logical coordinates (the
// renderer's logical size maps them). The frame buffer is a 16-bit 5-6-5
// buffer of the logical size owned here and uploaded to a streaming texture
// when a draw ends. One SDL audio device stands behind the wave-output
// operations; clips are queued at the device volume. A lock file enforces
// the single-instance rule.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/host.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace tarsel {

struct SdlHostOptions {
  int scale = 0;            // window scale factor; 0 picks one from the display
  bool fullscreen = false;  // start fullscreen
  std::string executablePath;  // reported program path; "" reads /proc/self/exe
  std::string lockDirectory;   // folder of the lock file; "" is the temp folder
  std::string iconPath;        // PNG shown as the window's icon; "" for none
};

// The largest icon the host reads, in pixels each way.
constexpr int kMaxWindowIconSize = 512;

// Reads the PNG file at path as 8-bit RGBA rows; false (pixels emptied) when
// it cannot be read or is larger than kMaxWindowIconSize either way.
bool readIconPixels(const std::string& path, int& width, int& height, std::vector<uint8_t>& pixels);

// Largest integer factor at which height fits 85 % of displayHeight, at
// least 2.
int defaultWindowScale(int height, int displayHeight);
// Virtual-key code for an SDL key code, or 0 when the key has none.
uint32_t virtualKeyForSdlKey(int32_t sdlKey);

class SdlHost : public Host {
 public:
  explicit SdlHost(const SdlHostOptions& options);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // The window's scale factor (0 before the window exists).
  int windowScale() const { return scale_; }
  // Size of the window's drawable area in pixels (0 before it exists).
  void windowSize(int& width, int& height) const;
  // SDL id of the window (0 before it exists).
  uint32_t windowId() const;
  // Turns fullscreen on or off as the player's keys do, and posts the
  // switch as WM_APP_FULLSCREEN.
  void toggleFullscreen();

  uint32_t tickCount() override;
  void sleep(uint32_t ms) override;
  int screenMetric(bool wide) override;
  std::string executablePath() override;
  bool findRunningInstance(const char* className, const char* title) override;
  bool createWindow(const char* className, const char* title, int width, int height) override;
  void destroyWindow() override;
  bool peekMessage(Message& out) override;
  void postMessage(const Message& message) override;
  bool setFullscreen(bool on) override;
  bool fullscreen() const override { return fullscreen_; }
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
  bool ensureVideo();
  void showIcon();
  void pollEvents();
  void translateEvent(const SDL_Event& event);
  void translateKey(const SDL_Event& event, bool down);
  void translateText(const char* text);

  SdlHostOptions options_;
  bool videoReady_ = false;
  std::string videoError_;  // why video could not start; it is not tried again
  int lockFd_ = -1;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int scale_ = 0;
  bool fullscreen_ = false;
  bool displayOpen_ = false;
  bool suspended_ = false;
  std::vector<uint16_t> frame_;
  std::deque<Message> queue_;
  uint32_t audioDevice_ = 0;
  WaveFormat audioFormat_;
  uint32_t volume_ = 0xFFFFFFFFu;
  std::vector<uint8_t> scratch_;
};

}  // namespace tarsel
