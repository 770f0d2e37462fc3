// Problems met while the program starts: one line each, naming the file or
// device that failed and why ("/opt/game/data/logo.tpk: missing",
// "the display could not be opened: ..."), kept in the order they were met
// until the program prints them after a failed start-up.
//
// The lines live in a fixed table: at most kMaxStartupProblems of them, each
// cut to kStartupProblemCapacity - 1 characters; a problem past the last row
// is dropped (the first ones say where the trouble began).
#pragma once

#include <cstddef>

namespace tarsel {

constexpr int kMaxStartupProblems = 8;
constexpr size_t kStartupProblemCapacity = 512;

// Records one problem line from a printf-style format; a line that does not
// fit is cut, a problem past the table's last row is dropped.
void noteStartupProblem(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Number of problem lines recorded.
int startupProblemCount();
// Problem line index in the order met; "" outside the recorded range.
const char* startupProblem(int index);
// Forgets every recorded problem (before a start-up, and in tests).
void resetStartupProblems();

}  // namespace tarsel
