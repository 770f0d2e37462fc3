// The application frame: the time base, frame pacing parameters, the names of
// the window and the program folder. This is the part of the
// application core that every other module reads; it never calls the game's
// hooks (those are called from lifecycle.cpp only), so any test links it
// without defining them.
//
// State is one module record, built at static construction and reset by
// resetApplicationState() for tests.
#pragma once

#include <cstdint>

namespace tarsel {

// Capacities of the application's texts, terminator included.
constexpr int kProgramDirectoryCapacity = 201;
constexpr int kAppTitleCapacity = 50;
constexpr int kAppClassNameCapacity = 250;

// Milliseconds since start-up (platform tick minus the start tick, mod 2^32).
uint32_t elapsedMs();
// elapsedMs() / 1000.
uint32_t elapsedSeconds();
// Sleeps ms milliseconds; requests of 300000 ms or more are ignored.
void sleepMs(uint32_t ms);
// Sleeps sleepFirstMs first when it is above 0, then marks a timing section.
void beginSection(int32_t sleepFirstMs, const char* label);
// Marks the end of a timing section.
void endSection();

// Sets the frame rate: period 950 / rate ms; rate 0 gives 2000 ms and rate 2.
void setFrameRate(uint16_t rate);
// Minimum frame duration in ms.
int32_t framePeriod();
// The frame rate last requested.
uint16_t frameRate();

// Copies title (under 50 chars) and className (under 250 chars); a longer or
// null text leaves the old value.
void setAppNames(const char* title, const char* className);
const char* appTitle();
const char* appClassName();

// Posts WM_CLOSE to the application window; the window procedure then closes.
void requestQuit();

// Folder of the executable, ending with a separator ("" when unknown).
const char* programDirectory();
// Replaces the program folder (--root); false (old value kept) when path is
// null or has 200 or more characters. A missing final '/' is added if it fits.
bool setProgramDirectory(const char* path);

// True while the window has the input focus; the display presents only then.
bool windowActive();
void setWindowActive(bool active);

// Physical screen size read at start-up (0 before).
int16_t screenPixelWidth();
int16_t screenPixelHeight();

// Host initialisation: focus on, screen metrics and program folder read from
// the host. Always succeeds.
void initialiseHostState();
// Takes the start tick of the time base from the host.
void startTimeBase();

// Creates the application window of the logical size through the host, after
// the single-instance check. False when another copy runs (that copy is
// brought to the front) or the window cannot be created.
bool createApplicationWindow(int width, int height);
// True when createApplicationWindow found another running copy.
bool otherInstanceFound();
// True while the application window exists.
bool applicationWindowOpen();
// Destroys the application window (no effect when there is none).
void destroyApplicationWindow();

// Back to the static-construction state (tests).
void resetApplicationState();

}  // namespace tarsel
