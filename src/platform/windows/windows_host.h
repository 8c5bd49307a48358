// The host layer on Windows: wide-character Win32 calls, every string
// handed to the run in UTF-8.
#pragma once

#include <string>
#include <vector>

#include "platform/host.h"

namespace quillmark {

// Serves the run through the Host interface and keeps just one piece of state, the environment
// strings taken at construction; later changes to the process's environment do not show in them.
// Everything else is asked of the system at the call or read from the process-wide console signal
// state, which would be shared by several hosts.
class WindowsHost final : public Host {
 public:
  // Takes the environment block from the process.
  WindowsHost();

  EnvironmentStrings EnvironmentBlock() const override { return environment_; }
  HostDate Date() override;
  HostTime Time() override;
  OpenResult<InputFile> OpenInput(std::string_view dos_path) override;
  OpenResult<OutputFile> CreateOutput(std::string_view name) override;
  VersionNumber SystemVersion() override;
  std::optional<VersionNumber> ShellVersion() override { return std::nullopt; }
  DesqviewInfo ProbeDesqview() override { return {}; }
  // Taking a request clears it, so a second call answers false until another break arrives. A
  // pending termination is only read and stays set once it has come.
  bool TakeBreakRequest() override;
  int PendingTerminationSignal() override;
  bool StandardOutputIsTerminal() override;
  bool StandardErrorIsTerminal() override;
  std::size_t StandardErrorColumns() override;
  PathStyle HostPathStyle() const override { return PathStyle::Windows; }
  std::string BoardPath(std::string_view system_path) override;
  // Returns io_error::None on success and leaves `reason` untouched; on failure `reason` holds the
  // system's words for the number returned.
  int MakeDirectories(std::string_view path, std::string& reason) override;
  int ProbeDirectory(std::string_view system_path, std::string& reason) override;
  std::vector<FoundPlace> FindBoards(std::string_view shown, std::string_view system_path,
                                     const std::function<bool()>& keep_walking) override;
  std::string TerminalType() const override;
  std::unique_ptr<Terminal> StandardOutputTerminal() override;
  int WriteStandardOutput(std::string_view bytes) override;
  int WriteStandardError(std::string_view bytes) override;
  OpenResult<OutputFile> StandardOutputFile() override;
  bool NamesStandardOutputTerminal(std::string_view name) override;
  std::string ReportNameRefusal(std::string_view name) override;

 private:
  std::vector<std::string> environment_;
};

}  // namespace quillmark
