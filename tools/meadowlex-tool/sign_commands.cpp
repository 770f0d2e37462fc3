// sign and verify: the signature trailer of the game's own files.
#include <cstdio>

#include "storage/files.h"
#include "storage/signed_file.h"
#include "tool.h"

namespace meadowlex::tool {

namespace {

// The engine resolves names itself; refuse what its path buffer cannot hold
// and files it cannot open, with a message that says which.
bool usablePath(const std::string& path) {
  if (path.empty() || path.size() > kMaxEnginePath) {
    fail(path + ": path longer than " + std::to_string(kMaxEnginePath) + " characters");
    return false;
  }
  if (!tarsel::fileExists(path.c_str(), tarsel::FILE_READ_SAVED)) {
    fail(path + ": cannot read");
    return false;
  }
  return true;
}

}  // namespace

int runSign(const Args& args) {
  if (args.size() != 1) return usageError("sign");
  if (!usablePath(args[0])) return kExitFailed;
  if (!tarsel::signFile(args[0].c_str())) return fail(args[0] + ": cannot sign (empty or not writable)");
  return kExitOk;
}

int runVerify(const Args& args) {
  if (args.size() != 1) return usageError("verify");
  if (!usablePath(args[0])) return kExitFailed;
  if (!tarsel::verifyFile(args[0].c_str())) return fail(args[0] + ": signature does not match");
  std::printf("%s: signature ok\n", args[0].c_str());
  return kExitOk;
}

}  // namespace meadowlex::tool
