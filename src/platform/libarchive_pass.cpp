// Archives read through libarchive, the same on every system: one pass over
// the members, keeping the wanted board files (as many bytes as their
// records fill) and entering the archives inside to the depth the limits
// allow.
#if defined(QUILLMARK_READS_ARCHIVES)
#include "platform/libarchive_pass.h"

#include <archive_entry.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quillmark {
namespace {
constexpr std::size_t kBlockSize = std::size_t{64} * 1024;

// The shared state of one pass, archives inside it included.
struct Pass {
  std::span<const ArchiveWant> wants;
  const ArchiveLimits& limits;
  ArchiveCatalog& catalog;
  std::uint64_t unpacked = 0;
  bool capped = false;
};

std::string ReasonOf(archive* a) {
  const char* text = archive_error_string(a);
  return text != nullptr && *text != '\0' ? std::string(text) : std::string("damaged archive");
}

std::string CapReason(const ArchiveLimits& limits) {
  const std::uint64_t mib = limits.unpacked_bytes >> 20;
  return mib >= 1024 && mib % 1024 == 0
             ? "stopped after unpacking " + std::to_string(mib / 1024) +
                   " GiB, the most one archive may unpack"
             : "stopped after unpacking " + std::to_string(limits.unpacked_bytes) +
                   " bytes, the most one archive may unpack";
}

// Counts `count` bytes unpacked; whether the pass may go on.
bool Count(Pass& pass, std::uint64_t count) {
  pass.unpacked += count;
  if (pass.unpacked > pass.limits.unpacked_bytes) {
    pass.capped = true;
    return false;
  }
  return true;
}

// The member's path made relative, "." and empty parts dropped; nothing for
// a path that climbs out with "..". A backslash separates parts too, as DOS
// archivers wrote them and as a board's path is read.
std::optional<std::string> RelativeMemberPath(std::string_view raw) {
  std::string path;
  std::size_t at = 0;
  while (at <= raw.size()) {
    std::size_t end = raw.find_first_of("/\\", at);
    if (end == std::string_view::npos) {
      end = raw.size();
    }
    const std::string_view part = raw.substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == ".") {
      continue;
    }
    if (part == "..") {
      return std::nullopt;
    }
    if (!path.empty()) {
      path += '/';
    }
    path += part;
  }
  return path;
}

void AddDirectories(ArchiveCatalog& catalog, const std::string& prefix, std::string_view path) {
  // The root of an archive inside is its path and "!/".
  catalog.directories.insert(prefix);
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at == path.size() || path[at] == '/') {
      catalog.directories.insert(prefix + std::string(path.substr(0, at)));
    }
  }
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether `name` is `other` ignoring ASCII case.
bool NamedIgnoringCase(std::string_view name, std::string_view other) {
  if (name.size() != other.size()) {
    return false;
  }
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (Upper(name[i]) != Upper(other[i])) {
      return false;
    }
  }
  return true;
}

const ArchiveWant* WantOf(std::span<const ArchiveWant> wants, std::string_view name) {
  const auto want = std::find_if(wants.begin(), wants.end(), [&](const ArchiveWant& candidate) {
    return NamedIgnoringCase(name, candidate.name);
  });
  return want == wants.end() ? nullptr : &*want;
}

// Appends up to `count` bytes of the current member to `bytes`, room made
// for `first` of them at once (the member's size where it is known).
// Returns ARCHIVE_OK (also at the member's end), or libarchive's failure.
int ReadInto(archive* a, Pass& pass, std::uint64_t count, ArchiveBytes& bytes,
             std::uint64_t first = kBlockSize) {
  std::uint64_t room = std::max<std::uint64_t>(std::min(count, first), 1);
  while (count > 0) {
    const auto step = static_cast<std::size_t>(std::min(count, room));
    const la_ssize_t got = archive_read_data(a, bytes.Extend(step), step);
    if (got < 0) {
      return static_cast<int>(got);
    }
    bytes.Commit(static_cast<std::size_t>(got));
    if (got == 0) {
      break;
    }
    count -= static_cast<std::uint64_t>(got);
    room = kBlockSize;
    if (!Count(pass, static_cast<std::uint64_t>(got))) {
      break;
    }
  }
  return ARCHIVE_OK;
}

