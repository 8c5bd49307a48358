/*
 * Serves boards from inside archives and passes other paths to the wrapped host. A path is first
 * split at the "!/" that follows a real archive file; the part after it is looked up in that
 * archive's catalog, which one pass of the reader fills and which stays in memory until another
 * archive is asked for. Opening, probing and searching all go through this split and the same
 * catalog. Results of looking at files are remembered by path, and the last directory probe is
 * kept for one repeat.
 */
#include "platform/archive_host.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quillmark {
namespace {

constexpr std::string_view kNoSuchFile = "No such file or directory";
constexpr std::string_view kNoArchives =
    "this program reads no archives (built without libarchive)";

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Folds ASCII letters only; other bytes must be equal.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Upper(x) == Upper(y); });
}

// "\" as "/", and the final "\" of a system path dropped.
std::string Slashed(std::string_view path) {
  std::string text(path);
  // Only one final "\" goes, before the replacement, so a final "/" that was written as such
  // stays.
  if (!text.empty() && text.back() == '\\') {
    text.pop_back();
  }
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// A path inside an archive with its empty and "." parts dropped.
std::string NormalisedInside(std::string_view path) {
  std::string normal;
  std::size_t at = 0;
  // The bound includes path.size(), where the part is empty and skipped, so an empty path or a
  // final "/" ends the loop cleanly. "a//./b/" becomes "a/b", and "in.lha!/" becomes "in.lha!",
  // whose "/" FindDirectory puts back.
  while (at <= path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string_view::npos) {
      end = path.size();
    }
    const std::string_view part = path.substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == ".") {
      continue;
    }
    if (!normal.empty()) {
      normal += '/';
    }
    normal += part;
  }
  return normal;
}

// The catalog's directory that `path` names: as written, ignoring case, and
// an archive's root written without its final "/".
std::optional<std::string> FindDirectory(const ArchiveCatalog& catalog, const std::string& path) {
  std::vector<std::string> spellings{path};
  if (!path.empty() && path.back() == '!') {
    spellings.push_back(path + "/");
  }
  // Exact spellings are tried before any inexact one, so two directories that differ only in case
  // can each be reached. Otherwise the first match in the set's order is taken.
  for (const std::string& spelling : spellings) {
    if (catalog.directories.contains(spelling)) {
      return spelling;
    }
  }
  for (const std::string& spelling : spellings) {
    for (const std::string& directory : catalog.directories) {
      if (SameIgnoringCase(directory, spelling)) {
        return directory;
      }
    }
  }
  return std::nullopt;
}

// Whether `path` lies at or below the directory `root`.
bool AtOrBelow(std::string_view path, std::string_view root) {
  if (root.empty() || path == root) {
    return true;
  }
  if (!path.starts_with(root)) {
    return false;
  }
  // Here `path` is longer than `root`, so the index is in range. The next character must end a
  // part: "RA/B10" is not below "RA/B1", while "in.lha!/RA" is below "in.lha".
  return root.back() == '/' || path[root.size()] == '/' ||
         path.substr(root.size()).starts_with("!/");
}

// A board file served from an archive's member, kept in memory.
class MemberFile final : public InputFile {
 public:
  // The member is a reference into the catalog, so the shared pointer must be held as long as the
  // file is open: the host may drop its own catalog for another archive's meanwhile.
  MemberFile(std::shared_ptr<const ArchiveCatalog> catalog, const ArchiveMember& member)
      : catalog_(std::move(catalog)), member_(member) {}

  int ReadRecord(std::span<std::uint8_t> record) override {
    // At the end of the bytes the count is 0 and a non-empty record reports a short read, as does
    // a record only partly filled. The bytes past the count are left as they were.
    const std::size_t count = std::min(record.size(), member_.bytes.size() - at_);
    if (count > 0) {
      std::memcpy(record.data(), member_.bytes.data() + at_, count);
    }
    at_ += count;
    return count < record.size() ? io_error::ShortRead : io_error::None;
  }
  int Close() override { return io_error::None; }
  std::uint64_t BytesRead() const override { return at_; }
  std::optional<std::uint64_t> StoredSize() const override { return member_.stored_size; }

