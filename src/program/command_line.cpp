// The command line: options, their bounds and the usage text.
#include "program/command_line.h"

#include <filesystem>
#include <fstream>

#include "platform/program_folder.h"

namespace meadowlex {

namespace {

constexpr const char* kUsage =
    "usage: meadowlex [--headless] [--root DIR] [--script FILE|-] [--frames N] [--scale N] [--fullscreen]\n";

bool parseNumber(const std::string& text, uint64_t low, uint64_t high, uint64_t& value) {
  // Digits only, so signs, spaces and empty text fail; the cap of 12 digits keeps std::stoull
  // below its overflow, and a value outside low to high, such as "0" against a low of 1, fails
  // after parsing.
  if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoull(text);
  return value >= low && value <= high;
}

// Takes the value of option at argv[i + 1]; false when it is missing.
bool takeValue(int argc, const char* const* argv, int& i, std::string& value, std::string& error) {
  if (i + 1 >= argc) {
    error = std::string("option ") + argv[i] + " needs a value";
    return false;
  }
  // The pre-increment moves i onto the value, so the caller's loop resumes after it.
  value = argv[++i];
  return true;
}

bool parseOption(int argc, const char* const* argv, int& i, ProgramOptions& options, std::string& error) {
  std::string option = argv[i];
  std::string value;
  uint64_t number = 0;
  // The assignment's value is true, so these flags always succeed and may repeat.
  if (option == "--headless") return options.headless = true;
  if (option == "--fullscreen") return options.fullscreen = true;
  if (option == "--root" || option == "--script") {
    if (!takeValue(argc, argv, i, value, error)) return false;
    // An empty value is still stored; the result comes from whether error is set.
    if (value.empty()) error = "option " + option + " needs a non-empty value";
    (option == "--root" ? options.root : options.script) = value;
    return error.empty();
  }
  if (option == "--frames" || option == "--scale") {
    if (!takeValue(argc, argv, i, value, error)) return false;
    bool frames = option == "--frames";
    // Each option is checked against its own limit, which also goes into the message, so "--scale
    // 17" reports 1 to 16; a later repeat of the option overwrites the earlier value.
    if (!parseNumber(value, 1, frames ? kMaxFrames : kMaxWindowScale, number)) {
      error = "option " + option + " needs a whole number from 1 to " +
              std::to_string(frames ? kMaxFrames : kMaxWindowScale) + ", not '" + value + "'";
      return false;
    }
    if (frames) options.frames = number;
    else options.scale = static_cast<int>(number);
    return true;
  }
  error = "unknown option '" + option + "'";
  return false;
}

bool checkRoot(const std::string& root, std::string& error) {
  std::error_code code;
  if (!std::filesystem::is_directory(root, code)) {
    error = "--root: '" + root + "' is not a folder";
    return false;
  }
  // The absolute path plus its final '/' must be shorter than one less than the engine's folder
  // capacity, the same rule rootFits applies to the chosen program folder.
  if (std::filesystem::absolute(root, code).string().size() + 1 >= tarsel::kProgramDirectoryCapacity - 1) {
    error = "--root: the folder's path is too long";
    return false;
  }
  return true;
}

}  // namespace

const char* usageText() { return kUsage; }

bool parseCommandLine(int argc, const char* const* argv, ProgramOptions& options, std::string& error) {
  // Starts from defaults so values from an earlier call do not carry over.
  options = ProgramOptions{};
  for (int i = 1; i < argc; ++i)
    if (!parseOption(argc, argv, i, options, error)) return false;
  if (!options.root.empty() && !checkRoot(options.root, error)) return false;
  if (!options.script.empty() && options.script != "-") {
    // A folder opens like a file here but yields no lines, so it would pass
    // as an empty script.
    std::error_code code;
    // Opening the file tests that it can be read; standard input ("-") is not tested.
    std::ifstream probe(options.script);
    if (!probe || std::filesystem::is_directory(options.script, code)) {
      error = "--script: cannot read '" + options.script + "' as a file";
      return false;
    }
  }
  // Checked after all options are parsed, so the options may come in any order.
  if (options.headless && options.script.empty() && options.frames == 0) {
    error = "--headless needs --script or --frames, or it would never end";
    return false;
  }
  return true;
}

}  // namespace meadowlex
