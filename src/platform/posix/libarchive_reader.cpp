// Archive files on a POSIX system: opened as the board's files are, then
// read through libarchive.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/libarchive_pass.h"
#include "platform/posix/dos_path.h"
#include "platform/posix/errno_codes.h"
#include "platform/posix/posix_host.h"

namespace quillmark {
namespace {

constexpr std::size_t kBlockSize = std::size_t{64} * 1024;
constexpr std::string_view kForeignLinkReason =
    "refusing to follow a link that another user owns in a shared directory";

class LibarchiveReader final : public ArchiveReader {
 public:
  ArchiveCatalog ReadFile(std::string_view path, std::span<const ArchiveWant> wants,
                          const ArchiveLimits& limits) override {
    ArchiveCatalog failed;
    const std::optional<std::string> found = ResolveDosPath(path);
    if (!found) {
      failed.failure = "a drive letter has no meaning on this system";
      return failed;
    }
    // The archive is the board word itself: a link is followed as the
    // board's files are, but not another user's link in a shared directory.
    struct stat link {};
    if (::lstat(found->c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
        !MayFollowLink(link, found->substr(0, found->rfind('/') + 1))) {
      failed.failure = kForeignLinkReason;
      return failed;
    }
    const int descriptor = ::open(found->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
      failed.failure = ErrnoText(errno);
      return failed;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(descriptor);
      failed.failure = "not a regular file";
      return failed;
    }
    const ArchiveReading reader;
    if (reader.get() == nullptr ||
        archive_read_open_fd(reader.get(), descriptor, kBlockSize) != ARCHIVE_OK) {
      failed.failure = reader.get() != nullptr ? ArchiveReasonOf(reader.get()) : "out of memory";
      ::close(descriptor);
      return failed;
    }
    ArchiveCatalog catalog = ReadOpened(reader.get(), wants, limits);
    ::close(descriptor);
    return catalog;
  }
};

}  // namespace

std::unique_ptr<ArchiveReader> MakeArchiveReader() { return std::make_unique<LibarchiveReader>(); }

}  // namespace quillmark
