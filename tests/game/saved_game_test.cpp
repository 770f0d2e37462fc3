#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/random.h"
#include "game/level.h"
#include "game/saved_game.h"
#include "game/tracing.h"
#include "game_support.h"
#include "storage/signed_file.h"
#include "support/save_faults.h"

namespace meadowlex::testing {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes readSaveFile() { return readFile(kSavedGameFile); }

// Where two files first differ, for a failure message.
std::string firstDifference(const Bytes& a, const Bytes& b) {
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at byte " +
         std::to_string(at);
}

void writeSaveFile(const Bytes& bytes) {
  std::ofstream out(kSavedGameFile, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

uint16_t le16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

class SavedGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    std::filesystem::remove(kSavedGameFile);
  }
  // A level in play with a selection of two letters and some points pending.
  void playSomeLevel() {
    loadShippedLists();
    GameState& game = gameState();
    game.difficulty = 2;
    game.level = 13;
    generateLevel(13);
    game.levelRunning = 1;
    game.score = 1234;
    game.pendingScore = 56;
    game.wordsFound = 7;
    game.extraWords = 3;
    game.extraWordsThisLevel = 1;
    game.clock = 120;
    selectCell(game.wordPathX[0][0], game.wordPathY[0][0]);
    selectCell(game.wordPathX[0][1], game.wordPathY[0][1]);
  }
};

// A level in play generated from a word list of the test's own (the shipped
// lists may change): one hidden word found and flying off the list, two
// letters of another selected, extra words found, points pending.
void playFixedLevel() {
  loadWords(withAlphabet({"bead", "bear", "beat", "bone", "bore", "cane", "care", "cart", "coat", "code", "core",
                          "dare", "date", "dear", "dine", "done", "dote", "earn", "east", "neat", "nest", "note",
                          "oars", "rate", "read", "rest", "road", "roast", "rode", "rose", "sane", "seat", "send",
                          "snore", "soar", "stone", "store", "tear", "tend", "tone", "torn", "trade", "tread"}),
            withAlphabet({"ado", "arc", "bar", "ore", "tar"}));
  tarsel::seedRandom(1);  // as at start-up: generation draws before it seeds from the clock
  GameState& game = gameState();
  game.difficulty = 2;
  game.level = 9;
  generateLevel(9);
  game.levelRunning = 1;
  game.score = 4321;
  game.wordsFound = 11;
  game.extraWords = 5;
  game.extraWordsThisLevel = 2;
  game.clock = 97;
  for (int i = 0; i < wordTextLength(game, 1); ++i) selectCell(game.wordPathX[1][i], game.wordPathY[1][i]);
  completeWord(true);
  selectCell(game.wordPathX[0][0], game.wordPathY[0][0]);
  selectCell(game.wordPathX[0][1], game.wordPathY[0][1]);
  game.pendingScore += 7;
}

std::string fixturePath(const char* name) {
  const char* root = std::getenv("MEADOWLEX_FIXTURES");
  return std::string(root != nullptr ? root : "tests/fixtures") + "/saves/" + name;
}

TEST_F(SavedGameTest, ImageLayout) {
  GameState& game = gameState();
  for (int k = 0; k < kMaxHiddenWords; ++k) game.wordState[k] = WORD_EMPTY;
  std::strcpy(game.wordText[0], "wxyz");
  game.wordPathX[0][3] = 4;
  game.wordPathY[0][3] = 2;
  game.wordValue[0] = -2;
  game.wordHints[0][2] = 3;
  game.wordState[0] = WORD_HIDDEN;
  game.selX[0] = 3;
  game.selY[0] = 1;
  game.linkX[0] = kNoLink;
  game.extraWords = 0x0102;
  game.score = 0x01020304;
  game.pendingScore = 1;
  game.difficulty = 3;
  game.level = 0x2a;
  game.boardFirstColumn = 1;
  game.cells[1][0].letter = 'q';
  game.cells[1][0].useCount = 2;
  game.cells[1][0].selected = 1;
  const size_t length = buildSaveImage();
  const uint8_t* image = game.saveImage;
  ASSERT_NE(image, nullptr);
  // 66 header bytes, a 31-byte record, 79 records with empty texts (27
  // bytes), two empty texts and 75 cell bytes.
  EXPECT_EQ(length, 66u + 31u + 79u * 27u + 2u + 75u);
  const Bytes b(image, image + kSaveImageSize);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[1], 1);
  EXPECT_EQ((Bytes{b[2], b[3], b[4], b[5]}), (Bytes{3, 1, 255, 0}));
  EXPECT_EQ(le16(b, 34), 0x0102);
  EXPECT_EQ((Bytes{b[38], b[39], b[40], b[41]}), (Bytes{0x05, 0x03, 0x02, 0x01}));  // pending credited
  EXPECT_EQ(le16(b, 42), 3);
  EXPECT_EQ(le16(b, 44), 0x2a);
  EXPECT_EQ(le16(b, 64), 1);
  EXPECT_EQ(b[66 + 6], 4);
  EXPECT_EQ(b[66 + 7], 2);
  EXPECT_EQ(le16(b, 66 + 16), 0xfffe);
  EXPECT_EQ(le16(b, 66 + 18 + 4), 3);
  auto coded = Bytes{};  // byte i holds (character i + 181 + i) mod 256
  for (int i = 0; i < 5; ++i) coded.push_back(static_cast<uint8_t>("wxyz"[i] + 181 + i));
  EXPECT_EQ(Bytes(b.begin() + 66 + 26, b.begin() + 66 + 31), coded);
  EXPECT_EQ(b[66 + 31 + 26], kEmptyCodedText);  // slot 1's empty text
  const size_t texts = 66 + 31 + 79 * 27;
  EXPECT_EQ(b[texts], kEmptyCodedText);
  EXPECT_EQ(b[texts + 1], kEmptyCodedText);
  const size_t cell = texts + 2 + 3 * 1;  // row 0, column 1
  EXPECT_EQ((Bytes{b[cell], b[cell + 1], b[cell + 2]}), (Bytes{'q', 2, 1}));
  EXPECT_EQ(game.pendingScore, 0);
  EXPECT_EQ(game.score, 0x01020305);
}

