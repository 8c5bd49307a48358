// Archive files on Windows: opened as the board's files are, then read
// through libarchive where the build has it (cross-built with zlib alone);
// a build without it reads none, and says so.
#include "platform/archive_reader.h"

#if defined(QUILLMARK_READS_ARCHIVES)
#include <array>
#include <cerrno>
#include <memory>
#include <string>

#include "platform/libarchive_pass.h"
#include "platform/windows/windows_files.h"
#endif

namespace quillmark {

#if defined(QUILLMARK_READS_ARCHIVES)
namespace {

constexpr std::size_t kBlockSize = std::size_t{64} * 1024;

// The archive file, handed to libarchive a block at a time.
struct Source {
  InputFile& file;
  std::unique_ptr<std::uint8_t[]> block =
      std::make_unique_for_overwrite<std::uint8_t[]>(kBlockSize);
  bool ended = false;
};

la_ssize_t ReadBlock(archive* a, void* data, const void** buffer) {
  Source& source = *static_cast<Source*>(data);
  if (source.ended) {
    return 0;
  }
  const std::uint64_t before = source.file.BytesRead();
  const int error = source.file.ReadRecord({source.block.get(), kBlockSize});
  if (error != io_error::None && error != io_error::ShortRead) {
    const std::string reason = source.file.LastErrorText();
    archive_set_error(a, EIO, "%s", reason.empty() ? "read error" : reason.c_str());
    return -1;
  }
  source.ended = error == io_error::ShortRead;
  *buffer = source.block.get();
  return static_cast<la_ssize_t>(source.file.BytesRead() - before);
}

// What this build cannot unpack, told by the file's first bytes.
std::string UnreadCompression(const std::uint8_t* head, std::size_t size) {
  if (size >= 3 && head[0] == 'B' && head[1] == 'Z' && head[2] == 'h') {
    return "bzip2-compressed archives are not read by the Windows program";
  }
  if (size >= 6 && head[0] == 0xFD && head[1] == '7' && head[2] == 'z' && head[3] == 'X' &&
      head[4] == 'Z' && head[5] == 0) {
    return "xz-compressed archives are not read by the Windows program";
  }
  return {};
}

class WindowsArchiveReader final : public ArchiveReader {
 public:
  ArchiveCatalog ReadFile(std::string_view path, std::span<const ArchiveWant> wants,
                          const ArchiveLimits& limits) override {
    OpenResult<InputFile> opened = OpenWindowsInput(path);
    if (opened.file == nullptr) {
      ArchiveCatalog failed;
      failed.failure = opened.reason.empty() ? std::string("cannot be opened") : opened.reason;
      return failed;
    }
    Source source{*opened.file};
    const ArchiveReading reader;
    ArchiveCatalog catalog;
    if (reader.get() == nullptr) {
      catalog.failure = "out of memory";
    } else if (archive_read_open(reader.get(), &source, nullptr, &ReadBlock, nullptr) !=
               ARCHIVE_OK) {
      catalog.failure = ArchiveReasonOf(reader.get());
    } else {
      catalog = ReadOpened(reader.get(), wants, limits);
    }
    if (!catalog.failure.empty() && catalog.boards.empty()) {
      // What libarchive could not take may be a compression this build
      // lacks: its first bytes tell.
      if (OpenResult<InputFile> again = OpenWindowsInput(path); again.file != nullptr) {
        std::array<std::uint8_t, 6> head{};
        again.file->ReadRecord(head);
        if (std::string unread =
                UnreadCompression(head.data(), static_cast<std::size_t>(again.file->BytesRead()));
            !unread.empty()) {
          catalog.failure = std::move(unread);
        }
        again.file->Close();
      }
    }
    opened.file->Close();
    return catalog;
  }
};

}  // namespace

std::unique_ptr<ArchiveReader> MakeArchiveReader() {
  return std::make_unique<WindowsArchiveReader>();
}
#else
std::unique_ptr<ArchiveReader> MakeArchiveReader() { return nullptr; }

ArchiveCatalog ReadArchiveBytes(std::span<const std::uint8_t> /*bytes*/,
                                std::span<const ArchiveWant> /*wants*/,
                                const ArchiveLimits& /*limits*/) {
  ArchiveCatalog catalog;
  catalog.failure = "this program reads no archives";
  return catalog;
}
#endif

}  // namespace quillmark
