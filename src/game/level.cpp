#include "game/level.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

#include "app/random.h"
#include "game/board.h"
#include "game/dictionary.h"
#include "game/game_state.h"

namespace meadowlex {

// --- constants ---

namespace {

constexpr float kFirstNeedFactor = 1.9f;
constexpr float kSlackStep = 0.025f;
constexpr float kMaxSlack = 0.4f;
constexpr int kReliefAttempts = 30;
constexpr int kFirstLetterBudget = 2;
constexpr int16_t kDistinguishBonus = 20;
constexpr int16_t kDuplicateValue = -100;
constexpr int kNoHint = -1;

// --- module state ---

struct LevelModule {
  int lastAttempts;
};

LevelModule levelModule{};

// --- internal helpers ---

bool isDropped(const GameState& game, int k) { return game.wordText[k][0] == '*'; }

int trimDropped(const GameState& game, int count) {
  while (count > 0 && isDropped(game, count - 1)) --count;
  return count;
}

// One pass of the attempt loop: a fresh board filled in up to three rounds.
int fillBoard(int level, int need, int relief) {
  setUpBoard(level);
  const int longest = gameState().maxWordLength;
  int count = chooseWords(longest - relief - 1);
  if (count < need) count = chooseWords(longest - 2);
  if (count < need) count = chooseWords(longest - 3);
  return count;
}

// The attempt loop: each attempt asks for a little less (the slack) and after
// every eighth attempt accepts words one letter shorter (the relief). A poor
// word list cannot keep it going: it stops after kMaxGenerationAttempts with
// the fullest board seen.
int runAttempts(int level, int words) {
  GameState& game = gameState();
  float slack = 0.0f;
  int relief = 0;
  int attempt = 1;
  int bestCount = -1;
  GameState best{};
  for (;;) {
    const int need = static_cast<int>((kFirstNeedFactor - slack) * static_cast<float>(words));
    const int count = fillBoard(level, need, relief);
    levelModule.lastAttempts = attempt;
    ++attempt;
    if (slack < kMaxSlack) slack += kSlackStep;
    if (attempt < kReliefAttempts) relief = attempt / 8;
    if (count >= need) return count;
    if (count > bestCount) {
      bestCount = count;
      best = game;
    }
    if (levelModule.lastAttempts >= kMaxGenerationAttempts) {
      game = best;
      return bestCount;
    }
  }
}

// A slot that loses out to a later equal slot gives its cells back at once, so
// its letters do not stay on the board without a word to find.
void removeDuplicates(GameState& game, int count) {
  for (int j = 1; j < count; ++j) {
    for (int m = 0; m < j; ++m) {
      if (std::strncmp(game.wordText[m], game.wordText[j], kWordTextCapacity) != 0) continue;
      dropHiddenWord(m);
      game.wordValue[m] = kDuplicateValue;
    }
  }
}

void setBaseValues(GameState& game, int count) {
  for (int k = 0; k < count; ++k) {
    if (isDropped(game, k)) continue;
    const int length = wordTextLength(game, k);
    game.wordValue[k] = static_cast<int16_t>(2 * length);
    if (length >= 2 && game.wordText[k][length - 2] == 'e' && game.wordText[k][length - 1] == 's') {
      game.wordValue[k] = static_cast<int16_t>(game.wordValue[k] - 5);
    }
  }
}

bool positionIsUnique(const GameState& game, int k, int count, int position) {
  const int length = wordTextLength(game, k);
  for (int other = 0; other < count; ++other) {
    if (other == k || wordTextLength(game, other) != length) continue;
    if (game.wordText[other][position] == game.wordText[k][position]) return false;
  }
  return true;
}

// Tries positions 2 .. length-1, then 1, then 0; position 0 only while the
// level's first-letter budget lasts. Returns the position or -1.
int distinguishingPosition(const GameState& game, int k, int count, int& firstLetterBudget) {
  const int length = wordTextLength(game, k);
  for (int index = 0; index < length; ++index) {
    const int position = index + 2 < length ? index + 2 : length - 1 - index;
    if (!positionIsUnique(game, k, count, position)) continue;
    if (position == 0) {
      if (firstLetterBudget == 0) continue;
      --firstLetterBudget;
    }
    return position;
  }
  return -1;
}

// Every kept word gets one letter that no other word of its length shows at
// that place; a word with none is dropped. Dropped slots take no part (they
// hold no word, and must not spend the first-letter budget).
void chooseDistinguishingLetters(GameState& game, int count) {
  int firstLetterBudget = kFirstLetterBudget;
  for (int k = 0; k < count; ++k) {
    std::fill(std::begin(game.wordHints[k]), std::end(game.wordHints[k]), static_cast<int16_t>(kNoHint));
    if (isDropped(game, k)) continue;
    const int position = distinguishingPosition(game, k, count, firstLetterBudget);
    if (position < 0) {
      dropHiddenWord(k);
      continue;
    }
    game.wordHints[k][0] = static_cast<int16_t>(position);
    game.wordValue[k] = static_cast<int16_t>(game.wordValue[k] + kDistinguishBonus);
  }
}

bool allCellsShared(const GameState& game, int k) {
  const int length = wordTextLength(game, k);
  for (int i = 0; i < length; ++i) {
    if (game.cells[game.wordPathX[k][i]][game.wordPathY[k][i]].useCount < 2) return false;
  }
  return true;
}

// Drops words whose every letter is shared while more than the level's aim
// remain. The caller sorts all count slots afterwards, so that exactly the
// kept words stay in front.
void dropRedundantWords(GameState& game, int count, int aim) {
  int remaining = count;
  for (int k = count - 1; k >= 0; --k) {
    if (isDropped(game, k) || !allCellsShared(game, k) || remaining <= aim) continue;
    dropHiddenWord(k);
    --remaining;
  }
}

int16_t drawHintDifferentFrom(int length, const int16_t* taken, int takenCount) {
  for (;;) {
    const auto hint = static_cast<int16_t>(tarsel::randomRange(1, length - 1));
    if (std::find(taken, taken + takenCount, hint) == taken + takenCount) return hint;
  }
}

// Second hint (the first letter while fewer than F words show it), and for
// longer words a third and fourth. Every word here has at least 3 letters, so
// each draw has a free position.
void drawHints(GameState& game, int count, int firstLetters) {
  int showingFirst = 0;
  for (int k = 0; k < count; ++k) {
    if (game.wordHints[k][0] == 0) ++showingFirst;
  }
  for (int k = 0; k < count; ++k) {
    int16_t* hints = game.wordHints[k];
    const int length = wordTextLength(game, k);
    if (length < kMinHiddenWordLength) continue;
    do {
      if (showingFirst < firstLetters && hints[0] != 0) {
        hints[1] = 0;
        ++showingFirst;
      } else {
        hints[1] = static_cast<int16_t>(tarsel::randomRange(1, length - 1));
      }
    } while (hints[1] == hints[0]);
    if (length > 4) hints[2] = drawHintDifferentFrom(length, hints, 2);
    if (length > 5) hints[3] = drawHintDifferentFrom(length, hints, 3);
  }
}

// Hides some drawn hints on later levels: hint 3 of every word first, then
// hint 2, then hint 1; hint 0 always stays.
void hideHints(GameState& game, int count, int level) {
  int drawn = 0;
  for (int k = 0; k < count; ++k) {
    const int length = wordTextLength(game, k);
    drawn += 2 + (length > 4 ? 1 : 0) + (length > 5 ? 1 : 0);
  }
  const int divisor = std::max(1, 8 - game.difficulty);
  int hide = std::min(drawn - static_cast<int>(static_cast<float>(count) * 1.5f), level / divisor);
  for (int hint = kHintCount - 1; hint >= 1; --hint) {
    for (int k = 0; k < count && hide > 0; ++k) {
      if (game.wordHints[k][hint] == kNoHint) continue;
      game.wordHints[k][hint] = static_cast<int16_t>(kNoHint);
      --hide;
    }
  }
}

}  // namespace

// --- operations ---

void generateLevel(int level) {
  GameState& game = gameState();
  clearFoundWords();
  const LevelWords plan = levelWords(level);
  int count = runAttempts(level, plan.words);
  removeDuplicates(game, count);
  setBaseValues(game, count);
  chooseDistinguishingLetters(game, count);
  sortHiddenWords(count);
  count = trimDropped(game, count);
  dropRedundantWords(game, count, plan.words);
  sortHiddenWords(count);
  count = trimDropped(game, count);
  game.hiddenRemaining = static_cast<int16_t>(count);
  game.hiddenTotal = static_cast<int16_t>(count);
  drawHints(game, count, plan.firstLetters);
  hideHints(game, count, level);
  game.clockStep = levelClockStep(level, game.difficulty, count);
  resetCellAnimation();
}

int lastGenerationAttempts() { return levelModule.lastAttempts; }

int16_t levelClockStep(int level, int difficulty, int count) {
  const int64_t units = 23 - (level / 10 + 2 * difficulty - 2);
  const int64_t step = units * count * 1000 / 180;
  return static_cast<int16_t>(std::clamp<int64_t>(step, 1, std::numeric_limits<int16_t>::max()));
}

}  // namespace meadowlex
