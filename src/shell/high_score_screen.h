// The high-score list: the best 15 of the table in a dark box, "Back", and
// "Reset Scores" with its confirmation ("Yes" puts the default scores back,
// "No!" keeps the list).
#pragma once

#include <cstdint>

namespace meadowlex {

constexpr int kListedScores = 15;

// Defines the list's and the confirmation's buttons and shows the list; accepts.
bool hiScoresEnter(uint8_t arg);
// Draws the list (and the confirmation when asked) and acts on a released button.
void hiScoresFrame();
// True while the list is shown, false while the reset asks for confirmation.
bool scoresListShown();

}  // namespace meadowlex
