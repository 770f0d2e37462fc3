// Feeds arbitrary bytes to the WAVE parser and the ADPCM decoder, directly
// and through a sound slot, and checks that what comes out is consistent and
// that nothing stays allocated.
#include <cstdlib>

#include "audio/sound.h"
#include "audio/wave.h"
#include "platform/headless/headless_host.h"
#include "storage/memory.h"

using namespace tarsel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1u << 20) return 0;
  static HeadlessHost host;
  setHost(&host);
  const uint32_t length = static_cast<uint32_t>(size);
  const int blocks = blockRecordCount();

  DecodedWave wave;
  if (decodeWave(data, length, wave)) {
    if (wave.samples == nullptr || wave.dataBytes == 0 || blockSize(wave.samples) != wave.dataBytes) std::abort();
    if (wave.formatTag == WAVE_FORMAT_MS_ADPCM && (wave.bitsPerSample != 16 || wave.dataBytes % 2 != 0)) std::abort();
    freeBlock(wave.samples);
  } else if (wave.samples != nullptr) {
    std::abort();
  }

  // The same image through a slot, owned by the loader.
  configureSound(1, 16, 22050);
  openSound();
  uint8_t* owned = static_cast<uint8_t*>(allocBlock(length, 0));
  if (owned != nullptr) {
    copyBytes(owned, data, size);
    loadSound(0, owned, length, true);
    playSound(0, SOUND_LOOP, 100);
    soundTick();
  }
  closeSound();
  host.clearSoundLog();
  if (blockRecordCount() != blocks) std::abort();
  return 0;
}
