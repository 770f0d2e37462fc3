/*
 * Runs the options screen, which has two toggle buttons and "Back". Each button's label is built
 * from the current settings values, both when the buttons are defined and again after every
 * toggle, so a label always shows the value now held. Leaving returns to the previous screen and
 * then writes the settings out.
 */
#include "shell/options_screen.h"

#include <cstdio>

#include "game/game_sounds.h"
#include "shell/buttons.h"
#include "shell/front_end.h"
#include "shell/screen_manager.h"
#include "shell/settings_values.h"

namespace meadowlex {

// ---- constants ----

namespace {

// Slot numbers used both by defineButton and by the switch in optionsFrame.
enum OptionsSlot : int { SLOT_BACK = 0, SLOT_SOUND = 2, SLOT_EFFECTS = 3 };

constexpr int kLabelCapacity = 64;
constexpr int kBackTiles = 4;
constexpr int kBackLift = 40;
constexpr int kToggleTiles = 12;
constexpr int kSoundTop = 56;
constexpr int kEffectsTop = 80;
constexpr int kHeadingTop = 25;
constexpr int32_t kSoundNormal = 1;
constexpr int32_t kEffectsFull = 0;
constexpr int32_t kEffectsReduced = 1;

// ---- types ----

struct OptionLabels {
  char sound[kLabelCapacity];
  char effects[kLabelCapacity];
};

// ---- internal helpers ----

OptionLabels formatLabels() {
  // snprintf cuts a label longer than 63 characters, so the 64-byte buffers never overflow.
  OptionLabels labels{};
  const SettingsValues& values = settingsValues();
  std::snprintf(labels.sound, sizeof labels.sound, "Sound: %s",
                settingValueName(SETTING_SOUND_VOLUME, values.soundVolume));
  std::snprintf(labels.effects, sizeof labels.effects, "Effects: %s",
                settingValueName(SETTING_EFFECTS_LEVEL, values.effectsLevel));
  return labels;
}

void refreshLabels() {
  const OptionLabels labels = formatLabels();
  setButtonText(SLOT_SOUND, labels.sound);
  setButtonText(SLOT_EFFECTS, labels.effects);
}

// "Normal" becomes "Off"; every other value ("Off", and the louder or
// quieter levels only a settings file can hold) becomes "Normal".
void toggleSound() {
  SettingsValues& values = settingsValues();
  // For example, volume 1 becomes kSoundOff, and kSoundOff or any other value becomes 1.
  values.soundVolume = values.soundVolume == kSoundNormal ? kSoundOff : kSoundNormal;
  refreshLabels();
  playGameSound(SOUND_SEL4, 0);  // at the new volume: silent once off
}

void toggleEffects() {
  SettingsValues& values = settingsValues();
  // Full (0) becomes Reduced (1); any other stored value becomes Full.
  values.effectsLevel = values.effectsLevel == kEffectsFull ? kEffectsReduced : kEffectsFull;
  refreshLabels();
  playGameSound(SOUND_SEL4, 0);
  // The new level is applied only after the label and click, through applyEffectsLevel.
  applyEffectsLevel();
}

void leaveOptions() {
  startTransition();
  playGameSound(SOUND_SEL5, 0);
  // The settings are saved after goBack, whichever screen that returns to.
  goBack();
  saveGameSettings();
}

}  // namespace

// ---- operations ----

bool optionsEnter(uint8_t) {
  const ScreenLayout layout = screenLayout();
  const int s = layout.scale;
  defineButton(SLOT_BACK, layout.width / 2, layout.height - kBackLift * s, kBackTiles, "Back", BUTTON_SHOWN);
  const OptionLabels labels = formatLabels();
  defineButton(SLOT_SOUND, layout.width / 2, kSoundTop * s, kToggleTiles, labels.sound, BUTTON_SHOWN);
  defineButton(SLOT_EFFECTS, layout.width / 2, kEffectsTop * s, kToggleTiles, labels.effects, BUTTON_SHOWN);
  return true;
}

void optionsFrame() {
  drawFrontEndBackground();
  drawHeading(kHeadingTop * screenLayout().scale, "Meadowlex Options");
  switch (releasedButton(updateButtons())) {
    case SLOT_BACK:
      leaveOptions();
      break;
    case SLOT_SOUND:
      toggleSound();
      break;
    case SLOT_EFFECTS:
      toggleEffects();
      break;
    default:
      break;
  }
}

}  // namespace meadowlex
