// A rectangle of the logical screen, shared by touch regions and drawing.
// Drawing treats right and bottom as exclusive; touch regions include them.
#pragma once

#include <cstdint>

namespace tarsel {

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

}  // namespace tarsel