TEST_F(SavedGameTest, SaveThenLoadRestoresTheGame) {
  playSomeLevel();
  GameState& game = gameState();
  ASSERT_TRUE(saveGame());
  EXPECT_EQ(game.pendingScore, 0);
  EXPECT_EQ(readSaveFile().size(), kSaveImageSize + tarsel::kTrailerSize);
  const GameState saved = game;
  resetGameState();
  game.pendingScore = 77;
  ASSERT_TRUE(savedGameAvailable());
  ASSERT_TRUE(loadGame());
  EXPECT_EQ(game.pendingScore, 0);
  EXPECT_EQ(game.score, 1234 + 56);
  for (const auto& [name, now, then] : std::vector<std::tuple<const char*, int, int>>{
           {"extraWords", game.extraWords, saved.extraWords},
           {"extraWordsThisLevel", game.extraWordsThisLevel, saved.extraWordsThisLevel},
           {"difficulty", game.difficulty, saved.difficulty},
           {"level", game.level, saved.level},
           {"wordsFound", game.wordsFound, saved.wordsFound},
           {"selectionLength", game.selectionLength, saved.selectionLength},
           {"hiddenRemaining", game.hiddenRemaining, saved.hiddenRemaining},
           {"hiddenTotal", game.hiddenTotal, saved.hiddenTotal},
           {"levelRunning", game.levelRunning, saved.levelRunning},
           {"clockStep", game.clockStep, saved.clockStep},
           {"clock", game.clock, saved.clock},
           {"boardRows", game.boardRows, saved.boardRows},
           {"boardColumns", game.boardColumns, saved.boardColumns},
           {"boardFirstColumn", game.boardFirstColumn, saved.boardFirstColumn}}) {
    EXPECT_EQ(now, then) << name;
  }
  EXPECT_EQ(std::memcmp(game.selX, saved.selX, sizeof game.selX), 0);
  EXPECT_EQ(std::memcmp(game.selY, saved.selY, sizeof game.selY), 0);
  EXPECT_EQ(std::memcmp(game.linkX, saved.linkX, sizeof game.linkX), 0);
  EXPECT_EQ(std::memcmp(game.linkY, saved.linkY, sizeof game.linkY), 0);
  EXPECT_EQ(std::memcmp(game.wordText, saved.wordText, sizeof game.wordText), 0);
  EXPECT_EQ(std::memcmp(game.wordPathX, saved.wordPathX, sizeof game.wordPathX), 0);
  EXPECT_EQ(std::memcmp(game.wordPathY, saved.wordPathY, sizeof game.wordPathY), 0);
  EXPECT_EQ(std::memcmp(game.wordHints, saved.wordHints, sizeof game.wordHints), 0);
  EXPECT_EQ(std::memcmp(game.wordValue, saved.wordValue, sizeof game.wordValue), 0);
  EXPECT_STREQ(game.currentText, saved.currentText);
  EXPECT_STREQ(game.shownText, saved.shownText);
  for (int x = 0; x < kBoardSize; ++x) {
    for (int y = 0; y < kBoardSize; ++y) {
      EXPECT_EQ(game.cells[x][y].letter, saved.cells[x][y].letter);
      EXPECT_EQ(game.cells[x][y].useCount, saved.cells[x][y].useCount);
      EXPECT_EQ(game.cells[x][y].selected, saved.cells[x][y].selected);
    }
  }
  for (int k = 0; k < game.hiddenTotal; ++k) EXPECT_EQ(game.wordState[k], WORD_HIDDEN);
}

