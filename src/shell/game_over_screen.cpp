/*
 * Shows the finished game's summary over the front-end background on every frame, then either
 * takes a high-score name or offers the two closing buttons. gameOverEnter decides once, from the
 * table as it stands, whether the score qualifies, and defines the name field. gameOverFrame reads
 * that flag on each frame and routes to runNameEntry or runClosingButtons. Committing the name
 * stores and saves the entry and clears the flag, so the next frame moves to the closing buttons,
 * which remove the name field.
 */
#include "shell/game_over_screen.h"

#include <cstdio>
#include <cstring>

#include "app/application.h"
#include "app/input.h"
#include "app/random.h"
#include "game/game_sounds.h"
#include "game/game_state.h"
#include "game/playfield.h"
#include "gfx/font.h"
#include "shell/buttons.h"
#include "shell/front_end.h"
#include "shell/high_scores.h"
#include "shell/name_entry.h"
#include "shell/screen_manager.h"

namespace meadowlex {

using namespace tarsel;

// ---- constants ----

namespace {

enum GameOverSlot : int { SLOT_END = 0, SLOT_NAME = 1, SLOT_RESTART = 2 };

constexpr int kTableRowToBeat = 14;  // the 15th entry: the last one the list shows
constexpr int kNameFieldTop = 185;
constexpr int kNameFieldTiles = 12;
constexpr int kBoxColumns = 11;
constexpr int kBoxRows = 6;
constexpr int kBoxLift = 40;
constexpr int kMessageTop = 20;
constexpr int kScoreTop = 65;
constexpr int kWordsTop = 88;
constexpr int kThirdLineTop = 103;
constexpr int kFourthLineTop = 118;
constexpr int kCongratulationTop = 155;
constexpr int kPromptTop = 170;
constexpr int kClosingButtonsLift = 40;
constexpr int kClosingButtonsOffset = 50;
constexpr int kClosingTiles = 5;
constexpr int kFieldCapacity = 64;
constexpr int kLineCapacity = 48;
constexpr uint8_t kTextFlags = TEXT_CENTRE | TEXT_SHADOW;

// ---- module state ----

struct GameOverState {
  bool newHighScore;
};
// Set by gameOverEnter and cleared only by commitHighScore, so it holds across the frames of one
// visit.
GameOverState gameOver{false};

// ---- internal helpers ----

void drawLine(int y, const char* format, int value) {
  char line[kLineCapacity];
  std::snprintf(line, sizeof line, format, value);
  drawText(screenLayout().width / 2, y, line, kTextFlags, colourWhite(), -1);
}

void drawSummary(const GameState& game, const ScreenLayout& layout) {
  const int s = layout.scale;
  drawFrontEndBackground();
  drawMessageBox(kBoxColumns, kBoxRows, 0, kBoxLift);
  drawText(layout.width / 2, kMessageTop * s, game.gameOverMessage, kTextFlags, colourWhite(), -1);
  drawLine(kScoreTop * s, "Final Score: %d", game.score);
  drawLine(kWordsTop * s, "Words Found: %d", game.wordsFound);
  // The level line moves down when the extra-words line is shown: with s = 2 it sits at 206 when
  // there are no extra words and at 236 when there are some.
  int levelTop = kThirdLineTop;
  if (game.extraWords > 0) {
    drawLine(kThirdLineTop * s, "Extra Words: %d", game.extraWords);
    levelTop = kFourthLineTop;
  }
  // Levels count from 0 inside the game and from 1 on screen (the intro
  // shows "Level 1" for level 0); the summary numbers them as the intro did.
  drawLine(levelTop * s, "Level Reached: %d", game.level + 1);
}

void commitHighScore(const GameState& game) {
  playGameSound(SOUND_SKIP, 0);
  // The entry is built in the staging slot (begin, then texts and values) and commit sorts it into
  // place; the name is the only text filled in.
  beginEntry();
  setEntryTexts(game.lastName, "", "", "", "");
  setEntryValues(game.score, game.level, game.wordsFound, game.extraWords, kNoScore);
  commitEntry();
  saveScoreTable();
  gameOver.newHighScore = false;
  // Leftover key and pointer events are dropped, so the closing buttons start from fresh input.
  clearKeyEvents();
  clearPointerEvents();
}

// The keyboard types into the character queue; the queue edits the name.
// The name field shows a cursor that blinks with the seconds until the name
// is full.
void runNameEntry(GameState& game, const ScreenLayout& layout) {
  const InputEvent event = nextPointerEvent();
  drawKeyboard(event.kind == EVENT_PRESS && event.code == 0);
  // editText returning false ends the entry, but the rest of this frame still draws the prompt and
  // the field; the closing buttons take over on the next frame.
  if (!editText(game.lastName, kNameEntryLength)) commitHighScore(game);
  drawText(layout.width / 2, kCongratulationTop * layout.scale, "Well done! A new High Score!", kTextFlags,
           colourWhite(), -1);
  drawText(layout.width / 2, kPromptTop * layout.scale, "Type in your name...", kTextFlags, colourWhite(), -1);
  char field[kFieldCapacity];
  const bool full = std::strlen(game.lastName) >= kNameEntryLength;
  // The cursor shows on odd seconds, so it blinks once a second, and it stays off once the name
  // reaches 20 characters.
  const bool cursorShown = !full && isOdd(static_cast<int32_t>(elapsedSeconds()));
  std::snprintf(field, sizeof field, cursorShown ? "{%s_}" : "{%s }", game.lastName);
  setButtonText(SLOT_NAME, field);
  updateButtons();
}

// "Restart" and "End" are defined after the buttons are drawn, so they show
// from the next frame on.
void runClosingButtons(const ScreenLayout& layout) {
  const int s = layout.scale;
  clearButton(SLOT_NAME);
  // updateButtons runs before the definitions below, so its hit is judged against the buttons as
  // they stood on the last frame.
  const int16_t hit = updateButtons();
  const int top = layout.height - kClosingButtonsLift * s;
  defineButton(SLOT_RESTART, layout.width / 2 - kClosingButtonsOffset * s, top, kClosingTiles, "Restart",
               BUTTON_SHOWN);
  defineButton(SLOT_END, layout.width / 2 + kClosingButtonsOffset * s, top, kClosingTiles, "End", BUTTON_SHOWN);
  const int16_t choice = releasedButton(hit);
  if (choice == SLOT_END) {
    startTransition();
    gotoTitle(0);
    playGameSound(SOUND_SEL4, 0);
  } else if (choice == SLOT_RESTART) {
    startTransition();
    gotoGameIntro(0);
    playGameSound(SOUND_SEL8, 0);
  }
}

}  // namespace

// ---- operations ----

bool gameOverEnter(uint8_t) {
  const ScreenLayout layout = screenLayout();
  // scoreValue reads an empty or missing row as 0, and the test is strict: if the 15th entry is
  // 1200, a score of 1200 does not qualify but 1210 does.
  gameOver.newHighScore = scoreValue(kTableRowToBeat, 0) < gameState().score;
  defineFontButton(SLOT_NAME, layout.width / 2, kNameFieldTop * layout.scale, kNameFieldTiles, "", BUTTON_SHOWN);
  // The character queue is emptied so that keys typed before this screen do not land in the name.
  clearCharacters();
  return true;
}

void gameOverFrame() {
  GameState& game = gameState();
  // Any nonzero game-over code sends the screen straight to the title, with no summary and no name
  // entry.
  if (game.gameOverCode != 0) {
    startTransition();
    gotoTitle(0);
    return;
  }
  const ScreenLayout layout = screenLayout();
  drawSummary(game, layout);
  if (gameOver.newHighScore) {
    runNameEntry(game, layout);
    return;
  }
  runClosingButtons(layout);
}

bool newHighScorePending() { return gameOver.newHighScore; }

}  // namespace meadowlex
