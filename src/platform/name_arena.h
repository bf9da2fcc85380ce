// NameArena: file names kept one after another in one block of bytes, each
// found again by the offset that storing it gave, so that a directory of a
// million names costs its bytes and not a million allocations.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ferrow {

class NameArena {
 public:
  using Offset = std::uint32_t;

  // The longest name a host directory holds, in bytes.
  static constexpr std::size_t kLongestName = 255;

  // Stores a name of at most kLongestName bytes and gives its offset. Throws
  // std::length_error for a longer name and std::bad_alloc once the arena
  // would pass 4 GiB.
  Offset Add(std::string_view name);
  // The name stored at an offset that Add gave.
  std::string_view At(Offset offset) const {
    const char* record = bytes_.data() + offset;
    return std::string_view(record + 1, static_cast<unsigned char>(*record));
  }
  // The bytes the names take, their lengths included.
  std::size_t size() const { return bytes_.size(); }
  // Forgets every name and gives the memory back.
  void Clear() { std::vector<char>().swap(bytes_); }
  void swap(NameArena& other) { bytes_.swap(other.bytes_); }

 private:
  // Each name is a length byte followed by the name's bytes.
  std::vector<char> bytes_;
};

}  // namespace ferrow
