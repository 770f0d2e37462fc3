// The game's side of start-up and shutdown: the engine parameters, the
// assets, the screens and the high scores, and what is saved when the
// program ends.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/application.h"
#include "app/game_hooks.h"
#include "app/random.h"
#include "app/touch.h"
#include "audio/archive.h"
#include "audio/sound.h"
#include "game/dictionary.h"
#include "game/game_sounds.h"
#include "game/game_state.h"
#include "game/saved_game.h"
#include "gfx/display.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/pack.h"
#include "platform/file_faults.h"
#include "platform/startup_problems.h"
#include "shell/asset_table.h"
#include "shell/front_end.h"
#include "shell/game_hooks.h"
#include "shell/game_over_screen.h"
#include "shell/high_score_screen.h"
#include "shell/instructions_screen.h"
#include "shell/options_screen.h"
#include "shell/pause_screens.h"
#include "shell/play_screen.h"
#include "shell/screen_manager.h"
#include "shell/settings_values.h"
#include "shell/state_dump.h"
#include "shell/title_screens.h"
#include "storage/files.h"
#include "storage/whole_file.h"

namespace meadowlex {

using namespace tarsel;

// ---- constants ----

namespace {

constexpr uint16_t kScreenWidth = 240;
constexpr uint16_t kScreenHeight = 320;
constexpr uint8_t kScreenBits = 16;
constexpr uint8_t kWindowMode = 1;
constexpr uint16_t kLayoutScale = 1;
constexpr uint16_t kFrameRate = 40;
constexpr const char* kAppName = "Meadowlex";
constexpr uint32_t kImageSlots = 1200;
constexpr uint32_t kFonts = 3;
constexpr int16_t kTouchRegions = 120;
constexpr uint8_t kSoundOn = 2;
constexpr uint8_t kSoundBits = 16;
constexpr uint32_t kSoundRate = 22050;
constexpr const char* kSoundArchiveName = "data/sounds.tsa";
constexpr const char* kCommonWordsName = "data/english-common.dic";
constexpr const char* kFullWordsName = "data/english-full.dic";
// The player's folder must leave room for the longest file name with a
// save's temporary suffix inside the file layer's paths.
constexpr size_t kPlayerFolderCapacity = 201;
// The probe proves that files written to the save directory read back.
constexpr const char* kProbeName = "test.dat";
constexpr uint32_t kProbeValue = 31337;
// The keyboard's key images are on.
constexpr uint8_t kFeatureFlags = FEATURE_KEY_IMAGES;

// ---- types ----

struct ScreenHandlers {
  uint8_t id;
  ScreenEnterFn enter;
  ScreenFrameFn frame;
};

// The screens in the order they are installed.
constexpr ScreenHandlers kScreens[] = {
    {SCREEN_IN_GAME, enterPlayScreen, playFrame},
    {SCREEN_IN_GAME_MENU, inGameMenuEnter, inGameMenuFrame},
    {SCREEN_CHOOSE_LEVEL, chooseLevelEnter, chooseLevelFrame},
    {SCREEN_INSTRUCTIONS, instructionsEnter, instructionsFrame},
    {SCREEN_TITLE, titleEnter, titleFrame},
    {SCREEN_OPTIONS, optionsEnter, optionsFrame},
    {SCREEN_GAME_INTRO, enterIntroScreen, introScreenFrame},
    {SCREEN_GAME_OVER, gameOverEnter, gameOverFrame},
    {SCREEN_PAUSED, pausedEnter, pausedFrame},
    {SCREEN_HI_SCORES, hiScoresEnter, hiScoresFrame},
};

// ---- module state ----

struct StartupState {
  char playerFiles[kPlayerFolderCapacity];  // the save directory the game sets
};

constexpr StartupState kInitialStartup = {"data/"};
StartupState startup = kInitialStartup;

// ---- internal helpers ----

// Writes a known value into the save directory and reads it back; when it
// does not come back the save directory is set again.
void probeSaveDirectory() {
  FileHandle file = openFile(kProbeName, FILE_WRITE_SAVED);
  if (!file) return;
  writeLE32(file, kProbeValue);
  closeFile(file);
  file = openFile(kProbeName, FILE_READ_SAVED);
  if (!file) return;
  const uint32_t value = readLE32(file);
  closeFile(file);
  if (value != kProbeValue) setSaveDirectory(startup.playerFiles);
}

void installScreens() {
  for (const ScreenHandlers& screen : kScreens) installScreen(screen.id, screen.enter, screen.frame);
}

// Loads one pack for start-up; a pack that fails is told as a start-up
// problem naming the file and the reason.
bool loadStartupPack(uint32_t slot, const char* name) {
  if (loadImagePack(slot, name, kPackLoadFlags)) return true;
  char line[kStartupProblemCapacity];
  describePackFailure(line, sizeof line);
  noteStartupProblem("%s", line);
  return false;
}

// The packs in their order: each sheet is loaded (a bad pack ends start-up),
// its sprites are cut (setting the manager's image ids of their runs), and
// the shared sheet slot is freed once cut.
bool loadImages() {
  const bool keyImages = (screenManager().featureFlags & FEATURE_KEY_IMAGES) != 0;
  setColourKey(128, 0, 168);
  if (!loadStartupPack(SLOT_SHEET, kGraphicsPackName)) return false;
  setTarget(SLOT_FRAME);
  defineSpritesOfPack(SpritePack::Graphics, SLOT_SHEET, keyImages, setImageId);
  freeImage(SLOT_SHEET);
  if (!loadStartupPack(SLOT_SHEET, kLogoPackName)) return false;
  defineSpritesOfPack(SpritePack::Logo, SLOT_SHEET, keyImages, setImageId);
  if (!loadStartupPack(SLOT_SHEET, kFontPackName)) return false;
  defineGameFont(SLOT_SHEET);
  freeImage(SLOT_SHEET);
  if (!loadStartupPack(SLOT_DESKTOP, kDesktopPackName)) return false;
  defineSpritesOfPack(SpritePack::Desktop, SLOT_DESKTOP, keyImages, setImageId);
  setImageId(kSnapshotImageIdEntry, static_cast<int32_t>(SLOT_SNAPSHOT));
  return true;
}

// A line naming the data file name and why it is of no use: "missing",
// "unreadable (reason)" when it could not be read (the file layer's latest
// failure), else the given reason (the file read but held nothing usable).
void describeDataFile(const char* name, const char* useless, char* line, size_t capacity) {
  char path[kPathBufferSize];
  const char* shown = mapFilePath(name, FILE_READ_DATA, path) ? path : name;
  const int code = lastFileError();
  if (!fileExists(name, FILE_READ_DATA) && (code == 0 || code == ENOENT)) {
    std::snprintf(line, capacity, "%s: missing", shown);
  } else if (code != 0) {
    std::snprintf(line, capacity, "%s: unreadable (%s)", shown, std::strerror(code));
  } else {
    std::snprintf(line, capacity, "%s: %s", shown, useless);
  }
}

// Loads one word list for start-up; a list that is missing, unreadable or
// without a word is told as a start-up problem: no level can be laid
// without words.
bool loadStartupWords(const char* name, int listIndex, bool append) {
  const int32_t before = append ? dictionary().wordCount : 0;
  noteFileError(0);
  loadWordList(name, listIndex, append);
  if (dictionary().wordCount > before) return true;
  char line[kStartupProblemCapacity];
  describeDataFile(name, "holds no words", line, sizeof line);
  noteStartupProblem("%s", line);
  return false;
}

// Binds every sound id of the table that the program's sound archive holds
// (the archive stays open for the whole run), then the keyboard's clicks. An
// archive that cannot be used leaves the game silent, which standard error
// tells with the file and the reason.
void loadSounds() {
  noteFileError(0);
  if (openSoundArchive(soundArchive(), kSoundArchiveName)) {
    for (const SoundName& sound : kSoundNames) loadSoundFromArchive(soundArchive(), sound.id, sound.clip);
  } else {
    char line[kStartupProblemCapacity];
    describeDataFile(kSoundArchiveName, "damaged (not a sound archive)", line, sizeof line);
    std::fprintf(stderr, "meadowlex: %s; the game runs without sound\n", line);
  }
  for (int i = 0; i < kSoundIdCount; ++i) setSoundId(i, kInterfaceSoundIds[i]);
}

// The table from "scores.ths", or the default scores when the file is
// missing or damaged; written back at once either way (a failed save is only
// told on standard error).
void loadHighScores() {
  if (!loadScoresOrDefaults(kScoresFileName)) reportSaveFailure(kScoresFileName, FILE_WRITE_SAVED);
}

// A game is in progress on the play screen, behind the pause and menu
// boxes, and under the options screen opened from the menu: closing the
// program on any of them keeps the game (only a game that has not ended can
// be saved).
bool gameInProgress() {
  const ScreenManager& manager = screenManager();
  const uint8_t current = manager.currentScreen;
  const bool overGame = current == SCREEN_IN_GAME || current == SCREEN_PAUSED || current == SCREEN_IN_GAME_MENU ||
                        (current == SCREEN_OPTIONS && manager.previousScreen == SCREEN_IN_GAME_MENU);
  return overGame && gameState().gameOver == 0;
}

}  // namespace

// ---- hooks ----

void gameConfigure() {
  setScreenMode(kScreenWidth, kScreenHeight, kScreenBits, kWindowMode);
  setSaveDirectory(startup.playerFiles);
  setLayout(kScreenWidth, kScreenHeight, kScreenBits, kLayoutScale);
  setFeatureFlags(kFeatureFlags);
  setFrameRate(kFrameRate);
  setAppNames(kAppName, kAppName);
  setImageSlotCount(kImageSlots);
  setFontCount(kFonts);
  setRegionCount(kTouchRegions);
  configureSound(kSoundOn, kSoundBits, kSoundRate);
  setExitHook(gameExitHook);
  registerStateCommand();
}

bool gameLoadAssets() {
  probeSaveDirectory();
  loadGameSettings();
  applyScreenMode();
  installGameSoundPlayer(playSoundAtVolume);
  seedRandom(static_cast<int32_t>(elapsedMs()));
  installScreens();
  if (!loadImages()) return false;
  loadSounds();
  if (!loadStartupWords(kCommonWordsName, 0, false) || !loadStartupWords(kFullWordsName, 1, true)) return false;
  loadHighScores();
  gotoTitle(0);
  return true;
}

bool gameExitHook() {
  if (gameInProgress() && !saveGame()) reportSaveFailure(kSavedGameFile, FILE_WRITE_SAVED);
  saveGameSettings();
  return true;
}

void gameFrame() {
  frameStep();
  present();
}

void gameFocusChanged(bool active) {
  if (!active) pauseWhilePlaying();
}

void gameFullscreenChanged(bool fullscreen) { storeScreenMode(fullscreen); }

// ---- operations ----

bool setPlayerFilesFolder(const char* folder) {
  if (folder == nullptr || folder[0] == '\0') return false;
  const size_t length = strnlen(folder, kPlayerFolderCapacity);
  if (length >= kPlayerFolderCapacity || folder[length - 1] != '/') return false;
  std::memcpy(startup.playerFiles, folder, length + 1);
  return true;
}

const char* playerFilesFolder() { return startup.playerFiles; }

void resetPlayerFilesFolder() { startup = kInitialStartup; }

}  // namespace meadowlex