TEST_F(SavedGameTest, AnyChangeOrAMissingTrailerMakesItUnavailable) {
  playSomeLevel();
  saveGame();
  const Bytes good = readSaveFile();
  ASSERT_TRUE(savedGameAvailable());
  for (size_t at = 0; at < good.size(); at += (at < 70 || at > kSaveImageSize - 4 ? 1 : 97)) {
    Bytes bad = good;
    bad[at] ^= 0x10;
    writeSaveFile(bad);
    EXPECT_FALSE(savedGameAvailable()) << "byte " << at;
  }
  writeSaveFile(Bytes(good.begin(), good.begin() + kSaveImageSize));
  EXPECT_FALSE(savedGameAvailable());
  writeSaveFile(Bytes(good.begin(), good.begin() + 32));
  EXPECT_FALSE(savedGameAvailable());
  std::filesystem::remove(kSavedGameFile);
  EXPECT_FALSE(savedGameAvailable());
  EXPECT_FALSE(loadGame());
  writeSaveFile(good);
  EXPECT_TRUE(savedGameAvailable());
}

TEST_F(SavedGameTest, InvalidatingAllowsOneContinue) {
  playSomeLevel();
  saveGame();
  ASSERT_TRUE(loadGame());
  invalidateSavedGame();
  EXPECT_FALSE(savedGameAvailable());
  EXPECT_FALSE(loadGame());
  EXPECT_TRUE(tarsel::verifyFile(kSavedGameFile));  // still a signed file, just not valid
  EXPECT_EQ(readSaveFile().size(), kSaveImageSize + tarsel::kTrailerSize);
}

// Nothing is written or signed for a finished game: the file stays byte for byte.
TEST_F(SavedGameTest, FinishedGameIsNotSavedAndTheFileStaysAsItWas) {
  playSomeLevel();
  GameState& game = gameState();
  ASSERT_TRUE(saveGame());
  const Bytes before = readSaveFile();
  const int level = game.level;
  game.level = 40;
  game.gameOver = 1;
  EXPECT_FALSE(saveGame());
  EXPECT_EQ(readSaveFile(), before);
  ASSERT_TRUE(savedGameAvailable());
  game.gameOver = 0;
  ASSERT_TRUE(loadGame());
  EXPECT_EQ(game.level, level);
}

TEST_F(SavedGameTest, WordFlyingOffIsSavedAsFound) {
  playSomeLevel();
  GameState& game = gameState();
  clearSelection(false);
  for (int i = 0; i < wordTextLength(game, 0); ++i) selectCell(game.wordPathX[0][i], game.wordPathY[0][i]);
  completeWord(true);
  ASSERT_EQ(game.wordState[0], 1);
  const int remaining = game.hiddenRemaining;
  const std::string found = game.wordText[0];
  saveGame();
  resetGameState();
  ASSERT_TRUE(loadGame());
  EXPECT_EQ(game.wordText[0][0], 0);
  EXPECT_EQ(game.wordState[0], WORD_EMPTY);
  EXPECT_EQ(game.hiddenRemaining, remaining);
  EXPECT_EQ(findHiddenWord(found.c_str()), -1);
}

