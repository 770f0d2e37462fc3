// Whole-file reads and writes for the tools, which work on host paths
// directly rather than through the engine's data folder.
#pragma once

#include <string>

#include "formats/byte_order.h"

namespace meadowlex {

// Reads the file at path into out; false (out emptied) when it cannot be read.
bool readFileBytes(const std::string& path, Bytes& out);
// Writes bytes to path, replacing the file; false when it cannot be written.
bool writeFileBytes(const std::string& path, const Bytes& bytes);

}  // namespace meadowlex
