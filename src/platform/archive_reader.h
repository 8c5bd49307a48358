// Boards inside archive files (ZIP, LHA, ISO 9660, tar, 7z, cpio): what one
// pass over an archive finds, read into memory, never unpacked to disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// A board file looked for in every directory of an archive: its name and
// the bytes its records fill, which is all that is unpacked.
struct ArchiveWant {
  std::string_view name;  // "Config.Ra", matched ignoring case
  std::size_t bytes = 0;
};

// The name of the file whose directory makes a board.
inline constexpr std::string_view kBoardFileName = "CONFIG.RA";

// How much one archive may cost: the bytes unpacked in one pass (where the
// archive is a stream, also the members passed over on the way), and how
// deep archives inside it are entered.
struct ArchiveLimits {
  std::uint64_t unpacked_bytes = std::uint64_t{1} << 30;
  int depth = 3;  // the archive itself is 1
};

// Bytes unpacked from a member, never cleared before they are written.
class ArchiveBytes {
 public:
  const std::uint8_t* data() const { return data_.get(); }
  std::size_t size() const { return size_; }
  std::span<const std::uint8_t> view() const { return {data_.get(), size_}; }
  // Room for `count` more bytes at the end, of which Commit keeps those
  // written.
  std::uint8_t* Extend(std::size_t count);
  void Commit(std::size_t count) { size_ += count; }
  void Clear() {
    data_.reset();
    size_ = capacity_ = 0;
  }

 private:
  std::unique_ptr<std::uint8_t[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// A wanted member as the pass found it.
struct ArchiveMember {
  std::string name;                          // its own name, as the archive spells it
  ArchiveBytes bytes;                        // at most the wanted bytes
  std::optional<std::uint64_t> stored_size;  // as the archive's header says
  std::string damage;                        // why it could not be unpacked; empty when it was
};

// Everything one pass over an archive (and the archives inside it) found.
// Paths inside are relative, "/" between their parts, "" for the root; the
// part inside an archive within it follows that archive's path and "!/".
struct ArchiveCatalog {
  std::set<std::string> directories;
  std::set<std::string> boards;  // the directories that hold a CONFIG.RA
  // By directory, "/" and the member's name in upper case.
  std::map<std::string, ArchiveMember> files;
  // Archives inside it that could not be read, by path, with the reason.
  std::vector<std::pair<std::string, std::string>> unreadable;
  // Why the pass ended before the archive did; empty when it reached the end.
  std::string failure;
};

// The key of a member's entry in ArchiveCatalog::files.
std::string ArchiveFileKey(std::string_view directory, std::string_view name);

// Whether the first bytes of a file (up to 32,774, where ISO 9660 puts its
// mark) are those of an archive this program reads: ZIP, LHA, ISO 9660,
// tar, 7z, cpio, or a gzip, bzip2 or xz stream (a compressed tar or cpio).
bool LooksLikeArchive(std::span<const std::uint8_t> head);
// As many first bytes as LooksLikeArchive needs.
inline constexpr std::size_t kArchiveHeadSize = 32774;

// Reads archives. Built where the program can read them; elsewhere
// MakeArchiveReader gives none.
class ArchiveReader {
 public:
  virtual ~ArchiveReader() = default;
  // One pass over the archive file `path` (a host path as the board's files
  // are found); a file that cannot be opened is the catalog's failure.
  virtual ArchiveCatalog ReadFile(std::string_view path, std::span<const ArchiveWant> wants,
                                  const ArchiveLimits& limits) = 0;
};

// The reader of this build, or null where archives are not read.
std::unique_ptr<ArchiveReader> MakeArchiveReader();

// One pass over an archive held in memory (an archive inside another, a
// fuzzer's input), at `depth` (1 for an archive of its own).
ArchiveCatalog ReadArchiveBytes(std::span<const std::uint8_t> bytes,
                                std::span<const ArchiveWant> wants, const ArchiveLimits& limits);

}  // namespace quillmark
