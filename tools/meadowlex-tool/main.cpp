// meadowlex-tool: packs and unpacks the game's file formats through the
// engine's own readers and the content writers.
//
//   meadowlex-tool COMMAND [ARGS...]      meadowlex-tool COMMAND --help
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "formats/file_bytes.h"
#include "tool.h"

namespace meadowlex::tool {

namespace {

// Lists each command with its summary, the name padded to 12 columns; main sends it to standard
// output for a help request and to standard error for a usage mistake.
void printOverview(std::FILE* out) {
  std::fprintf(out, "usage: meadowlex-tool COMMAND [ARGS...]\n\ncommands:\n");
  for (const Command& command : commands()) std::fprintf(out, "  %-12s %s\n", command.name, command.summary);
  std::fprintf(out, "\n'meadowlex-tool COMMAND --help' shows a command's arguments.\n");
}

// Matches --help or -h anywhere in the arguments, not only first, so the command's usage is shown
// instead of running it.
bool wantsHelp(const Args& args) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

}  // namespace

const std::vector<Command>& commands() {
  // Built once on first call as a function-local static; usageError and main both look commands up
  // in it by name.
  static const std::vector<Command> table = {
      {"png2tpk", "IN.png OUT.tpk [--depth 24|16] [--raw]", "PNG to image pack (24-bit zlib by default)",
       runPngToTpk},
      {"tpk2png", "IN.tpk OUT.png", "image pack to PNG, through the engine's pack loader", runTpkToPng},
      {"wav2tsa", "OUT.tsa IN.wav...", "WAVE files to a sound archive (members named as the files)",
       runWavToTsa},
      {"tsa-list", "IN.tsa", "list the members of a sound archive", runTsaList},
      {"tsa-extract", "IN.tsa OUT_DIR [NAME...]", "write archive members out as WAVE files", runTsaExtract},
      {"txt2dic", "IN.txt OUT.dic", "word list (one word a line) to a sorted, prefix-compressed list",
       runTxtToDic},
      {"dic2txt", "IN.dic OUT.txt|-", "word list file back to text, through the game's loader", runDicToTxt},
      {"sign", "FILE", "append the signature trailer to a file", runSign},
      {"verify", "FILE", "check a file's signature trailer (exit 1 when it does not match)", runVerify},
      {"dump-scores", "scores.ths", "high-score file as JSON", runDumpScores},
      {"dump-save", "meadowback.dat", "saved game as JSON", runDumpSave},
      {"dump-config", "config.xml", "settings file as JSON, through the engine's settings scanner",
       runDumpConfig},
  };
  return table;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "meadowlex-tool: %s\n", message.c_str());
  return kExitFailed;
}

// A name that matches no entry prints nothing but still returns kExitUsage.
int usageError(const char* name) {
  for (const Command& command : commands()) {
    if (std::strcmp(command.name, name) == 0) std::fprintf(stderr, "usage: meadowlex-tool %s %s\n", name, command.usage);
  }
  return kExitUsage;
}

bool readInput(const std::string& path, Bytes& out) {
  if (readFileBytes(path, out)) return true;
  fail(path + ": cannot read: " + std::strerror(errno));
  return false;
}

bool writeOutput(const std::string& path, const Bytes& bytes) {
  if (writeFileBytes(path, bytes)) return true;
  fail(path + ": cannot write: " + std::strerror(errno));
  return false;
}

// Only '/' separates components: "sounds/oops.wav" gives "oops.wav", a name without a slash comes
// back whole, and a trailing '/' gives an empty string.
std::string baseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace meadowlex::tool

int main(int argc, char** argv) {
  using namespace meadowlex::tool;
  // With no command at all the overview goes to standard error and the exit code is kExitUsage.
  if (argc < 2) {
    printOverview(stderr);
    return kExitUsage;
  }
  const std::string name = argv[1];
  // Help given as the command itself succeeds and prints to standard output.
  if (name == "--help" || name == "-h" || name == "help") {
    printOverview(stdout);
    return kExitOk;
  }
  // The arguments after the command name; argv[0] and argv[1] are left out.
  const Args args(argv + 2, argv + argc);
  for (const Command& command : commands()) {
    if (name != command.name) continue;
    // Help is handled before startEngine, so asking for a command's usage never sets up the
    // engine.
    if (wantsHelp(args)) {
      std::printf("usage: meadowlex-tool %s %s\n%s\n", command.name, command.usage, command.summary);
      return kExitOk;
    }
    // The engine is set up only for a known command, just before it runs, and the command's exit
    // code becomes the program's.
    startEngine();
    return command.run(args);
  }
  // An unknown name is a usage error, followed by the list of valid commands.
  std::fprintf(stderr, "meadowlex-tool: unknown command '%s'\n\n", name.c_str());
  printOverview(stderr);
  return kExitUsage;
}
