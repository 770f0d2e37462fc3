// The four pack sheets, painted from the asset table.
#pragma once

#include <span>

#include "raster.h"

namespace meadowlex::art {

// Each returns the finished sheet, or an empty (0 x 0) one when painting failed.
Sheet paintGraphicsSheet();
Sheet paintLogoSheet();
Sheet paintFontSheet();
Sheet paintDesktopSheet();

// Paints every sprite of runs into sheet with its painter; false when a run has none.
bool paintRuns(Sheet& sheet, std::span<const SpriteRun> runs);

}  // namespace meadowlex::art
