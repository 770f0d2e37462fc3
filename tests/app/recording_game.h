// A recording stand-in for the game's hooks: it configures the engine as the
// game does (240 x 320 at 16 bits, 40 frames per second, sound on, touch
// regions) and writes down each call with what was already started.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/game_hooks.h"
#include "platform/headless/headless_host.h"

namespace testgame {

struct Recorder {
  std::vector<std::string> calls;
  bool loadResult = true;
  int frames = 0;
  int exitCalls = 0;
  std::function<void()> onFrame;
  tarsel::HeadlessHost* host = nullptr;
};

Recorder& recorder();

// The recorder's hooks, installed by resetEngine.
extern const tarsel::GameHooks kRecordingHooks;

// Resets every engine module the lifecycle touches, installs a fresh
// headless host and clears the recorder.
void resetEngine(tarsel::HeadlessHost& host);

// One pointer event as a test expects it.
struct ExpectedPointer {
  int button, kind, x, y;
};
// Takes the pointer queue's events and checks them against expected, in
// order, and that nothing else is queued.
void expectPointerEvents(std::initializer_list<ExpectedPointer> expected);

}  // namespace testgame
