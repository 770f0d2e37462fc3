// The application frame's shared state: frame pacing parameters and the
// physical screen size; host initialisation.
#include "app/application.h"

#include "platform/host.h"

namespace tarsel {

namespace {

// The frame period is this divided by the rate, in whole milliseconds: rate 60 gives 950 / 60 = 15
// ms.
constexpr int32_t kPacingDividend = 950;
constexpr int32_t kStoppedFramePeriod = 2000;
constexpr uint16_t kStoppedFrameRate = 2;
constexpr int32_t kDefaultFramePeriod = 15;
constexpr uint16_t kDefaultFrameRate = 65;

struct ApplicationState {
  int32_t framePeriod = kDefaultFramePeriod;
  uint16_t frameRate = kDefaultFrameRate;
  int16_t screenPixelWidth = 0;
  int16_t screenPixelHeight = 0;
};

ApplicationState app;

// Host metrics are stored as int16_t, so negatives become 0 and anything above 32767 becomes 32767
// rather than wrapping.
int16_t clampMetric(int value) {
  if (value < 0) return 0;
  return static_cast<int16_t>(value > INT16_MAX ? INT16_MAX : value);
}

}  // namespace

void setFrameRate(uint16_t rate) {
  // Rate 0 takes fixed values instead of dividing by zero: 2000 ms per frame, reported as rate 2.
  if (rate == 0) {
    app.framePeriod = kStoppedFramePeriod;
    app.frameRate = kStoppedFrameRate;
    return;
  }
  app.framePeriod = kPacingDividend / rate;
  app.frameRate = rate;
}

int32_t framePeriod() { return app.framePeriod; }

uint16_t frameRate() { return app.frameRate; }

void requestQuit() {
  if (host() != nullptr) host()->postMessage(Message{WM_CLOSE, 0, 0});
}

int16_t screenPixelWidth() { return app.screenPixelWidth; }

int16_t screenPixelHeight() { return app.screenPixelHeight; }

void initialiseHostState() {
  // Focus is set even without a host; in that case the screen size stays 0 and the program folder
  // is untouched.
  setWindowActive(true);
  Host* h = host();
  if (h == nullptr) return;
  app.screenPixelWidth = clampMetric(h->screenMetric(true));
  app.screenPixelHeight = clampMetric(h->screenMetric(false));
  takeProgramDirectoryFrom(h->executablePath());
}

void resetApplicationState() {
  // Assigning a fresh record restores period 15 ms, rate 65 and a zero screen size.
  app = ApplicationState{};
  resetClock();
  resetWindowState();
  resetProgramFolder();
}

}  // namespace tarsel
