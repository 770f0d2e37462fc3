// The application frame's shared state: time base, frame pacing parameters,
// names, program folder, focus and the application window.
#include "app/application.h"

#include <cstring>
#include <string>

#include "platform/host.h"
#include "platform/platform.h"

namespace tarsel {

namespace {

constexpr uint32_t kLongestSleepMs = 300000;
constexpr int32_t kPacingDividend = 950;
constexpr int32_t kStoppedFramePeriod = 2000;
constexpr uint16_t kStoppedFrameRate = 2;
constexpr int32_t kDefaultFramePeriod = 15;
constexpr uint16_t kDefaultFrameRate = 65;

struct ApplicationState {
  bool windowActive = false;
  bool windowOpen = false;
  bool otherInstance = false;
  uint32_t startTick = 0;
  int32_t framePeriod = kDefaultFramePeriod;
  uint16_t frameRate = kDefaultFrameRate;
  char programDirectory[kProgramDirectoryCapacity] = "";
  char appTitle[kAppTitleCapacity] = "";
  char appClassName[kAppClassNameCapacity] = "";
  int16_t screenPixelWidth = 0;
  int16_t screenPixelHeight = 0;
};

ApplicationState app;

// Copies text into target when it is shorter than capacity; else no change.
void copyBounded(char* target, size_t capacity, const char* text) {
  if (text == nullptr) return;
  size_t length = strnlen(text, capacity);
  if (length >= capacity) return;
  std::memcpy(target, text, length + 1);
}

int16_t clampMetric(int value) {
  if (value < 0) return 0;
  return static_cast<int16_t>(value > INT16_MAX ? INT16_MAX : value);
}

// The executable's folder: the path cut after its last separator, searched
// from the end down to the second character; a path with no separator there
// stays whole. A folder that does not fit the capacity is left empty.
void readProgramDirectory(const std::string& path) {
  std::string folder = path;
  for (size_t i = path.size(); i-- > 1;) {
    if (path[i] == '/') {
      folder = path.substr(0, i + 1);
      break;
    }
  }
  app.programDirectory[0] = '\0';
  copyBounded(app.programDirectory, sizeof app.programDirectory, folder.c_str());
}

}  // namespace

uint32_t elapsedMs() { return platform().tickCount() - app.startTick; }

uint32_t elapsedSeconds() { return elapsedMs() / 1000; }

void sleepMs(uint32_t ms) {
  if (ms < kLongestSleepMs) platform().sleep(ms);
}

void beginSection(int32_t sleepFirstMs, const char* label) {
  if (sleepFirstMs > 0) sleepMs(static_cast<uint32_t>(sleepFirstMs));
  platform().sectionBegin(label);
}

void endSection() { platform().sectionEnd(); }

void setFrameRate(uint16_t rate) {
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

void setAppNames(const char* title, const char* className) {
  copyBounded(app.appTitle, sizeof app.appTitle, title);
  copyBounded(app.appClassName, sizeof app.appClassName, className);
}

const char* appTitle() { return app.appTitle; }

const char* appClassName() { return app.appClassName; }

void requestQuit() {
  if (host() != nullptr) host()->postMessage(Message{WM_CLOSE, 0, 0});
}

const char* programDirectory() { return app.programDirectory; }

bool setProgramDirectory(const char* path) {
  if (path == nullptr) return false;
  size_t length = strnlen(path, kProgramDirectoryCapacity);
  if (length + 1 >= kProgramDirectoryCapacity) return false;
  std::memcpy(app.programDirectory, path, length + 1);
  if (length > 0 && path[length - 1] != '/') {
    app.programDirectory[length] = '/';
    app.programDirectory[length + 1] = '\0';
  }
  return true;
}

bool windowActive() { return app.windowActive; }

void setWindowActive(bool active) { app.windowActive = active; }

int16_t screenPixelWidth() { return app.screenPixelWidth; }

int16_t screenPixelHeight() { return app.screenPixelHeight; }

void initialiseHostState() {
  app.windowActive = true;
  Host* h = host();
  if (h == nullptr) return;
  app.screenPixelWidth = clampMetric(h->screenMetric(true));
  app.screenPixelHeight = clampMetric(h->screenMetric(false));
  readProgramDirectory(h->executablePath());
}

void startTimeBase() { app.startTick = platform().tickCount(); }

bool createApplicationWindow(int width, int height) {
  Host* h = host();
  if (h == nullptr || app.windowOpen) return false;
  if (h->findRunningInstance(app.appClassName, app.appTitle)) {
    app.otherInstance = true;
    return false;
  }
  if (!h->createWindow(app.appClassName, app.appTitle, width, height)) return false;
  app.windowOpen = true;
  return true;
}

bool otherInstanceFound() { return app.otherInstance; }

bool applicationWindowOpen() { return app.windowOpen; }

void destroyApplicationWindow() {
  if (!app.windowOpen) return;
  app.windowOpen = false;
  if (host() != nullptr) host()->destroyWindow();
}

void resetApplicationState() { app = ApplicationState{}; }

}  // namespace tarsel
