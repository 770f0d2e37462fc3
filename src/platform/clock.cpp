// The time base and sleeps, over the platform services object.
#include "platform/clock.h"

#include "platform/platform.h"

namespace tarsel {

namespace {

// Holds only the start tick; until startTimeBase runs it is 0, so elapsedMs returns the platform's
// raw tick count.
struct ClockState {
  uint32_t startTick = 0;
};

ClockState timeBase;

}  // namespace

void startTimeBase() { timeBase.startTick = platform().tickCount(); }

// Unsigned subtraction wraps, so a start of 0xFFFFFF00 and a tick of 0x100 still give 512 ms.
uint32_t elapsedMs() { return platform().tickCount() - timeBase.startTick; }

uint32_t elapsedSeconds() { return elapsedMs() / 1000; }

void sleepMs(uint32_t ms) {
  if (ms < kLongestSleepMs) platform().sleep(ms);
}

void beginSection(int32_t sleepFirstMs, const char* label) {
  // The check comes before the cast, so a negative request is skipped rather than turned into a
  // huge one.
  if (sleepFirstMs > 0) sleepMs(static_cast<uint32_t>(sleepFirstMs));
  platform().sectionBegin(label);
}

void endSection() { platform().sectionEnd(); }

void resetClock() { timeBase = ClockState{}; }

}  // namespace tarsel
