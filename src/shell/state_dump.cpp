#include "shell/state_dump.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "app/application.h"
#include "app/script.h"
#include "app/touch.h"
#include "game/game_state.h"
#include "game/progress.h"
#include "shell/buttons.h"
#include "shell/game_over_screen.h"
#include "shell/name_entry.h"
#include "shell/screen_manager.h"
#include "storage/json_writer.h"

namespace meadowlex {

// ---- constants ----

namespace {

// Short stable names of the screens by id, for scripts ("" for id 5).
constexpr const char* kScreenKeys[kScreenCount] = {"play",     "paused",       "menu",   "chooseLevel",
                                                   "title",    "",             "intro",  "hiScores",
                                                   "gameOver", "instructions", "options"};

// ---- internal helpers ----

using tarsel::JsonWriter;

// A bounded text of the game (up to capacity characters or its terminator).
std::string boundedText(const char* text, int capacity) {
  return std::string(text, strnlen(text, static_cast<size_t>(capacity)));
}

void writePath(JsonWriter& json, const int8_t* xs, const int8_t* ys, int length, const char* key) {
  json.beginArray(key);
  for (int i = 0; i < length; ++i) {
    json.beginArray();
    json.number(xs[i]);
    json.number(ys[i]);
    json.end();
  }
  json.end();
}

// Board rows top to bottom; a cell shows its letter, '.' for a flower
// without one and ' ' where there is no flower.
void writeBoard(JsonWriter& json, const GameState& game) {
  json.beginArray("board");
  for (int y = 0; y < kBoardSize; ++y) {
    std::string row(kBoardSize, ' ');
    for (int x = 0; x < kBoardSize; ++x) {
      const char letter = game.cells[x][y].letter;
      row[x] = letter == 0 ? '.' : (letter >= 'a' && letter <= 'z') ? letter : ' ';
    }
    json.string(row);
  }
  json.end();
}

void writeHiddenWords(JsonWriter& json, const GameState& game) {
  json.beginArray("hiddenWords");
  for (int slot = 0; slot < game.hiddenTotal && slot < kMaxHiddenWords; ++slot) {
    json.beginObject();
    json.string(boundedText(game.wordText[slot], kWordTextCapacity), "text");
    json.number(game.wordState[slot], "state");
    json.number(game.wordValue[slot], "value");
    writePath(json, game.wordPathX[slot], game.wordPathY[slot], wordTextLength(game, slot), "path");
    json.end();
  }
  json.end();
}

void writeScreenName(JsonWriter& json, uint8_t id, const char* key) {
  const char* name = screenDisplayName(id);
  if (name == nullptr) {
    json.null(key);
  } else {
    json.string(name, key);
  }
}

// The screen ids and names the manager knows.
void writeScreens(JsonWriter& json) {
  const ScreenManager& m = screenManager();
  json.string(m.currentScreen < kScreenCount ? kScreenKeys[m.currentScreen] : "", "screen");
  json.number(m.currentScreen, "screenId");
  writeScreenName(json, m.currentScreen, "screenName");
  json.number(m.previousScreen, "previousScreenId");
  writeScreenName(json, m.previousScreen, "previousScreenName");
  json.number(m.screenArg, "screenArg");
}

// The buttons defined on the screen: slot, text, centre (x, and y of the
// middle of the button) and flags.
void writeButtons(JsonWriter& json) {
  json.beginArray("buttons");
  for (int slot = 0; slot < kButtonSlotCount; ++slot) {
    const ButtonSlot* b = buttonSlot(slot);
    int x = 0;
    int y = 0;
    if (b == nullptr || !buttonCentre(slot, x, y)) continue;
    json.beginObject();
    json.number(slot, "slot");
    json.string(boundedText(b->text, kButtonTextCapacity), "text");
    json.number(x, "x");
    json.number(y, "y");
    json.number(b->kind, "kind");
    json.number(b->flags, "flags");
    json.boolean((b->flags & BUTTON_DISABLED) != 0, "disabled");
    json.boolean((b->flags & BUTTON_HIDDEN) != 0, "hidden");
    json.end();
  }
  json.end();
}

// Every board cell with its letter and the point a tap should use to hit it:
// the middle of the cell's touch region this frame (region x + 5 y, defined
// by the board drawing), null when the cell has no enabled region.
void writeCells(JsonWriter& json, const GameState& game) {
  json.beginArray("cells");
  for (int y = 0; y < kBoardSize; ++y) {
    for (int x = 0; x < kBoardSize; ++x) {
      const char letter = game.cells[x][y].letter;
      json.beginObject();
      json.number(x, "x");
      json.number(y, "y");
      json.string(letter >= 'a' && letter <= 'z' ? std::string(1, letter) : std::string(), "letter");
      json.boolean(letter != kNoFlower, "flower");
      const tarsel::TouchRegion* region = tarsel::regionRecord(static_cast<int16_t>(x + kBoardSize * y));
      if (region != nullptr && region->enabled != 0) {
        json.beginArray("tap");
        json.number((region->rect.left + region->rect.right) / 2);
        json.number((region->rect.top + region->rect.bottom) / 2);
        json.end();
      } else {
        json.null("tap");
      }
      json.end();
    }
  }
  json.end();
}

// While the game-over screen takes a high-score name: the name so far and
// every key of the on-screen keyboard with its label (as shift shows it now)
// and the middle of the key, where a tap types it; null otherwise.
void writeNameEntry(JsonWriter& json, const GameState& game) {
  if (screenManager().currentScreen != SCREEN_GAME_OVER || !newHighScorePending()) {
    json.null("nameEntry");
    return;
  }
  json.beginObject("nameEntry");
  json.string(boundedText(game.lastName, kLastNameCapacity), "name");
  json.beginArray("keys");
  for (int row = 0; row < kKeyboardRows; ++row) {
    for (int column = 0; column < kKeyboardColumns; ++column) {
      char label[kKeyLabelCapacity];
      int left = 0;
      int width = 0;
      if (keyLabel(row, column, label) == 0 || !keyBounds(row, column, left, width)) continue;
      json.beginObject();
      json.number(row, "row");
      json.number(column, "column");
      json.string(boundedText(label, kKeyLabelCapacity), "label");
      json.beginArray("tap");
      json.number(left + width / 2);
      json.number(kKeyboardTop + kKeyRowSpacing * row + kKeyRowSpacing / 2);
      json.end();
      json.end();
    }
  }
  json.end();
  json.end();
}

// Milliseconds left of the level intro (0 while the level runs or no game is
// on screen): the steps still to come, less the time since the last one.
int32_t introLeftMs(const GameState& game) {
  const uint8_t screen = screenManager().currentScreen;
  const bool gameShown = screen == SCREEN_IN_GAME || screen == SCREEN_PAUSED || screen == SCREEN_IN_GAME_MENU;
  if (!gameShown || game.levelRunning != 0 || game.gameOver != 0) return 0;
  const int32_t stepsLeft = kIntroSteps + 1 - progressState().introStep;
  const int32_t sinceStep = static_cast<int32_t>(tarsel::elapsedMs() - game.lastStepTime);
  const int32_t left = stepsLeft * static_cast<int32_t>(kStepMs) - sinceStep;
  return left > 0 ? left : 0;
}

bool stateCommand(const std::string& arguments, std::string& error) {
  if (arguments.empty()) {
    error = "state needs a file name or -";
    return false;
  }
  if (arguments == "-") {
    writeStateJson(std::cout);
    std::cout.flush();
    return true;
  }
  std::ofstream file(arguments);
  if (!file) {
    error = "cannot write '" + arguments + "'";
    return false;
  }
  writeStateJson(file);
  return static_cast<bool>(file);
}

}  // namespace

// ---- operations ----

void writeStateJson(std::ostream& out) {
  const GameState& game = gameState();
  const int selection = game.selectionLength < kMaxSelection ? game.selectionLength : kMaxSelection;
  JsonWriter json(JsonWriter::Layout::Compact);
  json.beginObject();
  writeScreens(json);
  writeButtons(json);
  json.number(game.score, "score");
  json.number(game.pendingScore, "pendingScore");
  json.number(game.level, "level");
  json.number(game.difficulty, "difficulty");
  json.number(game.clock, "clock");
  json.number(kMaxClock, "clockMax");
  json.number(introLeftMs(game), "introLeftMs");
  json.number(game.levelRunning, "levelRunning");
  json.number(game.gameOver, "gameOver");
  json.number(game.gameOverCode, "gameOverCode");
  json.number(game.wordsFound, "wordsFound");
  json.number(game.extraWords, "extraWords");
  writePath(json, game.selX, game.selY, selection, "selection");
  json.string(boundedText(game.currentText, kWordTextCapacity), "currentText");
  json.number(game.hiddenRemaining, "hiddenRemaining");
  writeHiddenWords(json, game);
  writeBoard(json, game);
  writeCells(json, game);
  writeNameEntry(json, game);
  json.end();
  out << json.text();
}

bool registerStateCommand() { return tarsel::registerScriptCommand("state", stateCommand); }

}  // namespace meadowlex