TEST_F(SavedGameTest, OutOfRangeContentsAreRefused) {
  playSomeLevel();
  saveGame();
  const Bytes good = readSaveFile();
  struct Patch {
    const char* name;
    std::vector<std::pair<size_t, uint8_t>> bytes;
  };
  // Slot 0's text (a real word of 3 to 8 letters) rewritten as 12 letters
  // with no terminator.
  std::vector<std::pair<size_t, uint8_t>> longText;
  for (size_t i = 0; i < 12; ++i) longText.emplace_back(66 + 26 + i, static_cast<uint8_t>('a' + 181 + i));
  const std::vector<Patch> patches = {
      {"selection of nine letters", {{48, 9}}},
      {"selected letter off the board", {{2, 7}}},
      {"hiddenTotal of 81", {{52, 81}}},
      {"hiddenRemaining above hiddenTotal", {{50, 80}}},
      {"difficulty 0", {{42, 0}}},
      {"path column off the board", {{66, 5}}},
      {"text of more than eight letters", longText},
      {"second selected letter on the first one", {{6, good[2]}, {7, good[3]}}},
      {"second selected letter two cells away", {{6, static_cast<uint8_t>(good[2] < 3 ? good[2] + 2 : good[2] - 2)}}},
      {"hint position 40", {{66 + 18, 40}, {66 + 19, 0}}},
      {"hint position -2", {{66 + 18, 0xfe}, {66 + 19, 0xff}}},
  };
  const GameState before = gameState();
  for (const Patch& patch : patches) {
    SCOPED_TRACE(patch.name);
    Bytes bad(good.begin(), good.begin() + kSaveImageSize);
    for (const auto& [at, value] : patch.bytes) bad[at] = value;
    writeSaveFile(bad);
    tarsel::signFile(kSavedGameFile);
    EXPECT_TRUE(savedGameAvailable());
    EXPECT_FALSE(loadGame());
    EXPECT_EQ(std::memcmp(gameState().wordText, before.wordText, sizeof before.wordText), 0);
    EXPECT_EQ(gameState().score, before.score);
  }
}

// The links between selected letters are drawn as sprites by direction; a
// file whose links point anywhere but at the next selected letter (here off
// the board, and from the last letter back at itself) loads with the links
// that the selection gives.
TEST_F(SavedGameTest, LinksComeFromTheSelectionNotTheFile) {
  playSomeLevel();
  const GameState saved = gameState();
  ASSERT_EQ(saved.selectionLength, 2);
  ASSERT_TRUE(saveGame());
  Bytes bad = readSaveFile();
  bad.resize(kSaveImageSize);
  bad[2 + 2] = 200;  // link of letter 0: column 200
  bad[2 + 3] = 0x80;
  bad[6 + 2] = bad[6];  // link of letter 1 (the last): its own cell
  bad[6 + 3] = bad[7];
  writeSaveFile(bad);
  tarsel::signFile(kSavedGameFile);
  resetGameState();
  ASSERT_TRUE(loadGame());
  const GameState& game = gameState();
  EXPECT_EQ(game.linkX[0], saved.selX[1]);
  EXPECT_EQ(game.linkY[0], saved.selY[1]);
  EXPECT_EQ(game.linkX[1], kNoLink);
  EXPECT_EQ(game.linkY[1], kNoLink);
}

// The saved game in the folder "saves/", with two versions of one game in
// progress that differ in score and level.
class SavedGameFaultTest : public SavedGameTest {
 protected:
  void SetUp() override {
    SavedGameTest::SetUp();
    std::filesystem::create_directory(save_test::kSaveFolder);
    ASSERT_TRUE(tarsel::setSaveDirectory((std::string(save_test::kSaveFolder) + "/").c_str()));
    playSomeLevel();
    playing_ = gameState();
  }
  void TearDown() override {
    save_test::FaultCounter::remove();
    SavedGameTest::TearDown();
  }
  save_test::SaveCase saveCase() {
    return {path(),
            [this](int version) {
              uint8_t* const image = gameState().saveImage;  // the one buffer of the run
              gameState() = playing_;
              gameState().saveImage = image;
              gameState().score = 1000 + 500 * version;
              gameState().level = static_cast<int16_t>(13 + version);
              return saveGame();
            },
            [] { return loadedGame(); }};
  }
  // Version 0 is a saved game, version 1 the same file invalidated.
  save_test::SaveCase invalidationCase() {
    save_test::SaveCase c = saveCase();
    const auto saveVersion0 = c.save;
    c.save = [saveVersion0](int version) { return version == 0 ? saveVersion0(0) : invalidateSavedGame(); };
    return c;
  }
  static std::string path() { return std::string(save_test::kSaveFolder) + "/" + kSavedGameFile; }
  // What "Continue Last Game" would find.
  static std::string loadedGame() {
    if (!tarsel::verifyFile(kSavedGameFile)) return std::filesystem::exists(path()) ? "(does not verify)" : "(no file)";
    if (!loadGame()) return "(no game to continue)";
    return "score " + std::to_string(gameState().score) + ", level " + std::to_string(gameState().level);
  }
  GameState playing_;
};

