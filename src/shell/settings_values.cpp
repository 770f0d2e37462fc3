/*
 * Holds the three setting indexes in module state, reads them from "config.xml" by matching the
 * stored text against each key's table of value names, and writes them back by name. Loading must
 * clear the store, seed it with the default texts, load the file over them, and only then turn the
 * text into indexes. The volume index picks a percentage for every sound played, the effects index
 * picks the frame rate, and the screen-mode index can make the window fullscreen.
 */
#include "shell/settings_values.h"

#include <cstring>

#include "app/application.h"
#include "audio/sound.h"
#include "game/game_state.h"
#include "storage/files.h"
#include "storage/settings.h"
#include "storage/whole_file.h"

namespace meadowlex {

// --- constants ---

namespace {

constexpr const char* kSettingsFile = "config.xml";
constexpr const char* kLastNameKey = "LastNameEntry";

// One row per SettingKey, in enum order; names is indexed by the setting index, and rows with
// fewer values are padded with "".
struct SettingTable {
  const char* key;
  const char* defaultText;  // written into the store before the file is read
  int32_t defaultIndex;
  const char* names[kSettingValueNames];
};

// "WindowMode" (no blank) matches no value name on purpose: a file without the
// key leaves the index at its default.
constexpr SettingTable kSettingTables[kSettingKeyCount] = {
    {"ScreenMode", "WindowMode", 0, {"Window Mode", "Fullscreen", "", "", ""}},
    {"SoundVolume", "Normal", 1, {"Loud", "Normal", "Lower", "Quiet", "Off"}},
    {"EffectsLevel", "Full", 0, {"Full", "Reduced", "", "", ""}},
};

constexpr int32_t kScreenModeWindow = 0;
constexpr int32_t kScreenModeFullscreen = 1;
// Covers indexes 0 to 3 only; index 4 (kSoundOff) never reaches this table.
constexpr int32_t kVolumeByIndex[] = {100, 90, 75, 60};
constexpr uint16_t kFullFrameRate = 45;
constexpr uint16_t kReducedFrameRate = 30;

// --- module state ---

struct SettingsModule {
  SettingsValues values;
  GameSoundObserver observer;
};

// Window mode, volume 1 ("Normal") and effects 0 ("Full"), matching each row's defaultIndex.
constexpr SettingsModule kInitialSettings = {{0, 1, 0}, nullptr};
SettingsModule settings = kInitialSettings;

// --- internal helpers ---

bool validKey(SettingKey key) { return key >= 0 && key < kSettingKeyCount; }

// A key missing from the store leaves the index as it was, and so does text that matches none of
// the names.
void readIndex(SettingKey key) {
  const SettingTable& table = kSettingTables[key];
  if (tarsel::getSetting(table.key) == nullptr) return;
  for (int32_t j = 0; j < kSettingValueNames; ++j) {
    if (tarsel::settingEquals(table.key, table.names[j])) settingIndex(key) = j;  // the last match wins
  }
}

}  // namespace

// --- operations ---

SettingsValues& settingsValues() { return settings.values; }

// Any key other than volume or effects, including an out-of-range one, gives the screenMode field.
int32_t& settingIndex(SettingKey key) {
  switch (key) {
    case SETTING_SOUND_VOLUME: return settings.values.soundVolume;
    case SETTING_EFFECTS_LEVEL: return settings.values.effectsLevel;
    default: return settings.values.screenMode;
  }
}

const char* settingKeyName(SettingKey key) { return validKey(key) ? kSettingTables[key].key : ""; }

const char* settingValueName(SettingKey key, int32_t index) {
  if (!validKey(key) || index < 0 || index >= kSettingValueNames) return "";
  return kSettingTables[key].names[index];
}

void loadGameSettings() {
  tarsel::clearSettings();
  // Seeding the defaults first keeps a key that is missing from the file at its default text.
  for (const SettingTable& table : kSettingTables) tarsel::setSetting(table.key, table.defaultText);
  tarsel::loadSettings(kSettingsFile, tarsel::FILE_READ_SAVED);
  for (int key = 0; key < kSettingKeyCount; ++key) readIndex(static_cast<SettingKey>(key));
  const char* lastName = tarsel::getSetting(kLastNameKey);
  if (lastName != nullptr) {
    GameState& game = gameState();
    // A longer stored name is cut to fit.
    std::strncpy(game.lastName, lastName, kLastNameCapacity - 1);
    // strncpy adds no terminator when the source is too long. With a capacity of 8, a 12-character
    // name keeps its first 7 characters plus this 0.
    game.lastName[kLastNameCapacity - 1] = 0;
  }
}

bool saveGameSettings() {
  for (int key = 0; key < kSettingKeyCount; ++key) {
    const auto settingKey = static_cast<SettingKey>(key);
    // An index with no name, or one out of range, is stored as "".
    tarsel::setSetting(kSettingTables[key].key, settingValueName(settingKey, settingIndex(settingKey)));
  }
  const GameState& game = gameState();
  // An empty name is not written, so the name already in the store is saved unchanged.
  if (game.lastName[0] != 0) tarsel::setSetting(kLastNameKey, game.lastName);
  // The game says nothing of a failed save; standard error names the file and why.
  if (tarsel::saveSettings(kSettingsFile, tarsel::FILE_WRITE_SAVED)) return true;
  tarsel::reportSaveFailure(kSettingsFile, tarsel::FILE_WRITE_SAVED);
  return false;
}

int32_t playSoundAtVolume(uint32_t sound, uint32_t flags) {
  const int32_t index = settings.values.soundVolume;
  // An index of 4 ("Off") or any other out-of-range value plays nothing and skips the observer.
  if (index < 0 || index >= kSoundOff) return static_cast<int32_t>(sound);
  const int32_t volume = kVolumeByIndex[index];
  if (settings.observer != nullptr) settings.observer(sound, volume);
  return tarsel::playSound(sound, flags, volume) ? 1 : 0;
}

void applyEffectsLevel() {
  // An index other than 0 or 1 leaves the frame rate unchanged.
  if (settings.values.effectsLevel == 0) tarsel::setFrameRate(kFullFrameRate);
  if (settings.values.effectsLevel == 1) tarsel::setFrameRate(kReducedFrameRate);
}

void applyScreenMode() {
  // Window mode does nothing here, so the window is never switched back.
  if (settings.values.screenMode == kScreenModeFullscreen) tarsel::setWindowFullscreen(true);
}

bool storeScreenMode(bool fullscreen) {
  settings.values.screenMode = fullscreen ? kScreenModeFullscreen : kScreenModeWindow;
  return saveGameSettings();
}

void setGameSoundObserver(GameSoundObserver observer) { settings.observer = observer; }

void resetSettingsValues() { settings = kInitialSettings; }

}  // namespace meadowlex
