// The game's version: the title draws it after a "v" and `meadowlex
// --version` prints it, both from this one text.
#pragma once

namespace meadowlex {

// Digits and dots only: the title has a glyph for nothing else.
inline constexpr const char* kGameVersion = "1.0.1";

}  // namespace meadowlex
