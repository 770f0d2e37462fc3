// The format tool's shared pieces: the command table, argument helpers and
// the engine set-up every command runs on.
#pragma once

#include <string>
#include <vector>

#include "formats/byte_order.h"

namespace meadowlex::tool {

using Args = std::vector<std::string>;

// Exit codes of every command.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // bad input or a file that cannot be read or written
constexpr int kExitUsage = 2;   // wrong arguments

struct Command {
  const char* name;
  const char* usage;    // arguments after the command name
  const char* summary;  // one line for the overview
  int (*run)(const Args& args);
};

// Every command, in the order of the overview.
const std::vector<Command>& commands();

// Prints "meadowlex-tool: " and the message on standard error; returns kExitFailed.
int fail(const std::string& message);
// Prints the usage line of the command called name on standard error;
// returns kExitUsage.
int usageError(const char* name);
// Reads path whole into out, or reports why not; false on failure.
bool readInput(const std::string& path, Bytes& out);
// Writes bytes to path, or reports why not; false on failure.
bool writeOutput(const std::string& path, const Bytes& bytes);
// The last component of a path.
std::string baseName(const std::string& path);

// Sets up the engine once for tool use: empty program folder and save
// directory (so names are used as given), and a small image table.
void startEngine();
// Longest path the engine's file layer accepts.
constexpr size_t kMaxEnginePath = 255;

// Command entry points.
int runPngToTpk(const Args& args);
int runTpkToPng(const Args& args);
int runWavToTsa(const Args& args);
int runTsaList(const Args& args);
int runTsaExtract(const Args& args);
int runTxtToDic(const Args& args);
int runDicToTxt(const Args& args);
int runSign(const Args& args);
int runVerify(const Args& args);
int runDumpScores(const Args& args);
int runDumpSave(const Args& args);
int runDumpConfig(const Args& args);

}  // namespace meadowlex::tool