 private:
  std::shared_ptr<const ArchiveCatalog> catalog_;  // holds the member
  const ArchiveMember& member_;
  std::size_t at_ = 0;
};

}  // namespace

ArchiveHost::ArchiveHost(Host& inner, ReaderMaker make_reader, std::span<const ArchiveWant> wants,
                         bool walks_into_archives, ArchiveLimits limits)
    : HostWrapper(inner),
      make_reader_(make_reader),
      wants_(wants),
      walks_into_archives_(walks_into_archives),
      limits_(limits) {}

// Probes the path as a directory first and reads its head only when that fails. A file that cannot
// be opened or read counts as no archive, and that answer is remembered too.
bool ArchiveHost::IsArchiveFile(const std::string& path) {
  if (const auto known = archive_files_.find(path); known != archive_files_.end()) {
    return known->second;
  }
  bool archive = false;
  // The probe's outcome is kept under the path with its final "\", the form in which
  // ProbeDirectory may be asked next.
  probed_path_ = path + "\\";
  probed_reason_.clear();
  probed_error_ = inner().ProbeDirectory(probed_path_, probed_reason_);
  if (probed_error_ != io_error::None) {
    // Only a file's first bytes are read to tell an archive.
    if (OpenResult<InputFile> opened = inner().OpenInput(path); opened.file != nullptr) {
      // A file smaller than the head needs only a buffer of its own size; one of unknown size gets
      // the full buffer, and a short read is then no error. Only the bytes really read are judged.
      const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(
          kArchiveHeadSize, opened.file->StoredSize().value_or(kArchiveHeadSize)));
      const auto head = std::make_unique_for_overwrite<std::uint8_t[]>(size);
      const int error = opened.file->ReadRecord({head.get(), size});
      if (error == io_error::None || error == io_error::ShortRead) {
        archive =
            LooksLikeArchive({head.get(), static_cast<std::size_t>(opened.file->BytesRead())});
      }
      opened.file->Close();
    }
  }
  // A directory is no archive, and is looked at once, when its word is
  // planned: a run over thousands of board directories keeps nothing of
  // each.
  if (probed_error_ != io_error::None) {
    archive_files_.emplace(path, archive);
  }
  // Set only on a first look, which is enough: a remembered archive has already set it.
  met_archive_ = met_archive_ || archive;
  return archive;
}

