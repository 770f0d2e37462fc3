// The shipped sounds and word lists, loaded the way the game loads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>

#include "app/application.h"
#include "audio/archive.h"
#include "audio/sound.h"
#include "audio/wave.h"
#include "clips.h"
#include "formats/dic_writer.h"
#include "game/dictionary.h"
#include "platform/headless/headless_host.h"
#include "shell/asset_table.h"
#include "synth.h"
#include "tools_support.h"

namespace {

using namespace toolstest;

// The folder that holds data/, as the game's program folder.
std::string programFolder() { return std::filesystem::path(dataDir()).parent_path().string(); }

// --- sounds ---

constexpr uint32_t kRate = 22050;
constexpr int kFullScale = 32768;

class ShippedSounds : public ::testing::Test {
 protected:
  void SetUp() override {
    tarsel::setHost(&host_);
    tarsel::setProgramDirectory(programFolder().c_str());
    tarsel::configureSound(2, 16, kRate);
    ASSERT_TRUE(tarsel::openSound());
    ASSERT_TRUE(tarsel::openSoundArchive(tarsel::soundArchive(), "data/sounds.tsa"));
    for (const meadowlex::SoundName& sound : meadowlex::kSoundNames) {
      ASSERT_TRUE(tarsel::loadSoundFromArchive(tarsel::soundArchive(), sound.id, sound.clip)) << sound.clip;
    }
  }
  void TearDown() override {
    tarsel::closeSound();
    tarsel::closeSoundArchive(tarsel::soundArchive());
    tarsel::resetSoundForTests();
    tarsel::setHost(nullptr);
  }

  static std::vector<int16_t> samples(uint32_t id) {
    const tarsel::SoundSlot* slot = tarsel::soundSlot(id);
    return samplesOf(slot->samples, slot->dataBytes);
  }

  tarsel::HeadlessHost host_;
};

TEST_F(ShippedSounds, EveryNamedClipLoadsInTheDeviceFormat) {
  EXPECT_EQ(tarsel::soundArchive().count, meadowlex::kSoundNames.size());
  for (const meadowlex::SoundName& sound : meadowlex::kSoundNames) {
    SCOPED_TRACE(sound.clip);
    const tarsel::SoundSlot* slot = tarsel::soundSlot(sound.id);
    ASSERT_TRUE(slot != nullptr && slot->loaded);
    EXPECT_EQ(slot->sampleRate, kRate);
    EXPECT_EQ(slot->bitsPerSample, 16);
    EXPECT_EQ(slot->channels, 1);
    const double seconds = slot->dataBytes / 2.0 / kRate;
    EXPECT_GE(seconds, 0.05);
    EXPECT_LE(seconds, 1.5);
  }
}

// Soft levels and no clicks: the peak sits well below full scale and every
// clip starts and ends at (near) silence.
TEST_F(ShippedSounds, ClipsAreSoftAndStartAndEndQuietly) {
  for (const meadowlex::SoundName& sound : meadowlex::kSoundNames) {
    SCOPED_TRACE(sound.clip);
    const std::vector<int16_t> s = samples(sound.id);
    ASSERT_GT(s.size(), 16u);
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(int{v}));
    EXPECT_LT(peak, 0.6 * kFullScale);
    EXPECT_GT(peak, 0.2 * kFullScale);
    for (size_t i = 0; i < 8; ++i) {
      EXPECT_LT(std::abs(s[i]), 300) << "start " << i;
      EXPECT_LT(std::abs(s[s.size() - 1 - i]), 300) << "end " << i;
    }
  }
}

