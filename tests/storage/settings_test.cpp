#include "storage/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "storage/disk.h"
#include "storage/files.h"

using namespace tarsel;
using storage_test::readDiskText;
using storage_test::writeDisk;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs table() {
  Pairs pairs;
  for (int i = 0; i < settingCount(); ++i) pairs.emplace_back(settingNameAt(i), settingValueAt(i));
  return pairs;
}

bool wellFormed(const std::string& path) {
  int status = 0;
  storage_test::runCommand("xmllint --noout " + path + " 2>&1", status);
  return status == 0;
}

class SettingsTest : public ::testing::Test {
 protected:
  storage_test::ScratchFolder folder_;
  void SetUp() override {
    clearSettings();
    resetFilesForTests();
  }
  void TearDown() override { clearSettings(); }

  // Loads text as a settings file into an empty table.
  Pairs loadText(const std::string& text) {
    writeDisk("scan.xml", text);
    clearSettings();
    EXPECT_TRUE(loadSettings("scan.xml", 0));
    return table();
  }
};

TEST_F(SettingsTest, SaveClearLoadRoundTrip) {
  setSettingInt("SoundVolume", 5);
  setSetting("ScreenMode", "Full");
  setSetting("LastNameEntry", "  Ann & <Bob>  ");
  setSetting("EffectsLevel", "2");
  setSetting("Odd", "a>b \"q\" 'x'");
  Pairs before = table();
  before[2].second = "Ann & <Bob>";  // surrounding spaces are trimmed on load
  ASSERT_TRUE(saveSettings("config.xml", FILE_WRITE_SAVED));
  EXPECT_TRUE(wellFormed("config.xml"));
  clearSettings();
  EXPECT_EQ(settingCount(), 0);
  ASSERT_TRUE(loadSettings("config.xml", FILE_READ_SAVED));
  EXPECT_EQ(table(), before);
}

TEST_F(SettingsTest, FileLayout) {
  setSettingInt("SoundVolume", 5);
  setSetting("ScreenMode", "Full");
  ASSERT_TRUE(saveSettings("layout.xml", FILE_WRITE_SAVED));
  EXPECT_EQ(readDiskText("layout.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<TarselXML>\n"
            "\t<SoundVolume>5</SoundVolume>\n\t<ScreenMode>Full</ScreenMode>\n</TarselXML>\n");
}

TEST_F(SettingsTest, ValuesThatWouldBreakTheDocumentAreWrittenSafely) {
  setSetting("Name", "a<b&c\x01\x80z");
  ASSERT_TRUE(saveSettings("escape.xml", FILE_WRITE_SAVED));
  EXPECT_NE(readDiskText("escape.xml").find("<Name>a&lt;b&amp;c  z</Name>"), std::string::npos);
  EXPECT_TRUE(wellFormed("escape.xml"));
  clearSettings();
  loadSettings("escape.xml", FILE_READ_SAVED);
  EXPECT_STREQ(getSetting("Name"), "a<b&c  z");  // control and high bytes read as spaces either way
}

TEST_F(SettingsTest, ScannerConsequences) {
  struct Case {
    const char* text;
    Pairs expected;
  } cases[] = {
      // Nested elements are flattened; the root may have any name.
      {"<Root><Outer><Inner>1</Inner>2</Outer></Root>", {{"Inner", "1"}, {"/Inner", "2"}}},
      // Attributes are part of the name; closing tags need not match.
      {"<a key=\"v\">x</b>", {{"a key=\"v\"", "x"}}},
      // Later duplicates win, compared without case, and keep the first place.
      {"<A>1</A><B>2</B><a>3</a>", {{"a", "3"}, {"B", "2"}}},
      // Control bytes become spaces, surrounding blanks go, empty values are not stored.
      {"<T>\n\tline\none\t\n</T><E></E><S>   </S>", {{"T", "line one"}}},
      // A '>' inside a value stays; plain (unescaped) files still load.
      {"<?xml version=\"1.0\"?>\n<X>\n<V>1 > 0 & fine</V>\n</X>\n", {{"V", "1 > 0 & fine"}}},
      // Entities are decoded; unknown ones stay as written.
      {"<N>&lt;&amp;lt;&gt;&quot;</N>", {{"N", "<&lt;>&quot;"}}},
      // Anything pending at the end of the file is dropped.
      {"<K>v</K><L>unterminated", {{"K", "v"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(loadText(c.text), c.expected) << c.text;
}

TEST_F(SettingsTest, OverlongTagsAndValuesAreCut) {
  std::string name(600, 'n');
  std::string value(3000, 'v');
  Pairs loaded = loadText("<" + name + ">" + value + "</x><Next>ok</Next>");
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0].first, std::string(kSettingTextSize - 1, 'n'));
  EXPECT_EQ(loaded[0].second, std::string(kSettingTextSize - 1, 'v'));
  EXPECT_EQ(loaded[1], std::make_pair(std::string("Next"), std::string("ok")));
}

TEST_F(SettingsTest, LongValuesAreWrittenAsTheReaderKeepsThem) {
  setSetting("Long", std::string(1000, '<').c_str());
  ASSERT_TRUE(saveSettings("long.xml", FILE_WRITE_SAVED));
  EXPECT_TRUE(wellFormed("long.xml"));
  clearSettings();
  loadSettings("long.xml", FILE_READ_SAVED);
  EXPECT_EQ(std::string(getSetting("Long")), std::string(63, '<'));  // 63 * 4 bytes of "&lt;" fit in 255
}

TEST_F(SettingsTest, NamesIgnoreCaseAndTakeTheLatestSpelling) {
  setSetting("SoundVolume", "1");
  setSetting("soundvolume", "2");
  ASSERT_EQ(settingCount(), 1);
  EXPECT_STREQ(settingNameAt(0), "soundvolume");
  EXPECT_STREQ(getSetting("SOUNDVOLUME"), "2");
  EXPECT_TRUE(settingEquals("SoundVolume", "2"));
  setSetting("Mode", "Full");
  EXPECT_TRUE(settingEquals("mode", "FULL"));
  EXPECT_FALSE(settingEquals("Missing", "FULL"));
}

TEST_F(SettingsTest, IntegerValues) {
  setSetting("Mixed", "12abc");
  setSettingInt("Neg", -40);
  EXPECT_EQ(getSettingInt("Mixed"), 12);
  EXPECT_EQ(getSettingInt("Neg"), -40);
  EXPECT_EQ(getSettingInt("Missing"), 0);
  EXPECT_EQ(getSetting("Missing"), nullptr);
}

TEST_F(SettingsTest, TableHoldsAThousandSettings) {
  char name[16];
  for (int i = 0; i < kMaxSettings; ++i) {
    std::snprintf(name, sizeof name, "S%d", i);
    ASSERT_TRUE(setSetting(name, "v"));
  }
  EXPECT_FALSE(setSetting("OneTooMany", "v"));
  EXPECT_EQ(getSetting("OneTooMany"), nullptr);
  EXPECT_TRUE(setSetting("s999", "replaced"));  // replacing still works when full
  EXPECT_EQ(settingCount(), kMaxSettings);
  EXPECT_FALSE(setSetting(nullptr, "v"));
}

TEST_F(SettingsTest, MissingFileLeavesTheTableAlone) {
  setSetting("Keep", "me");
  EXPECT_FALSE(loadSettings("no-such-file.xml", FILE_READ_SAVED));
  EXPECT_EQ(table(), (Pairs{{"Keep", "me"}}));
  EXPECT_FALSE(saveSettings("no-such-dir/config.xml", FILE_WRITE_SAVED));
}

}  // namespace