std::optional<ArchiveHost::Inside> ArchiveHost::SplitAtArchive(std::string_view path) {
  // Paths without "!" leave here, before any copy or probe of the file system.
  if (path.find('!') == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string slashed = Slashed(path);
  // Tries each "!/" from the left until the text before it is an archive file, since a directory's
  // name may end in "!" too. For "/d!/x.zip!/in.lha!/RA", "/d" is no archive but "/d!/x.zip" is,
  // and "in.lha!/RA" is the path inside.
  for (std::size_t at = slashed.find("!/"); at != std::string::npos;
       at = slashed.find("!/", at + 1)) {
    std::string archive = slashed.substr(0, at);
    if (!archive.empty() && IsArchiveFile(archive)) {
      return Inside{std::move(archive), NormalisedInside(std::string_view(slashed).substr(at + 2))};
    }
  }
  return std::nullopt;
}

std::shared_ptr<const ArchiveCatalog> ArchiveHost::CatalogOf(const std::string& archive) {
  // A pass that failed is kept like any other, so a broken archive is not read again while it
  // stays the current one. Callers hold their own shared pointer, as the next call with another
  // archive replaces this one.
  if (catalog_ == nullptr || catalog_archive_ != archive) {
    catalog_.reset();  // one archive's files in memory at a time
    auto catalog = std::make_shared<ArchiveCatalog>();
    // The maker is cleared after its one call, so a maker that gives null is not asked again.
    if (reader_ == nullptr && make_reader_ != nullptr) {
      reader_ = make_reader_();
      make_reader_ = nullptr;
    }
    if (reader_ != nullptr) {
      *catalog = reader_->ReadFile(archive, wants_, limits_);
    } else {
      catalog->failure = kNoArchives;
    }
    // Stored only after the pass returns; if it throws, the catalog is still null and the next
    // call reads the archive anew.
    catalog_ = std::move(catalog);
    catalog_archive_ = archive;
  }
  return catalog_;
}

bool ArchiveHost::NamesArchive(std::string_view system_path) {
  const std::string path = Slashed(system_path);
  if (const std::optional<Inside> inside = SplitAtArchive(system_path)) {
    const std::shared_ptr<const ArchiveCatalog> catalog = CatalogOf(inside->archive);
    // An archive within is listed as a directory ending in "!/", so "x.zip!/in.lha" names an
    // archive when the catalog has "in.lha!/". An empty path inside is the outer archive's root
    // and does not count.
    return !inside->path.empty() && FindDirectory(*catalog, inside->path + "!/").has_value();
  }
  return !path.empty() && IsArchiveFile(path);
}

// Looks up the directory and the name separately, because the file key holds the directory as the
// catalog spells it. The path returned for messages uses the archive's own spelling where a match
// was found, and the caller's where not.
OpenResult<InputFile> ArchiveHost::OpenInput(std::string_view dos_path) {
  std::optional<Inside> inside = SplitAtArchive(dos_path);
  if (!inside) {
    return inner().OpenInput(dos_path);
  }
  const std::shared_ptr<const ArchiveCatalog> catalog = CatalogOf(inside->archive);
  const std::size_t slash = inside->path.rfind('/');
  const std::string name =
      slash == std::string::npos ? inside->path : inside->path.substr(slash + 1);
  // For "in.lha!/Config.Ra" the part before the last "/" is "in.lha!", which FindDirectory matches
  // to "in.lha!/". A name without "/" is looked for in the root, "".
  const std::optional<std::string> directory = FindDirectory(
      *catalog, slash == std::string::npos ? std::string() : inside->path.substr(0, slash));
  std::string shown = inside->archive + "!/";
  if (directory && !directory->empty()) {
    shown += *directory;
    if (shown.back() != '/') {
      shown += '/';
    }
  } else if (!directory && slash != std::string::npos) {
    shown += inside->path.substr(0, slash + 1);
  }
  const auto file =
      directory ? catalog->files.find(ArchiveFileKey(*directory, name)) : catalog->files.end();
  if (file == catalog->files.end()) {
    shown += name;
    // A pass that ended early may not have reached this file, so the archive's failure is reported
    // rather than a missing file.
    if (!catalog->failure.empty()) {
      return {nullptr, io_error::GeneralFailure, std::move(shown), catalog->failure};
    }
    return {nullptr, io_error::FileNotFound, std::move(shown), std::string(kNoSuchFile)};
  }
  shown += file->second.name;
  if (!file->second.damage.empty()) {
    return {nullptr, io_error::GeneralFailure, std::move(shown), file->second.damage};
  }
  return {std::make_unique<MemberFile>(catalog, file->second), io_error::None, std::move(shown)};
}

std::string ArchiveHost::BoardPath(std::string_view system_path) {
  const std::optional<Inside> inside = SplitAtArchive(system_path);
  if (!inside) {
    return inner().BoardPath(system_path);
  }
  // Below the output directory, the board lies at the archive's own path
  // and its path inside, an archive within taken as a directory.
  std::string path = inner().BoardPath(inside->archive + "\\");
  std::string below = inside->path;
  // Removing the "!" leaves "/" at the same offset, so the search goes on from there. With
  // "in.lha!/RA" inside "/d/x.zip", the part added is "in.lha/RA".
  for (std::size_t at = below.find("!/"); at != std::string::npos; at = below.find("!/", at)) {
    below.erase(at, 1);
  }
  // The root of an archive within arrives as "in.lha!", its "/" already dropped, so the loop above
  // does not see its "!".
  while (!below.empty() && (below.back() == '/' || below.back() == '!')) {
    below.pop_back();
  }
  if (!below.empty()) {
    const char separator = inner().HostPathStyle() == PathStyle::Windows ? '\\' : '/';
    if (separator == '\\') {
      std::replace(below.begin(), below.end(), '/', '\\');
    }
    if (path.empty() || path.back() != separator) {
      path += separator;
    }
    path += below;
  }
  return path;
}

int ArchiveHost::ProbeDirectory(std::string_view system_path, std::string& reason) {
  // The kept answer serves one call and is then forgotten, so a later probe asks the file system
  // again.
  if (!probed_path_.empty() && system_path == probed_path_) {
    probed_path_.clear();
    reason = probed_reason_;
    return probed_error_;
  }
  const std::optional<Inside> inside = SplitAtArchive(system_path);
  if (!inside) {
    return inner().ProbeDirectory(system_path, reason);
  }
  const std::shared_ptr<const ArchiveCatalog> catalog = CatalogOf(inside->archive);
  // A directory that was catalogued counts as found even when the pass failed later on.
  if (FindDirectory(*catalog, inside->path)) {
    return io_error::None;
  }
  reason = catalog->failure.empty() ? std::string(kNoSuchFile) : catalog->failure;
  return catalog->failure.empty() ? io_error::PathNotFound : io_error::GeneralFailure;
}

// Lists unreadable archives within and then boards, at or below `below`. With `joins` the word is
// the archive file itself and "!/" is put after it. Without it the word already stands for the
// first typed.size() characters of each path: the word "x.zip!/in.lha" with `typed` "in.lha" names
// the board "in.lha!/RA" as "x.zip!/in.lha!/RA".
std::vector<FoundPlace> ArchiveHost::BoardsInArchive(const std::string& shown,
                                                     const std::string& archive,
                                                     const std::string& below,
                                                     std::string_view typed, bool joins) {
  const std::shared_ptr<const ArchiveCatalog> catalog = CatalogOf(archive);
  // A found board is named by the word and the rest of its path inside.
  const auto name = [&](const std::string& path) {
    return joins ? shown + "!/" + path : shown + path.substr(typed.size());
  };
  std::vector<FoundPlace> found;
  // The failure comes first, and the boards catalogued before it are still listed after it.
  if (!catalog->failure.empty() && joins) {
    found.push_back({shown, true, io_error::GeneralFailure, catalog->failure});
  }
  for (const auto& [path, reason] : catalog->unreadable) {
    if (AtOrBelow(path, below) && path != below) {
      found.push_back({name(path), true, io_error::GeneralFailure, reason});
    }
  }
  for (const std::string& board : catalog->boards) {
    if (AtOrBelow(board, below)) {
      found.push_back({name(board)});
    }
  }
  return found;
}

std::vector<FoundPlace> ArchiveHost::FindBoards(std::string_view shown,
                                                std::string_view system_path,
                                                const std::function<bool()>& keep_walking) {
  const std::string shown_text(shown);
  if (const std::optional<Inside> inside = SplitAtArchive(system_path)) {
    const std::shared_ptr<const ArchiveCatalog> catalog = CatalogOf(inside->archive);
    // An archive within is tried before a plain directory. The match has the same length as the
    // path with "!/" added, so cutting two characters leaves the part the word spelled.
    if (const std::optional<std::string> root = FindDirectory(*catalog, inside->path + "!/");
        root && !inside->path.empty()) {
      return BoardsInArchive(shown_text, inside->archive, *root,
                             std::string_view(*root).substr(0, root->size() - 2), false);
    }
    const std::optional<std::string> directory = FindDirectory(*catalog, inside->path);
    return BoardsInArchive(shown_text, inside->archive, directory.value_or(inside->path),
                           directory.value_or(inside->path), false);
  }
  const std::string path = Slashed(system_path);
  if (IsArchiveFile(path)) {
    return BoardsInArchive(shown_text, path, {}, {}, true);
  }
  if (!walks_into_archives_) {
    return inner().FindBoards(shown, system_path, keep_walking);
  }
  std::vector<FoundPlace> found;
  // Boards and files keep the order of the walk. Files that are no archives are dropped, and once
  // keep_walking says no, the remaining files are not opened, though boards already found are
  // still returned.
  for (FoundPlace& place : inner().FindBoardsAndFiles(shown, system_path, keep_walking)) {
    if (!place.file) {
      found.push_back(std::move(place));
    } else if (keep_walking() && IsArchiveFile(place.path)) {
      for (FoundPlace& inside : BoardsInArchive(place.path, place.path, {}, {}, true)) {
        found.push_back(std::move(inside));
      }
    }
  }
  return found;
}

}  // namespace quillmark
