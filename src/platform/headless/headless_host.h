// The headless host: no window and no device. Its clock is virtual and
// advances only when the program sleeps or a script waits, so every run is
// exactly repeatable. The frame buffer lives in memory with configurable
// pitches (negative pitches stand for rotated or mirrored devices); messages
// are injected by tests and scripts; the wave device records every open,
// write, reset and volume change with the virtual time in a sound log.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/host.h"

namespace tarsel {

// One entry of the headless sound log.
struct SoundLogEntry {
  enum Kind { OPEN, WRITE, RESET, VOLUME };
  Kind kind = OPEN;
  uint32_t time = 0;            // virtual tick count of the call
  uint32_t value = 0;           // OPEN: sample rate; WRITE: bytes; VOLUME: volume
  std::vector<uint8_t> data;    // WRITE: the clip's bytes
};

class HeadlessHost : public Host {
 public:
  HeadlessHost();

  // --- configuration (before use) ---
  void setTickCount(uint32_t ticks) { clock_ = ticks; }
  void setScreenMetrics(int width, int height);
  void setExecutablePath(const std::string& path) { executablePath_ = path; }
  void setOtherInstanceRunning(bool running) { otherInstance_ = running; }
  void setWindowCreationFails(bool fails) { windowFails_ = fails; }
  void setDisplayOpenFails(bool fails) { displayFails_ = fails; }
  // Frame buffer geometry: pixel and row pitch in bytes (either may be
  // negative), bits per pixel and format flags. False (unchanged) when a
  // size is not positive, above 4096, or a pitch cannot hold a pixel.
  bool setFrameBuffer(int width, int height, int32_t pixelPitch, int32_t rowPitch,
                      int32_t bitsPerPixel = 16, uint32_t format = DISPLAY_565);
  void setWaveDeviceCount(int count) { waveDevices_ = count; }
  void setWaveOpenFails(bool fails) { waveOpenFails_ = fails; }
  void setWaveSupport(uint32_t support) { waveSupport_ = support; }

  // --- scripted use and inspection ---
  // Advances the virtual clock by ms (a scripted wait).
  void advance(uint32_t ms) { clock_ += ms; }
  // Total virtual time slept through sleep().
  uint64_t sleptMs() const { return slept_; }
  // Number of sleep() calls.
  uint64_t sleepCalls() const { return sleepCalls_; }
  size_t pendingMessages() const { return queue_.size(); }
  bool windowOpen() const { return windowOpen_; }
  bool displayOpen() const { return displayOpen_; }
  bool displaySuspended() const { return suspended_; }
  uint64_t endDrawCount() const { return endDraws_; }
  std::string windowClassName() const { return className_; }
  std::string windowTitle() const { return title_; }
  int windowWidth() const { return windowWidth_; }
  int windowHeight() const { return windowHeight_; }
  // 16-bit pixel (x, y) of the frame buffer as the display would show it; 0
  // outside the buffer.
  uint16_t pixelAt(int x, int y) const;
  const std::vector<SoundLogEntry>& soundLog() const { return soundLog_; }
  void clearSoundLog() { soundLog_.clear(); }
  // Volume last set on the device.
  uint32_t waveVolume() const { return volume_; }
  bool waveDeviceOpen() const { return waveOpen_; }

  // --- Host ---
  uint32_t tickCount() override { return clock_; }
  void sleep(uint32_t ms) override;
  int screenMetric(bool wide) override { return wide ? screenWidth_ : screenHeight_; }
  std::string executablePath() override { return executablePath_; }
  bool findRunningInstance(const char* className, const char* title) override;
  bool createWindow(const char* className, const char* title, int width, int height) override;
  void destroyWindow() override;
  bool peekMessage(Message& out) override;
  void postMessage(const Message& message) override;
  bool openDisplay() override;
  DisplayProperties displayProperties() override { return properties_; }
  uint8_t* beginDraw() override;
  void endDraw() override;
  void suspendDisplay() override { suspended_ = true; }
  void resumeDisplay() override { suspended_ = false; }
  void closeDisplay() override { displayOpen_ = false; }
  int waveDeviceCount() override { return waveDevices_; }
  bool waveOpen(int device, const WaveFormat& format) override;
  bool waveCaps(uint32_t& support) override;
  bool waveWrite(const uint8_t* data, uint32_t bytes) override;
  bool waveReset() override;
  bool waveSetVolume(uint32_t volume) override;
  void waveClose() override { waveOpen_ = false; }

 private:
  void record(SoundLogEntry::Kind kind, uint32_t value, const uint8_t* data = nullptr, uint32_t bytes = 0);

  uint32_t clock_ = 0;
  uint64_t slept_ = 0;
  uint64_t sleepCalls_ = 0;
  int screenWidth_ = 240;
  int screenHeight_ = 320;
  std::string executablePath_ = "/opt/tarsel/app";
  bool otherInstance_ = false;
  bool windowFails_ = false;
  bool displayFails_ = false;
  bool windowOpen_ = false;
  bool displayOpen_ = false;
  bool suspended_ = false;
  std::string className_;
  std::string title_;
  int windowWidth_ = 0;
  int windowHeight_ = 0;
  std::deque<Message> queue_;
  DisplayProperties properties_;
  std::vector<uint8_t> frame_;
  size_t origin_ = 0;  // byte offset of pixel (0, 0) inside frame_
  uint64_t endDraws_ = 0;
  int waveDevices_ = 1;
  bool waveOpenFails_ = false;
  bool waveOpen_ = false;
  uint32_t waveSupport_ = WAVECAPS_VOLUME | WAVECAPS_LRVOLUME;
  uint32_t volume_ = 0xFFFFFFFFu;
  std::vector<SoundLogEntry> soundLog_;
};

}  // namespace tarsel
