// Sound slots on the headless host's recorded wave device: opening, loading,
// the priority rule, looping, volume and shutdown.
#include "audio/sound.h"

#include <gtest/gtest.h>

#include <vector>

#include "audio/wave.h"
#include "audio_support.h"
#include "platform/clock.h"
#include "platform/headless/headless_host.h"
#include "platform/program_folder.h"
#include "storage/memory.h"

namespace tarsel {
namespace {

using audiotest::Bytes;
using Kind = SoundLogEntry::Kind;

// The headless host, also remembering the format and devices asked for, and
// able to refuse some devices or every write.
class RecordingHost : public HeadlessHost {
 public:
  // Records the device and format before checking the refusal list, so devicesTried also lists
  // devices that were refused, in the order they were asked for; a refused device returns false
  // without reaching the headless host.
  bool waveOpen(int device, const WaveFormat& format) override {
    devicesTried.push_back(device);
    lastFormat = format;
    for (int refused : refusedDevices) {
      if (refused == device) return false;
    }
    return HeadlessHost::waveOpen(device, format);
  }
  // When refuseWrites is set, the short-circuit means the headless host's write is never called.
  bool waveWrite(const uint8_t* data, uint32_t bytes) override {
    return !refuseWrites && HeadlessHost::waveWrite(data, bytes);
  }
  // Counts every close before delegating, so tests can tell whether closeSound reached the device
  // a second time.
  void waveClose() override {
    ++closes;
    HeadlessHost::waveClose();
  }

  std::vector<int> devicesTried;
  std::vector<int> refusedDevices;
  WaveFormat lastFormat;
  bool refuseWrites = false;
  int closes = 0;
};

// The same rate configures the device and builds every clip, so loaded clips match the device
// format.
constexpr uint32_t kRate = 22050;

class SoundTest : public ::testing::Test {
 protected:
  // The tick count is set before startTimeBase so the time base starts at 70000. The block count
  // is taken before the device opens, so TearDown's comparison requires resetSoundForTests to free
  // everything that opening and loading allocated.
  void SetUp() override {
    resetSoundForTests();
    resetClock();
    resetProgramFolder();
    host_.setTickCount(70000);  // the time base starts away from zero
    setHost(&host_);
    startTimeBase();
    baseBlocks_ = blockRecordCount();
    configureSound(2, 16, kRate);
    ASSERT_TRUE(openSound());
  }
  void TearDown() override {
    resetSoundForTests();
    EXPECT_EQ(blockRecordCount(), baseBlocks_) << "a block leaked";
    setHost(nullptr);
  }

  // Loads a 16-bit mono clip of ms milliseconds into slot.
  void loadClip(uint32_t slot, uint32_t ms) {
    // Frames are ms × kRate / 1000. For example, 2500 ms gives 55125 frames, or 110250 bytes of
    // 16-bit mono.
    const Bytes wave = audiotest::makePcmWave(ms * kRate / 1000);
    // The copy is destroyed when loadClip returns, so later plays in these tests depend on the
    // slot holding samples of its own.
    Bytes copy = wave;
    ASSERT_TRUE(loadSound(slot, copy.data(), static_cast<uint32_t>(copy.size()), false));
  }

  // Plays slot and reports whether the device was written to.
  bool started(uint32_t slot, uint32_t flags = 0, int32_t volume = 100) {
    // Clearing first limits count() to this play's entries. A start logs a RESET and then one
    // WRITE, while a refused start logs nothing.
    host_.clearSoundLog();
    EXPECT_TRUE(playSound(slot, flags, volume));
    return count(Kind::WRITE) == 1;
  }

  // Counts entries of one kind since the last clearSoundLog.
  int count(Kind kind) const {
    int n = 0;
    for (const SoundLogEntry& e : host_.soundLog()) n += e.kind == kind ? 1 : 0;
    return n;
  }

