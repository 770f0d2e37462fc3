// Hands arbitrary bytes to the game as its "config.xml" and checks the
// game's reading of them: every setting is an index with a value name, the
// last name typed fits its field, the sound and frame-rate settings apply,
// and what the game saves reads back as the same settings.
#include <cstdlib>
#include <cstring>

#include "fuzz_file.h"
#include "game/game_state.h"
#include "shell/settings_values.h"
#include "storage/memory.h"
#include "storage/settings.h"

using namespace meadowlex;

namespace {

struct Loaded {
  int32_t indexes[kSettingKeyCount];
  char lastName[kLastNameCapacity];
};

// The settings and last name as the game holds them, with the name's trailing
// blanks dropped: the name is cut to its field, and a cut that ends in a blank
// is read back without it (values are trimmed).
Loaded snapshot() {
  Loaded loaded{};
  for (int key = 0; key < kSettingKeyCount; ++key) {
    const auto settingKey = static_cast<SettingKey>(key);
    loaded.indexes[key] = settingIndex(settingKey);
    if (settingValueName(settingKey, loaded.indexes[key])[0] == '\0') std::abort();
  }
  const char* name = gameState().lastName;
  const size_t length = strnlen(name, kLastNameCapacity);
  if (length >= static_cast<size_t>(kLastNameCapacity)) std::abort();
  std::memcpy(loaded.lastName, name, length);
  for (size_t end = length; end > 0 && loaded.lastName[end - 1] == ' '; --end) loaded.lastName[end - 1] = '\0';
  return loaded;
}

void loadFresh() {
  resetSettingsValues();
  std::memset(gameState().lastName, 0, kLastNameCapacity);
  loadGameSettings();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  meadowlex_fuzz::useScratchFolder("settings_values");
  if (size > 1u << 20 || !meadowlex_fuzz::writeInput("config.xml", data, size)) return 0;
  const int blocks = tarsel::blockRecordCount();
  loadFresh();
  const Loaded loaded = snapshot();
  applyEffectsLevel();
  playSoundAtVolume(0, 0);
  if (!saveGameSettings()) std::abort();
  loadFresh();
  const Loaded reloaded = snapshot();
  if (std::memcmp(&loaded, &reloaded, sizeof loaded) != 0) std::abort();
  tarsel::clearSettings();
  if (tarsel::blockRecordCount() != blocks) std::abort();
  return 0;
}
