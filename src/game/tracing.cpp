/*
 * Turns stylus presses and drags on the board into a selection of neighbouring letters, kept in
 * GameState as the selected cells, the links drawn between them and the typed text. Every change
 * to the selection ends in updateMatches, which marks the hidden words still consistent with the
 * text and looks the text up in the dictionary. Completing a word scores it as a hidden word
 * (harvesting its cells) or as an extra word, with points going to pendingScore and a clock bonus,
 * or else rejects it. pressCell, dragOverCell and releaseAfterDrag form the press, drag and lift
 * sequence.
 */
#include "game/tracing.h"

#include <algorithm>
#include <cstring>

#include "game/board.h"
#include "game/dictionary.h"
#include "game/effects.h"
#include "game/game_sounds.h"
#include "game/game_state.h"

namespace meadowlex {

// --- constants ---

namespace {

constexpr int kClearPetals = 5;
constexpr int kHarvestPetals = 8;
// addTimeBonus adds a seventh of the gap to kBonusClockLimit: clock 70 gains (140 - 70) / 7 = 10,
// while clock 139 gains 0.
constexpr int kBonusDivisor = 7;

// --- internal helpers ---

char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// Only the first letter of currentText is shown upper case; matching always goes through
// lowerCopy.
char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A lower-case copy of text (at most 8 letters) into out.
void lowerCopy(const char* text, char (&out)[kWordTextCapacity]) {
  // The zero fill keeps out terminated when text reaches the kWordTextCapacity - 1 letter limit.
  std::memset(out, 0, sizeof out);
  for (int i = 0; i < kWordTextCapacity - 1 && text[i] != 0; ++i) out[i] = lowerCase(text[i]);
}

// Excludes 0, a flower whose letter has wilted, and kNoFlower, so neither can be selected.
bool hasLetter(const BoardCell& cell) { return cell.letter >= 'a' && cell.letter <= 'z'; }

bool isLastSelected(const GameState& game, int x, int y) {
  const int n = game.selectionLength;
  return n > 0 && game.selX[n - 1] == x && game.selY[n - 1] == y;
}

// Needs a non-empty selection; n would be -1 otherwise.
void removeLastLetter(GameState& game) {
  const int n = game.selectionLength - 1;
  game.selectionLength = static_cast<uint16_t>(n);
  game.cells[game.selX[n]][game.selY[n]].selected = 0;
  game.linkX[n] = kNoLink;
  game.linkY[n] = kNoLink;
  // The new last letter has no letter after it any more.
  if (n > 0) {
    game.linkX[n - 1] = kNoLink;
    game.linkY[n - 1] = kNoLink;
  }
  game.currentText[n] = 0;
}

// Cuts the selection back until (x, y) is its last letter with at least two
// letters selected, or until it is empty.
void cutBackTo(GameState& game, int x, int y) {
  // Pressing B in A-B-C-D removes D and C, leaving A-B; pressing A never reaches two letters with
  // A last, so the whole selection goes.
  while (game.selectionLength > 0 && !(game.selectionLength >= 2 && isLastSelected(game, x, y))) {
    removeLastLetter(game);
  }
  playGameSound(game.selectionLength > 0 ? SOUND_WORD_GO_BACK : SOUND_WORD_RUBBISH, 0);
  updateMatches(game.currentText);
}

// Word k stays a candidate while it is at least as long as the text and every revealed hint
// position inside the text shows the same letter.
bool isCandidate(const GameState& game, int k, const char* text, int length) {
  if (wordTextLength(game, k) < length) return false;
  for (const int16_t hint : game.wordHints[k]) {
    if (hint >= 0 && hint < length && game.wordText[k][hint] != text[hint]) return false;
  }
  return true;
}

// A hidden word completed by the player. A word already found is excluded by
// its state: while it flies off the list its text is still in its slot, and
// its letters may all still stand on the board for other words.
void scoreHiddenWord(GameState& game, int k, const char* text, int length) {
  playGameSound(SOUND_WORD_FOUND, 0);
  // A five-letter word adds 50 to pendingScore, which buildSaveImage credits to score.
  game.pendingScore += kPointsPerLetter * length;
  addTimeBonus();
  addFoundWord(text);
  ++game.wordsFound;
  launchLetters(text, false);
  // Harvesting before clearSelection lets harvestWord shed the petals; clearSelection then sheds
  // none.
  harvestWord(k);
  clearSelection(false);
  game.wordState[k] = 1;
  game.wordValue[k] = 0;
  --game.hiddenRemaining;
}

void scoreExtraWord(GameState& game, const char* text, int length) {
  ++game.extraWords;
  ++game.extraWordsThisLevel;
  launchLetters(text, false);
  playGameSound(SOUND_BONUS_WORD, 0);
  // The per-level counter is raised first, so a first four-letter extra word earns 40 + 20 = 60, a
  // second 40 + 40 = 80.
  game.pendingScore += kPointsPerLetter * length + kExtraWordStep * game.extraWordsThisLevel;
  addTimeBonus();
  clearSelection(true);
}

}  // namespace

// --- operations ---

bool isAdjacent(int x, int y) {
  const GameState& game = gameState();
  const int n = game.selectionLength;
  // Any cell may start a selection.
  if (n == 0) return true;
  const Offset* neighbours = neighbourOffsets();
  for (int d = 0; d < kNeighbourCount; ++d) {
    if (game.selX[n - 1] + neighbours[d].dx == x && game.selY[n - 1] + neighbours[d].dy == y) return true;
  }
  return false;
}

void selectCell(int x, int y) {
  GameState& game = gameState();
  const int n = game.selectionLength;
  if (n >= kMaxSelection || !onBoard(x, y) || !hasLetter(game.cells[x][y])) return;
  BoardCell& cell = game.cells[x][y];
  cell.selected = 1;
  // The text is updated before updateMatches below reads it.
  game.currentText[n] = n == 0 ? upperCase(cell.letter) : cell.letter;
  game.currentText[n + 1] = 0;
  game.selX[n] = static_cast<int8_t>(x);
  game.selY[n] = static_cast<int8_t>(y);
  game.linkX[n] = kNoLink;
  game.linkY[n] = kNoLink;
  if (n > 0) {
    // The previous last letter now links to the new cell, which has no link yet.
    game.linkX[n - 1] = static_cast<int8_t>(x);
    game.linkY[n - 1] = static_cast<int8_t>(y);
  }
  // The sound rises with each letter selected.
  playGameSound(SOUND_FIRST_SELECT + static_cast<uint32_t>(n), 0);
  game.selectionLength = static_cast<uint16_t>(n + 1);
  updateMatches(game.currentText);
}

void clearSelection(bool withPetals) {
  GameState& game = gameState();
  game.selectionLength = 0;
  // With the text empty, updateMatches marks every hidden word a candidate and leaves
  // dictionaryMatch at MATCH_NONE.
  std::memset(game.currentText, 0, sizeof game.currentText);
  updateMatches(game.currentText);
  for (int x = 0; x < kBoardSize; ++x) {
    for (int y = 0; y < kBoardSize; ++y) {
      if (game.cells[x][y].selected == 0) continue;
      game.cells[x][y].selected = 0;
      if (withPetals) spawnPetals(x, y, kClearPetals);
    }
  }
}

void updateMatches(const char* text) {
  GameState& game = gameState();
  std::memset(game.shownText, 0, sizeof game.shownText);
  char lower[kWordTextCapacity];
  lowerCopy(text, lower);
  const int length = static_cast<int>(std::strlen(lower));
  game.dictionaryMatch = MATCH_NONE;
  // The clamp keeps an out-of-range hiddenTotal from indexing past the word slots.
  const int total = std::clamp<int>(game.hiddenTotal, 0, kMaxHiddenWords);
  for (int k = 0; k < total; ++k) game.wordCandidate[k] = isCandidate(game, k, lower, length) ? 1 : 0;
  if (length == 0) return;
  // shownText keeps the selection's own case, first letter upper case.
  std::memcpy(game.shownText, text, static_cast<size_t>(length));
  int32_t index = findWord(lower, 0);
  // Looked up with 0 first, and with 1 only when that finds nothing.
  if (index < 0) index = findWord(lower, 1);
  if (index < 0) return;
  game.dictionaryMatch = isWordFound(index) ? MATCH_FOUND_WORD : MATCH_NEW_WORD;
}

void completeWord(bool rejectIfInvalid) {
  GameState& game = gameState();
  if (game.currentText[0] == 0) return;
  char lower[kWordTextCapacity];
  lowerCopy(game.currentText, lower);
  const int length = static_cast<int>(std::strlen(lower));
  const int k = findHiddenWord(lower);
  // A hidden word no longer in WORD_HIDDEN state falls through to the extra-word test.
  if (k >= 0 && game.wordState[k] == WORD_HIDDEN) {
    scoreHiddenWord(game, k, lower, length);
  } else if (addFoundWord(lower)) {
    scoreExtraWord(game, lower, length);
  } else if (rejectIfInvalid) {
    playGameSound(SOUND_WORD_RUBBISH, 0);
    clearSelection(false);
  }
}

void harvestWord(int k) {
  GameState& game = gameState();
  if (k < 0 || k >= kMaxHiddenWords) return;
  for (int i = wordTextLength(game, k) - 1; i >= 0; --i) {
    const int x = game.wordPathX[k][i];
    const int y = game.wordPathY[k][i];
    if (!onBoard(x, y)) continue;
    BoardCell& cell = game.cells[x][y];
    cell.selected = 0;
    // A flower that wilts sheds a burst of its own on top of the petals every
    // harvested letter sheds.
    if (cell.useCount > 0 && --cell.useCount == 0) {
      cell.letter = 0;
      spawnPetals(x, y, kHarvestPetals);
    }
    spawnPetals(x, y, kHarvestPetals);
  }
}

void addTimeBonus() {
  GameState& game = gameState();
  if (game.clock < kBonusClockLimit) game.clock = static_cast<int16_t>(game.clock + (kBonusClockLimit - game.clock) / kBonusDivisor);
}

bool pressCell(int x, int y) {
  GameState& game = gameState();
  if (!onBoard(x, y)) return false;
  if (game.cells[x][y].selected != 0) {
    if (!isLastSelected(game, x, y)) {
      cutBackTo(game, x, y);
    } else if (game.selectionLength == 1) {
      playGameSound(SOUND_WORD_RUBBISH, 0);
      clearSelection(false);
    } else {
      // Completing by a second tap on the last letter leaves an unknown word selected rather than
      // rejecting it.
      completeWord(false);
    }
    return false;
  }
  // A fresh cell must carry a letter, neighbour the last selected cell and fit within
  // kMaxSelection.
  if (game.selectionLength >= kMaxSelection || !hasLetter(game.cells[x][y]) || !isAdjacent(x, y)) return false;
  selectCell(x, y);
  return true;
}

bool dragOverCell(int x, int y) {
  GameState& game = gameState();
  // Dragging back over selected cells neither cuts nor completes the selection.
  if (!onBoard(x, y) || game.cells[x][y].selected != 0 || game.selectionLength >= kMaxSelection) return false;
  if (!hasLetter(game.cells[x][y]) || !isAdjacent(x, y)) return false;
  selectCell(x, y);
  return true;
}

void releaseAfterDrag(int added) {
  // A press followed by a lift with nothing dragged on leaves the selection unscored.
  if (added > 0) completeWord(false);
}

void pressWordBar() { completeWord(true); }

}  // namespace meadowlex
