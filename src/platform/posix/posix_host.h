// The host layer on a POSIX system.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/posix/dos_path.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/zone_file.h"

namespace quillmark {

class PosixHost final : public Host {
 public:
  // Takes the environment block from the process.
  PosixHost();

  EnvironmentStrings EnvironmentBlock() const override { return environment_; }
  HostDate Date() override;
  HostTime Time() override;
  OpenResult<InputFile> OpenInput(std::string_view dos_path) override;
  OpenResult<OutputFile> CreateOutput(std::string_view name) override;
  bool NamesStandardOutput(std::string_view name) override;
  bool NamesStandardOutputTerminal(std::string_view name) override;
  VersionNumber SystemVersion() override;
  std::optional<VersionNumber> ShellVersion() override { return std::nullopt; }
  DesqviewInfo ProbeDesqview() override { return {}; }
  bool TakeBreakRequest() override;
  int PendingTerminationSignal() override;
  bool StandardOutputIsTerminal() override;
  bool StandardErrorIsTerminal() override;
  std::size_t StandardErrorColumns() override;
  std::string BoardPath(std::string_view system_path) override;
  int MakeDirectories(std::string_view path, std::string& reason) override;
  int ProbeDirectory(std::string_view system_path, std::string& reason) override;
  std::vector<FoundPlace> FindBoards(std::string_view shown, std::string_view system_path,
                                     const std::function<bool()>& keep_walking) override;
  std::vector<FoundPlace> FindBoardsAndFiles(std::string_view shown, std::string_view system_path,
                                             const std::function<bool()>& keep_walking) override;
  OpenResult<OutputFile> CreateOutputMakingDirectories(std::string_view directory,
                                                       std::string_view name) override;
  std::unique_ptr<Terminal> StandardOutputTerminal() override;
  int WriteStandardOutput(std::string_view bytes) override;
  int WriteStandardError(std::string_view bytes) override;
  OpenResult<OutputFile> StandardOutputFile() override;

 private:
  // Local time by the zone file when TZ is unset, else by the C library.
  CivilTime LocalNow();

  EnvironmentStrings environment_;
  bool standard_output_closed_ = false;
  // /etc/localtime, read once: empty when the C library decides.
  std::vector<std::uint8_t> zone_file_;
  bool zone_file_read_ = false;
  DosPathResolver resolver_;
  // The report below directories made for an earlier report of the run,
  // reached through them; nothing where the usual walk must decide (a link
  // on the way, a failure).
  std::optional<OpenResult<OutputFile>> CreateBelowMadeDirectories(std::string_view directory,
                                                                   std::string_view name);

  // The directories made (or found) for the last report below an output
  // directory, from its first part down, each held open; from "/" when
  // `made_absolute_`, whose directory `root_` is.
  struct MadeDirectory {
    std::string name;
    HeldDirectory held;
  };
  std::vector<MadeDirectory> made_directories_;
  // `path` (absolute) where the system would resolve it to itself: no part
  // a link, ".", ".." or empty. A directory the board before it also lay
  // below is not asked again (`link_free_` is the deepest one found to be
  // no link, each directory above it too), the last part is judged by its
  // look in `final` where it made one; nothing where the system must
  // resolve the whole.
  std::optional<std::string> LinkFreePath(const std::string& path, const FinalLook& final);
  std::string link_free_;
  bool made_absolute_ = false;
  HeldDirectory root_;
  // Whether standard output is a terminal, once asked.
  std::optional<bool> output_is_terminal_;
  // The current directory, for boards named from it.
  std::string current_directory_;
  // The system's release, asked once a run however many boards it reports.
  std::optional<VersionNumber> system_version_;
  // The report name NamesStandardOutput looked at without following a
  // link, and what it found, for the CreateOutput that follows: one look
  // at the name serves both.
  std::string looked_at_name_;
  int looked_at_error_ = 0;
  struct stat looked_at_ {};
  bool looked_at_kept_ = false;
};

// The kernel's protected-links rule for the link `link` in `directory`.
bool MayFollowLink(const struct stat& link, const std::string& directory);

// "6.8.12-amd64" gives 6.8; missing parts count as 0.
VersionNumber ParseReleaseVersion(std::string_view release);

}  // namespace quillmark