// The ADPCM members decode, and to nearly what the synthesiser rendered.
TEST_F(ShippedSounds, AdpcmMembersDecodeCloseToTheirRecipe) {
  int adpcm = 0;
  for (const meadowlex::ClipRecipe& recipe : meadowlex::clipRecipes()) {
    if (!recipe.adpcm) continue;
    SCOPED_TRACE(recipe.name);
    ++adpcm;
    const auto sound = std::find_if(meadowlex::kSoundNames.begin(), meadowlex::kSoundNames.end(),
                                    [&](const meadowlex::SoundName& s) { return std::string(s.clip) == recipe.name; });
    ASSERT_NE(sound, meadowlex::kSoundNames.end());
    EXPECT_EQ(tarsel::soundSlot(sound->id)->formatTag, tarsel::WAVE_FORMAT_MS_ADPCM);
    EXPECT_GE(snrDb(recipe.render(), samples(sound->id)), 15.0);
  }
  EXPECT_GE(adpcm, 2);
}

// Zero crossings per second of the first 80 ms: twice the fundamental of a
// plucked tone.
double crossingRate(const std::vector<int16_t>& s) {
  const size_t n = std::min(s.size(), size_t{kRate * 8 / 100});
  int crossings = 0;
  for (size_t i = 1; i < n; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
  return crossings * double(kRate) / n;
}

TEST_F(ShippedSounds, SelectionClipsRiseInPitch) {
  double previous = 0;
  for (uint32_t id = meadowlex::SOUND_FIRST_SELECT; id < meadowlex::SOUND_FIRST_SELECT + meadowlex::kSelectSounds;
       ++id) {  // Sel1.wav to Sel10.wav
    const double rate = crossingRate(samples(id));
    EXPECT_GT(rate, previous * 1.05) << "sound id " << id;
    previous = rate;
  }
}

uint32_t soundId(const char* clip) {
  for (const meadowlex::SoundName& sound : meadowlex::kSoundNames) {
    if (std::string(sound.clip) == clip) return sound.id;
  }
  ADD_FAILURE() << clip << " has no sound id";
  return 0;
}

// Root mean square of samples [from, to) in full-scale units.
double rmsOf(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / double(to - from)) / kFullScale : 0;
}

// Loudness as the root mean square over the whole clip, in full-scale units.
double rms(const std::vector<int16_t>& s) { return rmsOf(s, 0, s.size()); }

// Every game sound plays at one priority, so the level fanfare silences the
// others while it lasts: it stays under 0.8 s. The rewards are at least as
// loud as the growth blips, which play far more often.
TEST_F(ShippedSounds, FanfareIsShortAndRewardsAreAsLoudAsGrowthBlips) {
  const std::vector<int16_t> fanfare = samples(soundId("NewLevel.wav"));
  EXPECT_LT(double(fanfare.size()) / kRate, 0.8);
  EXPECT_GT(double(fanfare.size()) / kRate, 0.4);
  for (const char* reward : {"WordFound.wav", "BonusWord.wav"}) {
    for (const char* blip : {"Grow1.wav", "Grow2.wav", "Grow3.wav"}) {
      EXPECT_GE(rms(samples(soundId(reward))), rms(samples(soundId(blip)))) << reward << " is softer than " << blip;
    }
  }
}

// A note that stops while still ringing sounds chopped off even when it
// reaches zero without a click: the last 20 ms of every clip's sound are
// well below its loudest 20 ms.
TEST_F(ShippedSounds, ClipsDieAwayRatherThanStopShort) {
  constexpr size_t kWindow = kRate / 50;
  for (const meadowlex::SoundName& sound : meadowlex::kSoundNames) {
    SCOPED_TRACE(sound.clip);
    const std::vector<int16_t> s = samples(sound.id);
    size_t end = s.size();
    while (end > 0 && s[end - 1] == 0) --end;
    ASSERT_GT(end, 2 * kWindow);
    double loudest = 0;
    for (size_t at = 0; at + kWindow <= end; at += kWindow / 4) loudest = std::max(loudest, rmsOf(s, at, at + kWindow));
    EXPECT_LT(rmsOf(s, end - kWindow, end), loudest / 4) << "the sound stops less than 12 dB below its loudest";
  }
}

