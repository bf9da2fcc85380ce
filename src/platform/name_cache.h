// The folded-name cache: the entries of recent host directories by folded
// spelling, so finding a name in any case lists a directory only when changed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ferrow {

// The name with A to Z made a to z; other bytes unchanged.
std::string FoldName(std::string_view name);

// The stored spelling of an entry of hostDirectory whose name folds equal to
// name (the first in byte order when several do), or nothing. Lists the
// directory again when its modification time or identity changed since the
// last listing. Raises nothing: a directory that cannot be listed has no
// entries.
std::optional<std::string> FindFoldedEntry(const std::string& hostDirectory,
                                           std::string_view name);

// The system's own changes to a directory: they keep a cached listing and its
// stored modification time current, so the change costs no new listing.
void NoteEntryAdded(const std::string& hostDirectory, const std::string& name);
void NoteEntryRemoved(const std::string& hostDirectory,
                      const std::string& name);

// How many directory listings the cache has made so far.
long NameCacheListings();

}  // namespace ferrow