  RecordingHost host_;
  int baseBlocks_ = 0;
};

TEST_F(SoundTest, DeviceOpensOnceInTheConfiguredMonoFormat) {
  // The mapper accepted on the first try, so no numbered device was asked for.
  EXPECT_EQ(host_.devicesTried, std::vector<int>{kWaveMapper});
  EXPECT_EQ(host_.lastFormat.formatTag, 1);
  // The first configureSound argument is 2, yet the format asks for one channel.
  EXPECT_EQ(host_.lastFormat.channels, 1);
  EXPECT_EQ(host_.lastFormat.samplesPerSec, kRate);
  EXPECT_EQ(host_.lastFormat.bitsPerSample, 16);
  // blockAlign is one channel × 16 bits / 8 = 2, and avgBytesPerSec is 22050 × 2 = 44100.
  EXPECT_EQ(host_.lastFormat.blockAlign, 2);
  EXPECT_EQ(host_.lastFormat.avgBytesPerSec, kRate * 2);
  EXPECT_TRUE(soundEnabled());
  EXPECT_TRUE(soundDeviceOpen());
  EXPECT_TRUE(soundVolumeSupported());

  // Reopening releases the first device and applies a new format.
  configureSound(1, 8, 11025);
  ASSERT_TRUE(openSound());
  EXPECT_EQ(host_.closes, 1);
  EXPECT_EQ(host_.lastFormat.samplesPerSec, 11025u);
  EXPECT_EQ(host_.lastFormat.bitsPerSample, 8);
  // For 8-bit mono, blockAlign is 1 and avgBytesPerSec equals the rate, 11025.
  EXPECT_EQ(host_.lastFormat.blockAlign, 1);
  EXPECT_EQ(host_.lastFormat.avgBytesPerSec, 11025u);
}

// The mapper and device 0 refuse, so device 1 is accepted. Device 2 is never tried, so the search
// stops at the first device that accepts.
TEST_F(SoundTest, MapperRefusalFallsBackToNumberedDevices) {
  closeSound();
  host_.setWaveDeviceCount(3);
  host_.refusedDevices = {kWaveMapper, 0};
  host_.devicesTried.clear();
  ASSERT_TRUE(openSound());
  EXPECT_EQ(host_.devicesTried, (std::vector<int>{kWaveMapper, 0, 1}));
}

// With the mapper and device 0 refused under the host's default device count, opening still
// reports success and a loaded clip. However, volume is unsupported and a play fails at the write.
TEST_F(SoundTest, WithoutAnAcceptingDeviceClipsLoadButWritesFail) {
  closeSound();
  host_.refusedDevices = {kWaveMapper, 0};
  ASSERT_TRUE(openSound());
  EXPECT_TRUE(soundDeviceOpen());
  EXPECT_FALSE(soundVolumeSupported());
  loadClip(0, 500);
  EXPECT_TRUE(isSoundLoaded(0));
  EXPECT_FALSE(playSound(0, 0, 100));
}

// With no devices, opening fails. An owned image is then freed instead of loaded, and playSound
// returns true without a device.
TEST_F(SoundTest, NoDeviceLeavesSoundClosedAndFreesOwnedImages) {
  closeSound();
  host_.setWaveDeviceCount(0);
  EXPECT_FALSE(openSound());
  EXPECT_FALSE(soundDeviceOpen());
  const Bytes wave = audiotest::makePcmWave(100);
  uint8_t* owned = static_cast<uint8_t*>(allocBlock(static_cast<uint32_t>(wave.size()), 0));
  std::copy(wave.begin(), wave.end(), owned);
  EXPECT_TRUE(loadSound(0, owned, static_cast<uint32_t>(wave.size()), true));
  EXPECT_FALSE(isSoundLoaded(0));
  EXPECT_EQ(blockSize(owned), 0u) << "the owned image was not freed";
  EXPECT_TRUE(playSound(0, 0, 100));
}

// The three cases run in order on slot 0. Because the bad image follows a good load into the same
// slot, the final check shows that a failed load also empties a slot that was loaded. In every
// case the owned block ends freed, including the out-of-range slot.
TEST_F(SoundTest, OwnedImagesAreFreedOnEveryPath) {
  const Bytes good = audiotest::makePcmWave(100);
  Bytes bad = good;
  // Offset 20 is 12 bytes of RIFF header plus 8 bytes of fmt chunk header, which is the format
  // tag.
  bad[20] = 3;  // not PCM, not ADPCM
  const struct {
    uint32_t slot;
    const Bytes& image;
    bool result;
  } cases[] = {{0, good, true}, {0, bad, false}, {kSoundSlotCount, good, false}};
  for (const auto& c : cases) {
    uint8_t* owned = static_cast<uint8_t*>(allocBlock(static_cast<uint32_t>(c.image.size()), 0));
    std::copy(c.image.begin(), c.image.end(), owned);
    EXPECT_EQ(loadSound(c.slot, owned, static_cast<uint32_t>(c.image.size()), true), c.result);
    EXPECT_EQ(blockSize(owned), 0u) << "slot " << c.slot << " result " << c.result;
  }
  EXPECT_FALSE(isSoundLoaded(0)) << "a failed load leaves the slot empty";
}

// For 2500 ms: dataBytes is 55125 frames × 2 = 110250, dataOffset is 12 + 8 + 16 + 8 = 44, and the
// duration drops the half second to give 2000.
TEST_F(SoundTest, LoadedSlotsDescribeTheirPlayableSamples) {
  loadClip(3, 2500);
  const SoundSlot* pcm = soundSlot(3);
  ASSERT_NE(pcm, nullptr);
  EXPECT_EQ(pcm->formatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(pcm->dataBytes, 2500u * kRate / 1000 * 2);
  EXPECT_EQ(pcm->dataOffset, 44);
  EXPECT_EQ(pcm->duration, 2000);
  EXPECT_EQ(pcm->priority, 0);
  EXPECT_FALSE(pcm->looping);

  // The slot keeps the MS ADPCM tag, but its width, alignment and byte rate describe the decoded
  // 16-bit mono output: 2 bytes per frame and 22050 × 2 per second.
  Bytes adpcm = audiotest::readFile(audiotest::fixture("adpcm_mono.wav"));
  const Bytes decoded = audiotest::readFile(audiotest::fixture("adpcm_mono.raw"));
  ASSERT_TRUE(loadSound(4, adpcm.data(), static_cast<uint32_t>(adpcm.size()), false));
  const SoundSlot* slot = soundSlot(4);
  EXPECT_EQ(slot->formatTag, WAVE_FORMAT_MS_ADPCM);
  EXPECT_EQ(slot->bitsPerSample, 16);
  EXPECT_EQ(slot->blockAlign, 2);
  EXPECT_EQ(slot->avgBytesPerSec, kRate * 2);
  ASSERT_EQ(slot->dataBytes, decoded.size());
  EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), slot->samples));

