// The process's working directory: entered before a run as the shell's cd
// would, so that everything after it starts from there, and read, in its
// real form, when the drives are mapped onto host directories.
#pragma once

#include <optional>
#include <string>

namespace ferrow {

// Makes the host directory path (absolute, or relative to the working
// directory) the working directory. Gives the empty text when it did, else
// the system's reason, such as "No such file or directory". Raises nothing:
// it runs before a run exists.
std::string EnterWorkingDirectory(const std::string& path);
// The working directory's absolute host path, such as "/srv/bbs"; nothing
// when the host cannot tell it (it was removed, or its path is too long).
std::optional<std::string> WorkingDirectory();
// The absolute host path of path with every link and every . and .. part
// resolved; nothing when path does not lead to an entry.
std::optional<std::string> RealPath(const std::string& path);

}  // namespace ferrow
