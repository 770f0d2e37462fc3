// The four instruction pages: texts beside pictures of the game in a dark
// box, turned with "<" and ">" (each disabled at its end), and "Back".
#pragma once

#include <cstdint>

namespace meadowlex {

constexpr int kInstructionPages = 4;

// Defines "<" (disabled), ">" and "Back" and opens the first page; accepts.
bool instructionsEnter(uint8_t arg);
// Draws the current page and turns pages or leaves on a released button.
void instructionsFrame();
// The page shown now, 0 to 3.
int instructionPage();

}  // namespace meadowlex
