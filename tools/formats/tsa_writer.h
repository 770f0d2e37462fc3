// Writer of ".tsa" sound archives: a big-endian member count, a directory of
// (size, offset, NUL-terminated name) entries, then the members back to back
// with offsets counted from the start of that data area. The game's reader
// keeps at most 200 members with names of at most 63 characters, so the
// writer refuses anything beyond that.
#pragma once

#include <string>
#include <vector>

#include "formats/byte_order.h"

namespace meadowlex {

constexpr size_t kTsaMaxMembers = 200;
constexpr size_t kTsaMaxNameLength = 63;

struct ArchiveMember {
  std::string name;
  Bytes bytes;
};

// True when name is 1 to 63 printable ASCII characters without a path
// separator (so an extracted member never lands outside its folder).
bool isArchiveName(const std::string& name);
// Encodes members in the given order into out; false (out empty) when there
// are more than 200, a name is not an archive name, or the archive would not
// fit 32-bit sizes.
bool writeSoundArchive(const std::vector<ArchiveMember>& members, Bytes& out);

}  // namespace meadowlex