// Partials above the Nyquist frequency would fold back as off-key whistles:
// the synthesiser leaves out any that the sample rate cannot carry.
TEST(Synthesiser, LeavesOutPartialsTheRateCannotCarry) {
  using meadowlex::synth::Clip;
  using meadowlex::synth::Tone;
  Tone tone;
  tone.fromHz = tone.toHz = 2093;  // its 5.4th partial is 11.3 kHz, above the 11.025 kHz Nyquist frequency
  tone.partials = {{1.0, 1.0}, {2.76, 0.22}};
  Clip carried;
  carried.add(tone);
  tone.partials.push_back({5.4, 0.06});
  Clip withFolded;
  withFolded.add(tone);
  EXPECT_EQ(withFolded.finish(0.5), carried.finish(0.5));
  // A partial inside the band still counts.
  tone.partials.back() = {4.0, 0.06};
  Clip withHigh;
  withHigh.add(tone);
  EXPECT_NE(withHigh.finish(0.5), carried.finish(0.5));
}

// sox, an independent reader, accepts every member and sees the same levels.
TEST_F(ShippedSounds, SoxReadsEveryMemberWithoutClipping) {
  if (!haveSox()) GTEST_SKIP() << "sox is not installed";
  const tarsel::SoundArchive& archive = tarsel::soundArchive();
  for (uint32_t i = 0; i < archive.count; ++i) {
    SCOPED_TRACE(archive.names[i]);
    uint32_t size = 0;
    const uint8_t* data = tarsel::archiveMemberData(archive, i, size);
    ASSERT_NE(data, nullptr);
    writeBytes("member.wav", Bytes(data, data + size));
    const RunResult stat = run("sox -D member.wav -n stat");
    ASSERT_EQ(stat.exitCode, 0) << stat.err;
    auto field = [&](const char* name) {
      const size_t at = stat.err.find(name);
      return at == std::string::npos ? 99.0 : std::stod(stat.err.substr(stat.err.find(':', at) + 1));
    };
    EXPECT_LT(field("Maximum amplitude"), 0.6);
    EXPECT_GT(field("Minimum amplitude"), -0.6);
    EXPECT_LE(field("Length (seconds)"), 1.5);
  }
}

// --- word lists ---

std::set<std::string> wordFile(const std::string& name) {
  std::set<std::string> words;
  std::ifstream in(sourceDir() + "/tools/words/" + name);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') words.insert(line);
  }
  return words;
}

class ShippedWordLists : public ::testing::Test {
 protected:
  void SetUp() override {
    tarsel::setProgramDirectory(programFolder().c_str());
    meadowlex::resetDictionary();
    meadowlex::loadWordList("data/english-common.dic", 0, false);
    meadowlex::loadWordList("data/english-full.dic", 1, true);
  }
  static const meadowlex::Dictionary& dict() { return meadowlex::dictionary(); }
  static int32_t listBegin(int list) { return list == 0 ? 0 : dict().commonCount; }
  static int32_t listEnd(int list) { return list == 0 ? dict().commonCount : dict().wordCount; }
};

TEST_F(ShippedWordLists, SizesFitTheDictionary) {
  EXPECT_GT(dict().commonCount, 20000);
  EXPECT_LT(dict().commonCount, 30000);
  EXPECT_GT(dict().wordCount - dict().commonCount, 25000);
  EXPECT_LT(dict().wordCount, meadowlex::kDictionaryCapacity);
}

TEST_F(ShippedWordLists, EveryLetterRangeIsSetInBothLists) {
  for (int list = 0; list < 2; ++list) {
    int32_t expectedStart = listBegin(list);
    for (int letter = 0; letter < 26; ++letter) {
      SCOPED_TRACE(std::string("list ") + char('0' + list) + " letter " + char('a' + letter));
      const int32_t start = dict().letterStart[letter][list];
      const int32_t end = dict().letterEnd[letter][list];
      EXPECT_EQ(start, expectedStart);
      ASSERT_LE(start, end);
      EXPECT_EQ(meadowlex::wordAt(start)[0], 'a' + letter);
      EXPECT_EQ(meadowlex::wordAt(end)[0], 'a' + letter);
      expectedStart = end + 1;
    }
    EXPECT_EQ(expectedStart, listEnd(list));
  }
}

