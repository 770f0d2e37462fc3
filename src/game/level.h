// Level generation: the attempt loop that fills a board with hidden words,
// the clean-up of duplicates and redundant words, the letters the word list
// reveals, the clock speed, and the sky backdrop of each level.
#pragma once

#include <cstdint>

namespace meadowlex {

// Attempts after which generation settles for the best board it found.
constexpr int kMaxGenerationAttempts = 100;

// Builds level into the game state (hidden words, letters, hints,
// hiddenTotal, hiddenRemaining, clockStep, bloom start values), using the
// state's difficulty. Always ends; with a word list too poor for the level it
// keeps the fullest board of kMaxGenerationAttempts attempts.
void generateLevel(int level);
// Attempts the last generateLevel made (1 when the first board was enough).
int lastGenerationAttempts();
// Milliseconds of one clock unit for count hidden words (at least 1).
int16_t levelClockStep(int level, int difficulty, int count);
// Paints the sky of level into image slot 4; nothing when the slot is empty.
void paintLevelBackdrop(int level);

}  // namespace meadowlex
