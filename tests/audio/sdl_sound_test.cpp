// Sound on the SDL2 host with SDL's dummy audio driver: the device opens in
// the game's format, a started clip is queued whole and drains to the end, a
// new start clears what was queued, and closing releases the device.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "audio/sound.h"
#include "audio_support.h"
#include "platform/clock.h"
#include "platform/program_folder.h"
#include "platform/sdl/sdl_host.h"

namespace tarsel {
namespace {

constexpr uint32_t kDrainLimitMs = 5000;

// The one audio device this process opened (SDL numbers them from 1), or 0.
SDL_AudioDeviceID openDeviceId() {
  for (SDL_AudioDeviceID id = 1; id < 64; ++id) {
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
  }
  return 0;
}

TEST(SdlSound, ClipPlaysThroughToTheEndOnTheDummyDriver) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  resetSoundForTests();
  resetClock();
  resetProgramFolder();
  SdlHostOptions options;
  options.lockDirectory = std::filesystem::current_path().string();
  SdlHost sdl(options);
  setHost(&sdl);
  startTimeBase();

  configureSound(2, 16, 22050);
  ASSERT_TRUE(openSound());
  EXPECT_TRUE(soundVolumeSupported());
  const SDL_AudioDeviceID device = openDeviceId();
  ASSERT_NE(device, 0u) << SDL_GetError();
  EXPECT_EQ(SDL_GetAudioDeviceStatus(device), SDL_AUDIO_PLAYING);

  audiotest::Bytes clip = audiotest::makePcmWave(22050 / 4);  // 0.25 s
  ASSERT_TRUE(loadSound(0, clip.data(), static_cast<uint32_t>(clip.size()), false));
  const uint32_t bytes = soundSlot(0)->dataBytes;
  ASSERT_TRUE(playSound(0, 0, 100));
  EXPECT_GT(SDL_GetQueuedAudioSize(device), 0u);
  EXPECT_LE(SDL_GetQueuedAudioSize(device), bytes);

  // The clip lasts 0 whole seconds, so it may be started again at once; the
  // reset drops the first copy, so no more than one clip is ever queued.
  ASSERT_TRUE(playSound(0, 0, 50));
  EXPECT_GT(SDL_GetQueuedAudioSize(device), 0u);
  EXPECT_LE(SDL_GetQueuedAudioSize(device), bytes);

  uint32_t waited = 0;
  while (SDL_GetQueuedAudioSize(device) > 0 && waited < kDrainLimitMs) {
    SDL_Delay(10);
    waited += 10;
  }
  EXPECT_EQ(SDL_GetQueuedAudioSize(device), 0u) << "the clip did not play to the end";
  EXPECT_EQ(SDL_GetAudioDeviceStatus(device), SDL_AUDIO_PLAYING);

  closeSound();
  EXPECT_FALSE(soundDeviceOpen());
  EXPECT_EQ(openDeviceId(), 0u) << "the device was not released";
  setHost(nullptr);
}

}  // namespace
}  // namespace tarsel