  // The device receives exactly the decoded samples.
  ASSERT_TRUE(started(4));
  // The last log entry is the WRITE that follows the start's RESET.
  EXPECT_TRUE(host_.soundLog().back().data == decoded);
  EXPECT_EQ(soundSlot(kSoundSlotCount), nullptr);
}

// Timeline: slot 1 starts at 1000 ms with priority 10 and ends 3000 ms later. At 2999 ms past its
// start, slot 3 is refused; at exactly 3000 ms it is allowed. The loop test below needs 1 ms past
// the end.
TEST_F(SoundTest, PriorityRuleFollowsTheGameExamples) {
  loadClip(1, 3000);  // a 3 s clip, started with high priority
  loadClip(2, 800);   // 0.8 s: duration 0
  loadClip(3, 1000);

  // Any clip may start first, even a low one.
  EXPECT_TRUE(started(3, SOUND_LOW));
  host_.advance(1000);

  ASSERT_TRUE(started(1, SOUND_HIGH));
  EXPECT_EQ(currentSoundPriority(), kSoundPriorityHigh);
  host_.advance(1000);
  EXPECT_FALSE(started(3)) << "a priority-0 clip 1 s into the 3 s priority-10 clip";
  EXPECT_TRUE(host_.soundLog().empty()) << "a refused start must not touch the device";
  EXPECT_FALSE(started(1, SOUND_HIGH)) << "the same priority does not cut either";
  host_.advance(1999);
  EXPECT_FALSE(started(3));
  host_.advance(1);
  EXPECT_TRUE(started(3)) << "3 s after the start the clip has ended";

  // A 0.8 s clip lasts 0 whole seconds: even at priority 10 it blocks nothing.
  host_.advance(1000);
  ASSERT_TRUE(started(2, SOUND_HIGH));
  EXPECT_TRUE(started(3));
}

TEST_F(SoundTest, PriorityRuleUsesThePriorityOfTheSlotsPreviousStart) {
  loadClip(1, 3000);
  loadClip(3, 1000);
  ASSERT_TRUE(started(3, SOUND_HIGH));  // stored priority becomes 10
  // 1000 ms is exactly slot 3's length, so slot 1 starts even though its stored 0 does not beat
  // the current 10.
  host_.advance(1000);
  ASSERT_TRUE(started(1, SOUND_LOW));   // slot 1 had 0 stored; now -10 is current
  host_.advance(500);
  EXPECT_TRUE(started(3)) << "slot 3's stored 10 beats the current -10";
  EXPECT_EQ(currentSoundPriority(), 0) << "this start stored 0 for the next attempt";
  EXPECT_EQ(host_.soundLog().front().kind, Kind::RESET) << "each start resets the device first";
}

