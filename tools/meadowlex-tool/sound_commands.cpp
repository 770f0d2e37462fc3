// wav2tsa, tsa-list and tsa-extract: sound archives through the engine's
// archive reader and WAVE decoder.
#include <cstdio>
#include <set>
#include <string>

#include "audio/archive.h"
#include "audio/wave.h"
#include "formats/tsa_writer.h"
#include "storage/memory.h"
#include "storage/text.h"
#include "tool.h"

namespace meadowlex::tool {

namespace {

// The game's wave device plays 16-bit mono samples at 22050 Hz unchanged.
constexpr uint32_t kGameRate = 22050;
constexpr uint16_t kGameBits = 16;
constexpr uint16_t kGameChannels = 1;

// Decodes a WAVE image with the engine; false when the engine refuses it.
bool describeWave(const uint8_t* bytes, uint32_t size, tarsel::DecodedWave& wave) {
  // Only the format fields are kept: the decoded samples are freed at once and the pointer
  // cleared, so no caller is left holding a freed block.
  if (!tarsel::decodeWave(bytes, size, wave)) return false;
  tarsel::freeBlock(wave.samples);
  wave.samples = nullptr;
  return true;
}

std::string formatName(uint16_t tag) {
  // Any tag other than MS ADPCM is shown as pcm; whether the format is accepted at all is decided
  // by decodeWave.
  return tag == tarsel::WAVE_FORMAT_MS_ADPCM ? "ms-adpcm" : "pcm";
}

// Exact playing time in ms of decoded 16-bit samples.
uint32_t playingMs(const tarsel::DecodedWave& wave) {
  // Example: 22050 Hz mono 16-bit gives 44100 bytes a second, so 88200 data bytes are 2000 ms. The
  // sum is done in 64 bits, and a zero rate, zero channels or a bit depth under 8 give 0 rather
  // than a division by zero.
  const uint64_t bytesPerSecond = static_cast<uint64_t>(wave.sampleRate) * wave.channels * (wave.bitsPerSample / 8);
  return bytesPerSecond == 0 ? 0 : static_cast<uint32_t>(uint64_t{wave.dataBytes} * 1000 / bytesPerSecond);
}

void warnFormat(const std::string& name, const tarsel::DecodedWave& wave) {
  // Only a warning: a file in another format still goes into the archive.
  if (wave.sampleRate == kGameRate && wave.bitsPerSample == kGameBits && wave.channels == kGameChannels) return;
  std::fprintf(stderr, "meadowlex-tool: warning: %s is %u Hz, %u-bit, %u channel(s); the game plays 22050 Hz 16-bit mono\n",
               name.c_str(), wave.sampleRate, wave.bitsPerSample, wave.channels);
}

// An archive that is closed (its data area freed) when it goes out of scope.
struct OpenArchive {
  tarsel::SoundArchive archive;
  // Every return from a command that declares an OpenArchive, failure returns included, runs this
  // close.
  ~OpenArchive() { tarsel::closeSoundArchive(archive); }
};

// Reads an archive file through the engine; false (with a message) on failure.
bool openArchive(const std::string& path, tarsel::SoundArchive& archive) {
  Bytes bytes;
  if (!readInput(path, bytes)) return false;
  // The engine's reader takes a 32-bit size, so larger files are refused before the narrowing
  // cast.
  if (bytes.size() > UINT32_MAX ||
      !tarsel::readSoundArchive(archive, bytes.data(), static_cast<uint32_t>(bytes.size()))) {
    fail(path + ": not a valid sound archive");
    return false;
  }
  return true;
}

// Member index as bytes; false (with a message) when it lies outside the data.
bool memberBytes(const std::string& path, const tarsel::SoundArchive& archive, uint32_t index, Bytes& out) {
  uint32_t size = 0;
  // A null result means the member's offset and size fall outside the data; size is only used when
  // data is not null.
  const uint8_t* data = tarsel::archiveMemberData(archive, index, size);
  if (data == nullptr) {
    fail(path + ": member " + archive.names[index] + " lies outside the archive's data");
    return false;
  }
  out.assign(data, data + size);
  return true;
}

}  // namespace

int runWavToTsa(const Args& args) {
  if (args.size() < 2) return usageError("wav2tsa");
  std::vector<ArchiveMember> members;
  // Names are folded to lower case before the duplicate check, so Oops.wav and oops.wav collide.
  std::set<std::string> seen;  // lower-cased: the game's look-up ignores case
  for (size_t i = 1; i < args.size(); ++i) {
    // args[0] is the output, so inputs start at index 1; each member is named after its file's
    // last path component.
    ArchiveMember member{baseName(args[i]), {}};
    if (!readInput(args[i], member.bytes)) return kExitFailed;
    if (!isArchiveName(member.name)) return fail(args[i] + ": member name must be 1 to 63 printable characters");
    std::string folded = member.name;
    tarsel::lowerText(folded.data());
    if (!seen.insert(folded).second) return fail(args[i] + ": a member called " + member.name + " is already in the archive");
    tarsel::DecodedWave wave;
    if (member.bytes.size() > UINT32_MAX ||
        !describeWave(member.bytes.data(), static_cast<uint32_t>(member.bytes.size()), wave)) {
      return fail(args[i] + ": not a PCM or Microsoft ADPCM WAVE file the engine can load");
    }
    warnFormat(args[i], wave);
    members.push_back(std::move(member));
  }
  Bytes archive;
  // The archive is built whole in memory and written only after every input has passed, so a
  // failure leaves no partial output file.
  if (!writeSoundArchive(members, archive)) return fail(args[0] + ": more than 200 members or too large");
  return writeOutput(args[0], archive) ? kExitOk : kExitFailed;
}

int runTsaList(const Args& args) {
  if (args.size() != 1) return usageError("tsa-list");
  OpenArchive open;
  // A reference bound before opening, so it sees what openArchive fills in.
  const tarsel::SoundArchive& archive = open.archive;
  if (!openArchive(args[0], open.archive)) return kExitFailed;
  std::printf("%-24s %8s %8s %9s %6s %5s %3s %7s\n", "name", "offset", "size", "format", "rate", "bits", "ch", "ms");
  int result = kExitOk;
  // A member that cannot be loaded is listed as invalid with its stored size and the loop goes on,
  // so one bad member does not hide the rest; the exit code then reports failure.
  for (uint32_t i = 0; i < archive.count; ++i) {
    uint32_t size = 0;
    const uint8_t* data = tarsel::archiveMemberData(archive, i, size);
    tarsel::DecodedWave wave;
    if (data == nullptr || !describeWave(data, size, wave)) {
      std::printf("%-24s %8u %8u %9s\n", archive.names[i], archive.offsets[i], archive.sizes[i], "invalid");
      result = kExitFailed;
      continue;
    }
    std::printf("%-24s %8u %8u %9s %6u %5u %3u %7u\n", archive.names[i], archive.offsets[i], size,
                formatName(wave.formatTag).c_str(), wave.sampleRate, wave.bitsPerSample, wave.channels,
                playingMs(wave));
  }
  return result == kExitOk ? kExitOk : fail(args[0] + ": some members are not loadable WAVE files");
}

int runTsaExtract(const Args& args) {
  if (args.size() < 2) return usageError("tsa-extract");
  OpenArchive open;
  const tarsel::SoundArchive& archive = open.archive;
  if (!openArchive(args[0], open.archive)) return kExitFailed;
  // Names after OUT_DIR select members by exact, case-sensitive match; with none, every member is
  // extracted.
  const std::set<std::string> wanted(args.begin() + 2, args.end());
  std::set<std::string> found;
  for (uint32_t i = 0; i < archive.count; ++i) {
    const std::string name = archive.names[i];
    if (!wanted.empty() && wanted.count(name) == 0) continue;
    // A stored name that isArchiveName refuses stops the extraction, leaving the members already
    // written on disk.
    if (!isArchiveName(name)) return fail(args[0] + ": member name '" + name + "' cannot be a file name");
    Bytes bytes;
    if (!memberBytes(args[0], archive, i, bytes) || !writeOutput(args[1] + "/" + name, bytes)) return kExitFailed;
    found.insert(name);
  }
  // Requested names that matched nothing are reported only after extraction, so the members that
  // were found have already been written.
  for (const std::string& name : wanted) {
    if (found.count(name) == 0) return fail(args[0] + ": no member called " + name);
  }
  return kExitOk;
}

}  // namespace meadowlex::tool
