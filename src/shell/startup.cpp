// The game's side of start-up and shutdown: the engine parameters, the
// assets, and what is saved when the program ends.
//
// The screen manager, the high-score table and the screens are not built yet;
// until they are, every frame draws the title card below, and the steps of
// start-up that belong to them are left out.
#include "app/application.h"
#include "app/game_hooks.h"
#include "app/random.h"
#include "app/touch.h"
#include "audio/archive.h"
#include "audio/sound.h"
#include "game/dictionary.h"
#include "game/game_sounds.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/pack.h"
#include "shell/asset_table.h"
#include "shell/game_hooks.h"
#include "shell/settings_values.h"
#include "shell/state_dump.h"
#include "storage/files.h"

namespace meadowlex {

using namespace tarsel;

// ---- constants ----

constexpr uint16_t kScreenWidth = 240;
constexpr uint16_t kScreenHeight = 320;
constexpr uint8_t kScreenBits = 16;
constexpr uint8_t kWindowMode = 1;
constexpr const char* kSaveDirectory = "data/";
constexpr uint16_t kFrameRate = 40;
constexpr uint32_t kImageSlots = 1200;
constexpr uint32_t kFonts = 3;
constexpr int16_t kTouchRegions = 120;
constexpr uint8_t kSoundBits = 16;
constexpr uint32_t kSoundRate = 22050;
constexpr const char* kSoundArchiveName = "data/sounds.tsa";
constexpr const char* kCommonWordsName = "data/english-common.dic";
constexpr const char* kFullWordsName = "data/english-full.dic";
// The probe proves that files written to the save directory read back.
constexpr const char* kProbeName = "test.dat";
constexpr uint32_t kProbeValue = 31337;
// The keyboard key images are on (screen manager feature flag bit 0).
constexpr bool kKeyboardImages = true;

// Sprite ids the title card draws.
constexpr uint32_t kBackgroundTile = 15;
constexpr uint32_t kLogo = 7;
constexpr uint32_t kTitleStrip = 1;

// ---- internal helpers ----

// Writes a known value into the save directory and reads it back; when it
// does not come back the save directory is set again.
static void probeSaveDirectory() {
  FileHandle file = openFile(kProbeName, '!');
  if (!file) return;
  writeLE32(file, kProbeValue);
  closeFile(file);
  file = openFile(kProbeName, ' ');
  if (!file) return;
  const uint32_t value = readLE32(file);
  closeFile(file);
  if (value != kProbeValue) setSaveDirectory(kSaveDirectory);
}

// The packs in their order: each sheet is loaded (a bad pack ends start-up),
// its sprites are cut, and the shared sheet slot is freed once cut.
static bool loadImages() {
  setColourKey(128, 0, 168);
  if (!loadImagePack(kSheetSlot, kGraphicsPackName, kPackLoadFlags)) return false;
  setTarget(0);
  defineSpritesOfPack(SpritePack::Graphics, kSheetSlot, kKeyboardImages, nullptr);
  freeImage(kSheetSlot);
  if (!loadImagePack(kSheetSlot, kLogoPackName, kPackLoadFlags)) return false;
  defineSpritesOfPack(SpritePack::Logo, kSheetSlot, kKeyboardImages, nullptr);
  if (!loadImagePack(kSheetSlot, kFontPackName, kPackLoadFlags)) return false;
  defineGameFont(kSheetSlot);
  freeImage(kSheetSlot);
  if (!loadImagePack(kDesktopSlot, kDesktopPackName, kPackLoadFlags)) return false;
  defineSpritesOfPack(SpritePack::Desktop, kDesktopSlot, kKeyboardImages, nullptr);
  return true;
}

// Binds every sound id of the table that the program's sound archive holds;
// the archive stays open for the whole run.
static void loadSounds() {
  if (!openSoundArchive(soundArchive(), kSoundArchiveName)) return;
  for (const SoundName& sound : kSoundNames) loadSoundFromArchive(soundArchive(), sound.id, sound.clip);
}

// The title card: the meadow tile over the whole screen, the logo and the strip.
static void drawTitleCard() {
  const int32_t tileWidth = imageWidth(kBackgroundTile);
  const int32_t tileHeight = imageHeight(kBackgroundTile);
  if (tileWidth > 0 && tileHeight > 0) {
    for (int32_t y = 0; y < kScreenHeight; y += tileHeight)
      for (int32_t x = 0; x < kScreenWidth; x += tileWidth)
        drawImage(kBackgroundTile, x, y, DRAW_OPAQUE, colourBlack(), -1);
  } else {
    fillImage(0, colourBlack(), 0);
  }
  drawImage(kLogo, (kScreenWidth - 200) / 2, 40, DRAW_ALPHA, colourBlack(), -1);
  drawImage(kTitleStrip, kScreenWidth / 2 - imageWidth(kTitleStrip) / 2, kScreenHeight - 19,
            DRAW_ALPHA | DRAW_SILHOUETTE, colourWhite(), 75);
  drawText(kScreenWidth / 2, 150, "Find the hidden words!", TEXT_CENTRE | TEXT_SHADOW, colourWhite(), -1);
}

// ---- hooks ----

void gameConfigure() {
  setScreenMode(kScreenWidth, kScreenHeight, kScreenBits, kWindowMode);
  setSaveDirectory(kSaveDirectory);
  setFrameRate(kFrameRate);
  setAppNames("Meadowlex", "Meadowlex");
  setImageSlotCount(kImageSlots);
  setFontCount(kFonts);
  setRegionCount(kTouchRegions);
  configureSound(2, kSoundBits, kSoundRate);
  setExitHook(gameExitHook);
  registerStateCommand();
}

bool gameLoadAssets() {
  probeSaveDirectory();
  loadGameSettings();
  installGameSoundPlayer(playSoundAtVolume);
  seedRandom(static_cast<int32_t>(elapsedMs()));
  if (!loadImages()) return false;
  loadSounds();
  loadWordList(kCommonWordsName, 0, false);
  loadWordList(kFullWordsName, 1, true);
  return true;
}

bool gameExitHook() {
  saveGameSettings();
  return true;
}

void gameFrame() {
  setTarget(0);
  drawTitleCard();
  present();
}

}  // namespace meadowlex
