// The host layer on a POSIX system.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/posix/dos_path.h"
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
};

// The kernel's protected-links rule for the link `link` in `directory`.
bool MayFollowLink(const struct stat& link, const std::string& directory);

// "6.8.12-amd64" gives 6.8; missing parts count as 0.
VersionNumber ParseReleaseVersion(std::string_view release);

}  // namespace quillmark
