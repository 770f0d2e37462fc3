#include "shell/play_screen.h"

#include <algorithm>
#include <cstdlib>

#include "app/input.h"
#include "app/touch.h"
#include "game/effects.h"
#include "game/game_state.h"
#include "game/playfield.h"
#include "game/progress.h"
#include "game/tracing.h"
#include "shell/screen_manager.h"

namespace meadowlex {

namespace {

// --- constants ---

constexpr int kKeyPause = 11;       // VK_APP3, "Mail"
constexpr int kKeyLetterP = 52;
constexpr int kKeyMenu = 26;        // VK_APP4, "iTask"
constexpr int kStylus = 0;
constexpr int kSecondButton = 1;
constexpr int kScoreBarBottom = 29;  // a press above this opens the in-game menu
constexpr int kWordBarTop = 234;     // a press below this that hits no flower is on the word bar
constexpr int kDragStep = 8;         // the stylus must move more than this to add a letter
constexpr float kLeanPerPixel = 0.1f;
constexpr float kMaxLean = 8.0f;
constexpr int16_t kNoAnchor = -1;
constexpr uint8_t kContinueSavedGame = 1;

// --- module state ---

constexpr DragState kNoDrag = {0, 0, kNoAnchor, kNoAnchor, 0, 0};
DragState drag = kNoDrag;

// --- internal helpers ---

// The board cell of the touch region at (x, y); false when none is there.
bool cellAt(int x, int y, int& cellX, int& cellY) {
  const int region = tarsel::regionAt(static_cast<int16_t>(x), static_cast<int16_t>(y), false);
  if (region < 0 || region >= kCellCount) return false;
  cellX = region % kBoardSize;
  cellY = region / kBoardSize;
  return true;
}

void setAnchor(int x, int y) {
  drag.dragAnchorX = static_cast<int16_t>(x);
  drag.dragAnchorY = static_cast<int16_t>(y);
}

// Pause and the menu freeze the game: the stylus is lifted as far as the
// drag is concerned, so a drag cannot go on after the game resumes, and the
// clock is held, so the time they are shown costs no clock time.
void openPause() {
  drag = kNoDrag;
  holdClock();
  startTransition();
  gotoPaused(0);
}

void openMenu() {
  drag = kNoDrag;
  holdClock();
  startTransition();
  gotoInGameMenu(0);
}

void pressStylus(const tarsel::InputEvent& event) {
  drag.dragging = 1;
  drag.dragAdded = 0;
  drag.lastDragX = event.x;
  drag.lastDragY = event.y;
  int x = 0;
  int y = 0;
  if (cellAt(event.x, event.y, x, y)) {
    if (pressCell(x, y)) setAnchor(x, y);
  } else if (event.y > kWordBarTop) {
    pressWordBar();
  }
  if (event.y < kScoreBarBottom) openMenu();
}

void handlePointerEvent(const tarsel::InputEvent& event) {
  if (event.kind == tarsel::EVENT_PRESS && event.code == kStylus) {
    pressStylus(event);
  } else if (event.kind == tarsel::EVENT_PRESS && event.code == kSecondButton) {
    pressWordBar();
  } else if (event.kind == tarsel::EVENT_RELEASE && event.code == kStylus) {
    if (drag.dragAdded > 0) releaseAfterDrag(drag.dragAdded);
    drag = kNoDrag;
  }
}

// The anchor flower leans with the stylus; once the stylus has moved more
// than 8 pixels from where the last letter was added, the cell under it is
// added when it neighbours the selection.
void dragStep() {
  if (drag.dragging == 0) return;
  const int stylusX = tarsel::pointerX();
  const int stylusY = tarsel::pointerY();
  GameState& game = gameState();
  if (onBoard(drag.dragAnchorX, drag.dragAnchorY)) {
    const float lean = static_cast<float>(stylusX - drag.lastDragX) * kLeanPerPixel;
    game.cells[drag.dragAnchorX][drag.dragAnchorY].sway = std::clamp(lean, -kMaxLean, kMaxLean);
  }
  if (std::abs(stylusX - drag.lastDragX) <= kDragStep && std::abs(stylusY - drag.lastDragY) <= kDragStep) return;
  int x = 0;
  int y = 0;
  if (!cellAt(stylusX, stylusY, x, y) || !dragOverCell(x, y)) return;
  ++drag.dragAdded;
  setAnchor(x, y);
  drag.lastDragX = static_cast<int16_t>(stylusX);
  drag.lastDragY = static_cast<int16_t>(stylusY);
}

}  // namespace

// --- operations ---

bool enterPlayScreen(uint8_t arg) {
  drag = kNoDrag;
  if (arg == kContinueSavedGame) startGame(true);
  return true;
}

void playFrame() {
  releaseClock();  // back from the pause or the menu
  pollGameKeys();
  const bool lettersShown = screenManager().currentScreen == SCREEN_IN_GAME;
  introAndBoardFrame(lettersShown);
  updateFlyingLetters();
  const GameStepAction action = gameStep();
  if (action == STEP_SHOW_MESSAGE) {
    drawGameOverMessage();
  } else if (action == STEP_LEAVE) {
    drag = kNoDrag;
    startTransition();
    gotoGameOver(0);
    return;
  }
  if (gameState().gameOver != 0) return;
  handlePointerEvent(tarsel::nextPointerEvent());
  dragStep();
}

bool enterIntroScreen(uint8_t) {
  drag = kNoDrag;
  startGame(false);
  return true;
}

void introScreenFrame() {
  drawPlayfield(screenManager().currentScreen == SCREEN_IN_GAME);
  tarsel::nextPointerEvent();
  gotoInGame(0);
}

void pollGameKeys() {
  for (tarsel::InputEvent event = tarsel::nextKeyEvent(); event.kind != tarsel::EVENT_NONE;
       event = tarsel::nextKeyEvent()) {
    if (event.kind != tarsel::EVENT_RELEASE) continue;
    if (event.code == kKeyPause || event.code == kKeyLetterP) {
      openPause();
    } else if (event.code == tarsel::KEY_ESCAPE || event.code == kKeyMenu || event.code == tarsel::KEY_F1) {
      openMenu();
    }
  }
}

bool pauseWhilePlaying() {
  if (screenManager().currentScreen != SCREEN_IN_GAME || gameState().gameOver != 0) return false;
  openPause();
  return true;
}

const DragState& dragState() { return drag; }

void resetPlayScreen() { drag = kNoDrag; }

}  // namespace meadowlex
