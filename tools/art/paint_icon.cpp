#include "icon.h"

#include <cairo.h>

#include "painters.h"
#include "raster.h"

namespace meadowlex::art {

// ---- constants ----

namespace {

// The board's sprites are painted in this box; the icon scales it up whole,
// so the outline keeps its share of the flower at every size.
constexpr int kFlowerBox = 44;
constexpr int kIconHeadColour = 2;  // the pink head of a letter shared by three words
constexpr int kIconLetter = 'M' - 'A';

// ---- internal helpers ----

bool paintIcon(int size, const std::string& path) {
  Canvas canvas(size, size);
  cairo_t* cr = canvas.cr();
  const double scale = static_cast<double>(size) / kFlowerBox;
  cairo_scale(cr, scale, scale);
  cairo_save(cr);
  paintFlowerHead(cr, kIconHeadColour, kFlowerBox, kFlowerBox);
  cairo_restore(cr);
  cairo_new_path(cr);
  paintBoardLetter(cr, kIconLetter, kFlowerBox, kFlowerBox);
  return writePng(canvas, path.c_str());
}

}  // namespace

// ---- operations ----

bool writeIcons(const std::string& folder) {
  for (const int size : kIconSizes) {
    if (!paintIcon(size, folder + "/meadowlex-" + std::to_string(size) + ".png")) return false;
  }
  return true;
}

}  // namespace meadowlex::art
