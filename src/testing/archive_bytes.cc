#include "testing/archive_bytes.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace ferrow {

namespace {

la_ssize_t WriteToString(struct archive*, void* data, const void* bytes,
                         size_t length) {
  static_cast<std::string*>(data)->append(static_cast<const char*>(bytes),
                                          length);
  return static_cast<la_ssize_t>(length);
}

void Require(int result) {
  if (result != ARCHIVE_OK) std::abort();
}

std::string Written(ArchiveKind kind,
                    const std::vector<ArchiveMember>& members) {
  std::string out;
  std::unique_ptr<struct archive, int (*)(struct archive*)> archive(
      archive_write_new(), archive_write_free);
  struct archive* a = archive.get();
  Require(kind == ArchiveKind::kZip ? archive_write_set_format_zip(a)
                                    : archive_write_set_format_7zip(a));
  Require(archive_write_set_bytes_per_block(a, 0));
  Require(archive_write_open(a, &out, nullptr, WriteToString, nullptr));
  for (const ArchiveMember& member : members) {
    std::unique_ptr<struct archive_entry, void (*)(struct archive_entry*)>
        entry(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname(entry.get(), member.name.c_str());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_size(entry.get(),
                           static_cast<la_int64_t>(member.bytes.size()));
    archive_entry_set_mtime(entry.get(), 946684800, 0);
    Require(archive_write_header(a, entry.get()));
    if (archive_write_data(a, member.bytes.data(), member.bytes.size()) !=
        static_cast<la_ssize_t>(member.bytes.size())) {
      std::abort();
    }
  }
  Require(archive_write_close(a));
  return out;
}

// The CRC-16 an LZH member carries (polynomial 0xA001, reflected, from 0).
std::uint16_t Crc16(const std::string& bytes) {
  std::uint16_t crc = 0;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 1) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                           : static_cast<std::uint16_t>(crc >> 1);
    }
  }
  return crc;
}

void PutLittle(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

// One stored member behind a level 0 header: size, checksum, method, sizes,
// DOS time, attribute, level, name and CRC-16.
std::string LzhMember(const ArchiveMember& member) {
  std::string header = "-lh0-";
  PutLittle(header, static_cast<std::uint32_t>(member.bytes.size()), 4);
  PutLittle(header, static_cast<std::uint32_t>(member.bytes.size()), 4);
  PutLittle(header, 0x0000, 2);  // 00:00:00
  PutLittle(header, 0x2821, 2);  // 2000-01-01
  header += '\x20';
  header += '\x00';
  header += static_cast<char>(member.name.size());
  header += member.name;
  PutLittle(header, Crc16(member.bytes), 2);
  unsigned sum = 0;
  for (const char c : header) sum += static_cast<unsigned char>(c);
  std::string out;
  out += static_cast<char>(header.size());
  out += static_cast<char>(sum & 0xFF);
  return out + header + member.bytes;
}

}  // namespace

std::string MakeArchive(ArchiveKind kind,
                        const std::vector<ArchiveMember>& members) {
  if (kind != ArchiveKind::kLzh) return Written(kind, members);
  std::string out;
  for (const ArchiveMember& member : members) out += LzhMember(member);
  return out + '\0';
}

}  // namespace ferrow
