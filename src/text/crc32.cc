#include "text/crc32.h"

#include <zlib.h>

namespace ferrow {

void Crc32::Add(std::string_view bytes) {
  // zlib gives 0 for bytes without an address, as an empty view may be.
  if (bytes.empty()) return;
  // zlib takes the CRC so far and gives it with the bytes added; it works on
  // several bytes at a time.
  value_ = static_cast<std::uint32_t>(crc32_z(
      value_, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

std::uint32_t Crc32Of(std::string_view bytes) {
  Crc32 crc;
  crc.Add(bytes);
  return crc.Value();
}

}  // namespace ferrow
