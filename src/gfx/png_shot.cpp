// Screenshots through libpng. The file is written with the C runtime directly:
// shots are a debugging aid of the desktop and headless hosts, not a game
// file, so they bypass the file layer and its save directory.
#include "gfx/png_shot.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "gfx/image.h"

namespace tarsel {

namespace {

// libpng reports errors by long jump; everything the jump skips is plain data
// owned outside this function.
bool writeRows(std::FILE* file, const ImageSlot& slot, std::vector<uint8_t>& row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, slot.width, slot.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const auto* pixels = reinterpret_cast<const uint16_t*>(slot.pixels);
  const uint8_t family = formatId();
  for (uint32_t y = 0; y < slot.height; ++y) {
    const uint16_t* source = pixels + size_t(slot.width) * y;
    for (uint32_t x = 0; x < slot.width; ++x) expandRgb(source[x], family, row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool saveImagePng(uint32_t index, const char* path) {
  const ImageSlot* slot = imageSlot(index);
  if (slot == nullptr || slot->bytesPerPixel != 2 || path == nullptr || path[0] == '\0') return false;
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  std::vector<uint8_t> row(size_t(slot->width) * 3);
  const bool written = writeRows(file, *slot, row);
  const bool closed = std::fclose(file) == 0;
  if (!written) std::remove(path);
  return written && closed;
}

}  // namespace tarsel
