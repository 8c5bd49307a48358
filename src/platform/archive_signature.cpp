/*
 * Recognises archives by marks at fixed offsets in a file's first bytes, and holds the growing
 * byte buffer and the file key that a catalog is built with. The buffer is filled by an Extend, a
 * write into the room it gives, and a Commit of the bytes written.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/archive_reader.h"

namespace quillmark {
namespace {

// The size is checked first, so a head too short for a mark simply does not match.
bool HasAt(std::span<const std::uint8_t> head, std::size_t at, std::string_view mark) {
  return head.size() >= at + mark.size() &&
         std::equal(mark.begin(), mark.end(), head.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

}  // namespace

std::uint8_t* ArchiveBytes::Extend(std::size_t count) {
  if (capacity_ - size_ < count) {
    // Doubling keeps the copying small over many calls: with 900 of 1000 bytes used, asking for
    // 200 gives 2000. Growing moves the bytes, so earlier pointers into them end here.
    const std::size_t capacity = std::max(size_ + count, capacity_ * 2);
    auto grown = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    if (size_ > 0) {
      std::copy_n(data_.get(), size_, grown.get());
    }
    data_ = std::move(grown);
    capacity_ = capacity;
  }
  return data_.get() + size_;
}

// Only the name is folded, so the directory must be given as the catalog spells it: "RA" and
// "Config.Ra" give "RA/CONFIG.RA".
std::string ArchiveFileKey(std::string_view directory, std::string_view name) {
  std::string key(directory);
  key += '/';
  for (const char c : name) {
    key += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return key;
}

bool LooksLikeArchive(std::span<const std::uint8_t> head) {
  using namespace std::string_view_literals;
  // An LHA header: its method ("-lh5-", "-lz4-") follows the header's size
  // and checksum bytes.
  const bool lha = head.size() >= 7 && head[2] == '-' && head[3] == 'l' &&
                   (head[4] == 'h' || head[4] == 'z') && head[6] == '-';
  const bool binary_cpio = head.size() >= 2 && ((head[0] == 0xC7 && head[1] == 0x71) ||
                                                (head[0] == 0x71 && head[1] == 0xC7));
  // The marks are string views with their lengths because one ends in a zero byte, which a plain C
  // string would lose.
  return HasAt(head, 0, "PK\x03\x04"sv) || HasAt(head, 0, "PK\x05\x06"sv) ||
         HasAt(head, 0, "7z\xBC\xAF\x27\x1C"sv) || HasAt(head, 0, "\x1F\x8B"sv) ||
         HasAt(head, 0, "BZh"sv) ||
         HasAt(head, 0,
               "\xFD"
               "7zXZ\x00"sv) ||
         HasAt(head, 0, "07070"sv) || HasAt(head, 257, "ustar"sv) ||
         HasAt(head, 32769, "CD001"sv) || lha || binary_cpio;
}

}  // namespace quillmark
