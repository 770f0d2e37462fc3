// The desktop icon: a flower head of the board carrying the letter M, painted
// at the sizes a desktop asks for, on a transparent background.
#pragma once

#include <string>

namespace meadowlex::art {

// The sizes painted, in pixels each way; the files are meadowlex-N.png.
inline constexpr int kIconSizes[] = {48, 64, 128, 256};

// Writes every size into folder (which must exist); false on failure.
bool writeIcons(const std::string& folder);

}  // namespace meadowlex::art
