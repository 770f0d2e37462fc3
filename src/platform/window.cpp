// The application window: names, single-instance check, creation and focus.
#include "platform/window.h"

#include <cstring>

#include "platform/host.h"

namespace tarsel {

namespace {

// The one record behind every function in this file; resetWindowState replaces it whole, and
// otherInstance stays set after a failed check until then.
struct WindowState {
  bool active = false;
  bool open = false;
  bool otherInstance = false;
  char title[kAppTitleCapacity] = "";
  char className[kAppClassNameCapacity] = "";
};

WindowState window;

// Copies text into target when it is shorter than capacity; else no change.
void copyBounded(char* target, size_t capacity, const char* text) {
  if (text == nullptr) return;
  // strnlen reads at most capacity bytes, and a length equal to capacity leaves no room for the
  // terminator: with the title's capacity of 50, a 49-character title is copied and a 50-character
  // one is ignored.
  size_t length = strnlen(text, capacity);
  if (length >= capacity) return;
  std::memcpy(target, text, length + 1);
}

}  // namespace

void setAppNames(const char* title, const char* className) {
  copyBounded(window.title, sizeof window.title, title);
  copyBounded(window.className, sizeof window.className, className);
}

const char* appTitle() { return window.title; }

const char* appClassName() { return window.className; }

bool createApplicationWindow(int width, int height) {
  Host* h = host();
  // An open window makes a second call fail before the instance check runs.
  if (h == nullptr || window.open) return false;
  // Uses whatever names setAppNames stored before this call.
  if (h->findRunningInstance(window.className, window.title)) {
    window.otherInstance = true;
    return false;
  }
  if (!h->createWindow(window.className, window.title, width, height)) return false;
  window.open = true;
  return true;
}

bool otherInstanceFound() { return window.otherInstance; }

bool applicationWindowOpen() { return window.open; }

void destroyApplicationWindow() {
  if (!window.open) return;
  window.open = false;
  if (host() != nullptr) host()->destroyWindow();
}

bool windowActive() { return window.active; }

void setWindowActive(bool active) { window.active = active; }

void resetWindowState() { window = WindowState{}; }

}  // namespace tarsel
