// The command line: options, their bounds and the usage text.
#include "program/command_line.h"

#include <filesystem>
#include <fstream>

#include "platform/program_folder.h"
#include "shell/game_version.h"

namespace meadowlex {

namespace {

constexpr const char* kUsage =
    "usage: meadowlex [--headless] [--root DIR] [--script FILE|-] [--frames N] [--scale N] [--fullscreen]\n"
    "       meadowlex --help | --version\n";

constexpr const char* kOptionList =
    "\n"
    "A word game: link neighbouring letters on the flowers to find the hidden words.\n"
    "\n"
    "  --root DIR       the folder holding data/; the player's files go to DIR/data/\n"
    "  --scale N        window scale, 1 to 16 (default: fits the display)\n"
    "  --fullscreen     start fullscreen (F11 or Alt+Return switches)\n"
    "  --headless       no window and no sound, on a virtual clock (needs --script or --frames)\n"
    "  --script FILE    input commands, one a line ('-' reads standard input)\n"
    "  --frames N       stop after N frames\n"
    "  --help           show this text\n"
    "  --version        show the version\n"
    "\n"
    "An installed game keeps the player's files in $XDG_DATA_HOME/meadowlex\n"
    "(by default ~/.local/share/meadowlex).\n";

bool parseNumber(const std::string& text, uint64_t low, uint64_t high, uint64_t& value) {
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
  value = argv[++i];
  return true;
}

bool parseOption(int argc, const char* const* argv, int& i, ProgramOptions& options, std::string& error) {
  std::string option = argv[i];
  std::string value;
  uint64_t number = 0;
  if (option == "--help" || option == "-h") return options.help = true;
  if (option == "--version") return options.version = true;
  if (option == "--headless") return options.headless = true;
  if (option == "--fullscreen") return options.fullscreen = true;
  if (option == "--root" || option == "--script") {
    if (!takeValue(argc, argv, i, value, error)) return false;
    if (value.empty()) error = "option " + option + " needs a non-empty value";
    (option == "--root" ? options.root : options.script) = value;
    return error.empty();
  }
  if (option == "--frames" || option == "--scale") {
    if (!takeValue(argc, argv, i, value, error)) return false;
    bool frames = option == "--frames";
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
  if (std::filesystem::absolute(root, code).string().size() + 1 >= tarsel::kProgramDirectoryCapacity - 1) {
    error = "--root: the folder's path is too long";
    return false;
  }
  return true;
}

}  // namespace

const char* usageText() { return kUsage; }

std::string helpText() { return std::string(kUsage) + kOptionList; }

std::string versionText() { return std::string("meadowlex ") + kGameVersion + "\n"; }

bool parseCommandLine(int argc, const char* const* argv, ProgramOptions& options, std::string& error) {
  options = ProgramOptions{};
  for (int i = 1; i < argc; ++i)
    if (!parseOption(argc, argv, i, options, error)) return false;
  // Asking for the help or the version runs nothing, so nothing else is checked.
  if (options.help || options.version) return true;
  if (!options.root.empty() && !checkRoot(options.root, error)) return false;
  if (!options.script.empty() && options.script != "-") {
    // A folder opens like a file here but yields no lines, so it would pass
    // as an empty script.
    std::error_code code;
    std::ifstream probe(options.script);
    if (!probe || std::filesystem::is_directory(options.script, code)) {
      error = "--script: cannot read '" + options.script + "' as a file";
      return false;
    }
  }
  if (options.headless && options.script.empty() && options.frames == 0) {
    error = "--headless needs --script or --frames, or it would never end";
    return false;
  }
  return true;
}

}  // namespace meadowlex
