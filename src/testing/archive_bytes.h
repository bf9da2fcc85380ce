// Archives made in memory for tests: ZIP and 7-Zip written by the archive
// library, LZH (level 0 headers, stored members) built byte by byte, since
// the library reads that format but does not write it.
#pragma once

#include <string>
#include <vector>

namespace ferrow {

struct ArchiveMember {
  std::string name;
  std::string bytes;
};

enum class ArchiveKind { kZip, kSevenZip, kLzh };

// The archive of the members, in their order; ZIP members deflated.
std::string MakeArchive(ArchiveKind kind,
                        const std::vector<ArchiveMember>& members);

}  // namespace ferrow
