// A host that hands every call to another host: the base of a host that
// changes a few things about another (what the boards' runs see, a check
// run's host) and overrides only those.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace quillmark {

// Each override passes its arguments on unchanged and returns the inner host's answer as it
// stands, errors included, so the class keeps no state but the reference. The forwarding goes one
// way: when the inner host calls one of its own methods, it runs its own version, not an override
// in a class derived from this one. A virtual method added to Host with a default body needs a
// forwarder here too, or the wrapper would answer with that default instead of asking the inner
// host.
class HostWrapper : public Host {
 public:
  // `inner` outlives the wrapper.
  explicit HostWrapper(Host& inner) : inner_(inner) {}

  EnvironmentStrings EnvironmentBlock() const override { return inner_.EnvironmentBlock(); }
  HostDate Date() override { return inner_.Date(); }
  HostTime Time() override { return inner_.Time(); }
  OpenResult<InputFile> OpenInput(std::string_view dos_path) override {
    return inner_.OpenInput(dos_path);
  }
  OpenResult<OutputFile> CreateOutput(std::string_view name) override {
    return inner_.CreateOutput(name);
  }
  PathStyle HostPathStyle() const override { return inner_.HostPathStyle(); }
  std::string BoardPath(std::string_view system_path) override {
    return inner_.BoardPath(system_path);
  }
  // `reason` is the caller's own string, passed by reference, so the inner host's words reach the
  // caller without a copy here.
  int ProbeDirectory(std::string_view system_path, std::string& reason) override {
    return inner_.ProbeDirectory(system_path, reason);
  }
  std::vector<FoundPlace> FindBoards(std::string_view shown, std::string_view system_path,
                                     const std::function<bool()>& keep_walking) override {
    return inner_.FindBoards(shown, system_path, keep_walking);
  }
  // Forwarded apart from FindBoards, so a derived class that changes what a walk gives must
  // override both.
  std::vector<FoundPlace> FindBoardsAndFiles(std::string_view shown, std::string_view system_path,
                                             const std::function<bool()>& keep_walking) override {
    return inner_.FindBoardsAndFiles(shown, system_path, keep_walking);
  }
  // This does not go through the wrapper's CreateOutput or MakeDirectories, so overriding those
  // alone leaves this way of creating a file unchanged.
  OpenResult<OutputFile> CreateOutputMakingDirectories(std::string_view directory,
                                                       std::string_view name) override {
    return inner_.CreateOutputMakingDirectories(directory, name);
  }
  int MakeDirectories(std::string_view path, std::string& reason) override {
    return inner_.MakeDirectories(path, reason);
  }
  VersionNumber SystemVersion() override { return inner_.SystemVersion(); }
  std::optional<VersionNumber> ShellVersion() override { return inner_.ShellVersion(); }
  DesqviewInfo ProbeDesqview() override { return inner_.ProbeDesqview(); }
  bool TakeBreakRequest() override { return inner_.TakeBreakRequest(); }
  int PendingTerminationSignal() override { return inner_.PendingTerminationSignal(); }
  bool StandardOutputIsTerminal() override { return inner_.StandardOutputIsTerminal(); }
  std::string TerminalType() const override { return inner_.TerminalType(); }
  // Ownership goes straight to the caller. The terminal comes from the inner host, so an override
  // of WriteStandardOutput does not by itself see what is written through it.
  std::unique_ptr<Terminal> StandardOutputTerminal() override {
    return inner_.StandardOutputTerminal();
  }
  int WriteStandardOutput(std::string_view bytes) override {
    return inner_.WriteStandardOutput(bytes);
  }
  int WriteStandardError(std::string_view bytes) override {
    return inner_.WriteStandardError(bytes);
  }
  bool StandardErrorIsTerminal() override { return inner_.StandardErrorIsTerminal(); }
  std::size_t StandardErrorColumns() override { return inner_.StandardErrorColumns(); }
  bool NamesStandardOutput(std::string_view name) override {
    return inner_.NamesStandardOutput(name);
  }
  bool NamesStandardOutputTerminal(std::string_view name) override {
    return inner_.NamesStandardOutputTerminal(name);
  }
  std::string ReportNameRefusal(std::string_view name) override {
    return inner_.ReportNameRefusal(name);
  }
  OpenResult<OutputFile> StandardOutputFile() override { return inner_.StandardOutputFile(); }

 protected:
  // Overrides reach the wrapped host through this; calling their own name unqualified would
  // recurse. It gives a non-const Host even from a const method, since constness does not pass
  // through a reference member.
  Host& inner() const { return inner_; }

 private:
  // Bound once at construction, so a wrapper cannot be assigned or pointed at another host later.
  Host& inner_;
};

}  // namespace quillmark
