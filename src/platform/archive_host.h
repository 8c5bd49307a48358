// A host that also finds boards inside archive files: a board word that
// names an archive (by its first bytes) is a place to search, and a board
// named "ARCHIVE!/path/inside" has its files served from the archive's
// members in memory. Nothing of an archive is read unless a path names one.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archive_reader.h"
#include "platform/host_wrapper.h"

namespace quillmark {

class ArchiveHost final : public HostWrapper {
 public:
  // `make_reader` gives the reader when the first archive is read (null
  // where archives are not read); `wants` are the board's files and outlive
  // the host. With `walks_into_archives`, a walk enters the archive files it
  // meets.
  using ReaderMaker = std::unique_ptr<ArchiveReader> (*)();
  ArchiveHost(Host& inner, ReaderMaker make_reader, std::span<const ArchiveWant> wants,
              bool walks_into_archives, ArchiveLimits limits = {});

  // Whether any path so far named an archive: until one does, the run needs
  // nothing of this host.
  bool MetArchive() const { return met_archive_; }

  // Whether `system_path` (with its final "\") names an archive, a file or
  // one inside another: a place where boards are searched for.
  bool NamesArchive(std::string_view system_path);

  OpenResult<InputFile> OpenInput(std::string_view dos_path) override;
  std::string BoardPath(std::string_view system_path) override;
  int ProbeDirectory(std::string_view system_path, std::string& reason) override;
  std::vector<FoundPlace> FindBoards(std::string_view shown, std::string_view system_path,
                                     const std::function<bool()>& keep_walking) override;

 private:
  // A path inside an archive: the archive file's path as written, and the
  // path inside it ("/" between parts, "!/" into an archive within).
  struct Inside {
    std::string archive;
    std::string path;
  };
  std::optional<Inside> SplitAtArchive(std::string_view path);
  bool IsArchiveFile(const std::string& path);
  std::shared_ptr<const ArchiveCatalog> CatalogOf(const std::string& archive);
  std::vector<FoundPlace> BoardsInArchive(const std::string& shown, const std::string& archive,
                                          const std::string& below, std::string_view typed,
                                          bool joins);

  ReaderMaker make_reader_;
  std::unique_ptr<ArchiveReader> reader_;
  std::span<const ArchiveWant> wants_;
  bool met_archive_ = false;
  bool walks_into_archives_;
  ArchiveLimits limits_;
  // Files looked at, by path: whether each is an archive; directories are
  // not kept.
  std::map<std::string, bool> archive_files_;
  // The last probe of a directory, which a word's planning asks twice.
  std::string probed_path_;
  int probed_error_ = 0;
  std::string probed_reason_;
  // The catalog of the archive in use: the boards of one archive are run
  // one after the other.
  std::string catalog_archive_;
  std::shared_ptr<const ArchiveCatalog> catalog_;
};

}  // namespace quillmark
