// meadowlex-tool's JSON dumps of the game's own files, and its exits on bad
// input and wrong arguments.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app/application.h"
#include "formats/byte_order.h"
#include "game/game_state.h"
#include "game/saved_game.h"
#include "shell/high_scores.h"
#include "shell/screen_manager.h"
#include "storage/files.h"
#include "storage/settings.h"
#include "storage/signed_file.h"
#include "tools_support.h"

namespace {

using namespace toolstest;
using meadowlex::appendLe16;
using meadowlex::appendLe32;

// Marks an unused entry field: the free entry uses it for its id, its score and its second value,
// and the dump shows such an id as null.
constexpr uint32_t kNone = 2147483647;

// Offset-coded text with its terminator: byte i is (character i + 181 + i) mod 256.
void appendCoded(Bytes& out, const std::string& text) {
  // Runs one step past the end so the terminator is coded too: "A" becomes 246 (65+181) and then
  // 182 (0+181+1), and an empty string becomes the single byte 181.
  for (size_t i = 0; i <= text.size(); ++i) {
    const uint8_t c = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
    out.push_back(static_cast<uint8_t>(c + 181 + i));
  }
}

// Signs only the bytes present at the call, so every edit must come before it; the tests that
// alter a file drop the old trailer first and then call this again.
void appendTrailer(Bytes& file) {
  uint8_t trailer[tarsel::kTrailerSize];
  tarsel::makeTrailer(file.data(), file.size(), trailer);
  file.insert(file.end(), trailer, trailer + tarsel::kTrailerSize);
}

// A four-letter magic.
void appendText(Bytes& out, const char* text) {
  // Copies exactly four characters and no terminator, so text must hold at least four.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(text[i]));
}

// A high-score file of two entries (one used, one free), as the game lays it out.
Bytes scoresFile() {
  // The header sits at fixed offsets that the damage tests rely on: the magic at 0, 4321 at 4, the
  // version byte at 8, the coded "MEADOWLEX1" (11 bytes) at 9 to 19, then 1, "THSB" and 0, the
  // entry count 2 at 26, and a zero word at 30, so the first entry starts at 34.
  Bytes f;
  appendText(f, "TGLS");
  appendLe32(f, 4321);
  f.push_back(1);
  appendCoded(f, "MEADOWLEX1");
  f.push_back(1);
  appendText(f, "THSB");
  f.push_back(0);
  appendLe32(f, 2);
  appendLe32(f, 0);
  // The used entry's name holds quotes, so the dump must escape them; the free entry has kNone as
  // its id and its score.
  const struct { uint32_t id; const char* name; uint32_t score; } entries[] = {{77, "Robin \"R\"", 4200}, {kNone, "", kNone}};
  for (const auto& e : entries) {
    appendLe32(f, e.id);
    appendLe32(f, 0);
    appendCoded(f, "0123456789abcdef0123456789abcdef");
    f.push_back(5);
    appendCoded(f, e.name);
    for (int i = 0; i < 4; ++i) appendCoded(f, "");
    f.push_back(5);
    // Five score words: the score first, then 7 for a used entry or kNone for a free one, and
    // kNone for the other three.
    for (uint32_t v : {e.score, e.id == kNone ? kNone : 7u, kNone, kNone, kNone}) appendLe32(f, v);
    f.push_back(1);
    appendLe32(f, 0);
    appendLe32(f, 0);
  }
  appendText(f, "BING");
  // Four copies of "a1b2" make the 16-character tag that the dump shows as one string.
  for (int i = 0; i < 4; ++i) appendText(f, "a1b2");
  appendText(f, "BONG");
  appendTrailer(f);
  return f;
}

// A saved-game image: one hidden word "cat", the selection text "ca", a board.
Bytes savedGameFile() {
  // Bytes 0 and 1 are both 1: the invalidation test below treats byte 0 as the flag that claims a
  // game, and byte 1 as the format mark that the tool requires once byte 0 is set.
  Bytes f = {1, 1};
  f.resize(34, 0);
  for (int16_t v : {2, 1}) appendLe16(f, static_cast<uint16_t>(v));
  appendLe32(f, 1234);
  // The values differ enough that the dump's fields can be found by value; the checks below look
  // for level 3, clockStep 23 and clock 900.
  for (int16_t v : {1, 3, 5, 2, 4, 6, 1, 23, 900, 5, 5, 0}) appendLe16(f, static_cast<uint16_t>(v));
  // There are 80 hidden-word slots and only slot 0 is filled: its first six bytes are 0,0,1,1,2,2
  // (j/2), its value is 30, its four 16-bit fields are 0xFFFF, and its text is "cat". Every other
  // slot is zeros with an empty text.
  for (int slot = 0; slot < 80; ++slot) {
    for (int j = 0; j < 16; ++j) f.push_back(static_cast<uint8_t>(slot == 0 && j < 6 ? j / 2 : 0));
    appendLe16(f, static_cast<uint16_t>(slot == 0 ? 30 : 0));
    for (int h = 0; h < 4; ++h) appendLe16(f, static_cast<uint16_t>(slot == 0 ? -1 : 0));
    appendCoded(f, slot == 0 ? "cat" : "");
  }
  appendCoded(f, "ca");
  appendCoded(f, "");
  // Each of the 25 cells is a letter, then cell % 3, then a flag set on cell 0 only; the last
  // letter is 'y', which the dump check looks for.
  for (int cell = 0; cell < 25; ++cell) {
    f.push_back(static_cast<uint8_t>('a' + cell));
    f.push_back(static_cast<uint8_t>(cell % 3));
    f.push_back(static_cast<uint8_t>(cell == 0));
  }
  // Pads with zeros to a fixed 4968 bytes before signing. The content above takes 2308 bytes (66
  // of header, 2163 for the slots, 4 for the two texts, 75 for the cells), so this call only ever
  // grows the file.
  f.resize(4968, 0);
  appendTrailer(f);
  return f;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Where python3 is at hand, the dump must parse as JSON.
void expectValidJson(const std::string& path) {
  // Without python3 the check is skipped and passes; the path is single-quoted for the shell, so
  // it must not contain a quote itself.
  if (std::system("python3 --version > /dev/null 2>&1") != 0) return;
  EXPECT_EQ(run("python3 -m json.tool '" + path + "' > /dev/null").exitCode, 0);
}

TEST(ToolDump, ScoresShowEveryEntry) {
  writeBytes("scores.ths", scoresFile());
  const RunResult r = tool("dump-scores scores.ths");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  writeText("scores.json", r.out);
  expectValidJson("scores.json");
  // The name must appear JSON-escaped, the free entry's id must appear as null, and the tag must
  // be the four groups joined.
  for (const char* part : {"\"signature\": \"ok\"", "\"gameId\": \"MEADOWLEX1\"", "\"entryCount\": 2",
                           "\"Robin \\\"R\\\"\"", "4200", "\"id\": null", "\"fileTag\": \"a1b2a1b2a1b2a1b2\""}) {
    EXPECT_TRUE(contains(r.out, part)) << part << "\n" << r.out;
  }
}

// The game's reader refuses what the game would not load; the tool says why.
TEST(ToolDump, DamagedScoresFail) {
  Bytes file = scoresFile();
  file[file.size() - 40] ^= 1;  // inside the file tag: the trailer no longer matches
  writeBytes("tampered.ths", file);
  RunResult r = tool("dump-scores tampered.ths");
  // Exit code 1 with an empty standard output: a refused file yields no partial dump.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(contains(r.err, "trailer does not match")) << r.err;
  EXPECT_TRUE(r.out.empty());
  // Cut inside the first entry and signed again: the trailer is right, the content is not.
  file = scoresFile();
  // Cutting at 60 lands inside the first entry's 33-byte coded string, which starts at 42. The
  // resize also drops the old trailer, so the new trailer signs the short file and only the parse
  // can fail.
  file.resize(60);
  appendTrailer(file);
  writeBytes("cut.ths", file);
  r = tool("dump-scores cut.ths");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(contains(r.err, "damaged high-score file")) << r.err;
  // An entry count the file cannot hold.
  file = scoresFile();
  // Drops the trailer so that the edit and the fresh signature cover the same bytes; the count at
  // offset 26 then claims far more entries than follow.
  file.resize(file.size() - tarsel::kTrailerSize);
  tarsel::putLE32(file.data() + 26, 0xFFFFFFFFu);
  appendTrailer(file);
  writeBytes("huge.ths", file);
  r = tool("dump-scores huge.ths");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(contains(r.err, "damaged high-score file")) << r.err;
  // Another version.
  file = scoresFile();
  file.resize(file.size() - tarsel::kTrailerSize);
  // Offset 8 is the format version byte.
  file[8] = 2;
  appendTrailer(file);
  writeBytes("version.ths", file);
  r = tool("dump-scores version.ths");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(contains(r.err, "not format version 1")) << r.err;
}

TEST(ToolDump, SavedGameShowsItsFields) {
  writeBytes("meadowback.dat", savedGameFile());
  const RunResult r = tool("dump-save meadowback.dat");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  writeText("save.json", r.out);
  expectValidJson("save.json");
  for (const char* part : {"\"signature\": \"ok\"", "\"trailers\": 1", "\"score\": 1234", "\"difficulty\": 1", "\"level\": 3",
                           "\"clockStep\": 23", "\"clock\": 900", "\"boardFirstColumn\": 0", "\"text\": \"cat\"",
                           "\"value\": 30", "\"currentText\": \"ca\"", "\"letter\": \"y\""}) {
    EXPECT_TRUE(contains(r.out, part)) << part;
  }
}

// Files written by the game's own savers, so the dumps follow the real layout.
class ToolDumpOfGameFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Points the program directory at the working directory, where the tool is then run on the
    // saved files by their bare names.
    tarsel::setProgramDirectory(std::filesystem::current_path().string().c_str());
    tarsel::setSaveDirectory("");
  }
};

