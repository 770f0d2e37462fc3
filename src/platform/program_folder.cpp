// The program folder.
#include "platform/program_folder.h"

#include <cstring>

namespace tarsel {

namespace {

// One fixed buffer of kProgramDirectoryCapacity bytes; value-initialising it to "" is what
// resetProgramFolder restores.
struct ProgramFolderState {
  char directory[kProgramDirectoryCapacity] = "";
};

ProgramFolderState folder;

}  // namespace

const char* programDirectory() { return folder.directory; }

bool setProgramDirectory(const char* path) {
  if (path == nullptr) return false;
  size_t length = strnlen(path, kProgramDirectoryCapacity);
  // Rejects 200 or more characters; at 199 the copy fills 200 bytes and an added '/' still ends at
  // index 199 with the terminator at 200.
  if (length + 1 >= kProgramDirectoryCapacity) return false;
  std::memcpy(folder.directory, path, length + 1);
  if (length > 0 && path[length - 1] != '/') {
    folder.directory[length] = '/';
    folder.directory[length + 1] = '\0';
  }
  return true;
}

void takeProgramDirectoryFrom(const std::string& executablePath) {
  std::string cut = executablePath;
  // Index 0 is never tested, so "/app" stays whole while "/opt/tarsel/app" becomes "/opt/tarsel/".
  for (size_t i = executablePath.size(); i-- > 1;) {
    if (executablePath[i] == '/') {
      cut = executablePath.substr(0, i + 1);
      break;
    }
  }
  folder.directory[0] = '\0';
  const size_t length = strnlen(cut.c_str(), sizeof folder.directory);
  // A cut of 201 or more characters leaves the folder empty, as cleared above.
  if (length < sizeof folder.directory) std::memcpy(folder.directory, cut.c_str(), length + 1);
}

void resetProgramFolder() { folder = ProgramFolderState{}; }

}  // namespace tarsel
