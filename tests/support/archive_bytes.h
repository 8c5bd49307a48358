// Archives made byte by byte, for formats and systems where no packaged
// tool writes them: LHA level 0 and ZIP, both with their members stored.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quillmark::testing {

// A member: its path inside ("RA\CONFIG.RA" for LHA, "RA/CONFIG.RA" for
// ZIP) and its bytes.
using ArchiveFile = std::pair<std::string, std::vector<std::uint8_t>>;

inline void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
}

// An LHA archive of level-0 headers with the stored method ("-lh0-").
inline std::vector<std::uint8_t> LhaArchive(const std::vector<ArchiveFile>& files) {
  std::vector<std::uint8_t> out;
  for (const auto& [name, data] : files) {
    std::vector<std::uint8_t> header = {'-', 'l', 'h', '0', '-'};
    PutLittleEndian(header, static_cast<std::uint32_t>(data.size()), 4);
    PutLittleEndian(header, static_cast<std::uint32_t>(data.size()), 4);
    PutLittleEndian(header, 0x5A210000, 4);  // 1 Jan 2025, midnight, as DOS dates go
    header.push_back(0x20);                  // the archive attribute
    header.push_back(0);                     // level 0
    header.push_back(static_cast<std::uint8_t>(name.size()));
    header.insert(header.end(), name.begin(), name.end());
    std::uint16_t crc = 0;  // CRC-16 as LHA has it (0xA001, reflected)
    for (const std::uint8_t byte : data) {
      crc ^= byte;
      for (int bit = 0; bit < 8; ++bit) {
        crc = (crc & 1) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                             : static_cast<std::uint16_t>(crc >> 1);
      }
    }
    PutLittleEndian(header, crc, 2);
    std::uint8_t sum = 0;
    for (const std::uint8_t byte : header) {
      sum = static_cast<std::uint8_t>(sum + byte);
    }
    out.push_back(static_cast<std::uint8_t>(header.size()));
    out.push_back(sum);
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), data.begin(), data.end());
  }
  out.push_back(0);  // the end of the archive
  return out;
}

// A ZIP archive with every member stored (method 0).
inline std::vector<std::uint8_t> StoredZipArchive(const std::vector<ArchiveFile>& files) {
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> central;
  for (const auto& [name, data] : files) {
    std::uint32_t crc = 0xFFFFFFFF;  // CRC-32 (0xEDB88320, reflected)
    for (const std::uint8_t byte : data) {
      crc ^= byte;
      for (int bit = 0; bit < 8; ++bit) {
        crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
      }
    }
    crc ^= 0xFFFFFFFF;
    const auto offset = static_cast<std::uint32_t>(out.size());
    const auto size = static_cast<std::uint32_t>(data.size());
    const auto name_size = static_cast<std::uint32_t>(name.size());
    PutLittleEndian(out, 0x04034B50, 4);
    PutLittleEndian(out, 10, 2);  // version needed
    PutLittleEndian(out, 0, 2);   // flags
    PutLittleEndian(out, 0, 2);   // stored
    PutLittleEndian(out, 0x5A210000, 4);
    PutLittleEndian(out, crc, 4);
    PutLittleEndian(out, size, 4);
    PutLittleEndian(out, size, 4);
    PutLittleEndian(out, name_size, 2);
    PutLittleEndian(out, 0, 2);
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), data.begin(), data.end());
    PutLittleEndian(central, 0x02014B50, 4);
    PutLittleEndian(central, 20, 2);  // made by
    PutLittleEndian(central, 10, 2);
    PutLittleEndian(central, 0, 2);
    PutLittleEndian(central, 0, 2);
    PutLittleEndian(central, 0x5A210000, 4);
    PutLittleEndian(central, crc, 4);
    PutLittleEndian(central, size, 4);
    PutLittleEndian(central, size, 4);
    PutLittleEndian(central, name_size, 2);
    PutLittleEndian(central, 0, 2);  // extra
    PutLittleEndian(central, 0, 2);  // comment
    PutLittleEndian(central, 0, 2);  // disk
    PutLittleEndian(central, 0, 2);  // internal attributes
    PutLittleEndian(central, 0, 4);  // external attributes
    PutLittleEndian(central, offset, 4);
    central.insert(central.end(), name.begin(), name.end());
  }
  const auto central_offset = static_cast<std::uint32_t>(out.size());
  out.insert(out.end(), central.begin(), central.end());
  PutLittleEndian(out, 0x06054B50, 4);
  PutLittleEndian(out, 0, 2);
  PutLittleEndian(out, 0, 2);
  PutLittleEndian(out, static_cast<std::uint32_t>(files.size()), 2);
  PutLittleEndian(out, static_cast<std::uint32_t>(files.size()), 2);
  PutLittleEndian(out, static_cast<std::uint32_t>(central.size()), 4);
  PutLittleEndian(out, central_offset, 4);
  PutLittleEndian(out, 0, 2);
  return out;
}

}  // namespace quillmark::testing