TEST_F(ToolDumpOfGameFiles, SavedGameWrittenByTheGame) {
  meadowlex::GameState& game = meadowlex::gameState();
  // The dump below is checked for score 5025, that is score 5000 plus pendingScore 25, so the
  // saved score includes the pending amount.
  game.gameOver = 0;
  game.score = 5000;
  game.pendingScore = 25;
  game.level = 7;
  game.hiddenTotal = 1;
  std::strcpy(game.wordText[0], "bloom");
  std::strcpy(game.currentText, "blo");
  for (auto& row : game.cells) {
    for (meadowlex::BoardCell& cell : row) cell.letter = 'q';
  }
  // Removed first so that a file left by an earlier test cannot satisfy the checks if saveGame
  // writes nothing.
  std::filesystem::remove("meadowback.dat");
  meadowlex::saveGame();
  const RunResult r = tool("dump-save meadowback.dat");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* part : {"\"signature\": \"ok\"", "\"valid\": 1", "\"score\": 5025", "\"level\": 7",
                           "\"text\": \"bloom\"", "\"currentText\": \"blo\"", "\"letter\": \"q\""}) {
    EXPECT_TRUE(contains(r.out, part)) << part;
  }
}

// Continuing a saved game leaves an invalidated file behind (both flags 0);
// it is a normal state of the file, shown as such rather than refused.
TEST_F(ToolDumpOfGameFiles, InvalidatedSavedGameShowsItHoldsNoGame) {
  meadowlex::GameState& game = meadowlex::gameState();
  game.gameOver = 0;
  std::strcpy(game.wordText[0], "bloom");
  meadowlex::saveGame();
  // Clears both flags; the dump must still exit 0, show valid 0 and format 0, and leave out the
  // hiddenWords section.
  meadowlex::invalidateSavedGame();
  ASSERT_FALSE(meadowlex::savedGameAvailable());
  const RunResult r = tool("dump-save meadowback.dat");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* part : {"\"signature\": \"ok\"", "\"valid\": 0", "\"format\": 0"}) {
    EXPECT_TRUE(contains(r.out, part)) << part << "\n" << r.out;
  }
  EXPECT_FALSE(contains(r.out, "hiddenWords")) << r.out;
  // A file that claims a game but lacks the format mark is still refused.
  Bytes file = readBytes("meadowback.dat");
  // Setting only byte 0 claims a game while the format mark stays 0, and the tool must refuse that
  // with exit 1.
  file[0] = 1;
  writeBytes("marked.dat", file);
  const RunResult marked = tool("dump-save marked.dat");
  EXPECT_EQ(marked.exitCode, 1);
  EXPECT_TRUE(contains(marked.err, "format mark 0")) << marked.err;
}

