#include "game/board.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#include "app/application.h"
#include "app/random.h"
#include "game/dictionary.h"

namespace meadowlex {

// --- constants ---

namespace {

struct LevelRange {
  int16_t lastLevel;
  LevelWords row;
};

// The level table by runs of levels with the same row.
constexpr LevelRange kLevelRanges[] = {
    {1, {3, 3}},   {4, {4, 4}},   {8, {4, 3}},   {10, {5, 5}},  {14, {5, 4}},  {18, {5, 3}},
    {21, {6, 5}},  {26, {6, 4}},  {31, {6, 3}},  {34, {7, 6}},  {39, {7, 5}},  {41, {7, 4}},
    {44, {7, 3}},  {45, {7, 2}},  {48, {8, 6}},  {53, {8, 5}},  {54, {8, 4}},  {55, {8, 3}},
    {56, {8, 2}},  {57, {9, 7}},  {58, {9, 6}},  {59, {9, 5}},  {62, {9, 4}},  {63, {9, 3}},
};

struct BoardShape {
  const char* rows[kBoardSize];
  int8_t maxWordLength;
};

constexpr BoardShape kBoardShapes[kBoardShapeCount] = {
    {{"..#..", ".###.", ".###.", "..#..", "....."}, 4},
    {{".###.", ".###.", ".###.", ".....", "....."}, 4},
    {{"..#..", ".###.", ".###.", ".###.", "....."}, 5},
    {{".###.", "#####", ".###.", ".....", "....."}, 5},
    {{"..#..", ".###.", "#####", ".###.", "....."}, 6},
    {{"..#..", ".###.", "#####", ".###.", "..#.."}, 6},
    {{"..#..", ".###.", "#####", ".###.", ".#.#."}, 6},
    {{"..#..", ".###.", "#####", ".###.", ".###."}, 7},
    {{".###.", ".###.", ".###.", ".###.", ".###."}, 7},
    {{".###.", ".###.", "#####", ".###.", ".###."}, 7},
    {{"..###", "..###", "#####", "###..", "###.."}, 6},
    {{".###.", ".###.", "#####", "#####", ".###."}, 8},
    {{".###.", "#####", "#####", "#####", ".###."}, 8},
};

constexpr Offset kInitialNeighbours[kNeighbourCount] = {
    {0, 0}, {-1, 0}, {0, -1}, {1, 0}, {0, 1}, {1, 1}, {-1, -1}, {-1, 1}, {1, -1},
};

constexpr int kMaxStartTries = 32;
// Draws of one try from a random cell (its column, then its row).
constexpr int kDrawsPerTry = 2;
// Words are laid on a copy of the letters with a border of cells without a
// flower around it, so that a walk needs no bounds checks: cell (x, y) is
// grid[(x + 1) * kGridSide + y + 1], and a neighbour is a fixed step away.
constexpr int kGridSide = kBoardSize + 2;
constexpr int kGridCells = kGridSide * kGridSide;
constexpr int kRandomStartWords = 4;
// Seeds of one clock reading are spread by this step so that passes which
// read the same clock still draw different words.
constexpr int32_t kSeedSpread = 7919;

// --- types ---

// The board as word laying sees it, read once and kept while no word is laid:
// the letters on the bordered grid, the neighbour table as grid steps, the
// board cells (bit x * 5 + y, so that ascending bits run columns outer, rows
// inner) of each letter and of the flowers without one, and what is known of
// walks from each cell: the walk of a word that failed at letter f fails for
// every word with the same first f + 1 letters, as the greedy walk's first
// f + 1 steps depend on nothing else.
// The same holds for a whole word: when every walk it was tried with fails,
// each within its first P letters, any word with the same first P letters
// fails too (rejectedLength P, 0 for none). The random draws that failing
// tries would make are counted and made in one go before the next draw.
struct LayingBoard {
  char grid[kGridCells];
  int steps[kNeighbourCount];
  uint32_t cellsOfLetter[kAlphabetSize];
  uint32_t letters;  // the letters on the board, bit 0 for 'a'
  uint32_t emptyCells;
  int emptyCount;
  uint32_t nextLetters[kGridCells];  // letters a walk can take from a cell (all beside an empty one)
  int8_t failedAt[kGridCells];    // letter index the last failed walk stopped at, or -1
  uint64_t failedText[kGridCells];  // that walk's text up to and including that letter
  int rejectedLength;
  uint64_t rejectedText;
  uint32_t pendingDraws;
};

// A word being laid: its text, length, its letters as a zero-padded key and
// as a set (bit 0 for 'a').
struct Candidate {
  const char* text;
  int length;
  uint64_t key;
  uint32_t letters;
};

// One walk's cells in path order and what they held before it.
struct Walk {
  int cells[kMaxWordLetters];
  char before[kMaxWordLetters];
  int length;
};

// --- module state ---

struct BoardModule {
  Offset neighbours[kNeighbourCount];
  bool seeded;             // a word-choosing pass has seeded before
  uint32_t lastSeedTime;   // elapsedMs of that seeding
  int32_t seedsAtTime;     // seedings since the clock last moved
};

BoardModule makeBoardModule() {
  BoardModule module{};
  std::copy(std::begin(kInitialNeighbours), std::end(kInitialNeighbours), module.neighbours);
  return module;
}

BoardModule board = makeBoardModule();

// --- internal helpers ---

char& letterAt(GameState& game, int x, int y) { return reinterpret_cast<char&>(game.cells[x][y].letter); }

// Length of a text of 1 to 8 letters a to z, or 0 for any other text.
int plainTextLength(const char* text) {
  for (int i = 0; i <= kMaxWordLetters; ++i) {
    if (text[i] == 0) return i;
    if (text[i] < 'a' || text[i] > 'z') return 0;
  }
  return 0;
}

// text as a candidate for laying; false when it is not a plain word.
bool makeCandidate(const char* text, Candidate& candidate) {
  candidate.text = text;
  candidate.length = plainTextLength(text);
  candidate.key = 0;
  std::memcpy(&candidate.key, text, static_cast<size_t>(candidate.length));
  candidate.letters = 0;
  for (int i = 0; i < candidate.length; ++i) candidate.letters |= 1u << (text[i] - 'a');
  return candidate.length > 0;
}

// Dictionary entry index as a candidate, from what the word lists' index
// knows of it (an entry is stored zero-padded, so its first 8 bytes are the key).
bool makeCandidate(int32_t entry, Candidate& candidate) {
  candidate.text = wordAt(entry);
  candidate.length = plainWordLength(entry);
  candidate.key = 0;
  if (candidate.length > 0) std::memcpy(&candidate.key, candidate.text, sizeof candidate.key);
  candidate.letters = plainWordLetters(entry);
  return candidate.length > 0;
}

// The key's first count letters (1 to 8).
uint64_t keyPrefix(uint64_t key, int count) {
  return count >= kMaxWordLetters ? key : key & ((uint64_t{1} << (8 * count)) - 1);
}

// Every pass reseeds from the clock. Under a clock that has not moved since
// the previous seeding (the headless host, a fast machine) the same seed would
// draw the same words every pass, so the seed is varied by the number of
// seedings made at that clock reading.
void seedForWordChoice() {
  const uint32_t now = tarsel::elapsedMs();
  if (board.seeded && now == board.lastSeedTime) {
    ++board.seedsAtTime;
  } else {
    board.seedsAtTime = 0;
  }
  board.seeded = true;
  board.lastSeedTime = now;
  tarsel::seedRandom(static_cast<int32_t>(now + static_cast<uint32_t>(board.seedsAtTime) * kSeedSpread));
}

void shuffleNeighbours() {
  for (int round = 0; round < 2; ++round) {
    const int i = tarsel::randomRange(1, kNeighbourCount - 1);
    const int j = tarsel::randomRange(1, kNeighbourCount - 1);
    if (i != j) std::swap(board.neighbours[i], board.neighbours[j]);
  }
}

int gridCell(int x, int y) { return (x + 1) * kGridSide + y + 1; }

// Grid cell of board cell bit (x * 5 + y).
int gridCellOfBit(int bit) { return gridCell(bit / kBoardSize, bit % kBoardSize); }

LayingBoard readBoard(const GameState& game) {
  LayingBoard laying{};
  std::fill(std::begin(laying.grid), std::end(laying.grid), kNoFlower);
  std::fill(std::begin(laying.failedAt), std::end(laying.failedAt), static_cast<int8_t>(-1));
  for (int x = 0; x < kBoardSize; ++x) {
    for (int y = 0; y < kBoardSize; ++y) {
      const char letter = static_cast<char>(game.cells[x][y].letter);
      const uint32_t bit = 1u << (x * kBoardSize + y);
      laying.grid[gridCell(x, y)] = letter;
      if (letter == 0) laying.emptyCells |= bit;
      if (letter >= 'a' && letter <= 'z') {
        laying.cellsOfLetter[letter - 'a'] |= bit;
        laying.letters |= 1u << (letter - 'a');
      }
    }
  }
  laying.emptyCount = std::popcount(laying.emptyCells);
  for (int d = 0; d < kNeighbourCount; ++d) {
    laying.steps[d] = board.neighbours[d].dx * kGridSide + board.neighbours[d].dy;
  }
  for (int x = 0; x < kBoardSize; ++x) {
    for (int y = 0; y < kBoardSize; ++y) {
      const int cell = gridCell(x, y);
      uint32_t& letters = laying.nextLetters[cell];
      for (int d = 1; d < kNeighbourCount; ++d) {
        const char held = laying.grid[cell + laying.steps[d]];
        if (held == 0) letters = ~0u;
        if (held >= 'a' && held <= 'z') letters |= 1u << (held - 'a');
      }
    }
  }
  return laying;
}

void writeBoard(GameState& game, const LayingBoard& laying) {
  for (int x = 0; x < kBoardSize; ++x) {
    for (int y = 0; y < kBoardSize; ++y) game.cells[x][y].letter = static_cast<int8_t>(laying.grid[gridCell(x, y)]);
  }
}

void undoWalk(LayingBoard& laying, const Walk& walk) {
  for (int i = walk.length - 1; i >= 0; --i) laying.grid[walk.cells[i]] = walk.before[i];
}

// The greedy walk of a word from grid cell start: each letter goes to the
// first cell in neighbour order that is empty or holds that letter, and is
// marked '0' + i there. On success the markers stay; on failure the grid is
// as before, and the failure is remembered for the start cell.
bool walkPath(LayingBoard& laying, int start, const Candidate& word, Walk& walk) {
  const int8_t failed = laying.failedAt[start];
  if (failed >= 0 && keyPrefix(word.key, failed + 1) == laying.failedText[start]) return false;
  walk.length = 0;
  // A walk whose first letter stays on the start cell fails at once when no
  // neighbour is empty or holds the second letter.
  const char startHeld = laying.grid[start];
  if ((startHeld == 0 || startHeld == word.text[0]) && word.length > 1 &&
      (laying.nextLetters[start] >> (word.text[1] - 'a') & 1u) == 0) {
    laying.failedAt[start] = 1;
    laying.failedText[start] = keyPrefix(word.key, 2);
    return false;
  }
  int at = start;
  int d = 0;
  while (d < kNeighbourCount) {
    const int i = walk.length;
    if (i == word.length) return true;
    const int next = at + laying.steps[d];
    const char held = laying.grid[next];
    if (held == 0 || held == word.text[i]) {
      walk.cells[i] = next;
      walk.before[i] = held;
      laying.grid[next] = static_cast<char>('0' + i);
      ++walk.length;
      at = next;
      d = 0;
    } else {
      ++d;
    }
  }
  undoWalk(laying, walk);
  laying.failedAt[start] = static_cast<int8_t>(walk.length);
  laying.failedText[start] = keyPrefix(word.key, walk.length + 1);
  return false;
}

// Makes the draws of the failed tries counted so far.
void settleDraws(LayingBoard& laying) {
  tarsel::skipRandom(laying.pendingDraws);
  laying.pendingDraws = 0;
}

// The tries from random cells, up to 32 with two draws each but the first at
// (0, 0). The board is the same at every try, so a cell's walk always ends
// the same way: a cell holding the first letter has failed already, and each
// empty cell is walked once here. When no empty cell can start the word, no
// try can succeed, and the draws the tries would make are skipped in one go.
// Whether some try may succeed is told in anyStart.
bool layFromRandomStart(LayingBoard& laying, const Candidate& word, bool& anyStart) {
  bool startsWord[kGridCells] = {};
  anyStart = false;
  Walk walk{};
  for (uint32_t cells = laying.emptyCells; cells != 0; cells &= cells - 1) {
    const int cell = gridCellOfBit(std::countr_zero(cells));
    if (!walkPath(laying, cell, word, walk)) continue;
    undoWalk(laying, walk);
    startsWord[cell] = anyStart = true;
  }
  if (!anyStart) {
    laying.pendingDraws += kDrawsPerTry * (kMaxStartTries - 1);
    return false;
  }
  settleDraws(laying);
  for (int attempt = 0; attempt < kMaxStartTries; ++attempt) {
    int x = 0;
    int y = 0;
    if (attempt > 0) {
      x = tarsel::randomRange(0, kBoardSize - 1);
      y = tarsel::randomRange(0, kBoardSize - 1);
    }
    if (startsWord[gridCell(x, y)]) return walkPath(laying, gridCell(x, y), word, walk);
  }
  return false;
}

// Remembers a word none of whose walks succeeded: the longest prefix any of
// them needed to fail.
void rejectWord(LayingBoard& laying, const Candidate& word, uint32_t startCells) {
  int length = 0;
  for (uint32_t cells = startCells; cells != 0; cells &= cells - 1) {
    length = std::max(length, laying.failedAt[gridCellOfBit(std::countr_zero(cells))] + 1);
  }
  laying.rejectedLength = length;
  laying.rejectedText = keyPrefix(word.key, length);
}

// True when set has more than count members (few empty flowers are left
// when this is asked, so the loop is short).
bool moreMembersThan(uint32_t set, int count) {
  for (; set != 0 && count > 0; --count) set &= set - 1;
  return set != 0;
}

// layWord on a laying board: the cells holding the first letter in column
// order, then the random tries while some flower is empty.
bool layOnBoard(LayingBoard& laying, const Candidate& word) {
  const uint32_t firstLetterCells = laying.cellsOfLetter[word.text[0] - 'a'];
  const bool randomTries = laying.emptyCells != 0;
  // Every walk of a word fails when it is known to fail: a walk puts each
  // letter on its own cell, so each letter that no flower shows needs an
  // empty flower of its own; and a word that starts as a rejected one does.
  if (moreMembersThan(word.letters & ~laying.letters, laying.emptyCount) ||
      (laying.rejectedLength > 0 && keyPrefix(word.key, laying.rejectedLength) == laying.rejectedText)) {
    if (randomTries) laying.pendingDraws += kDrawsPerTry * (kMaxStartTries - 1);
    return false;
  }
  Walk walk{};
  for (uint32_t cells = firstLetterCells; cells != 0; cells &= cells - 1) {
    if (walkPath(laying, gridCellOfBit(std::countr_zero(cells)), word, walk)) return true;
  }
  bool anyStart = false;
  if (randomTries && layFromRandomStart(laying, word, anyStart)) return true;
  // An empty cell that starts the word but that no try hit is no failed walk.
  if (!anyStart) rejectWord(laying, word, firstLetterCells | laying.emptyCells);
  return false;
}

void swapSlots(GameState& game, int a, int b) {
  std::swap(game.wordValue[a], game.wordValue[b]);
  std::swap(game.wordHints[a], game.wordHints[b]);
  std::swap(game.wordPathX[a], game.wordPathX[b]);
  std::swap(game.wordPathY[a], game.wordPathY[b]);
  std::swap(game.wordText[a], game.wordText[b]);
}

}  // namespace

// --- operations ---

LevelWords levelWords(int level) {
  const int row = std::clamp(level, 0, kLevelTableRows - 1);
  for (const LevelRange& range : kLevelRanges) {
    if (row <= range.lastLevel) return range.row;
  }
  return kLevelRanges[std::size(kLevelRanges) - 1].row;
}

int boardShapeOf(int level) { return std::clamp(level / 4, 0, kBoardShapeCount - 1); }

bool shapeHasFlower(int shape, int x, int y) {
  if (shape < 0 || shape >= kBoardShapeCount || !onBoard(x, y)) return false;
  return kBoardShapes[shape].rows[y][x] == '#';
}

int shapeMaxWordLength(int shape) {
  return shape >= 0 && shape < kBoardShapeCount ? kBoardShapes[shape].maxWordLength : 0;
}

const Offset* neighbourOffsets() { return board.neighbours; }

void setUpBoard(int level) {
  GameState& game = gameState();
  const int shape = boardShapeOf(level);
  game.boardRows = 0;
  game.boardFirstColumn = kBoardSize;
  game.boardColumns = 0;
  for (int x = 0; x < kBoardSize; ++x) {
    for (int y = 0; y < kBoardSize; ++y) {
      BoardCell& cell = game.cells[x][y];
      const bool flower = shapeHasFlower(shape, x, y);
      cell.letter = flower ? 0 : kNoFlower;
      cell.useCount = 0;
      cell.selected = 0;
      if (!flower) continue;
      game.boardRows = static_cast<int16_t>(std::max<int>(game.boardRows, y + 1));
      game.boardFirstColumn = static_cast<int16_t>(std::min<int>(game.boardFirstColumn, x));
      game.boardColumns = static_cast<int16_t>(std::max<int>(game.boardColumns, x + 1));
    }
  }
  game.boardColumns = static_cast<int16_t>(game.boardColumns - game.boardFirstColumn);
  clearUsedMarks();
  game.hiddenRemaining = 0;
  game.hiddenTotal = 0;
  game.maxWordLength = static_cast<int16_t>(shapeMaxWordLength(shape));
  shuffleNeighbours();
}

int chooseWords(int minLength) {
  GameState& game = gameState();
  seedForWordChoice();
  // Words of one or two letters could never get their hints drawn.
  minLength = std::max(minLength, kMinHiddenWordLength);
  const int32_t commonCount = dictionary().commonCount;
  // The board changes only when a word is laid; it is read again after each.
  LayingBoard laying = readBoard(game);
  int32_t cursor = 0;
  while (game.hiddenTotal < kMaxHiddenWords && cursor < commonCount) {
    const bool randomStart = game.hiddenTotal < kRandomStartWords;
    if (randomStart) settleDraws(laying);
    // With no empty flower left, a word can only be laid with letters all on
    // the board; the scan passes the others over (they would fail without a draw).
    const uint32_t letters = laying.emptyCells != 0 ? kAnyLetters : laying.letters;
    const int32_t entry = randomStart ? drawRandomWord(minLength, game.maxWordLength)
                                      : nextFreeWord(cursor, minLength, game.maxWordLength, letters);
    // No free word of these lengths is left at all: nothing more can be laid.
    if (randomStart && entry < 0) break;
    Candidate word{};
    if (entry >= 0 && makeCandidate(entry, word) && layOnBoard(laying, word)) {
      settleDraws(laying);
      writeBoard(game, laying);
      markWordUsed(word.text);
      std::memcpy(game.wordText[game.hiddenTotal], word.text, kWordTextCapacity);
      commitWord(word.text);
      ++game.hiddenTotal;
      laying = readBoard(game);
    }
    ++cursor;
  }
  settleDraws(laying);
  return game.hiddenTotal;
}

bool layWord(const char* text) {
  Candidate word{};
  if (!makeCandidate(text, word)) return false;
  GameState& game = gameState();
  LayingBoard laying = readBoard(game);
  const bool laid = layOnBoard(laying, word);
  settleDraws(laying);
  writeBoard(game, laying);
  return laid;
}

bool tracePath(int x, int y, const char* text) {
  Candidate word{};
  if (!onBoard(x, y) || !makeCandidate(text, word)) return false;
  GameState& game = gameState();
  LayingBoard laying = readBoard(game);
  Walk walk{};
  // The walk's first step is offset 0, the start cell itself.
  const bool walked = walkPath(laying, gridCell(x, y), word, walk);
  writeBoard(game, laying);
  return walked;
}

void commitWord(const char* text) {
  GameState& game = gameState();
  const int slot = game.hiddenTotal;
  if (slot < 0 || slot >= kMaxHiddenWords) return;
  const int length = static_cast<int>(strnlen(text, kMaxWordLetters));
  for (int i = 0; i < kMaxSelection; ++i) {
    game.wordPathX[slot][i] = 0;
    game.wordPathY[slot][i] = 0;
  }
  for (int i = 0; i < length; ++i) {
    for (int x = 0; x < kBoardSize; ++x) {
      for (int y = 0; y < kBoardSize; ++y) {
        if (letterAt(game, x, y) != '0' + i) continue;
        letterAt(game, x, y) = text[i];
        game.wordPathX[slot][i] = static_cast<int8_t>(x);
        game.wordPathY[slot][i] = static_cast<int8_t>(y);
        ++game.cells[x][y].useCount;
      }
    }
  }
}

void sortHiddenWords(int count) {
  GameState& game = gameState();
  count = std::min(count, kMaxHiddenWords);
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int i = 0; i + 1 < count; ++i) {
      if (game.wordValue[i] < game.wordValue[i + 1]) {
        swapSlots(game, i, i + 1);
        swapped = true;
      }
    }
  }
}

