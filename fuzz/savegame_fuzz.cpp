// Hands arbitrary bytes to the saved-game reader as a correctly signed
// "meadowback.dat" and checks that a loaded game only holds values the rest
// of the game can index with: selection and word paths on the board, counts
// within their tables.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/application.h"
#include "fuzz_file.h"
#include "game/game_state.h"
#include "game/saved_game.h"
#include "storage/files.h"
#include "storage/signed_file.h"

using namespace meadowlex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  meadowlex_fuzz::useScratchFolder("meadowlex-savegame-fuzz");
  const std::string path = std::string(tarsel::programDirectory()) + kSavedGameFile;
  if (!meadowlex_fuzz::writeInput(path.c_str(), data, size)) return 0;
  tarsel::signFile(kSavedGameFile);
  resetGameState();
  if (!loadGame()) return 0;
  const GameState& game = gameState();
  if (game.selectionLength > kMaxSelection || game.hiddenTotal < 0 || game.hiddenTotal > kMaxHiddenWords) std::abort();
  for (int i = 0; i < game.selectionLength; ++i) {
    if (!onBoard(game.selX[i], game.selY[i])) std::abort();
  }
  for (int k = 0; k < game.hiddenTotal; ++k) {
    for (int i = 0; i < wordTextLength(game, k); ++i) {
      if (!onBoard(game.wordPathX[k][i], game.wordPathY[k][i])) std::abort();
    }
  }
  if (game.pendingScore != 0) std::abort();
  return 0;
}
