// Renders the game's clips and packs them into a sound archive.
//
//   make-sounds ARCHIVE [WAVE_DIR]
//
// With WAVE_DIR every clip is also written there as its own WAVE file, for
// listening and for checks with sox.
#include <cstdio>
#include <string>

#include "clips.h"
#include "formats/file_bytes.h"
#include "formats/tsa_writer.h"
#include "formats/wave_writer.h"
#include "synth.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make-sounds ARCHIVE [WAVE_DIR]\n");
    return 2;
  }
  std::vector<meadowlex::ArchiveMember> members;
  for (const meadowlex::ClipRecipe& recipe : meadowlex::clipRecipes()) {
    const std::vector<int16_t> samples = recipe.render();
    meadowlex::Bytes wave = recipe.adpcm ? meadowlex::writeAdpcmWave(samples, meadowlex::synth::kRate)
                                         : meadowlex::writePcmWave(samples, meadowlex::synth::kRate);
    if (argc == 3 && !meadowlex::writeFileBytes(std::string(argv[2]) + "/" + recipe.name, wave)) {
      std::fprintf(stderr, "make-sounds: cannot write %s in %s\n", recipe.name, argv[2]);
      return 1;
    }
    members.push_back({recipe.name, std::move(wave)});
  }
  meadowlex::Bytes archive;
  if (!meadowlex::writeSoundArchive(members, archive) || !meadowlex::writeFileBytes(argv[1], archive)) {
    std::fprintf(stderr, "make-sounds: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%s: %zu clips, %zu bytes\n", argv[1], members.size(), archive.size());
  return 0;
}
