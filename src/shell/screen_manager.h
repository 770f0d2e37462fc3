// The screen manager: the game's one framework object. It holds the table of
// screens (an enter handler and a frame handler per id), the current and
// previous screen and the argument of the last change, the layout all screens
// place things against, the cross-fade that covers every change of screen,
// the shared image and sound ids, the twelve button slots (buttons.h), the
// high-score storage (high_scores.h) and the keyboard's shift state.
//
// Once per pass of the main loop the game frame runs frameStep, which calls
// the current screen's frame handler and then overlays the fade, and
// presents the frame. A change of screen requested inside a frame handler
// takes effect on the next frame.
#pragma once

#include <cstdint>

#include "shell/buttons.h"
#include "shell/high_scores.h"

namespace meadowlex {

// ---- constants ----

constexpr uint8_t SCREEN_IN_GAME = 0;
constexpr uint8_t SCREEN_PAUSED = 1;
constexpr uint8_t SCREEN_IN_GAME_MENU = 2;
constexpr uint8_t SCREEN_CHOOSE_LEVEL = 3;
constexpr uint8_t SCREEN_TITLE = 4;
constexpr uint8_t SCREEN_UNUSED = 5;  // no handlers are ever installed for it
constexpr uint8_t SCREEN_GAME_INTRO = 6;
constexpr uint8_t SCREEN_HI_SCORES = 7;
constexpr uint8_t SCREEN_GAME_OVER = 8;
constexpr uint8_t SCREEN_INSTRUCTIONS = 9;
constexpr uint8_t SCREEN_OPTIONS = 10;
constexpr int kScreenCount = 11;

// Entries of imageIds.
constexpr int IMAGE_ID_KEY_CAPS = 0;     // first of the keyboard's 3 key images
constexpr int IMAGE_ID_SNAPSHOT = 1;     // slot of the transition snapshot
constexpr int IMAGE_ID_RESERVED = 2;
constexpr int IMAGE_ID_BUTTON = 3;       // first of the 3 tiles of a menu button
constexpr int IMAGE_ID_FONT_BUTTON = 4;  // first of the 3 tiles of a button with its own font
constexpr int IMAGE_ID_FRAME = 5;        // first of the 9 frame tiles
constexpr int kImageIdCount = 6;
constexpr int kSoundIdCount = 5;

// featureFlags bit 0: the name-entry keyboard draws its key images.
constexpr uint8_t FEATURE_KEY_IMAGES = 1;

// The cross-fade: the level a snapshot starts at (90 % of the old picture left).
constexpr int32_t kTransitionStart = 90;

// ---- types ----

// Sets a screen up; false refuses the change.
using ScreenEnterFn = bool (*)(uint8_t arg);
// Draws the whole screen and handles this frame's input.
using ScreenFrameFn = void (*)();

struct ScreenManager {
  ScreenEnterFn enterHandlers[kScreenCount];
  ScreenFrameFn frameHandlers[kScreenCount];
  uint8_t currentScreen;
  uint8_t previousScreen;  // current before the last change made by switchScreen
  uint8_t screenArg;       // argument of the last change made by switchScreen
  uint16_t layoutWidth;
  uint16_t layoutHeight;
  uint16_t layoutDepth;  // bits per pixel of the snapshot
  uint16_t uiScale;      // multiplier of the screens' fixed offsets
  uint8_t featureFlags;
  bool captureRequested;
  int32_t transitionLevel;  // percent of the snapshot still shown; fades while above 0
  int32_t imageIds[kImageIdCount];
  int32_t soundIds[kSoundIdCount];
  ButtonSlot buttons[kButtonSlotCount];
  HighScoreTable highScores;
  uint8_t keyboardShift;
};

// ---- operations ----

// The one manager.
ScreenManager& screenManager();
// The display name of a screen ("In Game", ...) for ids 0 to 9 except 5, else null.
const char* screenDisplayName(uint8_t id);
// Stores both handlers of id; ids of 11 or more are ignored.
void installScreen(uint8_t id, ScreenEnterFn enter, ScreenFrameFn frame);
// Empties the key and pointer queues, disables the touch regions and frees
// the buttons, then enters id with arg; false (nothing else changed) when id
// has no enter handler. The screen changes when the handler accepts, or
// always when onlyIfAccepted is false.
bool switchScreen(uint8_t id, uint8_t arg, bool onlyIfAccepted);
// The shortcuts, one per screen (pause and menu only change when accepted).
bool gotoInGame(uint8_t arg);
bool gotoPaused(uint8_t arg);
bool gotoInGameMenu(uint8_t arg);
bool gotoChooseLevel(uint8_t arg);
bool gotoTitle(uint8_t arg);
bool gotoGameIntro(uint8_t arg);
bool gotoHiScores(uint8_t arg);
bool gotoGameOver(uint8_t arg);
bool gotoInstructions(uint8_t arg);
bool gotoOptions(uint8_t arg);
// Re-enters the previous screen with the current screen's argument.
bool goBack();
// Makes id current without running or resetting anything.
void setCurrentScreen(uint8_t id);
// Makes sure the snapshot exists and asks for it to be taken after this frame.
void startTransition();
// startTransition, then back to the play screen without entering it.
void resumeGame();
// Stores the layout size, the snapshot depth and the scale.
void setLayout(uint16_t width, uint16_t height, uint16_t depth, uint16_t scale);
// Sets image id entry index (0..5) to slot; other indexes are ignored.
void setImageId(int index, int32_t slot);
// Sets sound id entry index (0..4) to sound; other indexes are ignored.
void setSoundId(int index, int32_t sound);
// Sets featureFlags.
void setFeatureFlags(uint8_t flags);
// One frame of the current screen: its frame handler, then the snapshot or
// one step of the fade over the frame buffer. Does not present.
void frameStep();
// Back to the constructed state: handlers removed, ids -1, buttons free, the
// score storage cleared (reallocated when it was lost) at size 200 (tests).
void resetScreenManager();

}  // namespace meadowlex
