/*
 * Encodes a .tsa sound archive in one pass after validation. The member count and every name are
 * checked and the payload is summed in 64 bits first, so each directory offset, a running sum of
 * earlier member sizes, fits its 32-bit field.
 */
#include "formats/tsa_writer.h"

#include <algorithm>
#include <cstdint>

namespace meadowlex {

bool isArchiveName(const std::string& name) {
  if (name.empty() || name.size() > kTsaMaxNameLength) return false;
  // These two names pass the character test below, so they are refused by name.
  if (name == "." || name == "..") return false;
  // Only bytes above space and below DEL are allowed, so spaces and control characters fail as
  // well as both slashes.
  return std::all_of(name.begin(), name.end(), [](char c) { return c > 0x20 && c < 0x7F && c != '/' && c != '\\'; });
}

bool writeSoundArchive(const std::vector<ArchiveMember>& members, Bytes& out) {
  out.clear();
  if (members.size() > kTsaMaxMembers) return false;
  uint64_t total = 0;
  for (const ArchiveMember& member : members) {
    if (!isArchiveName(member.name)) return false;
    total += member.bytes.size();
  }
  if (total > UINT32_MAX) return false;
  appendBe32(out, static_cast<uint32_t>(members.size()));
  uint32_t offset = 0;
  for (const ArchiveMember& member : members) {
    appendBe32(out, static_cast<uint32_t>(member.bytes.size()));
    appendBe32(out, offset);
    out.insert(out.end(), member.name.begin(), member.name.end());
    out.push_back(0);
    offset += static_cast<uint32_t>(member.bytes.size());
  }
  for (const ArchiveMember& member : members) out.insert(out.end(), member.bytes.begin(), member.bytes.end());
  return true;
}

}  // namespace meadowlex
