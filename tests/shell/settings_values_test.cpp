/*
 * Checks how the game's settings values travel through config.xml: a stored name in any letter
 * case selects its index and is written back in its listed spelling, an unknown name leaves the
 * index as it was, and a long last name is cut to fit its buffer. A failed rename keeps the old
 * file and prints one line on standard error. The sound volume index scales each game sound or
 * silences it. An observer records every sound as a (sound, volume) pair, and each test starts
 * from reset values, no config.xml and an empty record.
 */
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/game_support.h"
#include "platform/file_faults.h"
#include "shell/settings_values.h"
#include "storage/settings.h"

namespace meadowlex::testing {
namespace {

// Static storage so that hear, installed as a plain function pointer, can reach it. SetUp clears
// it for each test.
std::vector<std::pair<uint32_t, int32_t>>& heard() {
  static std::vector<std::pair<uint32_t, int32_t>> sounds;
  return sounds;
}

void hear(uint32_t sound, int32_t volume) { heard().emplace_back(sound, volume); }

class SettingsValuesTest : public GameTest {
 protected:
  // Values are reset and config.xml removed before any test loads, so a file left by an earlier
  // test cannot leak into this one.
  void SetUp() override {
    GameTest::SetUp();
    resetSettingsValues();
    std::filesystem::remove("config.xml");
    tarsel::clearSettings();
    heard().clear();
    setGameSoundObserver(hear);
  }
  // Writes config.xml holding the given settings.
  void writeConfig(const std::vector<std::pair<std::string, std::string>>& values) {
    // Clearing before saving makes the file hold exactly these values. Clearing after saving
    // leaves the in-memory table empty, so a later loadGameSettings sees only what it reads from
    // disk.
    tarsel::clearSettings();
    for (const auto& [name, value] : values) tarsel::setSetting(name.c_str(), value.c_str());
    ASSERT_TRUE(tarsel::saveSettings("config.xml", tarsel::FILE_WRITE_SAVED));
    tarsel::clearSettings();
  }
  // The value stored in config.xml for name ("<missing>" when absent).
  std::string storedValue(const char* name) {
    tarsel::clearSettings();
    // Reads back from disk, not from the in-memory table, so the checks see what saveGameSettings
    // really wrote.
    tarsel::loadSettings("config.xml", tarsel::FILE_READ_SAVED);
    const char* value = tarsel::getSetting(name);
    return value != nullptr ? value : "<missing>";
  }
};

TEST_F(SettingsValuesTest, ValueInOtherLetterCaseSelectsItsIndex) {
  // "qUIET" selects index 3, which is written back as "Quiet". With the volume table {100, 90, 75,
  // 60}, index 3 gives the 60 recorded below.
  writeConfig({{"SoundVolume", "qUIET"}, {"EffectsLevel", "reduced"}, {"ScreenMode", "fullscreen"}});
  loadGameSettings();
  EXPECT_EQ(settingsValues().soundVolume, 3);
  EXPECT_EQ(settingsValues().effectsLevel, 1);
  EXPECT_EQ(settingsValues().screenMode, 1);
  EXPECT_STREQ(settingValueName(SETTING_SOUND_VOLUME, settingsValues().soundVolume), "Quiet");
  // The volume argument is 0, yet 60 is heard: the level comes from the soundVolume index.
  playSoundAtVolume(SOUND_FIRST_SELECT + 3, 0);
  EXPECT_EQ(heard(), (std::vector<std::pair<uint32_t, int32_t>>{{SOUND_FIRST_SELECT + 3, 60}}));
  saveGameSettings();
  EXPECT_EQ(storedValue("SoundVolume"), "Quiet");
  EXPECT_EQ(storedValue("EffectsLevel"), "Reduced");
  EXPECT_EQ(storedValue("ScreenMode"), "Fullscreen");
}

// Only the rename step fails, so the temporary file can be written but cannot replace config.xml.
// The test also checks that config.xml.tmp is gone afterwards.
bool failRename(tarsel::FileOperation operation) { return operation == tarsel::FileOperation::Rename; }

// A settings save that fails keeps the old file and stays silent in the game
// (no sound), but standard error names the file and the reason.
TEST_F(SettingsValuesTest, FailedSaveKeepsTheFileAndIsReportedOnStandardError) {
  writeConfig({{"SoundVolume", "Quiet"}, {"LastNameEntry", "Clover"}});
  loadGameSettings();
  std::strcpy(gameState().lastName, "Bramble");
  tarsel::setFileFaultHook(failRename);
  ::testing::internal::CaptureStderr();
  const bool saved = saveGameSettings();
  const std::string report = ::testing::internal::GetCapturedStderr();
  tarsel::setFileFaultHook(nullptr);
  EXPECT_FALSE(saved);
  // The report names the absolute path, built from the current directory, followed by the system's
  // reason text.
  EXPECT_EQ(report, "Could not save " + (std::filesystem::current_path() / "config.xml").string() +
                        ": Input/output error\n");
  EXPECT_EQ(storedValue("LastNameEntry"), "Clover");
  EXPECT_TRUE(heard().empty());
  EXPECT_FALSE(std::filesystem::exists("config.xml.tmp"));
  ::testing::internal::CaptureStderr();
  // With the hook removed, the same save succeeds with nothing on standard error and stores the
  // new name.
  EXPECT_TRUE(saveGameSettings());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(storedValue("LastNameEntry"), "Bramble");
}

TEST_F(SettingsValuesTest, VolumeByIndexAndOffPlaysNothing) {
  const int32_t volumes[] = {100, 90, 75, 60};
  for (int32_t index = 0; index < 4; ++index) {
    heard().clear();
    settingsValues().soundVolume = index;
    playSoundAtVolume(SOUND_WORD_FOUND, 0);
    ASSERT_EQ(heard().size(), 1u);
    EXPECT_EQ(heard()[0].second, volumes[index]);
  }
  writeConfig({{"SoundVolume", "Off"}});
  loadGameSettings();
  heard().clear();
  // Even with "Off", the call returns the sound id while nothing plays. An index of 9, outside the
  // table, is silent too.
  EXPECT_EQ(playSoundAtVolume(SOUND_FIRST_SELECT + 8, 0), SOUND_FIRST_SELECT + 8);
  EXPECT_TRUE(heard().empty());
  settingsValues().soundVolume = 9;
  EXPECT_EQ(playSoundAtVolume(SOUND_GROW_FIRST, 0), SOUND_GROW_FIRST);
  EXPECT_TRUE(heard().empty());
}

TEST_F(SettingsValuesTest, FirstSaveWithoutAFileWritesTheDefaults) {
  loadGameSettings();
  // Defaults when no file exists: window mode 0, volume 1 ("Normal"), effects 0 ("Full"). No
  // LastNameEntry is written for an empty name.
  EXPECT_EQ(settingsValues().screenMode, 0);
  EXPECT_EQ(settingsValues().soundVolume, 1);
  EXPECT_EQ(settingsValues().effectsLevel, 0);
  saveGameSettings();
  EXPECT_EQ(storedValue("ScreenMode"), "Window Mode");
  EXPECT_EQ(storedValue("SoundVolume"), "Normal");
  EXPECT_EQ(storedValue("EffectsLevel"), "Full");
  EXPECT_EQ(storedValue("LastNameEntry"), "<missing>");
}

TEST_F(SettingsValuesTest, UnknownValuesKeepTheirIndexAndLongNamesAreCut) {
  // The index is set to 2 before loading. "Deafening" matches no name, so it stays 2.
  settingsValues().soundVolume = 2;
  const std::string longName(40, 'n');
  writeConfig({{"SoundVolume", "Deafening"}, {"LastNameEntry", longName}});
  loadGameSettings();
  EXPECT_EQ(settingsValues().soundVolume, 2);
  // 40 characters are cut to kLastNameCapacity - 1, leaving room for the terminator.
  EXPECT_EQ(std::string(gameState().lastName), longName.substr(0, kLastNameCapacity - 1));
  saveGameSettings();
  EXPECT_EQ(storedValue("LastNameEntry"), longName.substr(0, kLastNameCapacity - 1));
}

TEST_F(SettingsValuesTest, EffectsLevelSetsTheFrameRate) {
  // Effects level 2 leaves the rate set beforehand (40). Level 1 gives 30 and level 0 gives 45.
  tarsel::setFrameRate(40);
  settingsValues().effectsLevel = 2;
  applyEffectsLevel();
  EXPECT_EQ(tarsel::frameRate(), 40);
  settingsValues().effectsLevel = 1;
  applyEffectsLevel();
  EXPECT_EQ(tarsel::frameRate(), 30);
  settingsValues().effectsLevel = 0;
  applyEffectsLevel();
  EXPECT_EQ(tarsel::frameRate(), 45);
}

}  // namespace
}  // namespace meadowlex::testing
