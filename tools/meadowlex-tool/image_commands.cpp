// png2tpk and tpk2png: image packs to and from PNG. Packs are read back
// through the engine's pack loader, so what tpk2png shows is what the game
// loads.
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "formats/tpk_writer.h"
#include "app/application.h"
#include "gfx/image.h"
#include "gfx/pack.h"
#include "tool.h"

namespace meadowlex::tool {

namespace {

// Transparent PNG pixels become the game's colour key, its transparency.
constexpr uint8_t kKeyRed = 128, kKeyGreen = 0, kKeyBlue = 168;
// Largest picture the tool converts (a pack holds 16-bit sizes).
constexpr uint32_t kMaxSide = 65535;
constexpr uint64_t kMaxPixels = 16u << 20;
// The tool's slot for the pack being read.
constexpr uint32_t kPackSlot = 1;

struct RgbImage {
  uint32_t width = 0;
  uint32_t height = 0;
  Bytes rgb;  // 3 bytes a pixel, rows top to bottom
};

bool readPng(const std::string& path, RgbImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    fail(path + ": not a readable PNG file (" + png.message + ")");
    return false;
  }
  if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide ||
      uint64_t{png.width} * png.height > kMaxPixels) {
    png_image_free(&png);
    fail(path + ": " + std::to_string(png.width) + " x " + std::to_string(png.height) + " does not fit an image pack");
    return false;
  }
  png.format = PNG_FORMAT_RGB;
  image.width = png.width;
  image.height = png.height;
  image.rgb.resize(size_t{png.width} * png.height * 3);
  for (size_t at = 0; at < image.rgb.size(); at += 3) {
    image.rgb[at] = kKeyRed;
    image.rgb[at + 1] = kKeyGreen;
    image.rgb[at + 2] = kKeyBlue;
  }
  // No background colour: any alpha is composited onto the key-filled buffer.
  if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
    fail(path + ": damaged PNG file (" + png.message + ")");
    return false;
  }
  return true;
}

bool writePng(const std::string& path, const RgbImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = image.width;
  png.height = image.height;
  png.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr)) {
    fail(path + ": cannot write PNG (" + png.message + ")");
    return false;
  }
  return true;
}

// The slot's pixels as RGB: 24-bit slots as they are, 16-bit 5-6-5 widened.
bool slotToRgb(uint32_t slot, RgbImage& image) {
  const tarsel::ImageSlot* record = tarsel::imageSlot(slot);
  if (record == nullptr || (record->bytesPerPixel != 2 && record->bytesPerPixel != 3)) return false;
  image.width = record->width;
  image.height = record->height;
  const size_t pixels = size_t{record->width} * record->height;
  if (record->bytesPerPixel == 3) {
    image.rgb.assign(record->pixels, record->pixels + pixels * 3);
    return true;
  }
  image.rgb.resize(pixels * 3);
  for (size_t i = 0; i < pixels; ++i) {
    const auto word = static_cast<tarsel::Colour>(record->pixels[2 * i] | (record->pixels[2 * i + 1] << 8));
    tarsel::expandRgb(word, tarsel::FORMAT_565, image.rgb[3 * i], image.rgb[3 * i + 1], image.rgb[3 * i + 2]);
  }
  return true;
}

// Loads a pack file through the engine. The loader folds names to lower case
// and wants ".tpk" in them, so the bytes are staged under a fixed name in a
// private temporary folder that serves as the program folder.
bool loadPackThroughEngine(const Bytes& bytes) {
  std::string folder = (std::filesystem::temp_directory_path() / "meadowlex-tool-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) return false;
  const std::string staged = folder + "/pack.tpk";
  bool loaded = false;
  if (writeOutput(staged, bytes) && tarsel::setProgramDirectory(folder.c_str())) {
    loaded = tarsel::loadImagePack(kPackSlot, "pack.tpk", tarsel::PACK_DEPTH_24);
  }
  tarsel::setProgramDirectory("");
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return loaded;
}

}  // namespace

int runPngToTpk(const Args& args) {
  if (args.size() < 2) return usageError("png2tpk");
  TpkOptions options;
  for (size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--raw") {
      options.compress = false;
    } else if (args[i] == "--depth" && i + 1 < args.size() && (args[i + 1] == "24" || args[i + 1] == "16")) {
      options.depth = args[++i] == "24" ? TpkDepth::Rgb24 : TpkDepth::Rgb565;
    } else {
      return usageError("png2tpk");
    }
  }
  RgbImage image;
  if (!readPng(args[0], image)) return kExitFailed;
  Bytes pack;
  if (!encodeTpk(static_cast<uint16_t>(image.width), static_cast<uint16_t>(image.height), image.rgb, options, pack)) {
    return fail(args[0] + ": cannot encode the image pack");
  }
  return writeOutput(args[1], pack) ? kExitOk : kExitFailed;
}

int runTpkToPng(const Args& args) {
  if (args.size() != 2) return usageError("tpk2png");
  Bytes bytes;
  if (!readInput(args[0], bytes)) return kExitFailed;
  if (bytes.size() < kTpkHeaderBytes) return fail(args[0] + ": too short for an image pack");
  RgbImage image;
  if (!loadPackThroughEngine(bytes) || !slotToRgb(kPackSlot, image)) {
    return fail(args[0] + ": not an image pack the engine can load (24- or 16-bit)");
  }
  return writePng(args[1], image) ? kExitOk : kExitFailed;
}

}  // namespace meadowlex::tool
