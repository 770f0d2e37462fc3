// Sound ids of the word game, as bound by the asset table at start-up.
#pragma once

#include <cstdint>

namespace meadowlex {

constexpr uint32_t SOUND_WORD_FOUND = 0;     // "WordFound.wav"
constexpr uint32_t SOUND_BONUS_WORD = 1;     // "BonusWord.wav"
constexpr uint32_t SOUND_NEW_LEVEL = 8;      // "NewLevel.wav"
constexpr uint32_t SOUND_FIRST_SELECT = 9;   // "Sel1.wav"; letter n plays 9 + n
constexpr uint32_t SOUND_WORD_GO_BACK = 23;  // "WordGoBack.wav"
constexpr uint32_t SOUND_WORD_RUBBISH = 25;  // "WordRubbish.wav"
constexpr uint32_t SOUND_SKIP = 26;          // "Grow.wav"
constexpr uint32_t SOUND_TIME_A = 27;        // "TimeA.wav"
constexpr uint32_t SOUND_TIME_B = 28;        // "TimeB.wav"
constexpr uint32_t SOUND_FAILED_WORD = 29;   // "FailedWord.wav"

}  // namespace meadowlex
