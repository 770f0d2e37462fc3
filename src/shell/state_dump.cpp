#include "shell/state_dump.h"

#include <fstream>
#include <iostream>
#include <string>

#include "app/script.h"
#include "game/game_state.h"

namespace meadowlex {

// ---- internal helpers ----

namespace {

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
    out << '}';
  }
  out << ']';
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
  // Until the screen manager exists the only screen is the title card.
  out << "{\"screen\":\"title\",\"score\":" << game.score << ",\"pendingScore\":" << game.pendingScore
      << ",\"level\":" << game.level << ",\"difficulty\":" << game.difficulty << ",\"clock\":" << game.clock
      << ",\"levelRunning\":" << game.levelRunning << ",\"gameOver\":" << int(game.gameOver)
      << ",\"selection\":";
  writePath(out, game.selX, game.selY, selection);
  out << ",\"currentText\":";
  writeString(out, game.currentText, kWordTextCapacity);
  out << ",\"hiddenRemaining\":" << game.hiddenRemaining << ",\"hiddenWords\":";
  writeHiddenWords(out, game);
  out << ",\"board\":";
  writeBoard(out, game);
  out << "}\n";
}

bool registerStateCommand() { return tarsel::registerScriptCommand("state", stateCommand); }

}  // namespace meadowlex
