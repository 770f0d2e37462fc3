#include "shell/state_dump.h"

#include <fstream>
#include <iostream>
#include <string>

#include "app/application.h"
#include "app/script.h"
#include "app/touch.h"
#include "game/effects.h"
#include "game/game_state.h"
#include "game/progress.h"
#include "shell/buttons.h"
#include "shell/game_over_screen.h"
#include "shell/name_entry.h"
#include "shell/screen_manager.h"

namespace meadowlex {

// ---- constants ----

namespace {

// Short stable names of the screens by id, for scripts ("" for id 5).
constexpr const char* kScreenKeys[kScreenCount] = {"play",     "paused",       "menu",   "chooseLevel",
                                                   "title",    "",             "intro",  "hiScores",
                                                   "gameOver", "instructions", "options"};

// ---- internal helpers ----

// Writes text as a JSON string (the game's texts are ASCII; anything else is escaped).
void writeString(std::ostream& out, const char* text, int capacity) {
  out << '"';
  for (int i = 0; i < capacity && text[i] != '\0'; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out << '\\' << c;
    } else if (c < 0x20 || c >= 0x7F) {
      static const char kHex[] = "0123456789abcdef";
      out << "\\u00" << kHex[c >> 4] << kHex[c & 15];
    } else {
      out << c;
    }
  }
  out << '"';
}

void writePath(std::ostream& out, const int8_t* xs, const int8_t* ys, int length) {
  out << '[';
  for (int i = 0; i < length; ++i) out << (i ? "," : "") << '[' << int(xs[i]) << ',' << int(ys[i]) << ']';
  out << ']';
}

// Board rows top to bottom; a cell shows its letter, '.' for a flower
// without one and ' ' where there is no flower.
void writeBoard(std::ostream& out, const GameState& game) {
  out << '[';
  for (int y = 0; y < kBoardSize; ++y) {
    char row[kBoardSize + 1] = {};
    for (int x = 0; x < kBoardSize; ++x) {
      const char letter = game.cells[x][y].letter;
      row[x] = letter == 0 ? '.' : (letter >= 'a' && letter <= 'z') ? letter : ' ';
    }
    out << (y ? "," : "");
    writeString(out, row, kBoardSize);
  }
  out << ']';
}

void writeHiddenWords(std::ostream& out, const GameState& game) {
  out << '[';
  for (int slot = 0; slot < game.hiddenTotal && slot < kMaxHiddenWords; ++slot) {
    const int length = wordTextLength(game, slot);
    out << (slot ? "," : "") << "{\"text\":";
    writeString(out, game.wordText[slot], kWordTextCapacity);
    out << ",\"state\":" << game.wordState[slot] << ",\"value\":" << game.wordValue[slot] << ",\"path\":";
    writePath(out, game.wordPathX[slot], game.wordPathY[slot], length);
    out << ",\"hints\":[";
    for (int h = 0; h < kHintCount; ++h) out << (h ? "," : "") << game.wordHints[slot][h];
    out << "],\"candidate\":" << int(game.wordCandidate[slot]) << '}';
  }
  out << ']';
}

void writeScreenName(std::ostream& out, uint8_t id) {
  const char* name = screenDisplayName(id);
  if (name == nullptr) {
    out << "null";
  } else {
    writeString(out, name, kButtonTextCapacity);
  }
}

// The screen ids and names the manager knows.
void writeScreens(std::ostream& out) {
  const ScreenManager& m = screenManager();
  out << "\"screen\":";
  writeString(out, m.currentScreen < kScreenCount ? kScreenKeys[m.currentScreen] : "", kButtonTextCapacity);
  out << ",\"screenId\":" << int(m.currentScreen) << ",\"screenName\":";
  writeScreenName(out, m.currentScreen);
  out << ",\"previousScreenId\":" << int(m.previousScreen) << ",\"previousScreenName\":";
  writeScreenName(out, m.previousScreen);
  out << ",\"screenArg\":" << int(m.screenArg);
}

// The buttons defined on the screen: slot, text, centre (x, and y of the
// middle of the button) and flags.
void writeButtons(std::ostream& out) {
  out << '[';
  bool first = true;
  for (int slot = 0; slot < kButtonSlotCount; ++slot) {
    const ButtonSlot* b = buttonSlot(slot);
    int x = 0;
    int y = 0;
    if (b == nullptr || !buttonCentre(slot, x, y)) continue;
    out << (first ? "" : ",") << "{\"slot\":" << slot << ",\"text\":";
    writeString(out, b->text, kButtonTextCapacity);
    out << ",\"x\":" << x << ",\"y\":" << y << ",\"kind\":" << int(b->kind) << ",\"flags\":" << int(b->flags)
        << ",\"disabled\":" << ((b->flags & BUTTON_DISABLED) != 0 ? "true" : "false")
        << ",\"hidden\":" << ((b->flags & BUTTON_HIDDEN) != 0 ? "true" : "false") << '}';
    first = false;
  }
  out << ']';
}

// Every board cell with its letter and the point a tap should use to hit it:
// the middle of the cell's touch region this frame (region x + 5 y, defined
// by the board drawing), null when the cell has no enabled region.
void writeCells(std::ostream& out, const GameState& game) {
  out << '[';
  for (int y = 0; y < kBoardSize; ++y) {
    for (int x = 0; x < kBoardSize; ++x) {
      const char letter = game.cells[x][y].letter;
      const char text[2] = {letter >= 'a' && letter <= 'z' ? letter : '\0', '\0'};
      const BoardCell& cell = game.cells[x][y];
      out << (x + y ? "," : "") << "{\"x\":" << x << ",\"y\":" << y << ",\"letter\":";
      writeString(out, text, 2);
      out << ",\"flower\":" << (letter != kNoFlower ? "true" : "false") << ",\"uses\":" << int(cell.useCount)
          << ",\"selected\":" << int(cell.selected) << ",\"growth\":" << cell.growth << ",\"tap\":";
      const tarsel::TouchRegion* region = tarsel::regionRecord(static_cast<int16_t>(x + kBoardSize * y));
      if (region != nullptr && region->enabled != 0) {
        out << '[' << (region->rect.left + region->rect.right) / 2 << ',' << (region->rect.top + region->rect.bottom) / 2
            << ']';
      } else {
        out << "null";
      }
      out << '}';
    }
  }
  out << ']';
}

// While the game-over screen takes a high-score name: the name so far and
// every key of the on-screen keyboard with its label (as shift shows it now)
// and the middle of the key, where a tap types it; null otherwise.
void writeNameEntry(std::ostream& out, const GameState& game) {
  if (screenManager().currentScreen != SCREEN_GAME_OVER || !newHighScorePending()) {
    out << "null";
    return;
  }
  out << "{\"name\":";
  writeString(out, game.lastName, kLastNameCapacity);
  out << ",\"keys\":[";
  bool first = true;
  for (int row = 0; row < kKeyboardRows; ++row) {
    for (int column = 0; column < kKeyboardColumns; ++column) {
      char label[kKeyLabelCapacity];
      int left = 0;
      int width = 0;
      if (keyLabel(row, column, label) == 0 || !keyBounds(row, column, left, width)) continue;
      out << (first ? "" : ",") << "{\"row\":" << row << ",\"column\":" << column << ",\"label\":";
      writeString(out, label, kKeyLabelCapacity);
      out << ",\"tap\":[" << left + width / 2 << ',' << kKeyboardTop + kKeyRowSpacing * row + kKeyRowSpacing / 2
          << "]}";
      first = false;
    }
  }
  out << "]}";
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

// The rule-keeping side of the game for bots that check it: the virtual time
// and the timers measured against it, the level's shape and clock speed, the
// extra words of this level, the selection's dictionary match, the end of
// the game, and the flying letters and petals a level's end waits for.
void writeRuleFields(std::ostream& out, const GameState& game) {
  out << ",\"now\":" << tarsel::elapsedMs() << ",\"lastStepTime\":" << game.lastStepTime
      << ",\"lastClockTime\":" << game.lastClockTime << ",\"clockStep\":" << game.clockStep
      << ",\"introStep\":" << progressState().introStep << ",\"extraWordsThisLevel\":" << game.extraWordsThisLevel
      << ",\"hiddenTotal\":" << game.hiddenTotal << ",\"dictionaryMatch\":" << int(game.dictionaryMatch)
      << ",\"shownText\":";
  writeString(out, game.shownText, kWordTextCapacity);
  out << ",\"maxWordLength\":" << game.maxWordLength << ",\"boardRows\":" << game.boardRows
      << ",\"boardColumns\":" << game.boardColumns << ",\"boardFirstColumn\":" << game.boardFirstColumn
      << ",\"gameOverMessage\":";
  writeString(out, game.gameOverMessage, kMessageCapacity);
  out << ",\"gameOverTime\":" << game.gameOverTime << ",\"flyingGroups\":" << activeLetterGroups()
      << ",\"petals\":" << activePetals();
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
  out << '{';
  writeScreens(out);
  out << ",\"buttons\":";
  writeButtons(out);
  out << ",\"score\":" << game.score << ",\"pendingScore\":" << game.pendingScore
      << ",\"level\":" << game.level << ",\"difficulty\":" << game.difficulty << ",\"clock\":" << game.clock
      << ",\"clockMax\":" << kMaxClock << ",\"introLeftMs\":" << introLeftMs(game)
      << ",\"levelRunning\":" << game.levelRunning << ",\"gameOver\":" << int(game.gameOver)
      << ",\"gameOverCode\":" << int(game.gameOverCode) << ",\"wordsFound\":" << game.wordsFound
      << ",\"extraWords\":" << game.extraWords
      << ",\"selection\":";
  writePath(out, game.selX, game.selY, selection);
  out << ",\"currentText\":";
  writeString(out, game.currentText, kWordTextCapacity);
  out << ",\"hiddenRemaining\":" << game.hiddenRemaining << ",\"hiddenWords\":";
  writeHiddenWords(out, game);
  out << ",\"board\":";
  writeBoard(out, game);
  out << ",\"cells\":";
  writeCells(out, game);
  out << ",\"nameEntry\":";
  writeNameEntry(out, game);
  writeRuleFields(out, game);
  out << "}\n";
}

bool registerStateCommand() { return tarsel::registerScriptCommand("state", stateCommand); }

}  // namespace meadowlex
