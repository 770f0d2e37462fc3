// The application's lifecycle: start-up with its failure path, the window
// procedure, the message pump, the main loop with its frame pacing, and the
// release sequence. Calls the game's hooks (game_hooks.h).
#pragma once

#include <cstdint>

#include "app/game_hooks.h"
#include "platform/host.h"

namespace tarsel {

// The whole program run on the installed host: start-up, main loop, release.
// Returns the exit code (wParam of the last message, 0 when start-up failed).
int runApplication();
// The start-up sequence; false after the failure path has run.
bool startApplication();
// Main loop until running is false, then stopDevices and releaseApplication.
void runMainLoop();
// One pass of the main loop: handles one message, or runs a sound step and a
// frame when none is pending. Returns running.
bool mainLoopPass();
// Takes and dispatches one message; false when none or not running.
bool pumpMessage();
// One frame: the frame hook, then padding with 1 ms sleeps to framePeriod.
void frameTick();
// Closes display and sound when the engine is started.
void stopDevices();
// The release sequence: exit hook (only after the assets loaded), touch
// regions, files, memory, platform shutdown.
void releaseApplication();
// The window procedure; returns 0 for every message handled here.
int32_t windowProc(uint32_t id, uint32_t wParam, int32_t lParam);

// True while the main loop runs.
bool running();
// True between start-up step 5 and stopDevices.
bool engineStarted();
// True once the asset hook has returned true (or there is none).
bool assetsLoaded();
// Frames run since start-up.
uint64_t frameCount();
// The message most recently taken from the queue.
Message lastMessage();

// Back to the static-construction state (tests); the installed hooks stay.
void resetLifecycleState();

}  // namespace tarsel
