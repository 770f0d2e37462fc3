#include "shell/pause_screens.h"

#include "app/input.h"
#include "game/effects.h"
#include "game/game_sounds.h"
#include "game/playfield.h"
#include "game/progress.h"
#include "game/saved_game.h"
#include "gfx/font.h"
#include "shell/buttons.h"
#include "shell/front_end.h"
#include "shell/play_screen.h"
#include "shell/screen_manager.h"
#include "storage/whole_file.h"

namespace meadowlex {

using namespace tarsel;

// ---- constants ----

namespace {

enum MenuSlot : int { SLOT_QUIT = 0, SLOT_CONTINUE = 1, SLOT_SAVE = 2, SLOT_OPTIONS = 3 };

constexpr int kBoxCentre = 120;  // the boxes sit over the board's middle
constexpr int kPauseBoxColumns = 9;
constexpr int kPauseBoxRows = 3;
constexpr int kPauseTextLift = 8;
constexpr int kMenuBoxColumns = 9;
constexpr int kMenuBoxRows = 10;
constexpr int kMenuTitleLift = 71;
constexpr int kMenuTiles = 6;
constexpr int kContinueOffset = -50;
constexpr int kSaveOffset = -20;
constexpr int kOptionsOffset = 10;
constexpr int kQuitOffset = 40;
constexpr uint8_t kTextFlags = TEXT_CENTRE | TEXT_SHADOW;
constexpr bool kLettersCovered = false;
constexpr const char* kSaveFailedMessage = "Save Failed";

// ---- internal helpers ----

// Inside an enter handler the current screen is still the one being left.
bool leavingPlayOrOptions(bool optionsToo) {
  const int current = screenManager().currentScreen;
  return current == SCREEN_IN_GAME || (optionsToo && current == SCREEN_OPTIONS);
}

bool leavingPauseOrMenu() {
  const int current = screenManager().currentScreen;
  return current == SCREEN_PAUSED || current == SCREEN_IN_GAME_MENU;
}

void defineMenuButtons() {
  const ScreenLayout layout = screenLayout();
  const int middle = layout.height / 2;
  const int s = layout.scale;
  defineButton(SLOT_CONTINUE, kBoxCentre, middle + kContinueOffset * s, kMenuTiles, "Continue", BUTTON_SHOWN);
  defineButton(SLOT_SAVE, kBoxCentre, middle + kSaveOffset * s, kMenuTiles, "Save", BUTTON_SHOWN);
  defineButton(SLOT_OPTIONS, kBoxCentre, middle + kOptionsOffset * s, kMenuTiles, "Options", BUTTON_SHOWN);
  defineButton(SLOT_QUIT, kBoxCentre, middle + kQuitOffset * s, kMenuTiles, "Quit", BUTTON_SHOWN);
}

// Back in the game, the game is saved and then ended with code 1, which
// sends the game-over screen straight to the title. A save that did not
// reach the disk must not end the game, which would lose the only copy of
// it: play goes on and the failure is shown the way other messages are.
void saveFromMenu() {
  gotoInGameMenu(0);
  if (saveGame()) {
    endGame("Game Saved", 1);
    return;
  }
  reportSaveFailure(kSavedGameFile, FILE_WRITE_SAVED);
  playGameSound(SOUND_FAILED_WORD, 0);
  launchLetters(kSaveFailedMessage, true);
}

void quitFromMenu() {
  gotoInGameMenu(0);
  invalidateSavedGame();
  endGame("Quit Game", 0);
}

}  // namespace

// ---- operations ----

bool pausedEnter(uint8_t) {
  if (leavingPlayOrOptions(false)) {
    startTransition();
    return true;
  }
  if (leavingPauseOrMenu()) resumeGame();
  return false;
}

void pausedFrame() {
  const ScreenLayout layout = screenLayout();
  pollGameKeys();
  drawPlayfield(kLettersCovered);
  const InputEvent event = nextPointerEvent();
  if (event.kind == EVENT_RELEASE) gotoPaused(0);  // a tap anywhere goes on
  drawMessageBox(kPauseBoxColumns, kPauseBoxRows, kBoxCentre, 0);
  drawText(kBoxCentre, layout.height / 2 - kPauseTextLift * layout.scale, "Game Paused...", kTextFlags, colourWhite(),
           -1);
}

bool inGameMenuEnter(uint8_t) {
  if (leavingPlayOrOptions(true)) {
    startTransition();
    defineMenuButtons();
    return true;
  }
  if (leavingPauseOrMenu()) resumeGame();
  return false;
}

void inGameMenuFrame() {
  const ScreenLayout layout = screenLayout();
  pollGameKeys();
  drawPlayfield(kLettersCovered);
  drawMessageBox(kMenuBoxColumns, kMenuBoxRows, kBoxCentre, 0);
  drawText(kBoxCentre, layout.height / 2 - kMenuTitleLift * layout.scale, "Game Menu", kTextFlags, colourWhite(), -1);
  switch (releasedButton(updateButtons())) {
    case SLOT_CONTINUE:
      gotoInGameMenu(0);
      break;
    case SLOT_QUIT:
      quitFromMenu();
      break;
    case SLOT_SAVE:
      saveFromMenu();
      break;
    case SLOT_OPTIONS:
      gotoOptions(0);
      break;
    default:
      break;
  }
}

}  // namespace meadowlex
