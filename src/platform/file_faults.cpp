// Failures of the platform's file operations: last reason and test seam.
#include "platform/file_faults.h"

#include <cerrno>

namespace tarsel {

// --- module state ---

namespace {

struct FileFaults {
  FileFaultHook hook = nullptr;
  int lastError = 0;  // errno value of the latest failure
};

FileFaults faults;

}  // namespace

// --- operations ---

void setFileFaultHook(FileFaultHook hook) { faults.hook = hook; }

bool fileFaultDue(FileOperation operation) {
  if (faults.hook == nullptr || !faults.hook(operation)) return false;
  faults.lastError = EIO;
  return true;
}

void noteFileError(int code) { faults.lastError = code; }

int lastFileError() { return faults.lastError; }

}  // namespace tarsel
