// The program folder: the folder that holds data/, put in front of every
// data-file path by the platform services object. It is read from the
// executable's path at start-up, or given by the program (--root).
//
// State is one bounded text; resetProgramFolder() empties it for tests.
#pragma once

#include <string>

namespace tarsel {

// Capacity of the program folder, terminator included.
constexpr int kProgramDirectoryCapacity = 201;

// Folder of the executable, ending with a separator ("" when unknown).
const char* programDirectory();
// Replaces the program folder (--root); false (old value kept) when path is
// null or has 200 or more characters. A missing final '/' is added if it fits.
bool setProgramDirectory(const char* path);
// Takes the program folder from the executable's path: the path cut after its
// last separator, searched from the end down to the second character; a path
// with no separator there stays whole. A folder that does not fit is left empty.
void takeProgramDirectoryFrom(const std::string& executablePath);

// Back to the empty folder (tests).
void resetProgramFolder();

}  // namespace tarsel
