/*
 * Draws the 15-row score list over the front-end background on every frame, and switches between
 * list mode and a reset confirmation held in one flag. setModeFlags turns that flag into button
 * states at the start of each frame. In list mode Back and Reset are live and Yes and No are
 * hidden; in confirmation Back and Reset are shown disabled and Yes and No are live. hiScoresEnter
 * defines all four buttons once and starts in list mode. Yes rebuilds the table and saves it.
 */
#include "shell/high_score_screen.h"

#include <cstdio>
#include <initializer_list>

#include "game/game_sounds.h"
#include "game/playfield.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "shell/buttons.h"
#include "shell/front_end.h"
#include "shell/high_scores.h"
#include "shell/screen_manager.h"

namespace meadowlex {

using namespace tarsel;

// ---- constants ----

namespace {

// Slot 1 holds no button; the flags pass sets it like the list's others.
enum HighScoreSlot : int { SLOT_BACK = 0, SLOT_UNUSED = 1, SLOT_RESET = 2, SLOT_YES = 3, SLOT_NO = 4 };

constexpr int kHeadingTop = 10;
constexpr int kListBoxColumns = 14;
constexpr int kListBoxRows = 12;
constexpr int kListBoxLift = 7;
constexpr int kFirstRowTop = 35;
constexpr int kRowSpacing = 15;
constexpr int kPlaceX = 30;
constexpr int kNameIndent = 15;
constexpr int kScoreRightInset = 60;
constexpr int kConfirmBoxColumns = 12;
constexpr int kConfirmBoxRows = 6;
constexpr int kConfirmBoxLift = 15;
constexpr int kConfirmTop = 120;
constexpr int kQuestionTop = 135;
constexpr int kBottomButtonsLift = 33;
constexpr int kAnswerTop = 160;
constexpr int kAnswerOffset = 45;
constexpr int kBackOffset = 50;
constexpr int kResetTiles = 7;
constexpr int kSmallTiles = 4;
constexpr uint8_t kCentredFlags = TEXT_CENTRE | TEXT_SHADOW;

// ---- module state ----

struct HighScoreScreenState {
  bool listMode;
};
HighScoreScreenState scoreScreen{true};

// ---- internal helpers ----

void setModeFlags() {
  const bool list = scoreScreen.listMode;
  for (const int slot : {SLOT_BACK, SLOT_UNUSED, SLOT_RESET}) setButtonFlags(slot, list ? BUTTON_SHOWN : kButtonFaded);
  for (const int slot : {SLOT_YES, SLOT_NO}) setButtonFlags(slot, list ? BUTTON_HIDDEN : BUTTON_SHOWN);
}

void drawRows(const ScreenLayout& layout) {
  for (int i = 0; i < kListedScores; ++i) {
    // Rows step 15 apart starting at 35, so the 15th row (i = 14) sits at 245; an empty row shows
    // an empty name and 0, from the table accessors.
    const int y = kFirstRowTop + kRowSpacing * i;
    char text[16];
    std::snprintf(text, sizeof text, "%2d.", i + 1);
    drawText(kPlaceX, y, text, kCentredFlags, colourWhite(), -1);
    drawText(kNameIndent * layout.scale + kPlaceX, y, scoreText(i, 0), TEXT_SHADOW, colourWhite(), -1);
    std::snprintf(text, sizeof text, "%d", static_cast<int>(scoreValue(i, 0)));
    drawText(layout.width - kScoreRightInset, y, text, TEXT_SHADOW, colourWhite(), -1);
  }
}

void drawConfirmation(const ScreenLayout& layout) {
  drawMessageBox(kConfirmBoxColumns, kConfirmBoxRows, 0, kConfirmBoxLift);
  drawText(layout.width / 2, kConfirmTop, "Reset All High Scores", kCentredFlags, colourWhite(), -1);
  drawText(layout.width / 2, kQuestionTop, "Are you sure?", kCentredFlags, colourWhite(), -1);
}

void resetAllScores() {
  // clearScores empties every slot first, so fillDefaultScores, which draws until the table's last
  // row holds an entry, fills the whole table rather than topping it up.
  clearScores();
  fillDefaultScores(kDefaultScoreLow, kDefaultScoreHigh);
  saveScoreTable();
  scoreScreen.listMode = true;
}

}  // namespace

// ---- operations ----

bool hiScoresEnter(uint8_t) {
  const ScreenLayout layout = screenLayout();
  const int s = layout.scale;
  const int bottom = layout.height - kBottomButtonsLift * s;
  // Each visit starts from the list, whatever mode the last visit ended in.
  scoreScreen.listMode = true;
  defineButton(SLOT_RESET, layout.width / 2 + kAnswerOffset, bottom, kResetTiles, "Reset Scores", BUTTON_SHOWN);
  defineButton(SLOT_BACK, layout.width / 2 - kBackOffset, bottom, kSmallTiles, "Back", BUTTON_SHOWN);
  defineButton(SLOT_YES, layout.width / 2 - kAnswerOffset, kAnswerTop * s, kSmallTiles, "Yes", BUTTON_SHOWN);
  defineButton(SLOT_NO, layout.width / 2 + kAnswerOffset, kAnswerTop * s, kSmallTiles, "No!", BUTTON_SHOWN);
  return true;
}

void hiScoresFrame() {
  const ScreenLayout layout = screenLayout();
  setModeFlags();
  drawFrontEndBackground();
  drawHeading(kHeadingTop * layout.scale, "Meadowlex High Scores");
  drawMessageBox(kListBoxColumns, kListBoxRows, 0, kListBoxLift);
  drawRows(layout);
  if (!scoreScreen.listMode) drawConfirmation(layout);
  switch (releasedButton(updateButtons())) {
    case SLOT_BACK:
      startTransition();
      gotoTitle(0);
      playGameSound(SOUND_SEL5, 0);
      break;
    case SLOT_RESET:
      // Only the flag changes here; the confirmation box and the Yes and No buttons appear from
      // the next frame, once setModeFlags and the drawing see the new mode.
      scoreScreen.listMode = false;
      break;
    case SLOT_YES:
      resetAllScores();
      break;
    case SLOT_NO:
      scoreScreen.listMode = true;
      break;
    default:
      break;
  }
}

bool scoresListShown() { return scoreScreen.listMode; }

}  // namespace meadowlex
