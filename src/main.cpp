// The program entry: reads the command line, picks the host and runs the
// application.
#include <cstdio>
#include <string>

#include "app/program.h"

int main(int argc, char** argv) {
  tarsel::ProgramOptions options;
  std::string error;
  if (!tarsel::parseCommandLine(argc, argv, options, error)) {
    std::fprintf(stderr, "meadowlex: %s\n%s", error.c_str(), tarsel::usageText());
    return 2;
  }
  return tarsel::runProgram(options);
}