// Passes over the rest of the current member. A stream unpacks what it
// passes over, so that counts; a seekable archive moves past it.
int PassOver(archive* a, Pass& pass, bool stream) {
  if (!stream) {
    return archive_read_data_skip(a);
  }
  const void* block = nullptr;
  std::size_t size = 0;
  la_int64_t offset = 0;
  for (;;) {
    const int status = archive_read_data_block(a, &block, &size, &offset);
    if (status == ARCHIVE_EOF) {
      return ARCHIVE_OK;
    }
    if (status < ARCHIVE_WARN) {
      return status;
    }
    if (!Count(pass, size)) {
      return ARCHIVE_OK;
    }
  }
}

void ReadMembers(archive* a, Pass& pass, const std::string& prefix, int depth);

// The archive inside the current member, whose first bytes are `bytes`.
void EnterInnerArchive(archive* a, Pass& pass, const std::string& path, ArchiveBytes& bytes,
                       int depth) {
  if (const int status = ReadInto(a, pass, pass.limits.unpacked_bytes, bytes);
      status < ARCHIVE_WARN) {
    pass.catalog.unreadable.emplace_back(path, ReasonOf(a));
    return;
  }
  if (pass.capped) {
    return;
  }
  const ArchiveReading inner;
  if (inner.get() == nullptr ||
      archive_read_open_memory(inner.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
    pass.catalog.unreadable.emplace_back(path,
                                         inner.get() ? ReasonOf(inner.get()) : "out of memory");
    return;
  }
  const std::size_t unreadable_before = pass.catalog.unreadable.size();
  const std::string failure_before = std::move(pass.catalog.failure);
  pass.catalog.failure.clear();
  ReadMembers(inner.get(), pass, path + "!/", depth + 1);
  if (!pass.catalog.failure.empty() && !pass.capped) {
    pass.catalog.unreadable.insert(
        pass.catalog.unreadable.begin() + static_cast<std::ptrdiff_t>(unreadable_before),
        {path, std::move(pass.catalog.failure)});
  }
  pass.catalog.failure = failure_before;
}

void ReadMembers(archive* a, Pass& pass, const std::string& prefix, int depth) {
  archive_entry* entry = nullptr;
  bool first = true;
  for (;;) {
    const int status = archive_read_next_header(a, &entry);
    if (status == ARCHIVE_EOF) {
      if (first) {
        AddDirectories(pass.catalog, prefix, {});
      }
      return;
    }
    if (status < ARCHIVE_WARN) {
      pass.catalog.failure = ReasonOf(a);
      return;
    }
    if (first) {
      AddDirectories(pass.catalog, prefix, {});
      first = false;
    }
    // A compressed tar or cpio, and 7z's solid blocks, are unpacked to pass
    // over a member.
    const bool stream = archive_filter_count(a) > 1 ||
                        (archive_format(a) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_7ZIP;
    const char* raw = archive_entry_pathname(entry);
    const std::optional<std::string> path = RelativeMemberPath(raw != nullptr ? raw : "");
    const mode_t type = archive_entry_filetype(entry);
    int passed = ARCHIVE_OK;
    if (path && !path->empty() && type == AE_IFDIR) {
      AddDirectories(pass.catalog, prefix, *path);
    } else if (path && !path->empty() && type == AE_IFREG) {
      const std::size_t slash = path->rfind('/');
      const std::string directory =
          prefix + (slash == std::string::npos ? std::string() : path->substr(0, slash));
      const std::string name = slash == std::string::npos ? *path : path->substr(slash + 1);
      AddDirectories(pass.catalog, prefix,
                     slash == std::string::npos ? std::string_view()
                                                : std::string_view(*path).substr(0, slash));
      if (const ArchiveWant* want = WantOf(pass.wants, name)) {
        const std::string key = ArchiveFileKey(directory, name);
        if (!pass.catalog.files.contains(key)) {
          ArchiveMember member;
          member.name = name;
          if (archive_entry_size_is_set(entry) != 0) {
            member.stored_size = static_cast<std::uint64_t>(archive_entry_size(entry));
          }
          if (ReadInto(a, pass, want->bytes, member.bytes,
                       member.stored_size.value_or(want->bytes)) < ARCHIVE_WARN) {
            member.damage = ReasonOf(a);
            member.bytes.Clear();
          }
          if (NamedIgnoringCase(want->name, kBoardFileName)) {
            pass.catalog.boards.insert(directory);
          }
          pass.catalog.files.emplace(key, std::move(member));
        }
      } else if (depth < pass.limits.depth) {
        ArchiveBytes head;
        const std::uint64_t size = archive_entry_size_is_set(entry) != 0
                                       ? static_cast<std::uint64_t>(archive_entry_size(entry))
                                       : kArchiveHeadSize;
        if (ReadInto(a, pass, kArchiveHeadSize, head, size) >= ARCHIVE_WARN && !pass.capped &&
            LooksLikeArchive(head.view())) {
          EnterInnerArchive(a, pass, prefix + *path, head, depth);
        }
      }
    }
    if (!pass.capped) {
      passed = PassOver(a, pass, stream);
    }
    if (pass.capped) {
      pass.catalog.failure = CapReason(pass.limits);
      return;
    }
    if (passed < ARCHIVE_WARN) {
      pass.catalog.failure = ReasonOf(a);
      return;
    }
  }
}

// Boards of an archive with no board directory but its wanted files kept:
// those of a directory without a CONFIG.RA are dropped.
void DropNonBoardFiles(ArchiveCatalog& catalog) {
  std::erase_if(catalog.files, [&](const auto& file) {
    return !catalog.boards.contains(file.first.substr(0, file.first.rfind('/')));
  });
}

}  // namespace

ArchiveReading::ArchiveReading() : archive_(archive_read_new()) {
  if (archive_ == nullptr) {
    return;
  }
  archive_read_support_format_zip(archive_);
  archive_read_support_format_lha(archive_);
  archive_read_support_format_iso9660(archive_);
  archive_read_support_format_tar(archive_);
  archive_read_support_format_7zip(archive_);
  archive_read_support_format_cpio(archive_);
  archive_read_support_filter_gzip(archive_);
#if !defined(_WIN32)
  // The Windows build has zlib alone: without their libraries libarchive
  // would run an outside program for these.
  archive_read_support_filter_bzip2(archive_);
  archive_read_support_filter_xz(archive_);
#endif
}

ArchiveReading::~ArchiveReading() {
  if (archive_ != nullptr) {
    archive_read_free(archive_);
  }
}

std::string ArchiveReasonOf(archive* a) { return ReasonOf(a); }

ArchiveCatalog ReadOpened(archive* a, std::span<const ArchiveWant> wants,
                          const ArchiveLimits& limits) {
  ArchiveCatalog catalog;
  Pass pass{wants, limits, catalog};
  ReadMembers(a, pass, {}, 1);
  DropNonBoardFiles(catalog);
  return catalog;
}

ArchiveCatalog ReadArchiveBytes(std::span<const std::uint8_t> bytes,
                                std::span<const ArchiveWant> wants, const ArchiveLimits& limits) {
  const ArchiveReading reader;
  if (reader.get() == nullptr ||
      archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
    ArchiveCatalog failed;
    failed.failure = reader.get() != nullptr ? ReasonOf(reader.get()) : "out of memory";
    return failed;
  }
  return ReadOpened(reader.get(), wants, limits);
}

}  // namespace quillmark
#endif
