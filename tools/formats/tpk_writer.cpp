/*
 * Builds a .tpk pack in memory. encodeTpk checks the size, converts the RGB rows to the stored
 * depth, optionally replaces them with one zlib stream, then appends the 16-byte header, the
 * optional palette and the data. writeTpk only adds the file write.
 */
#include "formats/tpk_writer.h"

#include <zlib.h>

#include "formats/file_bytes.h"

namespace meadowlex {

// ---- constants ----

constexpr uint8_t kCompressionZlib = 1;
constexpr int kZlibLevel = 9;

// ---- internal helpers ----

namespace {

// The pixel rows in the stored depth, before compression.
Bytes storedPixels(const Bytes& rgb, TpkDepth depth) {
  // 24-bit packs keep the input triples unchanged; only 16-bit packs are converted.
  if (depth == TpkDepth::Rgb24) return rgb;
  Bytes words;
  words.reserve(rgb.size() / 3 * 2);
  for (size_t at = 0; at + 2 < rgb.size(); at += 3) {
    // Each pixel becomes one 5-6-5 word, least significant byte first, e.g. (255, 128, 8) gives
    // (31 << 11) | (32 << 5) | 1 = 0xFC01, stored as 01 FC.
    appendLe16(words, packRgb565Word(rgb[at], rgb[at + 1], rgb[at + 2]));
  }
  return words;
}

// One zlib stream (header and Adler-32 trailer) of data; false on failure.
bool deflateAll(const Bytes& data, Bytes& out) {
  // compressBound is the worst-case output length, so compress2 always has room; it then
  // overwrites size with the real length, which the resize below trims to.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  out.resize(size);
  if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), kZlibLevel) != Z_OK) {
    out.clear();
    return false;
  }
  out.resize(size);
  return true;
}

// A neutral grey ramp: readers drop the palette, so any content will do.
void appendPalette(Bytes& out) {
  // Entry i is (i, i, i), giving exactly kTpkPaletteBytes = 256 x 3 bytes.
  for (int entry = 0; entry < 256; ++entry) {
    for (int channel = 0; channel < 3; ++channel) out.push_back(static_cast<uint8_t>(entry));
  }
}

}  // namespace

// ---- operations ----

bool encodeTpk(uint16_t width, uint16_t height, const Bytes& rgb, const TpkOptions& options,
               Bytes& out) {
  out.clear();
  if (width == 0 || height == 0) return false;
  // The product is computed in size_t, so even 65535 x 65535 x 3 cannot wrap, and this check also
  // guarantees whole triples for storedPixels.
  if (rgb.size() != static_cast<size_t>(width) * height * 3) return false;
  Bytes data = storedPixels(rgb, options.depth);
  if (options.compress) {
    Bytes packed;
    if (!deflateAll(data, packed)) return false;
    data.swap(packed);
  }
  out.reserve(kTpkHeaderBytes + kTpkPaletteBytes + data.size());
  out.insert(out.end(), {'T', 'P', 'K', '1'});
  out.push_back(0);  // reserved
  out.push_back(options.palette ? 1 : 0);
  appendBe16(out, width);
  appendBe16(out, height);
  out.push_back(static_cast<uint8_t>(options.depth));
  out.push_back(options.compress ? kCompressionZlib : 0);
  // The recorded size is that of the stored data, which is the compressed length when compression
  // is on, not width x height x bytes per pixel.
  appendBe32(out, static_cast<uint32_t>(data.size()));
  if (options.palette) appendPalette(out);
  out.insert(out.end(), data.begin(), data.end());
  return true;
}

bool writeTpk(const std::string& path, uint16_t width, uint16_t height, const Bytes& rgb,
              const TpkOptions& options) {
  Bytes pack;
  return encodeTpk(width, height, rgb, options, pack) && writeFileBytes(path, pack);
}

}  // namespace meadowlex