// The clip is started at 40 percent, but the restart from soundTick writes at the 100 percent
// level of 65500 in both halves.
TEST_F(SoundTest, LoopingClipRestartsAfterItsWholeSecondsAtFullVolume) {
  loadClip(5, 2400);  // lasts 2000 ms by the whole-second rule
  ASSERT_TRUE(started(5, SOUND_LOOP, 40));
  EXPECT_TRUE(soundSlot(5)->looping);
  host_.clearSoundLog();
  host_.advance(2000);
  soundTick();
  EXPECT_EQ(count(Kind::WRITE), 0) << "the end time itself is not past";
  host_.advance(1);
  soundTick();
  EXPECT_EQ(count(Kind::WRITE), 1);
  EXPECT_EQ(host_.waveVolume(), 65500u | (65500u << 16));
  EXPECT_TRUE(soundSlot(5)->looping);

  // Starting the slot without SOUND_LOOP ends the loop; SOUND_NO_LOOP wins.
  host_.advance(2001);
  ASSERT_TRUE(started(5, SOUND_LOOP | SOUND_NO_LOOP));
  EXPECT_FALSE(soundSlot(5)->looping);
  host_.advance(5000);
  host_.clearSoundLog();
  soundTick();
  EXPECT_TRUE(host_.soundLog().empty());
}

// Each case fits percent × 655 clamped to 0..65535, written to the low and high 16 bits alike. For
// example, 50 gives 32750, 150 gives 98250, which clamps to 65535, and −20 gives 0.
TEST_F(SoundTest, VolumePercentMapsToBothChannels) {
  loadClip(0, 100);
  const struct {
    int32_t percent;
    uint32_t level;
  } cases[] = {{150, 65535}, {100, 65500}, {50, 32750}, {1, 655}, {0, 0}, {-20, 0}};
  for (const auto& c : cases) {
    EXPECT_TRUE(setSoundVolume(0, c.percent)) << c.percent;
    EXPECT_EQ(host_.waveVolume(), c.level | (c.level << 16)) << c.percent;
  }
  // Both the unloaded slot and the slot one past the last are refused, although the device
  // supports volume.
  EXPECT_FALSE(setSoundVolume(1, 50)) << "empty slot";
  EXPECT_FALSE(setSoundVolume(kSoundSlotCount, 50));
}

// With no volume support, setSoundVolume still returns true but sends no VOLUME entry to the
// device.
TEST_F(SoundTest, DeviceWithoutVolumeControlAcceptsVolumeWithoutSettingIt) {
  closeSound();
  host_.setWaveSupport(0);
  ASSERT_TRUE(openSound());
  EXPECT_FALSE(soundVolumeSupported());
  loadClip(0, 100);
  host_.clearSoundLog();
  EXPECT_TRUE(setSoundVolume(0, 50));
  EXPECT_EQ(count(Kind::VOLUME), 0);
}

// Configuring with 0 disables sound. It resets the device once and clears looping and endTime, so
// soundTick has nothing to restart.
TEST_F(SoundTest, DisablingSoundWhilePlayingStopsIt) {
  loadClip(0, 3000);
  ASSERT_TRUE(started(0, SOUND_LOOP));
  host_.clearSoundLog();
  configureSound(0, 16, kRate);
  EXPECT_FALSE(soundEnabled());
  EXPECT_EQ(count(Kind::RESET), 1);
  EXPECT_FALSE(soundSlot(0)->looping);
  EXPECT_EQ(soundSlot(0)->endTime, 0);
}

// The slot's looping and priority marks follow the flags even though the write failed, while the
// current priority keeps its starting value because no clip began.
TEST_F(SoundTest, RefusedWriteReportsFailureAndKeepsTheNewMarks) {
  loadClip(0, 1000);
  host_.refuseWrites = true;
  EXPECT_FALSE(playSound(0, SOUND_LOOP | SOUND_HIGH, 100));
  EXPECT_TRUE(soundSlot(0)->looping);
  EXPECT_EQ(soundSlot(0)->priority, kSoundPriorityHigh);
  EXPECT_EQ(currentSoundPriority(), kSoundPriorityStart) << "nothing started";
}

// After closing, all blocks return to the SetUp count. playSound then succeeds without touching
// the device, and a second close does not call waveClose again.
TEST_F(SoundTest, ClosingUnloadsEverySlotAndReleasesTheDevice) {
  loadClip(0, 1000);
  loadClip(31, 1000);
  EXPECT_GT(blockRecordCount(), baseBlocks_);
  ASSERT_TRUE(started(0));
  closeSound();
  EXPECT_FALSE(soundDeviceOpen());
  EXPECT_EQ(host_.closes, 1);
  EXPECT_FALSE(host_.waveDeviceOpen());
  EXPECT_FALSE(isSoundLoaded(0));
  EXPECT_FALSE(isSoundLoaded(31));
  EXPECT_EQ(blockRecordCount(), baseBlocks_);
  host_.clearSoundLog();
  EXPECT_TRUE(playSound(0, 0, 100));
  closeSound();
  EXPECT_EQ(host_.closes, 1) << "closing twice releases once";
  EXPECT_TRUE(host_.soundLog().empty());
}

}  // namespace
}  // namespace tarsel
