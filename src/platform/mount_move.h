// Moving a file onto another mount of the same drive, where the host cannot
// rename it: copy, flush, rename into place, then delete the source.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "os/entry_file.h"
#include "os/file_system.h"
#include "platform/held_directory.h"

namespace ferrow {

// The hidden name beside the target that the copy is written under:
// ".ferrow-move-" and the target's name.
std::string MoveCopyName(const std::string& target);

// A CRC-32 the copy takes of the bytes as it copies them, to be held against
// the one a ticket claims: the file is then read once, not once for its check
// and again for its copy.
struct CopyCrc {
  std::uint32_t claimed = 0;
  // The CRC-32 of every byte copied, once the copy has read them all.
  std::optional<std::uint32_t> taken;
};

// Whether the move may put the file in the place of one under its new name.
enum class MoveOnto { kFreeName, kReplacing };

// The copy is read from source, the file the entry from held when it was
// opened, and written under MoveCopyName(to), replacing whatever a killed
// run left there; it is complete, on the disk and renamed to its new name
// before from goes, so an interruption never loses the file. Nothing is
// placed when the source has changed meanwhile: 249 when its size or date
// moved during the copy (still being written), 250 when from no longer
// names it. Raises 58 when the target name is taken (unless replacing, when
// the copy takes the old file's place in one step), and the host errors of
// the copy; every failure before the copy has its new name removes it. Each
// error has the detail "cannot move <what>: <reason>", what naming both
// files. With crc, the copy takes the CRC-32 of the bytes it copies into
// crc->taken; when it is not crc->claimed, the copy goes, from stays, and
// 251 is raised with the reason "CRC differs from the ticket's".
void MoveAcrossMounts(FileSystem& system, const EntryFile& source,
                      HeldDirectory& fromDirectory, const std::string& from,
                      HeldDirectory& toDirectory, const std::string& to,
                      const std::string& what,
                      MoveOnto onto = MoveOnto::kFreeName,
                      CopyCrc* crc = nullptr);

}  // namespace ferrow
