// The application window on the installed host: its title and class name,
// the single-instance check made before it is created, and whether it has
// the input focus (the display presents only while it has).
//
// State is one module record; resetWindowState() puts back the defaults of
// static construction for tests (no names, no window, no focus).
#pragma once

namespace tarsel {

// Capacities of the window's names, terminator included.
constexpr int kAppTitleCapacity = 50;
constexpr int kAppClassNameCapacity = 250;

// Copies title (under 50 chars) and className (under 250 chars); a longer or
// null text leaves the old value.
void setAppNames(const char* title, const char* className);
const char* appTitle();
const char* appClassName();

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

// True while the window has the input focus; the display presents only then.
bool windowActive();
void setWindowActive(bool active);

// Back to the static-construction state (tests); does not touch the host.
void resetWindowState();

}  // namespace tarsel
