/*
 * Keeps one table of 32 sound slots and the device state behind the sound interface.
 * configureSound stores the format, openSound opens a host wave device in it and empties the
 * slots, loadSound decodes a WAVE image into the slot's own samples block through decodeWave, and
 * playSound applies the priority rule, resets the device and writes the slot's samples. soundTick
 * restarts looping slots from their end times. Slot operations go through loadedSlot, so they act
 * only between openSound and closeSound, and device calls also need a device that accepted the
 * format and an installed host.
 */
#include "audio/sound.h"

#include <algorithm>

#include "audio/wave.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "storage/memory.h"

namespace tarsel {

namespace {

// --- constants ---

constexpr uint8_t kDefaultBits = 8;
constexpr uint32_t kDefaultRate = 22050;
// 655 per percent maps 100 to 65500, just under kVolumeMax.
constexpr int64_t kVolumeStep = 655;  // percent to device volume units
constexpr int64_t kVolumeMax = 65535;
constexpr int32_t kLoopVolume = 100;

// --- module state ---

struct SoundTable {
  bool enabled = false;
  uint8_t bits = kDefaultBits;
  uint32_t rate = kDefaultRate;
  bool deviceOpen = false;
  // Unlike deviceOpen, which openSound sets even when no device took the format; slots then load
  // and play, but every write is refused.
  bool haveDevice = false;  // some device accepted the format
  bool volumeSupported = false;
  // Starting at -100 lets the first sound through, since any slot's stored priority is at least
  // -10.
  int8_t currentPriority = kSoundPriorityStart;
  uint32_t currentEndTime = 0;
  SoundSlot slots[kSoundSlotCount];
};

SoundTable sounds;

// --- internal helpers ---

// Device calls: refused when no device was opened or no host is installed.
bool deviceWrite(const uint8_t* data, uint32_t bytes) {
  return sounds.haveDevice && host() != nullptr && host()->waveWrite(data, bytes);
}

void deviceReset() {
  if (sounds.haveDevice && host() != nullptr) host()->waveReset();
}

bool deviceSetVolume(uint32_t volume) {
  return sounds.haveDevice && host() != nullptr && host()->waveSetVolume(volume);
}

// Tries the wave mapper first, then each device in turn.
bool openAnyDevice(const WaveFormat& format, int deviceCount) {
  if (host()->waveOpen(kWaveMapper, format)) return true;
  for (int device = 0; device < deviceCount; ++device) {
    if (host()->waveOpen(device, format)) return true;
  }
  return false;
}

WaveFormat configuredFormat() {
  WaveFormat format;
  format.formatTag = WAVE_FORMAT_PCM;
  format.channels = 1;
  format.samplesPerSec = sounds.rate;
  // Mono, so one frame is one sample: 8 bits at 22050 Hz gives block align 1 and 22050 bytes per
  // second, 16 bits gives 2 and 44100.
  format.blockAlign = sounds.bits / 8;
  format.avgBytesPerSec = sounds.rate * format.blockAlign;
  format.bitsPerSample = sounds.bits;
  return format;
}

SoundSlot* loadedSlot(uint32_t slot) {
  if (!sounds.deviceOpen || slot >= kSoundSlotCount || !sounds.slots[slot].loaded) return nullptr;
  return &sounds.slots[slot];
}

// A new sound may start when its slot's stored priority beats the last one
// started, or once the clock has reached the last sound's end.
bool priorityAllows(const SoundSlot& slot, uint32_t now) {
  // Priority must be strictly greater, so two sounds of equal priority wait for the end time.
  return slot.priority > sounds.currentPriority || now >= sounds.currentEndTime;
}

int8_t priorityFromFlags(uint32_t flags) {
  if (flags & SOUND_HIGH) return kSoundPriorityHigh;
  if (flags & SOUND_LOW) return kSoundPriorityLow;
  return 0;
}

void fillSlot(SoundSlot& slot, const DecodedWave& wave) {
  // Clearing first drops the old end time, looping mark and priority, so a reloaded slot starts at
  // priority 0.
  slot = SoundSlot{};
  slot.formatTag = wave.formatTag;
  slot.channels = wave.channels;
  slot.sampleRate = wave.sampleRate;
  slot.blockAlign = wave.blockAlign;
  slot.avgBytesPerSec = wave.avgBytesPerSec;
  slot.bitsPerSample = wave.bitsPerSample;
  slot.dataBytes = wave.dataBytes;
  slot.dataOffset = wave.dataOffset;
  slot.duration = wave.durationMs;
  slot.samples = wave.samples;
  slot.loaded = true;
}

}  // namespace

// --- operations ---

void configureSound(int enable, uint8_t bits, uint32_t rate) {
  sounds.enabled = enable != 0;
  if (!sounds.enabled && sounds.deviceOpen) stopAllSounds();
  sounds.bits = bits;
  sounds.rate = rate;
}

bool soundEnabled() { return sounds.enabled; }

bool openSound() {
  closeSound();
  if (host() == nullptr) return false;
  const int deviceCount = host()->waveDeviceCount();
  if (deviceCount <= 0) return false;
  sounds.haveDevice = openAnyDevice(configuredFormat(), deviceCount);
  uint32_t support = 0;
  sounds.volumeSupported = sounds.haveDevice && host()->waveCaps(support) &&
                           (support & (WAVECAPS_VOLUME | WAVECAPS_LRVOLUME)) != 0;
  sounds.deviceOpen = true;
  // Runs after deviceOpen is set because unloadSound acts only on an open device.
  unloadAllSounds();
  return true;
}

void closeSound() {
  if (!sounds.deviceOpen) return;
  // Slots are unloaded before deviceOpen is cleared, for the same reason.
  unloadAllSounds();
  if (sounds.haveDevice && host() != nullptr) host()->waveClose();
  sounds.haveDevice = false;
  sounds.volumeSupported = false;
  sounds.deviceOpen = false;
}

bool soundDeviceOpen() { return sounds.deviceOpen; }

bool soundVolumeSupported() { return sounds.volumeSupported; }

bool loadSound(uint32_t slot, uint8_t* wave, uint32_t length, bool takeOwnership) {
  if (slot >= kSoundSlotCount || !sounds.deviceOpen) {
    if (takeOwnership) freeBlock(wave);
    // While closed an owned image is still freed; an in-range slot reports success with nothing
    // loaded.
    return slot < kSoundSlotCount;
  }
  // Unloading first means a failed parse leaves the slot empty rather than holding the old clip.
  unloadSound(slot);
  DecodedWave decoded;
  const bool parsed = decodeWave(wave, length, decoded);
  // The samples are copied or decoded by now: an owned image is not needed,
  // whether or not it could be parsed.
  if (takeOwnership) freeBlock(wave);
  if (!parsed) return false;
  fillSlot(sounds.slots[slot], decoded);
  return true;
}

bool playSound(uint32_t slot, uint32_t flags, int32_t volume) {
  SoundSlot* s = loadedSlot(slot);
  const uint32_t now = elapsedMs();
  if (s == nullptr || !priorityAllows(*s, now)) return true;
  // This resets the whole device and clears looping, so a start without SOUND_LOOP ends looping
  // and SOUND_NO_LOOP overrides SOUND_LOOP.
  stopSound(slot);
  setSoundVolume(slot, volume);
  if (flags & SOUND_LOOP) s->looping = true;
  if (flags & SOUND_NO_LOOP) s->looping = false;
  // The new priority is stored before the write; priorityAllows reads it at this slot's next
  // start.
  s->priority = priorityFromFlags(flags);
  // A refused write leaves the end time and current priority of the previous sound.
  if (!deviceWrite(s->samples, s->dataBytes)) return false;
  // duration is whole seconds: 55125 bytes at 22050 bytes per second give 2000 ms.
  const uint32_t end = now + static_cast<uint32_t>(s->duration);
  sounds.currentEndTime = end;
  s->endTime = static_cast<int32_t>(end);
  sounds.currentPriority = s->priority;
  return true;
}

void stopSound(uint32_t slot) {
  SoundSlot* s = loadedSlot(slot);
  if (s == nullptr) return;
  deviceReset();
  s->endTime = 0;
  s->looping = false;
}

void unloadSound(uint32_t slot) {
  SoundSlot* s = loadedSlot(slot);
  if (s == nullptr) return;
  stopSound(slot);
  freeBlock(s->samples);
  *s = SoundSlot{};
}

bool setSoundVolume(uint32_t slot, int32_t volume) {
  if (loadedSlot(slot) == nullptr) return false;
  if (!sounds.volumeSupported) return true;
  // Volume 50 gives 32750, placed in both 16-bit halves, one per channel; negatives clamp to 0 and
  // 200 to 65535.
  const uint32_t level = static_cast<uint32_t>(std::clamp<int64_t>(int64_t{volume} * kVolumeStep, 0, kVolumeMax));
  return deviceSetVolume(level | (level << 16));
}

bool isSoundLoaded(uint32_t slot) { return slot < kSoundSlotCount && sounds.slots[slot].loaded; }

void soundTick() {
  for (uint32_t slot = 0; slot < kSoundSlotCount; ++slot) {
    const SoundSlot& s = sounds.slots[slot];
    if (!s.loaded || !s.looping) continue;
    // The end time wraps with the clock, so the difference is read signed.
    const int32_t remaining = static_cast<int32_t>(static_cast<uint32_t>(s.endTime) - elapsedMs());
    // The restart passes the same priority rule, so while another sound blocks it the end time
    // stays past and it is retried each tick.
    if (remaining < 0) playSound(slot, SOUND_LOOP, kLoopVolume);
  }
}

void stopAllSounds() {
  for (uint32_t slot = 0; slot < kSoundSlotCount; ++slot) stopSound(slot);
}

void unloadAllSounds() {
  for (uint32_t slot = 0; slot < kSoundSlotCount; ++slot) unloadSound(slot);
}

const SoundSlot* soundSlot(uint32_t slot) { return slot < kSoundSlotCount ? &sounds.slots[slot] : nullptr; }

int8_t currentSoundPriority() { return sounds.currentPriority; }

uint32_t currentSoundEndTime() { return sounds.currentEndTime; }

void resetSoundForTests() {
  // Frees directly, bypassing loadedSlot, so samples are released even while the device is closed.
  for (SoundSlot& slot : sounds.slots) freeBlock(slot.samples);
  sounds = SoundTable{};
}

}  // namespace tarsel
