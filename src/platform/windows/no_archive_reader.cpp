// This build reads no archives: a board word that names one has one stop
// line that says so.
#include "platform/archive_reader.h"

namespace quillmark {

std::unique_ptr<ArchiveReader> MakeArchiveReader() { return nullptr; }

ArchiveCatalog ReadArchiveBytes(std::span<const std::uint8_t> /*bytes*/,
                                std::span<const ArchiveWant> /*wants*/,
                                const ArchiveLimits& /*limits*/) {
  ArchiveCatalog catalog;
  catalog.failure = "this program reads no archives";
  return catalog;
}

}  // namespace quillmark
