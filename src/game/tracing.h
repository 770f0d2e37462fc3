// Word tracing: the selection of neighbouring letters, its cut-back, the
// matching of the selection against the hidden words (what the player can see
// of them) and the dictionary, and the completion of a word as a hidden word,
// an extra word or a rejection. All state lives in GameState.
#pragma once

namespace meadowlex {

// Points and time for words.
constexpr int kPointsPerLetter = 10;
constexpr int kExtraWordStep = 20;
constexpr int kBonusClockLimit = 140;

// True when the selection is empty or (x, y) is the last selected cell or a
// neighbour of it.
bool isAdjacent(int x, int y);
// Appends cell (x, y) to the selection (nothing when 8 letters are selected
// or the cell carries no letter).
void selectCell(int x, int y);
// Empties the selection; with withPetals each selected cell releases petals.
void clearSelection(bool withPetals);
// Recomputes wordCandidate, shownText and dictionaryMatch for text.
void updateMatches(const char* text);
// Scores the selection as a hidden or extra word; anything else is rejected
// (sound and cleared selection) when rejectIfInvalid, else left as it is.
void completeWord(bool rejectIfInvalid);
// Takes hidden word k off the board: its cells lose one use each, and cells
// no longer used lose their letter. Every cell sheds 8 petals, a cell that
// loses its letter 8 more.
void harvestWord(int k);
// Adds the clock bonus of a found word (none from 140 up).
void addTimeBonus();
// A stylus press on cell (x, y); true when it selected the cell (the drag
// anchor), false otherwise.
bool pressCell(int x, int y);
// The held stylus reached cell (x, y); true when the cell was added.
bool dragOverCell(int x, int y);
// The stylus was lifted after added letters were dragged onto the selection.
void releaseAfterDrag(int added);
// A press on the word bar or of pointer button 1: completes or rejects.
void pressWordBar();

}  // namespace meadowlex
