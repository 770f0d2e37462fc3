// The script commands and the loop driver that runs them.
#include "app/script.h"

#include <cctype>
#include <cstring>
#include <istream>
#include <sstream>

#include "app/application.h"
#include "app/lifecycle.h"
#include "platform/host.h"

namespace tarsel {

namespace {

// Script coordinates are limited to the signed 16-bit range, matching the two signed 16-bit halves
// that pointer messages carry in lParam.
constexpr int kMinCoordinate = -32768;
constexpr int kMaxCoordinate = 32767;
constexpr uint32_t VK_RETURN = 0x0D;
constexpr uint32_t VK_BACK = 0x08;

struct NamedKey {
  const char* name;
  uint32_t virtualKey;
};

// Looked up by virtualKeyForName after the name is uppercased, so every entry must be written in
// capitals; aliases such as ESC and ESCAPE give the same code.
constexpr NamedKey kKeyNames[] = {
    {"ESCAPE", 0x1B}, {"ESC", 0x1B},     {"RETURN", VK_RETURN}, {"ENTER", VK_RETURN},
    {"LEFT", 0x25},   {"UP", 0x26},      {"RIGHT", 0x27},       {"DOWN", 0x28},
    {"SHIFT", 0x10},  {"CONTROL", 0x11}, {"CTRL", 0x11},        {"ALT", 0x12},
    {"TAB", 0x09},    {"BACKSPACE", VK_BACK}, {"DELETE", 0x2E}, {"INSERT", 0x2D},
    {"HOME", 0x24},   {"END", 0x23},     {"PAGEUP", 0x21},      {"PAGEDOWN", 0x22},
};

struct ScriptCommand {
  std::string name;
  ScriptHandler handler = nullptr;
};

// The command table has a fixed capacity, and the built-ins fill it lazily on first lookup or
// registration; quit stops runScript from reading further lines, and a frameLimit of 0 means no
// limit.
struct ScriptState {
  ScriptCommand commands[kMaxScriptCommands];
  int commandCount = 0;
  bool builtinsRegistered = false;
  bool quit = false;
  uint64_t frameLimit = 0;
};

ScriptState script;

// Without an installed host the message is dropped silently.
void post(uint32_t id, uint32_t wParam, int32_t lParam) {
  if (host() != nullptr) host()->postMessage(Message{id, wParam, lParam});
}

// Reads exactly count integers in [low, high] from arguments.
bool readIntegers(const std::string& arguments, long long* values, int count, long long low,
                  long long high, std::string& error) {
  // Tokens are read with stream extraction, so "5x" with a count of 1 yields 5 and then fails on
  // the leftover "x" as unexpected; any token after the last wanted number is an error.
  std::istringstream in(arguments);
  for (int i = 0; i < count; ++i) {
    if (!(in >> values[i])) {
      error = "expected " + std::to_string(count) + " whole number(s)";
      return false;
    }
    if (values[i] < low || values[i] > high) {
      error = "number " + std::to_string(values[i]) + " is outside " + std::to_string(low) + ".." +
              std::to_string(high);
      return false;
    }
  }
  std::string rest;
  if (in >> rest) {
    error = "unexpected '" + rest + "'";
    return false;
  }
  return true;
}

bool readPoint(const std::string& arguments, int32_t& packed, std::string& error) {
  long long xy[2];
  if (!readIntegers(arguments, xy, 2, kMinCoordinate, kMaxCoordinate, error)) return false;
  packed = packPointer(static_cast<int>(xy[0]), static_cast<int>(xy[1]));
  return true;
}

// Every id is posted with the same packed point, in the order given, and the messages wait in the
// queue until a main loop pass handles them.
bool pointerCommand(const std::string& arguments, std::string& error, const uint32_t* ids, int count) {
  int32_t packed = 0;
  if (!readPoint(arguments, packed, error)) return false;
  for (int i = 0; i < count; ++i) post(ids[i], 0, packed);
  return true;
}

bool commandDown(const std::string& a, std::string& e) {
  const uint32_t ids[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN};
  return pointerCommand(a, e, ids, 2);
}

bool commandMove(const std::string& a, std::string& e) {
  const uint32_t ids[] = {WM_MOUSEMOVE};
  return pointerCommand(a, e, ids, 1);
}

bool commandUp(const std::string& a, std::string& e) {
  const uint32_t ids[] = {WM_MOUSEMOVE, WM_LBUTTONUP};
  return pointerCommand(a, e, ids, 2);
}

bool commandTap(const std::string& a, std::string& e) {
  const uint32_t ids[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP};
  return pointerCommand(a, e, ids, 3);
}

bool commandRightTap(const std::string& a, std::string& e) {
  const uint32_t ids[] = {WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP};
  return pointerCommand(a, e, ids, 3);
}

// Press and release, with Return and Backspace also typed as characters the
// way the desktop keyboard delivers them.
bool commandKey(const std::string& arguments, std::string& error) {
  std::istringstream in(arguments);
  std::string name, rest;
  in >> name;
  uint32_t virtualKey = virtualKeyForName(name);
  // Fails when the name maps to 0, which includes an empty name, or when another word follows it.
  if (virtualKey == 0 || (in >> rest)) {
    error = "unknown key '" + arguments + "'";
    return false;
  }
  post(WM_KEYDOWN, virtualKey, 0);
  if (virtualKey == VK_RETURN || virtualKey == VK_BACK) post(WM_CHAR, virtualKey, 0);
  post(WM_KEYUP, virtualKey, 0);
  return true;
}

bool commandType(const std::string& arguments, std::string&) {
  // Bytes are taken as unsigned so values above 127 post as 128..255; empty arguments post
  // nothing.
  for (unsigned char ch : arguments) post(WM_CHAR, ch, 0);
  return true;
}

bool commandWait(const std::string& arguments, std::string& error) {
  long long ms = 0;
  if (!readIntegers(arguments, &ms, 1, 0, kMaxScriptWaitMs, error)) return false;
  // The subtraction is done in unsigned 32 bits, so a wrap of elapsedMs still measures correctly;
  // a wait of 0 returns at once, and the wait also ends early once the application stops.
  uint32_t start = elapsedMs();
  while (running() && elapsedMs() - start < static_cast<uint32_t>(ms)) runLoopPass();
  return true;
}

bool commandQuit(const std::string& arguments, std::string& error) {
  if (!arguments.empty()) {
    error = "quit takes no arguments";
    return false;
  }
  // Sets quit so runScript reads no more lines, then runs the loop until the posted close stops
  // it.
  post(WM_CLOSE, 0, 0);
  script.quit = true;
  runUntilStopped();
  return true;
}

void registerBuiltins() {
  // The flag is set before the registrations because registerScriptCommand calls registerBuiltins
  // itself; those inner calls then return at once instead of recursing.
  if (script.builtinsRegistered) return;
  script.builtinsRegistered = true;
  registerScriptCommand("wait", commandWait);
  registerScriptCommand("tap", commandTap);
  registerScriptCommand("down", commandDown);
  registerScriptCommand("move", commandMove);
  registerScriptCommand("up", commandUp);
  registerScriptCommand("rtap", commandRightTap);
  registerScriptCommand("key", commandKey);
  registerScriptCommand("type", commandType);
  registerScriptCommand("quit", commandQuit);
}

const ScriptCommand* findCommand(const std::string& name) {
  registerBuiltins();
  for (int i = 0; i < script.commandCount; ++i)
    if (script.commands[i].name == name) return &script.commands[i];
  return nullptr;
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

bool registerScriptCommand(const char* name, ScriptHandler handler) {
  if (name == nullptr || *name == '\0' || handler == nullptr) return false;
  // Built-ins go in first, so the duplicate check below keeps a caller from taking a built-in's
  // name.
  registerBuiltins();
  // Returns false for an empty or null name, a null handler, a full table, or a name already
  // present.
  if (script.commandCount >= kMaxScriptCommands) return false;
  for (int i = 0; i < script.commandCount; ++i)
    if (script.commands[i].name == name) return false;
  script.commands[script.commandCount++] = ScriptCommand{name, handler};
  return true;
}

bool runScriptLine(const std::string& line, std::string& error) {
  // Blank lines and lines whose first visible character is '#' succeed without running anything;
  // spaces, tabs and carriage returns are trimmed, so "  tap 10 20 \r" gives name "tap" and
  // arguments "10 20".
  size_t start = line.find_first_not_of(" \t\r");
  if (start == std::string::npos || line[start] == '#') return true;
  size_t end = line.find_last_not_of(" \t\r");
  size_t nameEnd = line.find_first_of(" \t", start);
  // With no space or tab inside the trimmed text, the name runs to its end and the arguments are
  // empty.
  if (nameEnd == std::string::npos || nameEnd > end) nameEnd = end + 1;
  std::string name = line.substr(start, nameEnd - start);
  size_t argumentStart = line.find_first_not_of(" \t", nameEnd);
  std::string arguments =
      argumentStart == std::string::npos || argumentStart > end ? "" : line.substr(argumentStart, end + 1 - argumentStart);
  const ScriptCommand* command = findCommand(name);
  if (command == nullptr) {
    error = "unknown command '" + name + "'";
    return false;
  }
  if (command->handler(arguments, error)) return true;
  // The handler's message gets the command name in front, for example "wait: expected 1 whole
  // number(s)".
  error = name + ": " + error;
  return false;
}

bool runScript(std::istream& in, std::string& error) {
  std::string line;
  // Reading stops without error once quit is set, the application has stopped, or the input ends;
  // lines are numbered from 1 for the error text.
  for (int number = 1; !script.quit && running() && std::getline(in, line); ++number) {
    std::string lineError;
    // An overlong line is reported and never run.
    if (line.size() > kMaxScriptLine) lineError = "line longer than " + std::to_string(kMaxScriptLine) + " characters";
    if (lineError.empty() && runScriptLine(line, lineError)) continue;
    error = "script line " + std::to_string(number) + ": " + lineError;
    return false;
  }
  return true;
}

bool scriptQuit() { return script.quit; }

void setFrameLimit(uint64_t frames) { script.frameLimit = frames; }

bool runLoopPass() {
  uint64_t framesBefore = frameCount();
  uint32_t timeBefore = elapsedMs();
  bool stillRunning = mainLoopPass();
  bool frameRan = frameCount() != framesBefore;
  // A frame period of 0 takes no virtual time; time must still pass.
  if (frameRan && elapsedMs() == timeBefore) sleepMs(1);
  // Once the frame count reaches the limit a single close is posted, and clearing the limit keeps
  // it from being posted again on later frames.
  if (frameRan && script.frameLimit != 0 && frameCount() >= script.frameLimit && stillRunning) {
    post(WM_CLOSE, 0, 0);
    script.frameLimit = 0;
  }
  return stillRunning;
}

void runUntilStopped() {
  while (runLoopPass()) {
  }
}

uint32_t virtualKeyForName(const std::string& name) {
  std::string key = upper(name);
  // A single letter or digit maps to its uppercase character code, so "a" gives 0x41.
  if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) return static_cast<uint8_t>(key[0]);
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
    int n = std::atoi(key.c_str() + 1);
    // The text comparison rejects forms such as "F01" or "F1X" that atoi would accept; "f5"
    // becomes "F5" and gives 0x70 + 4 = 0x74.
    if (n >= 1 && n <= 12 && std::to_string(n) == key.substr(1)) return 0x70 + static_cast<uint32_t>(n - 1);
  }
  for (const NamedKey& named : kKeyNames)
    if (key == named.name) return named.virtualKey;
  return 0;
}

// Clears every registered command, built-ins included; the built-ins come back on the next lookup
// or registration, while commands added by callers must be registered again.
void resetScriptState() { script = ScriptState{}; }

}  // namespace tarsel
