// The `state` script command: a JSON snapshot of what the game shows, for
// scripts, bots and end-to-end tests.
#pragma once

#include <iosfwd>

namespace meadowlex {

// Writes the snapshot: the screen, score, level, clock, selection, the
// hidden words with their paths and states, and the board's letters.
void writeStateJson(std::ostream& out);

// Adds `state FILE|-` to the script commands; false when it could not.
bool registerStateCommand();

}  // namespace meadowlex
