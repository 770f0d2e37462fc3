// The state side of the play screen's effects: falling petals and groups of
// flying letters live in GameState; these operations start them and count
// them. Moving and drawing them each frame belongs to the play screen.
#pragma once

namespace meadowlex {

// Starts up to count petals (first free slots first; none when all are
// falling): at the head of board cell (x, y) when x <= 4, else at pixel (x, y).
void spawnPetals(int x, int y, int count);
// Starts a group of flying letters spelling text from the selected cells, or
// from the middle of the screen for a message; nothing when no group is free.
void launchLetters(const char* text, bool fromMessage);
// Groups of flying letters still moving.
int activeLetterGroups();
// Petals still falling.
int activePetals();

}  // namespace meadowlex
