// PublishedFile: a file the run writes whole, made under a hidden name beside
// its own and renamed over that name when it is closed, so that whatever
// stands at the name meanwhile (an older file, a link, a pipe) is replaced in
// one step and never opened.
#pragma once

#include <memory>
#include <string>

#include "os/file_system.h"
#include "os/host_file.h"
#include "platform/names.h"

namespace ferrow {

// The hidden name a file is written under: ".ferrow-new-" and its name.
std::string PublishingName(const std::string& finalPart);

// Creates name in the directory of file as a new file, write only, never
// through a link and never waiting on a pipe or a device; an entry that a
// killed run left under it is removed first. The file is named by file's
// names in details. Raises the errors of removing and creating, with the
// detail "cannot open <name> (<host path>): <reason>".
std::unique_ptr<HostFile> CreateNewFile(FileSystem& system, const DosPath& file,
                                        const std::string& name);
// Creates the file's hidden name as a new file in the file's directory, never
// through a link and never waiting on a pipe or a device; one that a killed
// run left is removed first. Writing goes to it; Close closes it and renames
// it over the file's name (raising the errors of closing and renaming, with
// the detail "cannot publish <name> (<host path>): <reason>"). A file let go
// without Close is removed, and the name keeps what it held. Raises the
// errors of creating, with the detail "cannot open <name> (<host path>):
// <reason>".
std::unique_ptr<HostFile> CreatePublished(FileSystem& system,
                                          const DosPath& file);

}  // namespace ferrow
