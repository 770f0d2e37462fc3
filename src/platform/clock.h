// The time base: milliseconds since start-up, read from the platform's tick
// count, and the program's sleeps, which go through the platform too (so the
// headless host's virtual clock drives them). Timing sections are labels the
// platform may use for profiling; this one does nothing with them.
//
// State is the start tick alone; resetClock() puts it back to 0 for tests.
#pragma once

#include <cstdint>

namespace tarsel {

// Sleep requests of this many ms or more are ignored.
constexpr uint32_t kLongestSleepMs = 300000;

// Takes the start tick of the time base from the platform.
void startTimeBase();
// Milliseconds since start-up (platform tick minus the start tick, mod 2^32).
uint32_t elapsedMs();
// elapsedMs() / 1000.
uint32_t elapsedSeconds();
// Sleeps ms milliseconds; requests of kLongestSleepMs or more are ignored.
void sleepMs(uint32_t ms);
// Sleeps sleepFirstMs first when it is above 0, then marks a timing section.
void beginSection(int32_t sleepFirstMs, const char* label);
// Marks the end of a timing section.
void endSection();

// Start tick back to 0 (tests).
void resetClock();

}  // namespace tarsel
