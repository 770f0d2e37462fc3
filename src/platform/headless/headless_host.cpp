// The headless host: virtual clock, in-memory frame buffer, injected
// messages and a recorded wave device.
#include "platform/headless/headless_host.h"

#include <algorithm>
#include <cstdlib>

#include "platform/startup_problems.h"

namespace tarsel {

namespace {

// setFrameBuffer rejects any width or height above this.
constexpr int kMaxFrameSide = 4096;
// postMessage drops messages once the queue holds this many.
constexpr size_t kMaxQueuedMessages = 100000;

// Smallest and largest byte offset of any pixel of a side-length run.
void offsetRange(int count, int32_t pitch, int64_t& low, int64_t& high) {
  // A pitch may be negative, so the last pixel of a run can lie before the first. low and high
  // accumulate across both axes: 240 pixels at pitch 2 add 478 to high, and 320 rows at pitch -480
  // subtract 153120 from low.
  int64_t last = static_cast<int64_t>(count - 1) * pitch;
  low += std::min<int64_t>(0, last);
  high += std::max<int64_t>(0, last);
}

}  // namespace

// Starts with a 240 x 320 frame, 2-byte pixel pitch and 480-byte rows.
HeadlessHost::HeadlessHost() { setFrameBuffer(240, 320, 2, 480); }

void HeadlessHost::setScreenMetrics(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

bool HeadlessHost::setFrameBuffer(int width, int height, int32_t pixelPitch, int32_t rowPitch,
                                  int32_t bitsPerPixel, uint32_t format) {
  if (width <= 0 || height <= 0 || width > kMaxFrameSide || height > kMaxFrameSide) return false;
  // Bits are rounded up to whole bytes, with at least one: 16 gives 2, 12 gives 2 and 0 gives 1.
  int32_t bytesPerPixel = std::max(1, (bitsPerPixel + 7) / 8);
  if (std::abs(pixelPitch) < bytesPerPixel || std::abs(rowPitch) < bytesPerPixel) return false;
  int64_t low = 0;
  int64_t high = 0;
  offsetRange(width, pixelPitch, low, high);
  offsetRange(height, rowPitch, low, high);
  // The span from low to high, plus room for the last pixel and at least 2 bytes for pixelAt's
  // two-byte read. For the default frame that is 153598 + 2 = 153600 bytes.
  frame_.assign(static_cast<size_t>(high - low + std::max(bytesPerPixel, 2)), 0);
  // Byte index of pixel (0,0). With negative pitches it is -low, so every pixel's offset from here
  // stays within the buffer.
  origin_ = static_cast<size_t>(-low);
  properties_ = DisplayProperties{static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                  pixelPitch, rowPitch, bitsPerPixel, format};
  return true;
}

// Reads two bytes little-endian. Coordinates outside the frame return 0, which cannot be told
// apart from a zero pixel.
uint16_t HeadlessHost::pixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= static_cast<int>(properties_.cxWidth) ||
      y >= static_cast<int>(properties_.cyHeight))
    return 0;
  int64_t offset = static_cast<int64_t>(origin_) + static_cast<int64_t>(x) * properties_.cbxPitch +
                   static_cast<int64_t>(y) * properties_.cbyPitch;
  if (offset < 0 || offset + 1 >= static_cast<int64_t>(frame_.size())) return 0;
  return static_cast<uint16_t>(frame_[offset] | (frame_[offset + 1] << 8));
}

void HeadlessHost::sleep(uint32_t ms) {
  // Sleeping is what advances the virtual clock. slept_ totals the requested ms and sleepCalls_
  // counts the calls.
  clock_ += ms;
  slept_ += ms;
  ++sleepCalls_;
}

bool HeadlessHost::findRunningInstance(const char*, const char*) { return otherInstance_; }

bool HeadlessHost::createWindow(const char* className, const char* title, int width, int height) {
  // A second create while a window is open fails without noting a startup problem.
  if (windowOpen_) return false;
  if (windowFails_) {
    noteStartupProblem("the window could not be created (the headless host was told to fail)");
    return false;
  }
  className_ = className != nullptr ? className : "";
  title_ = title != nullptr ? title : "";
  windowWidth_ = width;
  windowHeight_ = height;
  windowOpen_ = true;
  return true;
}

void HeadlessHost::destroyWindow() {
  if (!windowOpen_) return;
  windowOpen_ = false;
  // Clearing windowOpen_ first means WM_DESTROY is queued once per window, for the message loop to
  // see.
  postMessage(Message{WM_DESTROY, 0, 0});
}

bool HeadlessHost::peekMessage(Message& out) {
  if (queue_.empty()) return false;
  out = queue_.front();
  queue_.pop_front();
  return true;
}

void HeadlessHost::postMessage(const Message& message) {
  // A runaway producer cannot grow the queue without bound.
  if (queue_.size() < kMaxQueuedMessages) queue_.push_back(message);
}

bool HeadlessHost::setFullscreen(bool on) {
  if (!windowOpen_) return false;
  fullscreen_ = on;
  return true;
}

bool HeadlessHost::openDisplay() {
  if (displayFails_) {
    noteStartupProblem("the display could not be opened (the headless host was told to fail)");
    return false;
  }
  displayOpen_ = true;
  suspended_ = false;
  return true;
}

uint8_t* HeadlessHost::beginDraw() {
  // Returns the address of pixel (0,0), not the buffer's start. Negative pitches write to bytes
  // before it.
  if (!displayOpen_ || frame_.empty()) return nullptr;
  return frame_.data() + origin_;
}

void HeadlessHost::endDraw() { ++endDraws_; }

bool HeadlessHost::waveOpen(int device, const WaveFormat& format) {
  // Accepted devices run from kWaveMapper up to waveDevices_ - 1, and there must be at least one
  // device.
  if (waveOpenFails_ || waveDevices_ <= 0 || device >= waveDevices_ || device < kWaveMapper) return false;
  waveOpen_ = true;
  record(SoundLogEntry::OPEN, format.samplesPerSec);
  return true;
}

bool HeadlessHost::waveCaps(uint32_t& support) {
  if (!waveOpen_) return false;
  support = waveSupport_;
  return true;
}

bool HeadlessHost::waveWrite(const uint8_t* data, uint32_t bytes) {
  if (!waveOpen_ || data == nullptr) return false;
  record(SoundLogEntry::WRITE, bytes, data, bytes);
  return true;
}

bool HeadlessHost::waveReset() {
  if (!waveOpen_) return false;
  record(SoundLogEntry::RESET, 0);
  return true;
}

bool HeadlessHost::waveSetVolume(uint32_t volume) {
  if (!waveOpen_) return false;
  volume_ = volume;
  record(SoundLogEntry::VOLUME, volume);
  return true;
}

void HeadlessHost::record(SoundLogEntry::Kind kind, uint32_t value, const uint8_t* data, uint32_t bytes) {
  SoundLogEntry entry;
  entry.kind = kind;
  // Entries are stamped with the virtual clock, so tests can see when each sound call happened
  // relative to sleeps.
  entry.time = clock_;
  entry.value = value;
  if (data != nullptr) entry.data.assign(data, data + bytes);
  soundLog_.push_back(std::move(entry));
}

}  // namespace tarsel
