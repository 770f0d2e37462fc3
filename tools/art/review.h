// Review pictures for people: a contact sheet of every sprite, magnified and
// labelled with its id, and two screens (play and title) put together from
// the sprites the way the game draws them. The sprites are cut from the
// painted sheets as the engine cuts them (cropped to non-key pixels, masks
// from brightness) so what is seen here is what the game will show.
#pragma once

#include <string>

#include "raster.h"

namespace meadowlex::art {

struct PaintedSheets {
  const Sheet& graphics;
  const Sheet& logo;
  const Sheet& font;
  const Sheet& desktop;
};

// Writes contact.png, play.png and title.png into folder; false on failure.
bool writeReview(const PaintedSheets& sheets, const std::string& folder);

}  // namespace meadowlex::art
