/*
 * Appends names to the arena's byte block, refusing those whose length or offset would not fit.
 */
#include "platform/name_arena.h"

#include <limits>
#include <new>
#include <stdexcept>

namespace ferrow {

NameArena::Offset NameArena::Add(std::string_view name) {
  if (name.size() > kLongestName) {
    throw std::length_error("a file name longer than 255 bytes");
  }
  const std::size_t offset = bytes_.size();
  if (offset + 1 + name.size() > std::numeric_limits<Offset>::max()) {
    throw std::bad_alloc();
  }
  // A length above 127 may become a negative char; At reads it back as unsigned.
  bytes_.push_back(static_cast<char>(name.size()));
  bytes_.insert(bytes_.end(), name.begin(), name.end());
  return static_cast<Offset>(offset);
}

}  // namespace ferrow
