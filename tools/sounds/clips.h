// The game's 25 named clips: a recipe per name, rendered by the synthesiser
// as 16-bit mono samples at 22050 Hz.
#pragma once

#include <cstdint>
#include <vector>

namespace meadowlex {

struct ClipRecipe {
  const char* name;  // member name in the sound archive
  bool adpcm;        // stored as Microsoft ADPCM rather than PCM
  std::vector<int16_t> (*render)();
};

// Every clip, in the order of the game's sound ids.
const std::vector<ClipRecipe>& clipRecipes();

}  // namespace meadowlex
