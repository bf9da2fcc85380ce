#include "testing/existence_checks.h"

#include "platform/names.h"

namespace ferrow {

bool FileExists(Files& files, std::string_view name) {
  const DosPath resolved = files.Resolve(name, NameUse::kFile);
  return resolved.exists && !resolved.finalPart.empty() &&
         resolved.target.isRegular;
}

bool DirectoryExists(Files& files, std::string_view name) {
  const DosPath resolved = files.Resolve(name, NameUse::kDirectory);
  return resolved.exists && resolved.target.isDirectory;
}

bool NameExists(Files& files, std::string_view name) {
  return files.Resolve(name, NameUse::kFile).exists;
}

}  // namespace ferrow