TEST_F(SavedGameFaultTest, EveryFailedFileOperationKeepsThePreviousFile) {
  save_test::checkEveryFailedOperation(saveCase());
}

TEST_F(SavedGameFaultTest, FileSizeLimitKeepsThePreviousFile) { save_test::checkFileSizeLimit(saveCase()); }

TEST_F(SavedGameFaultTest, KilledWhileSavingLeavesOneWholeVersion) {
  save_test::checkKilledWhileSaving(saveCase(), 30);
}

TEST_F(SavedGameFaultTest, UnwritableFolderChangesNothing) { save_test::checkUnwritableFolder(saveCase()); }

// Invalidating, killed at any moment, leaves the saved game or the
// invalidated file, both whole; in a folder closed to writing it can change
// nothing, and says so.
TEST_F(SavedGameFaultTest, InvalidatingKilledOrRefusedLeavesAWholeFile) {
  save_test::checkKilledWhileSaving(invalidationCase(), 20);
  save_test::checkUnwritableFolder(invalidationCase());
}

// However invalidating fails, the game that was saved cannot be continued
// again: the file holds the invalidated image or is gone.
TEST_F(SavedGameFaultTest, FailedInvalidationLeavesNoGameToContinue) {
  using save_test::FaultCounter;
  const save_test::SaveCase c = saveCase();
  ASSERT_TRUE(c.save(0));
  FaultCounter::install(0);
  ASSERT_TRUE(invalidateSavedGame());
  FaultCounter::remove();
  const int operations = FaultCounter::seen;
  for (int n = 1; n <= operations; ++n) {
    SCOPED_TRACE("failing file operation " + std::to_string(n) + " of " + std::to_string(operations));
    ASSERT_TRUE(c.save(0));
    ASSERT_TRUE(savedGameAvailable());
    FaultCounter::install(n);
    const bool invalidated = invalidateSavedGame();
    FaultCounter::remove();
    EXPECT_TRUE(invalidated);
    EXPECT_FALSE(savedGameAvailable());
    const std::string found = loadedGame();
    EXPECT_TRUE(found == "(no file)" || found == "(no game to continue)") << found;
    EXPECT_EQ(save_test::temporaryFiles(), std::vector<std::string>{});
    EXPECT_EQ(tarsel::openFileCount(), 0);
  }
}

// fixtures/saves/meadowback.dat was written by saveGame for the state that
// playFixedLevel builds (by the field-by-field writer that came before the
// layout table): the same state must give the same bytes, and the file must
// load and save again unchanged.
TEST_F(SavedGameTest, RealGameGivesTheKnownFileAndReadsBackToItByteForByte) {
  ASSERT_NE(saveImageBuffer(), nullptr);
  std::memset(saveImageBuffer(), 0, kSaveImageSize);  // no bytes left over from another case's image
  playFixedLevel();
  const GameState& game = gameState();
  ASSERT_GE(game.hiddenTotal, 4);
  ASSERT_GT(game.wordState[1], 0) << "word 1 is flying off";
  ASSERT_EQ(game.selectionLength, 2);
  const int32_t credited = game.score + game.pendingScore;
  saveGame();
  const Bytes known = readFile(fixturePath("meadowback.dat"));
  ASSERT_EQ(known.size(), kSaveImageSize + tarsel::kTrailerSize) << fixturePath("meadowback.dat");
  const Bytes written = readSaveFile();
  EXPECT_TRUE(written == known) << "the saved game of a known state is no longer the known file: "
                                << firstDifference(written, known);

  writeSaveFile(known);
  resetGameState();
  ASSERT_TRUE(loadGame());
  EXPECT_EQ(gameState().score, credited);
  EXPECT_STREQ(gameState().wordText[1], "");
  saveGame();
  const Bytes again = readSaveFile();
  EXPECT_TRUE(again == known) << "loading the known file and saving it again changed it: "
                              << firstDifference(again, known);
}

}  // namespace
}  // namespace meadowlex::testing
