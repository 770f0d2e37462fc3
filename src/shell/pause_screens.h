// The two screens over a game in progress: "Paused Mode" (the frozen
// playfield behind a "Game Paused..." box; a tap or the pause key goes on)
// and the in-game menu ("Continue", "Save", "Options", "Quit"). Both are
// asked for from the play screen only and leave back into the game without
// re-entering it, so the game is never started again by them.
#pragma once

#include <cstdint>

namespace meadowlex {

// Accepts when the play screen is left (the game pauses); from the pause or
// the menu screen it resumes the game instead and refuses, so the pause key
// toggles; refuses from any other screen.
bool pausedEnter(uint8_t arg);
// The playfield with its letters covered, the box and its text; a release
// anywhere resumes the game.
void pausedFrame();
// Accepts from the play screen and from the options screen (their "Back"),
// defining the four buttons; from the pause or the menu screen it resumes
// the game and refuses; refuses from any other screen.
bool inGameMenuEnter(uint8_t arg);
// The playfield behind the menu box; acts on a released button. "Save" ends
// the game only when the game was saved: otherwise play goes on and the
// words "Save Failed" fly across the board.
void inGameMenuFrame();

}  // namespace meadowlex
