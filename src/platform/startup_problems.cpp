// Problems met while starting: a fixed table of lines, printed by the program.
#include "platform/startup_problems.h"

#include <cstdarg>
#include <cstdio>

namespace tarsel {

// --- module state ---

namespace {

struct StartupProblems {
  char lines[kMaxStartupProblems][kStartupProblemCapacity] = {};
  int count = 0;
};

StartupProblems problems;

}  // namespace

// --- operations ---

void noteStartupProblem(const char* format, ...) {
  if (format == nullptr || problems.count >= kMaxStartupProblems) return;
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(problems.lines[problems.count], kStartupProblemCapacity, format, arguments);
  va_end(arguments);
  ++problems.count;
}

int startupProblemCount() { return problems.count; }

const char* startupProblem(int index) {
  return index >= 0 && index < problems.count ? problems.lines[index] : "";
}

void resetStartupProblems() { problems = StartupProblems{}; }

}  // namespace tarsel
