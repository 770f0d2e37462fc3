// The game's hooks. The program's entry hands them to the engine as the
// record kGameHooks; nothing else calls them. The entry also says where the
// player's files go before the application starts.
#pragma once

#include "app/game_hooks.h"

namespace meadowlex {

// Fixes the engine's parameters before any device is opened.
void gameConfigure();
// Loads settings, images, sounds, word lists and scores; false ends start-up.
bool gameLoadAssets();
// Saves what must survive; called once when the application is released.
bool gameExitHook();
// Runs the current screen's frame handler and presents the frame.
void gameFrame();
// The window lost the focus (active false) or won it back: a game being
// played goes to its pause screen when it is lost.
void gameFocusChanged(bool active);
// The player switched the window to fullscreen or back: the choice becomes
// the ScreenMode setting and is saved at once.
void gameFullscreenChanged(bool fullscreen);

// The hooks as the engine takes them (tarsel::installGameHooks).
inline constexpr tarsel::GameHooks kGameHooks = {gameConfigure, gameLoadAssets, gameFrame, gameExitHook,
                                                 gameFocusChanged, gameFullscreenChanged};

// Puts the player's files (settings, scores, saved game) into folder, an
// absolute path ending in '/', in place of data/ in the program folder; set
// before the application starts. False (the folder kept) when folder is null,
// empty, lacks the final '/' or has more than 200 characters (the file
// names must still fit the file layer's paths).
bool setPlayerFilesFolder(const char* folder);
// The folder of the player's files: "data/" (in the program folder) unless
// the entry set another.
const char* playerFilesFolder();
// Back to "data/" (tests).
void resetPlayerFilesFolder();

}  // namespace meadowlex
