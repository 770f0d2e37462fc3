#include "shell/state_dump.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "app/script.h"
#include "game/game_state.h"
#include "storage/json_writer.h"

namespace meadowlex {

// ---- internal helpers ----

namespace {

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
  // Until the screen manager exists the only screen is the title card.
  json.string("title", "screen");
  json.number(game.score, "score");
  json.number(game.pendingScore, "pendingScore");
  json.number(game.level, "level");
  json.number(game.difficulty, "difficulty");
  json.number(game.clock, "clock");
  json.number(game.levelRunning, "levelRunning");
  json.number(game.gameOver, "gameOver");
  writePath(json, game.selX, game.selY, selection, "selection");
  json.string(boundedText(game.currentText, kWordTextCapacity), "currentText");
  json.number(game.hiddenRemaining, "hiddenRemaining");
  writeHiddenWords(json, game);
  writeBoard(json, game);
  json.end();
  out << json.text();
}

bool registerStateCommand() { return tarsel::registerScriptCommand("state", stateCommand); }

}  // namespace meadowlex
