/*
 * Checks the play board's letter-tracing rules on a fixed 3 by 3 board that has four hidden words
 * and three extra words. setUpTestBoard writes the letters, the hidden word paths, the cell use
 * counts and the word states straight into the game state. run replays press, drag, release and
 * word-bar steps through the tracing entry points. The table-driven test runs SetUp again before
 * each case, so every trace starts from the same board with an empty sound log. The remaining
 * tests check harvesting, petals, selection links, dictionary matching and the time bonus.
 */
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "game/effects.h"
#include "game/game_sounds.h"
#include "game/tracing.h"
#include "game_support.h"

namespace meadowlex::testing {
namespace {

// One hidden word: its text and its three cells as (x, y) pairs, which setUpTestBoard copies into
// the game's word tables.
struct HiddenWord {
  const char* text;
  std::vector<std::pair<int, int>> path;
};

//      x: 0 1 2
//  y 0:   c a t
//  y 1:   s e a
//  y 2:   r o d
// Hidden: cat, sea, rod along the rows, and set, whose letters are all
// shared with cat and sea. Extra words: rose, does, eat.
const std::vector<HiddenWord> kHidden = {
    {"cat", {{0, 0}, {1, 0}, {2, 0}}},
    {"sea", {{0, 1}, {1, 1}, {2, 1}}},
    {"rod", {{0, 2}, {1, 2}, {2, 2}}},
    {"set", {{0, 1}, {1, 1}, {2, 0}}},
};

// Builds the same starting board for every case; the cell array is indexed [x][y], so the row
// strings are read as rows[y][x].
void setUpTestBoard() {
  loadWords(withAlphabet({"cat", "rod", "sea", "set"}), withAlphabet({"does", "eat", "rose"}));
  GameState& game = gameState();
  for (auto& column : game.cells) {
    // Every cell is overwritten first, so letters, counts and flags left by an earlier case cannot
    // leak into the next one.
    for (BoardCell& cell : column) cell = BoardCell{kNoFlower, 0, 0, 200, 0.0f, 0.0f, 1, 0, 0};
  }
  const char* rows[3] = {"cat", "sea", "rod"};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) game.cells[x][y].letter = rows[y][x];
  }
  for (int k = 0; k < static_cast<int>(kHidden.size()); ++k) {
    std::strcpy(game.wordText[k], kHidden[k].text);
    for (int i = 0; i < 3; ++i) {
      game.wordPathX[k][i] = static_cast<int8_t>(kHidden[k].path[i].first);
      game.wordPathY[k][i] = static_cast<int8_t>(kHidden[k].path[i].second);
      // useCount ends as the number of hidden paths through a cell: (2,0), (0,1) and (1,1) get 2
      // because set shares them with cat and sea, and every other cell gets 1.
      ++game.cells[kHidden[k].path[i].first][kHidden[k].path[i].second].useCount;
    }
    game.wordHints[k][0] = 0;
    // Position 0 is the only hint; the other three entries are -1.
    game.wordHints[k][1] = game.wordHints[k][2] = game.wordHints[k][3] = -1;
    game.wordState[k] = WORD_HIDDEN;
    game.wordValue[k] = 26;
  }
  // Slots past the four words are marked empty, so only these four take part in matching.
  for (int k = static_cast<int>(kHidden.size()); k < kMaxHiddenWords; ++k) game.wordState[k] = WORD_EMPTY;
  game.hiddenTotal = game.hiddenRemaining = static_cast<int16_t>(kHidden.size());
  game.clock = 100;
  game.levelRunning = 1;
  // Starts each case with no letters selected.
  clearSelection(false);
}

struct Step {
  char kind;  // p press, d drag, r release, b word bar
  int x;
  int y;
};

Step press(int x, int y) { return {'p', x, y}; }
Step drag(int x, int y) { return {'d', x, y}; }
constexpr Step kRelease{'r', 0, 0};
constexpr Step kBar{'b', 0, 0};

