// Sound device and playback: 32 numbered sound slots on one wave device.
//
// The device is opened once, in one PCM format (mono, the configured rate and
// width), on the host's wave output. There is no mixing: starting a sound
// resets the device, so whatever played stops. A small priority rule decides
// whether a new sound may cut the current one: it may when its slot's stored
// priority (the one given at that slot's previous start) is above the priority
// of the last sound started, or once the last sound's whole-second duration
// has run out. Looping slots are restarted by soundTick, at volume 100.
//
// Each loaded slot owns one memory-manager block with its playable samples
// (ADPCM clips are decoded to 16-bit PCM at load). Samples go to the device
// unchanged, so clips must already have the device's rate, width and channel
// count. Every slot operation except loadSound's range check does nothing
// while the device is closed; closeSound unloads every slot and releases the
// device.
#pragma once

#include <cstdint>

namespace tarsel {

constexpr uint32_t kSoundSlotCount = 32;

// Flags of playSound.
constexpr uint32_t SOUND_LOOP = 1;     // mark the slot looping
constexpr uint32_t SOUND_NO_LOOP = 2;  // clear the looping mark (applied after SOUND_LOOP)
constexpr uint32_t SOUND_HIGH = 4;     // priority 10
constexpr uint32_t SOUND_LOW = 16;     // priority -10 (only without SOUND_HIGH)

constexpr int8_t kSoundPriorityHigh = 10;
constexpr int8_t kSoundPriorityLow = -10;
constexpr int8_t kSoundPriorityStart = -100;  // before any start: anything may play

// One sound slot. After ADPCM decoding the format fields describe the 16-bit
// PCM samples (block align 2, bits 16), while formatTag keeps the file's tag.
struct SoundSlot {
  bool loaded = false;
  uint16_t formatTag = 0;
  int8_t priority = 0;       // set by each playSound, used by the next one
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t blockAlign = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t bitsPerSample = 0;
  uint32_t dataBytes = 0;    // size of samples
  int32_t dataOffset = 0;    // the data chunk's payload inside the WAVE image
  int32_t duration = 0;      // ms, whole seconds only
  int32_t endTime = 0;       // elapsedMs at which the last start ends; 0 when stopped
  bool looping = false;
  uint8_t* samples = nullptr;  // owned memory-manager block
};

// Enables or disables sound (disabling stops every slot of an open device)
// and stores the sample width and rate for the next openSound.
void configureSound(int enable, uint8_t bits, uint32_t rate);
// True when sound is enabled (start-up opens the device only then).
bool soundEnabled();
// Opens the wave device (an open one is closed first) and empties every slot.
// False when the host reports no device; when no device accepts the format it
// still succeeds and later device calls fail.
bool openSound();
// Unloads every slot and releases the device; nothing when it is not open.
void closeSound();
// True between a successful openSound and closeSound.
bool soundDeviceOpen();
// True when the open device reported volume control.
bool soundVolumeSupported();

// Loads the WAVE image wave (length bytes) into slot. With takeOwnership the
// image, a memory-manager block, is freed on every path. False when slot is
// out of range or the image cannot be parsed or decoded (the slot is then
// empty); true without loading anything while the device is closed.
bool loadSound(uint32_t slot, uint8_t* wave, uint32_t length, bool takeOwnership);
// Starts slot at volume percent (0 to 100) with the SOUND_ flags. False only
// when the device refuses the write; true also when nothing started (device
// closed, slot empty, or the priority rule refused).
bool playSound(uint32_t slot, uint32_t flags, int32_t volume);
// Resets the device (stopping all playback) and clears the slot's end time
// and looping mark; only for a loaded slot of an open device.
void stopSound(uint32_t slot);
// Stops the slot and frees its samples; only for a loaded slot of an open device.
void unloadSound(uint32_t slot);
// Sets the device volume to volume * 655 (clamped to 0..65535) on both
// channels. False when the device is closed, the slot is empty or the device
// refuses; true when the device has no volume control.
bool setSoundVolume(uint32_t slot, int32_t volume);
// True when slot is below 32 and loaded.
bool isSoundLoaded(uint32_t slot);
// The per-frame step: restarts every looping slot whose end time has passed.
void soundTick();
// stopSound for every slot.
void stopAllSounds();
// unloadSound for every slot.
void unloadAllSounds();

// --- inspection, for tests and tools ---
// The slot record, or null when slot is out of range.
const SoundSlot* soundSlot(uint32_t slot);
// Priority of the last sound started.
int8_t currentSoundPriority();
// elapsedMs at which the last started sound ends.
uint32_t currentSoundEndTime();
// Frees every slot's samples and returns to the start-up state; tests only.
void resetSoundForTests();

}  // namespace tarsel
