#include "shell/screen_manager.h"

#include "app/input.h"
#include "app/touch.h"
#include "game/assets.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "storage/memory.h"

namespace meadowlex {

// ---- constants ----

namespace {

// Display names by id (diagnostics only; no screen shows them). Id 5 has no
// screen and id 10 no entry.
constexpr const char* kScreenNames[] = {"In Game",    "Paused Mode", "In-Game Menu", "Choose Level",
                                        "Title",      nullptr,       "Game Intro",   "Hi-Scores",
                                        "GameOver",   "Instructions"};
constexpr int kScreenNameCount = sizeof kScreenNames / sizeof kScreenNames[0];

constexpr uint16_t kInitialLayoutWidth = 240;
constexpr uint16_t kInitialLayoutHeight = 240;
constexpr uint16_t kInitialLayoutDepth = 16;
// The snapshot is drawn translucent over the whole frame, without a colour key.
constexpr uint8_t kFadeDrawMode = tarsel::DRAW_BLEND | tarsel::DRAW_OPAQUE;

// ---- module state ----

// The manager is a static object: built before the entry runs (the score
// storage is allocated then) and destroyed after the program ends.
struct ManagerHolder {
  ScreenManager manager;
  ManagerHolder();
  ~ManagerHolder();
};

ManagerHolder holder;

// ---- internal helpers ----

ScreenManager constructedManager(HighScoreEntry* storage) {
  ScreenManager m{};
  m.currentScreen = SCREEN_TITLE;
  m.previousScreen = SCREEN_TITLE;
  m.screenArg = 0;
  m.layoutWidth = kInitialLayoutWidth;
  m.layoutHeight = kInitialLayoutHeight;
  m.layoutDepth = kInitialLayoutDepth;
  m.uiScale = 1;
  m.featureFlags = 0;
  m.captureRequested = false;
  m.transitionLevel = kTransitionStart;
  for (int32_t& id : m.imageIds) id = -1;
  for (int32_t& id : m.soundIds) id = -1;
  m.highScores.entries = storage;
  m.highScores.tableSize = storage != nullptr ? kMaxScoreTableSize : 0;
  m.keyboardShift = 1;
  return m;
}

// The storage block, kept through the release sweep: the manager frees it.
HighScoreEntry* allocateScoreStorage() {
  void* block = tarsel::allocBlock(sizeof(HighScoreEntry) * kScoreStorageEntries, tarsel::MEM_KEEP | tarsel::MEM_ZERO);
  return static_cast<HighScoreEntry*>(block);
}

// The storage block when it is still a live block of the memory manager
// (tests may sweep every block away).
bool storageAlive(const HighScoreEntry* entries) {
  return entries != nullptr && tarsel::blockSize(entries) == sizeof(HighScoreEntry) * kScoreStorageEntries;
}

ManagerHolder::ManagerHolder() : manager(constructedManager(allocateScoreStorage())) { clearScoreStorage(); }

ManagerHolder::~ManagerHolder() {
  if (storageAlive(manager.highScores.entries)) {
    clearScoreStorage();
    tarsel::freeBlock(manager.highScores.entries);
  }
  manager.highScores.entries = nullptr;
  manager.highScores.tableSize = 0;
}

uint32_t snapshotSlot() { return static_cast<uint32_t>(holder.manager.imageIds[IMAGE_ID_SNAPSHOT]); }

// Creates the snapshot image, black, when its slot holds none.
void ensureSnapshot() {
  const ScreenManager& m = holder.manager;
  if (m.imageIds[IMAGE_ID_SNAPSHOT] < 0) return;
  const uint32_t slot = snapshotSlot();
  if (tarsel::isImageValid(slot)) return;
  if (tarsel::createImage(slot, m.layoutWidth, m.layoutHeight, static_cast<uint8_t>(m.layoutDepth))) {
    tarsel::fillImage(slot, tarsel::colourBlack(), 0);
  }
}

}  // namespace

// ---- operations ----

ScreenManager& screenManager() { return holder.manager; }

const char* screenDisplayName(uint8_t id) { return id < kScreenNameCount ? kScreenNames[id] : nullptr; }

void installScreen(uint8_t id, ScreenEnterFn enter, ScreenFrameFn frame) {
  if (id >= kScreenCount) return;
  holder.manager.enterHandlers[id] = enter;
  holder.manager.frameHandlers[id] = frame;
}

bool switchScreen(uint8_t id, uint8_t arg, bool onlyIfAccepted) {
  ScreenManager& m = holder.manager;
  tarsel::clearKeyEvents();
  tarsel::clearPointerEvents();
  tarsel::disableAllRegions();
  resetButtons();
  if (id >= kScreenCount || m.enterHandlers[id] == nullptr) return false;
  m.previousScreen = m.currentScreen;
  m.screenArg = arg;
  // The handler runs while currentScreen still names the screen being left.
  const bool accepted = m.enterHandlers[id](arg);
  if (accepted || !onlyIfAccepted) m.currentScreen = id;
  return true;
}

bool gotoInGame(uint8_t arg) { return switchScreen(SCREEN_IN_GAME, arg, false); }
bool gotoPaused(uint8_t arg) { return switchScreen(SCREEN_PAUSED, arg, true); }
bool gotoInGameMenu(uint8_t arg) { return switchScreen(SCREEN_IN_GAME_MENU, arg, true); }
bool gotoChooseLevel(uint8_t arg) { return switchScreen(SCREEN_CHOOSE_LEVEL, arg, false); }
bool gotoTitle(uint8_t arg) { return switchScreen(SCREEN_TITLE, arg, false); }
bool gotoGameIntro(uint8_t arg) { return switchScreen(SCREEN_GAME_INTRO, arg, false); }
bool gotoHiScores(uint8_t arg) { return switchScreen(SCREEN_HI_SCORES, arg, false); }
bool gotoGameOver(uint8_t arg) { return switchScreen(SCREEN_GAME_OVER, arg, false); }
bool gotoInstructions(uint8_t arg) { return switchScreen(SCREEN_INSTRUCTIONS, arg, false); }
bool gotoOptions(uint8_t arg) { return switchScreen(SCREEN_OPTIONS, arg, false); }

bool goBack() {
  const ScreenManager& m = holder.manager;
  return switchScreen(m.previousScreen, m.screenArg, false);
}

void setCurrentScreen(uint8_t id) { holder.manager.currentScreen = id; }

void startTransition() {
  ensureSnapshot();
  holder.manager.captureRequested = true;
}

void resumeGame() {
  startTransition();
  setCurrentScreen(SCREEN_IN_GAME);
}

void setLayout(uint16_t width, uint16_t height, uint16_t depth, uint16_t scale) {
  ScreenManager& m = holder.manager;
  m.layoutWidth = width;
  m.layoutHeight = height;
  m.layoutDepth = depth;
  m.uiScale = scale;
}

void setImageId(int index, int32_t slot) {
  if (index >= 0 && index < kImageIdCount) holder.manager.imageIds[index] = slot;
}

void setSoundId(int index, int32_t sound) {
  if (index >= 0 && index < kSoundIdCount) holder.manager.soundIds[index] = sound;
}

void setFeatureFlags(uint8_t flags) { holder.manager.featureFlags = flags; }

void frameStep() {
  ScreenManager& m = holder.manager;
  if (m.currentScreen < kScreenCount && m.frameHandlers[m.currentScreen] != nullptr) {
    m.frameHandlers[m.currentScreen]();
  }
  if (m.captureRequested) {
    // The picture now in the frame buffer is the last one of the old screen.
    ensureSnapshot();
    if (m.imageIds[IMAGE_ID_SNAPSHOT] >= 0) tarsel::copyImage(SLOT_FRAME, snapshotSlot(), 0);
    m.transitionLevel = kTransitionStart;
    m.captureRequested = false;
  } else if (m.transitionLevel > 0) {
    ensureSnapshot();
    if (m.imageIds[IMAGE_ID_SNAPSHOT] >= 0) {
      tarsel::drawImage(snapshotSlot(), 0, 0, kFadeDrawMode, tarsel::colourBlack(),
                        static_cast<int16_t>(100 - m.transitionLevel));
    }
    // 90, 71, 56, 44, ...: quick at first, then slow; gone after 15 frames.
    m.transitionLevel = m.transitionLevel - m.transitionLevel / 5 - 1;
  }
}

void resetScreenManager() {
  ScreenManager& m = holder.manager;
  HighScoreEntry* storage = m.highScores.entries;
  if (storageAlive(storage)) {
    clearScoreStorage();  // frees the extra data the entries own
  } else {
    storage = allocateScoreStorage();
  }
  m = constructedManager(storage);
  clearScoreStorage();
}

}  // namespace meadowlex
