// The application's lifecycle: start-up, window procedure, message pump, main
// loop with frame pacing, and the release sequence. This is the only engine
// file that calls the game's hooks, through the record the program installed.
#include "app/lifecycle.h"

#include <cstdlib>

#include "app/application.h"
#include "app/game_hooks.h"
#include "app/input.h"
#include "app/touch.h"
#include "audio/sound.h"
#include "gfx/display.h"
#include "platform/platform.h"
#include "storage/files.h"
#include "storage/memory.h"

namespace tarsel {

namespace {

constexpr const char* kDefaultTitle = "Tarsel Application";
constexpr const char* kDefaultClassName = "TarselApp";
constexpr uint32_t kSystemKey = 0x5B;
constexpr int16_t kSmallScreenWidth = 240;
constexpr int16_t kSmallScreenHeight = 320;

struct LifecycleState {
  bool running = true;
  bool engineStarted = false;
  bool assetsLoaded = false;
  bool released = false;
  bool exitHandlerRegistered = false;
  uint64_t frameCount = 0;
  Message lastMessage;
};

LifecycleState life;

// Installed by the program's entry; a lifecycle reset keeps them.
struct HookState {
  GameHooks hooks;
};

HookState installed;

// Runs at process exit, after the entry returned: releases what the normal
// path left started.
void releaseAtExit() {
  if (!life.engineStarted) return;
  stopDevices();
  releaseApplication();
}

void closeApplication() {
  stopDevices();
  destroyApplicationWindow();
  life.running = false;
}

// Pointer messages carry x in the low and y in the high 16 bits, signed; the
// pointer stays on the logical screen of the moment.
void movePointerFrom(int32_t lParam) {
  uint32_t bits = static_cast<uint32_t>(lParam);
  setPointerBounds(screenWidth(), screenHeight());
  pointerMoved(static_cast<int16_t>(bits & 0xFFFF), static_cast<int16_t>(bits >> 16));
}

bool failStartup() {
  stopDevices();
  destroyApplicationWindow();
  releaseApplication();
  return false;
}

}  // namespace

bool startApplication() {
  if (host() == nullptr) return false;
  if (!life.exitHandlerRegistered) {
    std::atexit(releaseAtExit);
    life.exitHandlerRegistered = true;
  }
  setAppNames(kDefaultTitle, kDefaultClassName);
  initialiseHostState();
  startTimeBase();
  if (installed.hooks.configure != nullptr) installed.hooks.configure();
  life.engineStarted = true;
  memoryStartup();
  if (soundEnabled()) openSound();  // a silent game is fine
  if (!initGraphics()) return failStartup();
  if (regionCount() > 0) allocateRegions();  // a failed table just stays absent
  if (installed.hooks.loadAssets != nullptr && !installed.hooks.loadAssets()) return failStartup();
  life.assetsLoaded = true;
  return true;
}

void stopDevices() {
  if (!life.engineStarted) return;
  shutdownGraphics();
  closeSound();
  life.engineStarted = false;
}

void releaseApplication() {
  if (life.released) return;
  life.released = true;
  // Before the assets loaded the game's state is not the stored state, so
  // saving it would overwrite the player's files with defaults.
  if (installed.hooks.exit != nullptr && life.assetsLoaded) installed.hooks.exit();
  freeRegions();
  closeAllFiles();
  releaseAllBlocks();
  memoryShutdown();
  platform().shutdown();
}

int32_t windowProc(uint32_t id, uint32_t wParam, int32_t lParam) {
  switch (id) {
    case WM_DESTROY:
      host()->postMessage(Message{WM_QUIT, 0, 0});
      return 0;
    case WM_SETFOCUS:
      setWindowActive(true);
      host()->resumeDisplay();
      return 0;
    case WM_KILLFOCUS:
      setWindowActive(false);
      host()->suspendDisplay();
      return 0;
    case WM_PAINT:
      present();
      return 0;
    case WM_CLOSE:
    case WM_APP_CLOSE:
      closeApplication();
      return 0;
    case WM_KEYDOWN:
      keyDown(wParam);
      return 0;
    case WM_KEYUP:
      // On a screen smaller than 240 x 320 releasing the left system key closes the game.
      if (screenPixelHeight() < kSmallScreenHeight && screenPixelWidth() < kSmallScreenWidth &&
          wParam == kSystemKey)
        closeApplication();
      keyUp(wParam);
      return 0;
    case WM_CHAR:
      characterTyped(wParam & 0xFF);
      return 0;
    case WM_MOUSEMOVE:
      movePointerFrom(lParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      movePointerFrom(lParam);
      pointerDown(id == WM_LBUTTONDOWN ? 0 : 1);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      movePointerFrom(lParam);
      pointerUp(id == WM_LBUTTONUP ? 0 : 1);
      return 0;
    default:
      return 0;  // default processing: nothing to do on this platform
  }
}

bool pumpMessage() {
  if (!life.running || host() == nullptr) return false;
  Message message;
  if (!host()->peekMessage(message)) return false;
  life.lastMessage = message;
  windowProc(message.id, message.wParam, message.lParam);
  return true;
}

void frameTick() {
  if (!life.running) return;
  uint32_t t0 = elapsedMs();
  beginSection(0, "!MainThread");
  if (installed.hooks.frame != nullptr) installed.hooks.frame();
  ++life.frameCount;
  int32_t elapsed = static_cast<int32_t>(elapsedMs() - t0);
  while (framePeriod() > elapsed) {
    beginSection(1, "!MainThreadSync");
    elapsed = static_cast<int32_t>(elapsedMs() - t0);
  }
}

bool mainLoopPass() {
  if (!life.running) return false;
  if (pumpMessage()) return life.running;
  soundTick();
  frameTick();
  return life.running;
}

void runMainLoop() {
  while (life.running) mainLoopPass();
  stopDevices();
  releaseApplication();
}

int runApplication() {
  if (!startApplication()) return 0;
  runMainLoop();
  return static_cast<int>(life.lastMessage.wParam);
}

void installGameHooks(const GameHooks& hooks) { installed.hooks = hooks; }

void setExitHook(ExitHook hook) { installed.hooks.exit = hook; }

bool running() { return life.running; }

bool engineStarted() { return life.engineStarted; }

bool assetsLoaded() { return life.assetsLoaded; }

uint64_t frameCount() { return life.frameCount; }

Message lastMessage() { return life.lastMessage; }

void resetLifecycleState() {
  bool registered = life.exitHandlerRegistered;
  life = LifecycleState{};
  life.exitHandlerRegistered = registered;
}

}  // namespace tarsel
