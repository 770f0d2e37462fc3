// The application frame: frame pacing, quitting, and the host state read at
// start-up (focus, physical screen size, program folder).
//
// The time base, the window and the program folder are platform services the
// application starts; this header brings them along (platform/clock.h,
// platform/window.h, platform/program_folder.h), as the game reads them with
// the application's own.
//
// State is one module record, built at static construction and reset by
// resetApplicationState() for tests.
#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "platform/program_folder.h"
#include "platform/window.h"

namespace tarsel {

// Sets the frame rate: period 950 / rate ms; rate 0 gives 2000 ms and rate 2.
void setFrameRate(uint16_t rate);
// Minimum frame duration in ms.
int32_t framePeriod();
// The frame rate last requested.
uint16_t frameRate();

// Posts WM_CLOSE to the application window; the window procedure then closes.
void requestQuit();

// Physical screen size read at start-up (0 before).
int16_t screenPixelWidth();
int16_t screenPixelHeight();

// Host initialisation: focus on, screen metrics and program folder read from
// the host. Always succeeds.
void initialiseHostState();

// Back to the static-construction state (tests), with the clock, window and
// program folder the application starts.
void resetApplicationState();

}  // namespace tarsel