TEST_F(ShippedWordLists, HoldOnlySortedDistinctWordsOfThreeToEightLetters) {
  for (int list = 0; list < 2; ++list) {
    std::string previous;
    for (int32_t i = listBegin(list); i < listEnd(list); ++i) {
      const std::string word = meadowlex::wordAt(i);
      ASSERT_TRUE(word.size() >= 3 && meadowlex::isDicWord(word)) << word;
      ASSERT_LT(previous, word);
      previous = word;
      if (list == 1) {
        ASSERT_EQ(meadowlex::findWord(word.c_str(), 0), -1) << word << " is in both lists";
      }
    }
  }
  EXPECT_GE(meadowlex::findWord("xenon", 0), 0);
}

TEST_F(ShippedWordLists, HoldNoSlurAndTheCommonListNoVulgarWord) {
  const std::set<std::string> slurs = wordFile("exclude-slurs.txt");
  const std::set<std::string> vulgar = wordFile("exclude-common.txt");
  ASSERT_GT(slurs.size(), 50u);
  ASSERT_GT(vulgar.size(), 200u);
  for (int32_t i = 0; i < dict().wordCount; ++i) {
    const std::string word = meadowlex::wordAt(i);
    EXPECT_EQ(slurs.count(word), 0u) << word;
    if (i < dict().commonCount) {
      EXPECT_EQ(vulgar.count(word), 0u) << word;
    }
  }
}

// Words the reviews took out of the hidden words, one or more of each kind:
// grim, insulting, bodily, sexual, archaic, colloquial, and British spellings
// of words the common list spells the American way. Each stays a valid extra
// word.
TEST_F(ShippedWordLists, RemovedWordsAreExtraWordsOnly) {
  const char* const removed[] = {"lynch",  "abortion", "cocaine",  "heroin",  "moron", "idiot",  "fatty",
                                 "urine",  "vomit",    "cleavage", "thee",    "thou",  "hither", "unto",
                                 "yonder", "gonna",    "wanna",    "dunno",   "kinda", "armour", "colour",
                                 "centre", "realise",  "labelled", "defence", "grey",  "plough"};
  for (const char* word : removed) {
    EXPECT_EQ(meadowlex::findWord(word, 0), -1) << word << " is a hidden word";
    EXPECT_GE(meadowlex::findWord(word, 1), 0) << word << " is not an extra word";
  }
  for (const char* word : {"armor", "color", "center", "realize", "labeled", "defense", "gray", "plow"}) {
    EXPECT_GE(meadowlex::findWord(word, 0), 0) << word << " is not a hidden word";
  }
}

bool isVowel(char c) { return std::string_view("aeiou").find(c) != std::string_view::npos; }

// The British forms of an American spelling, by the regular rules: -or to
// -our, -er to -re after a consonant, -ize/-yze to -ise/-yse, -ense to -ence,
// a doubled l before -ed/-ing/-er, -og to -ogue.
std::set<std::string> britishForms(const std::string& w, const std::set<std::string>& words) {
  std::set<std::string> forms;
  auto replaceEach = [&](const std::string& from, const std::string& to, size_t minPrefix) {
    for (size_t at = w.find(from); at != std::string::npos; at = w.find(from, at + 1)) {
      if (at >= minPrefix) forms.insert(w.substr(0, at) + to + w.substr(at + from.size()));
    }
  };
  auto endsWith = [&](const std::string& end) { return w.size() > end.size() && w.ends_with(end); };
  replaceEach("or", "our", 2);
  replaceEach("iz", "is", 0);
  replaceEach("yz", "ys", 0);
  replaceEach("ense", "ence", 0);
  for (const auto& [american, british] : {std::pair<std::string, std::string>{"er", "re"},
                                          {"ers", "res"},
                                          {"ered", "red"},
                                          {"og", "ogue"},
                                          {"ogs", "ogues"}}) {
    if (!endsWith(american)) continue;
    const std::string stem = w.substr(0, w.size() - american.size());
    if (american[0] == 'e' && (isVowel(stem.back()) || stem.back() == 'y')) continue;
    forms.insert(stem + british);
  }
  for (const char* suffix : {"ed", "ing", "er", "ers"}) {
    if (!endsWith(suffix)) continue;
    const std::string stem = w.substr(0, w.size() - std::strlen(suffix));
    const bool vowelL = stem.size() >= 2 && stem.back() == 'l' && isVowel(stem[stem.size() - 2]);
    if (vowelL && words.count(stem) != 0) forms.insert(stem + "l" + suffix);
  }
  forms.erase(w);
  return forms;
}

