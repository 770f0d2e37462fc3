// Shared set-up of the word-game tests: a headless host with a virtual clock,
// every game module back to its start, word lists from the shipped files or
// built in the test, and a record of the game sounds played.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "game/board.h"
#include "game/dictionary.h"
#include "game/game_sounds.h"
#include "game/game_state.h"
#include "game/progress.h"
#include "platform/headless/headless_host.h"
#include "storage/files.h"

namespace meadowlex::testing {

inline std::vector<uint32_t>& playedSounds() {
  static std::vector<uint32_t> sounds;
  return sounds;
}

inline int32_t recordSound(uint32_t sound, uint32_t) {
  playedSounds().push_back(sound);
  return 1;
}

// Whole-word records (control byte 0) for each word, in the order given.
inline std::vector<uint8_t> wordListBytes(const std::vector<std::string>& words) {
  std::vector<uint8_t> bytes;
  for (const std::string& word : words) {
    bytes.insert(bytes.end(), word.begin(), word.end());
    bytes.push_back(0);
  }
  return bytes;
}

// Both lists need every initial letter; fillers no one can trace complete them.
inline std::vector<std::string> withAlphabet(std::vector<std::string> words) {
  std::set<char> initials;
  for (const std::string& w : words) initials.insert(w[0]);
  for (char c = 'a'; c <= 'z'; ++c) {
    if (initials.count(c) == 0) words.push_back(std::string(1, c) + "zzzzzzz");
  }
  std::sort(words.begin(), words.end());
  return words;
}

// Loads common as list 0 and full as list 1 from memory.
inline void loadWords(const std::vector<std::string>& common, const std::vector<std::string>& full = {}) {
  resetDictionary();
  const std::vector<uint8_t> commonBytes = wordListBytes(common);
  const std::vector<uint8_t> fullBytes = wordListBytes(full);
  parseWordList(commonBytes.data(), commonBytes.size(), 0, false);
  parseWordList(fullBytes.data(), fullBytes.size(), 1, true);
}

inline std::string dataFolder() {
  const char* data = std::getenv("MEADOWLEX_DATA");
  return data != nullptr ? data : MEADOWLEX_SOURCE_DATA;
}

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarsel::setHost(&host_);
    host_.setTickCount(1000);
    tarsel::resetFilesForTests();
    tarsel::setProgramDirectory(std::filesystem::current_path().string().c_str());
    tarsel::setSaveDirectory("");
    resetGameState();
    resetBoardState();
    resetProgressState();
    clearFoundWords();
    playedSounds().clear();
    installGameSoundPlayer(recordSound);
  }
  void TearDown() override {
    installGameSoundPlayer(nullptr);
    tarsel::setHost(nullptr);
  }
  // Loads both shipped lists through the file layer, as start-up does.
  void loadShippedLists() {
    const std::string root = std::filesystem::path(dataFolder()).parent_path().string();
    tarsel::setProgramDirectory(root.c_str());
    resetDictionary();
    loadWordList("data/english-common.dic", 0, false);
    loadWordList("data/english-full.dic", 1, true);
    tarsel::setProgramDirectory(std::filesystem::current_path().string().c_str());
  }
  tarsel::HeadlessHost host_;
};

}  // namespace meadowlex::testing
