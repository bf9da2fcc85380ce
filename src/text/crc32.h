// CRC-32 as zip and PNG compute it: the reflected polynomial 0xEDB88320, an
// initial value and a final xor of 0xFFFFFFFF.
#pragma once

#include <cstdint>
#include <string_view>

namespace ferrow {

// A CRC-32 taken over bytes given in pieces, so that a file can be read in
// chunks of any size.
class Crc32 {
 public:
  // Takes the next bytes in.
  void Add(std::string_view bytes);
  // The CRC-32 of every byte taken in so far; 0 for none.
  std::uint32_t Value() const { return value_; }

 private:
  std::uint32_t value_ = 0;
};

// The CRC-32 of bytes taken in one piece.
std::uint32_t Crc32Of(std::string_view bytes);

}  // namespace ferrow