std::set<std::string> listWords(int32_t begin, int32_t end) {
  std::set<std::string> words;
  for (int32_t i = begin; i < end; ++i) words.insert(meadowlex::wordAt(i));
  return words;
}

// One spelling family: no hidden word has its British twin hidden too (the
// twin is an extra word instead). The rules also pair a few distinct words.
TEST_F(ShippedWordLists, CommonListSpellsEveryWordOneWay) {
  const std::set<std::string> distinct = {"analyses", "palled", "palling", "scoured", "scouring"};
  const std::set<std::string> common = listWords(0, dict().commonCount);
  const std::set<std::string> full = listWords(dict().commonCount, dict().wordCount);
  int twinsInFull = 0;
  for (const std::string& word : common) {
    for (const std::string& british : britishForms(word, common)) {
      if (distinct.count(british) != 0) continue;
      EXPECT_EQ(common.count(british), 0u) << word << " and " << british << " are both hidden words";
      twinsInFull += full.count(british) != 0;
    }
  }
  EXPECT_GT(twinsInFull, 100);  // armour, colour, centre ... stay extra words
}

// Against scowl itself where it is installed: the common list holds no word
// that only the British files know, and every word of the scowl files the
// lists draw on (sizes up to 70) is valid, unless it is a slur.
TEST_F(ShippedWordLists, CommonListHoldsNoBritishOnlySpellingAndNothingIsLost) {
  const std::filesystem::path scowl = "/usr/share/dict/scowl";
  if (!std::filesystem::exists(scowl)) GTEST_SKIP() << "scowl is not installed";
  std::set<std::string> british, american, offered;
  for (const auto& entry : std::filesystem::directory_iterator(scowl)) {
    const std::string name = entry.path().filename().string();
    const size_t dot = name.rfind('.');
    const std::string family = name.substr(0, dot);
    if (family != "british-words" && family != "american-words" && family != "english-words") continue;
    const int size = std::stoi(name.substr(dot + 1));
    std::ifstream in(entry.path());
    for (std::string word; std::getline(in, word);) {
      if (word.size() < 3 || !meadowlex::isDicWord(word)) continue;
      (family == "british-words" ? british : american).insert(word);
      if (size <= 70) offered.insert(word);
    }
  }
  ASSERT_GT(british.size(), 1000u);
  const std::set<std::string> slurs = wordFile("exclude-slurs.txt");
  const std::set<std::string> common = listWords(0, dict().commonCount);
  const std::set<std::string> full = listWords(dict().commonCount, dict().wordCount);
  int britishOnly = 0;
  for (const std::string& word : british) {
    if (american.count(word) != 0) continue;
    ++britishOnly;
    EXPECT_EQ(common.count(word), 0u) << word << " is British only";
  }
  EXPECT_GT(britishOnly, 300);
  for (const std::string& word : offered) {
    if (slurs.count(word) != 0) continue;
    EXPECT_TRUE(common.count(word) != 0 || full.count(word) != 0) << word << " is in neither list";
  }
}

TEST(ShippedWordListFiles, AreWellFormed) {
  for (const char* name : {"english-common.dic", "english-full.dic"}) {
    EXPECT_EQ(meadowlex::wordListProblem(readBytes(dataDir() + "/" + name)), "") << name;
  }
}

}  // namespace
