// The program entry of the browser build: the page's options, the browser
// host, the game's hooks handed to the engine, the player's files in the
// browser's storage, and the main loop on the browser's animation frames.
//
// The page passes "--virtual-clock" for tests: time then passes only while a
// script line (`wait MS`, sent through meadowlex_web_script) runs frames, as
// under the headless host, and no frame runs by itself.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "app/application.h"
#include "app/game_hooks.h"
#include "app/lifecycle.h"
#include "app/script.h"
#include "audio/sound.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/web/web_host.h"
#include "shell/game_hooks.h"
#include "shell/state_dump.h"
#include "storage/files.h"

namespace meadowlex {

namespace {

using tarsel::WebHost;

// ---- constants ----

// The IndexedDB-backed folder of the player's files, and the program's path
// in the page's file system (the build preloads the data to /meadowlex/data).
constexpr const char* kSaveMount = "/saves";
constexpr const char* kPlayerFolder = "/saves/";
constexpr const char* kProgramPath = "/meadowlex/meadowlex";
constexpr const char* kVirtualClockOption = "--virtual-clock";
constexpr int kExitStartFailed = 1;

// ---- module state ----

struct WebProgram {
  WebHost* host = nullptr;
  bool started = false;
  bool finished = false;
  bool flushWanted = false;  // a file changed since the last flush
  uint32_t frameDue = 0;     // elapsedMs at which the next frame may run
  std::string reply;         // the last text handed to the page
};

WebProgram web;

// ---- internal helpers ----

void wantFlush() { web.flushWanted = true; }

// The game's configuration, then the player's files in the browser's
// storage in place of the program folder's data/.
void configureForThePage() {
  gameConfigure();
  tarsel::setSaveDirectory(kPlayerFolder);
}

void flushIfWanted() {
  if (!web.flushWanted) return;
  web.flushWanted = false;
  WebHost::flushSaveFolder();
}

// Ends the run as the desktop's main loop does (devices closed, the exit
// hook saves), writes the files back and lets the page say so. A page that
// is being left writes them in one committed step: the full flush first
// reads what is stored, and would be lost with the page.
void finish(bool leavingPage) {
  if (web.finished) return;
  web.finished = true;
  if (!web.host->virtualClock()) emscripten_cancel_main_loop();
  tarsel::stopDevices();
  tarsel::releaseApplication();
  if (leavingPage) {
    web.flushWanted = false;
    WebHost::flushSaveFolderNow();
  } else {
    flushIfWanted();
  }
  WebHost::showClosed(static_cast<int>(tarsel::lastMessage().wParam));
}

// One animation frame: every pending message, then one game frame once it is
// due. The due time moves on by one frame period, so a 60 Hz display still
// gets the game's own rate (two frames in three animation frames at 40 a
// second); after a stall the schedule starts again rather than catching up.
void animationFrame() {
  while (tarsel::pumpMessage()) {
  }
  if (tarsel::running() && web.host->pageVisible()) {
    const uint32_t now = tarsel::elapsedMs();
    const int32_t late = static_cast<int32_t>(now - web.frameDue);
    if (late >= 0) {
      const uint32_t period = static_cast<uint32_t>(tarsel::framePeriod());
      web.frameDue = late >= static_cast<int32_t>(period) ? now + period : web.frameDue + period;
      tarsel::soundTick();
      tarsel::runFrame();
    }
  }
  web.host->paint();
  flushIfWanted();
  if (!tarsel::running()) finish(false);
}

// Leaving the page closes the game the way closing its window does, so a
// game in progress and the settings are saved.
const char* pageUnloading(int, const void*, void*) {
  if (web.started && !web.finished) {
    tarsel::requestQuit();
    while (tarsel::pumpMessage()) {
    }
    finish(true);
  }
  return nullptr;  // no question to the player
}

void startGame(int storageRead) {
  if (storageRead == 0)
    std::fprintf(stderr, "meadowlex: the browser's storage could not be read; scores and settings last only while the page is open\n");
  tarsel::GameHooks hooks = kGameHooks;
  hooks.configure = configureForThePage;
  tarsel::installGameHooks(hooks);
  tarsel::setHost(web.host);
  tarsel::setFileChangeHook(wantFlush);
  if (!tarsel::startApplication()) {
    std::fprintf(stderr, "meadowlex: start-up failed (display or game data could not be loaded)\n");
    web.finished = true;
    WebHost::showClosed(kExitStartFailed);
    return;
  }
  web.started = true;
  web.host->paint();
  flushIfWanted();
  emscripten_set_beforeunload_callback(nullptr, pageUnloading);
  if (!web.host->virtualClock()) emscripten_set_main_loop(animationFrame, 0, false);
}

}  // namespace

}  // namespace meadowlex

using meadowlex::web;

// Runs one script line against the game (with the virtual clock only);
// returns "" when it ran, else the error.
extern "C" EMSCRIPTEN_KEEPALIVE const char* meadowlex_web_script(const char* line) {
  web.reply.clear();
  if (!web.started || web.finished) {
    web.reply = "the game is not running";
  } else if (!web.host->virtualClock()) {
    web.reply = "scripts need the virtual clock";
  } else if (!tarsel::runScriptLine(line != nullptr ? line : "", web.reply) && web.reply.empty()) {
    web.reply = "the line failed";
  }
  if (web.started && !web.finished) web.host->paint();
  meadowlex::flushIfWanted();
  if (web.started && !tarsel::running()) meadowlex::finish(false);
  return web.reply.c_str();
}

// The state snapshot as JSON ("" while the game is not running).
extern "C" EMSCRIPTEN_KEEPALIVE const char* meadowlex_web_state() {
  web.reply.clear();
  if (web.started && !web.finished) {
    std::ostringstream out;
    meadowlex::writeStateJson(out);
    web.reply = out.str();
  }
  return web.reply.c_str();
}

// Frames run since start-up.
extern "C" EMSCRIPTEN_KEEPALIVE double meadowlex_web_frames() { return static_cast<double>(tarsel::frameCount()); }

int main(int argc, char** argv) {
  tarsel::WebHostOptions options;
  options.executablePath = meadowlex::kProgramPath;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], meadowlex::kVirtualClockOption) == 0) options.virtualClock = true;
    else std::fprintf(stderr, "meadowlex: ignoring unknown page option '%s'\n", argv[i]);
  }
  static tarsel::WebHost host(options);
  web.host = &host;
  tarsel::WebHost::mountSaveFolder(meadowlex::kSaveMount, meadowlex::startGame);
  return 0;
}