TEST_F(ToolDumpOfGameFiles, ScoresWrittenByTheGame) {
  // The score table is global state, so it is reset before and after this test; that way the test
  // neither sees nor leaves other tests' entries.
  meadowlex::resetScreenManager();
  meadowlex::setScoreTableSize(30);
  meadowlex::clearScores();
  meadowlex::fillDefaultScores(2000, 5000);
  meadowlex::beginEntry();
  meadowlex::setEntryTexts("Juniper \"J\"", "", "", "", "");
  // The dump is checked for 9870 and "12,", the first two of these values.
  meadowlex::setEntryValues(9870, 12, 40, 3, meadowlex::kNoScore);
  meadowlex::commitEntry();
  ASSERT_TRUE(meadowlex::saveScores("scores.ths"));
  const RunResult r = tool("dump-scores scores.ths");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  writeText("scores.json", r.out);
  expectValidJson("scores.json");
  for (const char* part : {"\"signature\": \"ok\"", "\"entryCount\": 30", "\"Juniper \\\"J\\\"\"", "9870", "12,",
                           "\"gameId\": \"MEADOWLEX1\""}) {
    EXPECT_TRUE(contains(r.out, part)) << part << "\n" << r.out;
  }
  meadowlex::resetScreenManager();
}

TEST_F(ToolDumpOfGameFiles, SettingsWrittenByTheEngine) {
  // Settings are global: they are cleared before filling and again after saving, so later tests
  // start empty.
  tarsel::clearSettings();
  tarsel::setSetting("ScreenMode", "Full");
  tarsel::setSettingInt("SoundVolume", 75);
  tarsel::setSetting("LastNameEntry", "Jo <3 & co");
  ASSERT_TRUE(tarsel::saveSettings("written.xml", tarsel::FILE_WRITE_SAVED));
  tarsel::clearSettings();
  const RunResult r = tool("dump-config written.xml");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Keys keep their insertion order, the integer setting comes back as the string "75", and '<'
  // and '&' survive the XML file and appear unescaped in the JSON.
  EXPECT_EQ(r.out, "{\n  \"ScreenMode\": \"Full\",\n  \"SoundVolume\": \"75\",\n  \"LastNameEntry\": \"Jo <3 & co\"\n}\n");
}