// added counts the drags that dragOverCell reported true since the last press; release receives
// it, and a press resets it, so a plain tap and release passes 0.
void run(const std::vector<Step>& steps) {
  int added = 0;
  for (const Step& step : steps) {
    switch (step.kind) {
      case 'p': added = 0; pressCell(step.x, step.y); break;
      case 'd': added += dragOverCell(step.x, step.y) ? 1 : 0; break;
      case 'r': releaseAfterDrag(added); added = 0; break;
      default: pressWordBar(); break;
    }
  }
}

// Expected outcome of one trace: the selection text (first letter upper case), the sounds in
// order, the pending score, the hidden words left and the extra-word count.
struct TraceCase {
  const char* name;
  std::vector<Step> steps;
  const char* text;
  std::vector<uint32_t> sounds;
  int32_t pending;
  int16_t remaining;
  int16_t extraWords;
};

class TracingTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    setUpTestBoard();
    playedSounds().clear();
  }
};

// Each press is a neighbour of the one before: r(0,2) o(1,2) s(0,1) e(1,1) for rose, and d(2,2)
// o(1,2) e(1,1) s(0,1) for does.
const std::vector<Step> kRose = {press(0, 2), press(1, 2), press(0, 1), press(1, 1)};
const std::vector<Step> kDoes = {press(2, 2), press(1, 2), press(1, 1), press(0, 1)};

