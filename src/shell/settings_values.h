// The user's settings: display mode, sound volume and effects level, each an
// index into a fixed table of value names stored by name in "config.xml",
// and the last name typed for a high score (GameState::lastName). Every game
// sound goes through playSoundAtVolume, which applies the volume setting.
#pragma once

#include <cstdint>

namespace meadowlex {

constexpr int kSettingValueNames = 5;

enum SettingKey : int {
  SETTING_SCREEN_MODE = 0,
  SETTING_SOUND_VOLUME = 1,
  SETTING_EFFECTS_LEVEL = 2,
  kSettingKeyCount = 3,
};

constexpr int32_t kSoundOff = 4;

// The current indexes; the options screen changes them directly.
struct SettingsValues {
  int32_t screenMode;
  int32_t soundVolume;
  int32_t effectsLevel;
};

// Called with every sound handed to the sound device and its volume (tests,
// the headless state log); null removes the observer.
using GameSoundObserver = void (*)(uint32_t sound, int32_t volume);

SettingsValues& settingsValues();
// Index of key in its record (0 when key is out of range).
int32_t& settingIndex(SettingKey key);
// The stored name of key ("ScreenMode", ...), or "" for an unknown key.
const char* settingKeyName(SettingKey key);
// Value name of index for key ("" for positions without a name or out of range).
const char* settingValueName(SettingKey key, int32_t index);
// Loads "config.xml" from the save directory over the defaults; a missing
// file or unknown value leaves the defaults.
void loadGameSettings();
// Writes the three values and the last name (when set) to "config.xml";
// false when the file could not be replaced (the old one is then kept). The
// game stays silent about it; one line on standard error names the reason.
bool saveGameSettings();
// Plays sound at the SoundVolume level; the playSound result, or sound itself
// when the volume is "Off" (nothing played). Start-up installs it as the
// game's sound player, so every game sound goes through it.
int32_t playSoundAtVolume(uint32_t sound, uint32_t flags);
// Sets the frame rate from EffectsLevel (45 "Full", 30 "Reduced").
void applyEffectsLevel();
// Makes the window fullscreen when ScreenMode is "Fullscreen"; "Window Mode"
// leaves the window as the host opened it (--fullscreen still wins).
void applyScreenMode();
// The window was switched to fullscreen or back by the player: ScreenMode
// becomes "Fullscreen" or "Window Mode" and the settings are saved at once;
// false when the save failed (told on standard error).
bool storeScreenMode(bool fullscreen);
void setGameSoundObserver(GameSoundObserver observer);
// Indexes back to their defaults, observer removed (tests).
void resetSettingsValues();

}  // namespace meadowlex