void dropHiddenWord(int k) {
  GameState& game = gameState();
  if (k < 0 || k >= kMaxHiddenWords) return;
  // A slot that is already "*" gave its cells back when it was marked. A cell
  // no other word uses loses its letter, which would otherwise stand on the
  // board with no word to find.
  if (game.wordText[k][0] != '*') {
    const int length = wordTextLength(game, k);
    for (int i = 0; i < length; ++i) {
      const int x = game.wordPathX[k][i];
      const int y = game.wordPathY[k][i];
      if (!onBoard(x, y)) continue;
      BoardCell& cell = game.cells[x][y];
      if (cell.useCount > 0 && --cell.useCount == 0) cell.letter = 0;
    }
  }
  std::memset(game.wordText[k], 0, kWordTextCapacity);
  game.wordText[k][0] = '*';
  game.wordValue[k] = -50;
}

int findHiddenWord(const char* text) {
  if (text == nullptr || text[0] == 0) return -1;
  const GameState& game = gameState();
  const int total = std::clamp<int>(game.hiddenTotal, 0, kMaxHiddenWords);
  for (int k = 0; k < total; ++k) {
    if (std::strncmp(game.wordText[k], text, kWordTextCapacity) == 0) return k;
  }
  return -1;
}

void resetCellAnimation() {
  GameState& game = gameState();
  int blooming = 1;
  for (int x = 0; x < kBoardSize; ++x) {
    for (int y = 0; y < kBoardSize; ++y) {
      if (game.cells[x][y].letter != kNoFlower && game.cells[x][y].useCount > 0) ++blooming;
    }
  }
  int step = 98 / blooming;
  if (step % 2 != 0) --step;
  int growth = 98;
  for (int y = 0; y < kBoardSize; ++y) {
    for (int x = 0; x < kBoardSize; ++x) {
      BoardCell& cell = game.cells[x][y];
      if (cell.letter == kNoFlower || cell.useCount == 0) {
        cell.growth = 0;
        continue;
      }
      cell.growth = static_cast<int16_t>(growth);
      if (growth > 10) growth -= step;
      cell.swayVelocity = static_cast<float>(tarsel::randomRange(0, 6) - 3) * 0.1f;
    }
  }
  for (int k = 0; k < kMaxHiddenWords; ++k) {
    game.wordState[k] = game.wordText[k][0] == 0 ? WORD_EMPTY : WORD_HIDDEN;
  }
}

void resetBoardState() { board = makeBoardModule(); }

}  // namespace meadowlex
