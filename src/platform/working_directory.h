// The process's working directory, changed before a run as the shell's cd
// would: everything after it starts from there.
#pragma once

#include <string>

namespace ferrow {

// Makes the host directory path (absolute, or relative to the working
// directory) the working directory. Gives the empty text when it did, else
// the system's reason, such as "No such file or directory". Raises nothing:
// it runs before a run exists.
std::string EnterWorkingDirectory(const std::string& path);

}  // namespace ferrow