template <typename T>
std::vector<T> join(std::initializer_list<std::vector<T>> parts) {
  std::vector<T> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The sounds of selecting the first to the n-th letter, in turn.
std::vector<uint32_t> letters(int n) {
  std::vector<uint32_t> sounds;
  // The select sounds are consecutive values, so the i-th letter plays SOUND_FIRST_SELECT + i.
  for (int i = 0; i < n; ++i) sounds.push_back(SOUND_FIRST_SELECT + static_cast<uint32_t>(i));
  return sounds;
}

TEST_F(TracingTest, TableOfTraces) {
  // Worked scores: cat earns 30; rose then does earn 10*4 + 20*1 = 60 and 10*4 + 20*2 = 80, so n
  // counts the extra words found so far. Nine presses leave eight letters, "Cataesro".
  const std::vector<TraceCase> cases = {
      {"tap and tap again empties with the rubbish sound", {press(0, 0), press(0, 0)}, "",
       join({letters(1), {SOUND_WORD_RUBBISH}}), 0, 4, 0},
      {"a cell that is no neighbour is ignored silently", {press(0, 0), press(2, 2)}, "C", letters(1), 0, 4, 0},
      {"tapping the last letter completes a hidden word",
       {press(0, 0), press(1, 0), press(2, 0), press(2, 0)}, "", join({letters(3), {SOUND_WORD_FOUND}}), 30, 3,
       0},
      {"tapping the last letter of a non-word keeps the selection",
       {press(0, 0), press(1, 1), press(2, 1), press(2, 1)}, "Cea", letters(3), 0, 4, 0},
      {"pressing the second of five cuts back to two",
       join({kRose, {press(2, 1), press(1, 2)}}), "Ro", join({letters(5), {SOUND_WORD_GO_BACK}}), 0, 4, 0},
      {"pressing the first of five empties the selection",
       join({kRose, {press(2, 1), press(0, 2)}}), "", join({letters(5), {SOUND_WORD_RUBBISH}}), 0, 4, 0},
      {"dragging over a selected cell keeps it; the release completes",
       {press(0, 1), drag(1, 1), drag(0, 1), drag(2, 1), kRelease}, "", join({letters(3), {SOUND_WORD_FOUND}}), 30,
       3, 0},
      {"a plain tap and release completes nothing", {press(0, 0), kRelease}, "C", letters(1), 0, 4, 0},
      {"the word bar rejects a non-word", {press(0, 0), press(1, 1), kBar}, "",
       join({letters(2), {SOUND_WORD_RUBBISH}}), 0, 4, 0},
      {"extra words earn 10 L + 20 n", join({kRose, {kBar}, kDoes, {kBar}}), "",
       join({letters(4), {SOUND_BONUS_WORD}, letters(4), {SOUND_BONUS_WORD}}), 60 + 80, 4, 2},
      {"an extra word found before is rejected", join({kRose, {kBar}, kRose, {kBar}}), "",
       join({letters(4), {SOUND_BONUS_WORD}, letters(4), {SOUND_WORD_RUBBISH}}), 60, 4, 1},
      {"a ninth letter is refused",
       {press(0, 0), press(1, 0), press(2, 0), press(2, 1), press(1, 1), press(0, 1), press(0, 2), press(1, 2),
        press(2, 2)},
       "Cataesro", letters(8), 0, 4, 0},
      {"a found word whose letters stay cannot be completed again",
       {press(0, 1), press(1, 1), press(2, 0), press(2, 0), press(0, 1), press(1, 1), press(2, 0), kBar}, "",
       join({letters(3), {SOUND_WORD_FOUND}, letters(3), {SOUND_WORD_RUBBISH}}), 30, 3, 0},
  };
  for (const TraceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // TEST_F runs SetUp once, so it is called again here to give each case a fresh board and an
    // empty sound log.
    SetUp();
    run(c.steps);
    const GameState& game = gameState();
    EXPECT_STREQ(game.currentText, c.text);
    EXPECT_EQ(game.selectionLength, std::strlen(c.text));
    EXPECT_EQ(playedSounds(), c.sounds);
    EXPECT_EQ(game.pendingScore, c.pending);
    EXPECT_EQ(game.hiddenRemaining, c.remaining);
    EXPECT_EQ(game.extraWords, c.extraWords);
    EXPECT_EQ(game.extraWordsThisLevel, c.extraWords);
    // Invariant: the number of cells flagged as selected always equals selectionLength.
    int selectedCells = 0;
    for (const auto& column : game.cells) {
      for (const BoardCell& cell : column) selectedCells += cell.selected;
    }
    EXPECT_EQ(selectedCells, game.selectionLength);
  }
}

TEST_F(TracingTest, FindingAWordHarvestsOnlyUnsharedLetters) {
  // Finding set lowers each of its cells' use count from 2 to 1; its letters stay because cat and
  // sea still need them.
  run({press(0, 1), press(1, 1), press(2, 0), press(2, 0)});  // set
  GameState& game = gameState();
  EXPECT_EQ(game.wordState[3], 1);
  EXPECT_EQ(game.wordValue[3], 0);
  EXPECT_EQ(game.wordsFound, 1);
  for (const auto& [x, y] : kHidden[3].path) {
    EXPECT_EQ(game.cells[x][y].useCount, 1);
    EXPECT_NE(game.cells[x][y].letter, 0);
  }
  // Finding sea drops its three cells to a use count of 0, which clears their letters; (2,0) keeps
  // its letter because cat still uses it.
  run({press(0, 1), press(1, 1), press(2, 1), press(2, 1)});  // sea
  EXPECT_EQ(game.cells[0][1].letter, 0);
  EXPECT_EQ(game.cells[1][1].letter, 0);
  EXPECT_EQ(game.cells[2][1].letter, 0);
  EXPECT_EQ(game.cells[2][0].letter, 't');  // still cat's
  // The cleared cell (1,1) can no longer start a selection.
  EXPECT_FALSE(pressCell(1, 1));            // a flower without a letter cannot be selected
  EXPECT_EQ(game.hiddenRemaining, 2);
  EXPECT_EQ(game.wordsFound, 2);
  EXPECT_GT(activeLetterGroups(), 0);
}

TEST_F(TracingTest, HarvestedCellsShedPetalsAndWiltingOnesMore) {
  // Petals per cell: 8 for a cell that keeps its letter, 16 for one that
  // wilts; 30 petals at most (rod: 16 + 14 + 0).
  struct Case {
    const char* name;
    int word;
    int petals;
  };
  for (const Case c : {Case{"set: every cell still used by cat or sea", 3, 24},
                       Case{"rod: every cell wilts", 2, 30}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Harvests directly, without tracing. Set sheds 3 * 8 = 24 petals; rod would shed 3 * 16 = 48,
    // but the cap holds it to 30.
    harvestWord(c.word);
    EXPECT_EQ(activePetals(), c.petals);
  }
}

TEST_F(TracingTest, LinksFollowTheSelection) {
  // linkX/linkY[i] hold the cell that follows the i-th selected cell: rose's r links to o at
  // (1,2), o links to s at (0,1), and the last entry is kNoLink.
  run({press(0, 2), press(1, 2), press(0, 1)});
  const GameState& game = gameState();
  EXPECT_EQ(game.linkX[0], 1);
  EXPECT_EQ(game.linkY[0], 2);
  EXPECT_EQ(game.linkX[1], 0);
  EXPECT_EQ(game.linkY[1], 1);
  EXPECT_EQ(game.linkX[2], kNoLink);
  // Pressing the second of three selected cells cuts the selection back to two, and the link out
  // of it is cleared.
  run({press(1, 2)});
  EXPECT_EQ(game.selectionLength, 2);
  EXPECT_EQ(game.linkX[1], kNoLink);
  // Adjacency is measured from the last cell (1,2): (1,1) is a neighbour, and (1,0) is two rows
  // away.
  EXPECT_TRUE(isAdjacent(1, 1));
  EXPECT_TRUE(isAdjacent(1, 2));  // the last cell itself
  EXPECT_FALSE(isAdjacent(1, 0));
}

TEST_F(TracingTest, MatchesFollowWhatThePlayerSees) {
  GameState& game = gameState();
  run({press(0, 1)});  // S
  // After "S", only sea (1) and set (3) remain candidates, because their hinted first letter is s.
  EXPECT_EQ(std::vector<int>(game.wordCandidate, game.wordCandidate + 4), (std::vector<int>{0, 1, 0, 1}));
  EXPECT_STREQ(game.shownText, "S");
  EXPECT_EQ(game.dictionaryMatch, MATCH_NONE);
  run({press(1, 1), press(2, 1)});  // SEA
  EXPECT_EQ(game.dictionaryMatch, MATCH_NEW_WORD);
  // Hints at 0 and 3 of a 5-letter word: one letter is compared at 0 only,
  // three letters still at 0 only, four at 0 and 3.
  std::strcpy(game.wordText[0], "sieve");
  game.wordHints[0][0] = 0;
  game.wordHints[0][1] = 3;
  // With hints at 0 and 3: "SXX" is too short to reach position 3 and still matches; "SXXV"
  // matches at 3; "SXXX" fails there; "SIEVES" is longer than the word and fails.
  for (const auto& [text, candidate] : std::vector<std::pair<const char*, int>>{
           {"S", 1}, {"T", 0}, {"SXX", 1}, {"SXXV", 1}, {"SXXX", 0}, {"SIEVES", 0}}) {
    updateMatches(text);
    EXPECT_EQ(game.wordCandidate[0], candidate) << text;
  }
  clearSelection(false);
  // Rose is traced, accepted as an extra word by the bar, then traced again, so the second trace
  // reports it as already found.
  run(kRose);
  run({kBar});
  run(kRose);
  EXPECT_EQ(game.dictionaryMatch, MATCH_FOUND_WORD);
  clearSelection(false);
  EXPECT_STREQ(game.shownText, "");
}

TEST_F(TracingTest, TimeBonusOfAFoundWord) {
  GameState& game = gameState();
  // Worked cases: a clock of 0 gains 20, 133 gains 1, and 139, 140 and 150 stay unchanged.
  for (const auto& [before, after] : std::vector<std::pair<int, int>>{{133, 134}, {0, 20}, {140, 140}, {150, 150}, {139, 139}}) {
    game.clock = static_cast<int16_t>(before);
    addTimeBonus();
    EXPECT_EQ(game.clock, after) << before;
  }
}

}  // namespace
}  // namespace meadowlex::testing