TEST(ToolDump, ConfigShowsWhatTheScannerReads) {
  // Exercises the scanner's rules: text is trimmed ("  90 " gives "90"), &lt; is decoded, and an
  // element holding only spaces is left out.
  writeText("config.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<TarselXML>\n\t<SoundVolume>  90 </SoundVolume>\n"
            "\t<LastNameEntry>Ann &lt;3</LastNameEntry>\n\t<Empty>   </Empty>\n</TarselXML>\n");
  const RunResult r = tool("dump-config config.xml");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "{\n  \"SoundVolume\": \"90\",\n  \"LastNameEntry\": \"Ann <3\"\n}\n");
}

// Every command answers --help; bad input and wrong arguments fail clearly.
TEST(ToolErrors, ExitCodesAndMessages) {
  writeText("not-an-image.txt", "hello");
  // Six bytes, the magic and two zeros, which is too short for the tool to load.
  writeBytes("short.tpk", {'T', 'P', 'K', '1', 0, 0});
  // Bytes 10 and 11 are 24 and 1, the depth and compression bytes that the png2tpk test reads; the
  // eight bytes after offset 16 are the payload the tool must reject.
  Bytes badStream = {'T', 'P', 'K', '1', 0, 0, 0, 4, 0, 4, 24, 1, 0, 0, 0, 8, 1, 2, 3, 4, 5, 6, 7, 8};
  writeBytes("bad-stream.tpk", badStream);
  writeBytes("not-an-archive.tsa", {0, 0, 0, 5, 0, 0});
  writeText("bad-words.txt", "cat\nHello\n");
  writeText("long-words.txt", "abcdefghi\n");
  writeText("blank.txt", "\n \n");
  writeBytes("bad.dic", {'a', 'b', 'c', 0, 'd', 9});
  writeBytes("short.dat", Bytes(100, 1));
  // An archive whose member name climbs out of the extraction folder.
  Bytes climbing = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
  for (char c : std::string("../escaped.wav")) climbing.push_back(static_cast<uint8_t>(c));
  climbing.push_back(0);
  climbing.push_back(7);
  writeBytes("climbing.tsa", climbing);
  std::filesystem::create_directory("out");
  struct Case {
    std::string args;
    int exitCode;
    const char* message;
  };
  // Exit code 2 marks wrong arguments and 1 marks a bad or missing input; each message only needs
  // to appear somewhere in standard error.
  const Case cases[] = {
      {"", 2, "usage"},
      {"frobnicate", 2, "unknown command 'frobnicate'"},
      {"png2tpk only-one.png", 2, "usage: meadowlex-tool png2tpk"},
      {"png2tpk missing.png out.tpk", 1, "missing.png: not a readable PNG"},
      {"png2tpk not-an-image.txt out.tpk", 1, "not a readable PNG"},
      {"png2tpk x.png out.tpk --depth 8", 2, "usage"},
      {"tpk2png missing.tpk out.png", 1, "cannot read"},
      {"tpk2png short.tpk out.png", 1, "too short"},
      {"tpk2png bad-stream.tpk out.png", 1, "not an image pack the engine can load"},
      {"wav2tsa out.tsa not-an-image.txt", 1, "not a PCM or Microsoft ADPCM WAVE"},
      {"tsa-list not-an-archive.tsa", 1, "not a valid sound archive"},
      {"tsa-extract climbing.tsa out", 1, "member name '../escaped.wav' cannot be a file name"},
      {"txt2dic bad-words.txt out.dic", 1, "bad-words.txt:2: 'Hello' is not 1 to 8 letters"},
      {"txt2dic long-words.txt out.dic", 1, "'abcdefghi'"},
      {"txt2dic blank.txt out.dic", 1, "no words"},
      {"dic2txt bad.dic -", 1, "not a word list: record 2"},
      {"sign missing.bin", 1, "cannot read"},
      {"verify", 2, "usage"},
      {"dump-scores not-an-image.txt", 1, "trailer does not match"},
      {"dump-scores missing.ths", 1, "cannot read"},
      {"dump-save short.dat", 1, "not a saved game"},
      {"dump-config missing.xml", 1, "cannot read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const RunResult r = tool(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_TRUE(contains(r.err, c.message)) << r.err;
  }
  // Extracting "../escaped.wav" into out would have written escaped.wav here, in the working
  // directory.
  EXPECT_FALSE(std::filesystem::exists("escaped.wav"));
  // Each command must answer --help with exit 0 and print its own usage line on standard output.
  for (const char* command : {"png2tpk", "tpk2png", "wav2tsa", "tsa-list", "tsa-extract", "txt2dic", "dic2txt",
                              "sign", "verify", "dump-scores", "dump-save", "dump-config"}) {
    const RunResult r = tool(std::string(command) + " --help");
    EXPECT_EQ(r.exitCode, 0) << command;
    EXPECT_TRUE(contains(r.out, std::string("usage: meadowlex-tool ") + command)) << command;
  }
}

}  // namespace
