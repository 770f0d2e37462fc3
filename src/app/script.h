// Input scripts: one command a line, run against the running application.
// Input commands post the window messages a real device would send; `wait`
// runs main-loop passes until the time has passed (under the headless host
// the frame pacing's sleeps advance the virtual clock). More commands (a
// screenshot from the program, a state dump from the game) are added to the
// command table by those who provide them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace tarsel {

constexpr int kMaxScriptCommands = 32;
constexpr size_t kMaxScriptLine = 4096;
constexpr uint32_t kMaxScriptWaitMs = 3600000;

// Runs one command with the text after its name; false with error set when
// the arguments are bad or the command fails.
using ScriptHandler = bool (*)(const std::string& arguments, std::string& error);

// Adds a command to the table; false when the name is empty, taken or the
// table is full.
bool registerScriptCommand(const char* name, ScriptHandler handler);
// Runs one script line; blank lines and lines starting with '#' do nothing.
// False with error set for an unknown command or bad arguments.
bool runScriptLine(const std::string& line, std::string& error);
// Runs lines from in until the end, a `quit`, a closed window or an error.
// False with error naming the line number on an error.
bool runScript(std::istream& in, std::string& error);
// True once a `quit` command ran.
bool scriptQuit();

// Stop after this many frames (0: no limit).
void setFrameLimit(uint64_t frames);
// One main-loop pass that honours the frame limit and keeps time moving when
// a frame takes no time at all. Returns whether the application still runs.
bool runLoopPass();
// Runs passes until the application stops.
void runUntilStopped();

// Virtual-key code of a key name (A-Z, 0-9, ESCAPE, RETURN, F1-F12, LEFT,
// ...; any case), or 0 for an unknown name.
uint32_t virtualKeyForName(const std::string& name);

// Empties the command table back to the built-in commands (tests).
void resetScriptState();

}  // namespace tarsel
