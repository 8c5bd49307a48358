// The pass over an archive that libarchive has open, shared by every
// system's archive reader.
#pragma once

#include <archive.h>

#include <span>
#include <string>

#include "platform/archive_reader.h"

namespace quillmark {

// libarchive's reader with the formats and filters this program reads,
// freed when it goes.
class ArchiveReading {
 public:
  ArchiveReading();
  ~ArchiveReading();
  ArchiveReading(const ArchiveReading&) = delete;
  ArchiveReading& operator=(const ArchiveReading&) = delete;
  archive* get() const { return archive_; }

 private:
  archive* archive_;
};

// libarchive's words for its last failure.
std::string ArchiveReasonOf(archive* a);

// One pass over the archive open as `a`.
ArchiveCatalog ReadOpened(archive* a, std::span<const ArchiveWant> wants,
                          const ArchiveLimits& limits);

}  // namespace quillmark
