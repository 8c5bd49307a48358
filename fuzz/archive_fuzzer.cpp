// libFuzzer entry for archive reading: the input is read as an archive in
// memory, then its boards are found and their files opened as a run does,
// through the host that serves a board's files from an archive. A broken
// invariant aborts, so the fuzzer keeps the input as a finding.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "memory_host.h"
#include "platform/archive_host.h"
#include "platform/archive_reader.h"

namespace {

using namespace quillmark;

constexpr std::array<ArchiveWant, 5> kWants = {{{"Config.Ra", 3186},
                                                {"Messages.Ra", 25600},
                                                {"Files.Ra", 25200},
                                                {"Protocol.Ra", 8250},
                                                {"Events.Ra", 380}}};
// Small enough that an input unpacking without end stops soon.
constexpr std::uint64_t kUnpackedCap = std::uint64_t{64} << 20;

std::span<const std::uint8_t> current_input;

ArchiveLimits Limits() {
  ArchiveLimits limits;
  limits.unpacked_bytes = kUnpackedCap;
  return limits;
}

// The fuzzer's input stands for the archive file.
class InputReader final : public ArchiveReader {
 public:
  ArchiveCatalog ReadFile(std::string_view /*path*/, std::span<const ArchiveWant> wants,
                          const ArchiveLimits& limits) override {
    return ReadArchiveBytes(current_input, wants, limits);
  }
};

std::unique_ptr<ArchiveReader> MakeInputReader() { return std::make_unique<InputReader>(); }

// The in-memory host, on which the archive's name is a file.
class FileSystem final : public HostWrapper {
 public:
  explicit FileSystem(Host& inner) : HostWrapper(inner) {}
  int ProbeDirectory(std::string_view system_path, std::string& reason) override {
    if (system_path == "BOARDS.ZIP\\") {
      reason = "Not a directory";
      return io_error::PathNotFound;
    }
    return HostWrapper::ProbeDirectory(system_path, reason);
  }
};

[[noreturn]] void Broken(const std::string& what) {
  std::fprintf(stderr, "archive reading broke an invariant: %s\n", what.c_str());
  std::abort();
}

void CheckCatalog(const ArchiveCatalog& catalog) {
  for (const std::string& board : catalog.boards) {
    if (!catalog.directories.contains(board)) {
      Broken("a board that is not a directory: " + board);
    }
  }
  for (const auto& [key, member] : catalog.files) {
    if (!catalog.boards.contains(key.substr(0, key.rfind('/')))) {
      Broken("a file kept outside a board: " + key);
    }
    std::size_t wanted = 0;
    for (const ArchiveWant& want : kWants) {
      if (key == ArchiveFileKey(key.substr(0, key.rfind('/')), want.name)) {
        wanted = want.bytes;
      }
    }
    if (member.bytes.size() > wanted) {
      Broken("more bytes kept than the records fill: " + key);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  current_input = {data, size};
  CheckCatalog(ReadArchiveBytes(current_input, kWants, Limits()));

  testing::MemoryHost memory;
  memory.AddFileView("BOARDS.ZIP", current_input);
  FileSystem files(memory);
  ArchiveHost host(files, &MakeInputReader, kWants, false, Limits());
  if (!host.NamesArchive("BOARDS.ZIP\\")) {
    return 0;
  }
  for (const FoundPlace& place :
       host.FindBoards("BOARDS.ZIP", "BOARDS.ZIP\\", [] { return true; })) {
    if (place.unreadable) {
      continue;
    }
    const std::string system_path = place.path + "\\";
    std::string reason;
    if (host.ProbeDirectory(system_path, reason) != io_error::None) {
      Broken("a board found that is no directory: " + place.path);
    }
    host.BoardPath(system_path);
    for (const ArchiveWant& want : kWants) {
      OpenResult<InputFile> opened = host.OpenInput(system_path + std::string(want.name));
      if (opened.file == nullptr) {
        continue;
      }
      std::vector<std::uint8_t> records(want.bytes);
      opened.file->ReadRecord(records);
      if (opened.file->BytesRead() > want.bytes) {
        Broken("a file read past its records: " + opened.path);
      }
      opened.file->Close();
    }
  }
  return 0;
}
