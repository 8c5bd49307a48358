// The forwarding host: every call reaches the wrapped host with its
// arguments, and its answer comes back unchanged.
#include "platform/host_wrapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillmark {
namespace {

// Its presence is all that the test looks at: Text for an OpenResult tells a file from a null
// pointer and reads nothing from it.
class NamedInput final : public InputFile {
 public:
  int ReadRecord(std::span<std::uint8_t> /*record*/) override { return io_error::None; }
  int Close() override { return io_error::None; }
};

class NamedOutput final : public OutputFile {
 public:
  int Write(std::span<const std::uint8_t> /*bytes*/) override { return io_error::None; }
  int Close() override { return io_error::None; }
  // A text to recognise this file by: the StandardOutputFile entry in EveryCall asks for it
  // through the pointer that comes back.
  std::string LastErrorText() const override { return "named output"; }
};

class NamedTerminal final : public Terminal {
 public:
  void TakeOver(std::string_view /*enter*/, std::string_view /*leave*/) override {}
  int Send(std::string_view /*bytes*/) override { return io_error::None; }
  // The column count stands for the whole terminal in the test, which reads 132 back through the
  // returned pointer.
  TerminalSize Size() override { return {132, 43}; }
  std::uint64_t MonotonicNanoseconds() override { return 0; }
  void SleepUntil(std::uint64_t /*nanoseconds*/) override {}
  void GiveBack() noexcept override {}
  bool EndingBySignal() override { return false; }
};

// Answers every call with a value no default gives, and logs it.
class LoggingHost final : public Host {
 public:
  // Const calls log too.
  mutable std::vector<std::string> log;

  // The strings live in a member rather than in a local of this call, so they remain in place for
  // as long as the host does.
  EnvironmentStrings EnvironmentBlock() const override {
    log.push_back("EnvironmentBlock");
    return environment_;
  }
  HostDate Date() override { return Logged("Date", HostDate{1994, 7, 13}); }
  // The fields all differ, so two of them exchanged on the way would change the text that is
  // compared.
  HostTime Time() override { return Logged("Time", HostTime{23, 59, 58, 97, -300}); }
  OpenResult<InputFile> OpenInput(std::string_view dos_path) override {
    log.push_back("OpenInput " + std::string(dos_path));
    return {std::make_unique<NamedInput>(), io_error::None, "in", ""};
  }
  // Fails where OpenInput succeeds, so both forms of an OpenResult pass through the wrapper: one
  // with a file, and one with a null file, an error and a reason.
  OpenResult<OutputFile> CreateOutput(std::string_view name) override {
    log.push_back("CreateOutput " + std::string(name));
    return {nullptr, io_error::AccessDenied, "out", "denied"};
  }
  PathStyle HostPathStyle() const override {
    log.push_back("HostPathStyle");
    return PathStyle::Windows;
  }
  std::string BoardPath(std::string_view system_path) override {
    return Logged("BoardPath " + std::string(system_path), std::string("D:\\BBS\\"));
  }
  // Answers in two ways, by the returned error and through `reason`. A forwarder that handed on a
  // string of its own would return the right number and still lose the "full".
  int MakeDirectories(std::string_view path, std::string& reason) override {
    reason = "full";
    return Logged("MakeDirectories " + std::string(path), io_error::DiskFull);
  }
  VersionNumber SystemVersion() override { return Logged("SystemVersion", VersionNumber{6, 22}); }
  std::optional<VersionNumber> ShellVersion() override {
    return Logged("ShellVersion", std::optional<VersionNumber>(VersionNumber{5, 52}));
  }
  DesqviewInfo ProbeDesqview() override {
    return Logged("ProbeDesqview", DesqviewInfo{true, 2, 63});
  }
  bool TakeBreakRequest() override { return Logged("TakeBreakRequest", true); }
  int PendingTerminationSignal() override { return Logged("PendingTerminationSignal", 15); }
  bool StandardOutputIsTerminal() override { return Logged("StandardOutputIsTerminal", true); }
  // Const calls write to the mutable log themselves, since Logged is not a const member.
  std::string TerminalType() const override {
    log.push_back("TerminalType");
    return "vt100";
  }
  std::unique_ptr<Terminal> StandardOutputTerminal() override {
    log.push_back("StandardOutputTerminal");
    return std::make_unique<NamedTerminal>();
  }
  int WriteStandardOutput(std::string_view bytes) override {
    return Logged("WriteStandardOutput " + std::string(bytes), io_error::Interrupted);
  }
  int WriteStandardError(std::string_view bytes) override {
    return Logged("WriteStandardError " + std::string(bytes), io_error::DiskFull);
  }
  bool StandardErrorIsTerminal() override { return Logged("StandardErrorIsTerminal", true); }
  bool NamesStandardOutput(std::string_view name) override {
    return Logged("NamesStandardOutput " + std::string(name), true);
  }
  OpenResult<OutputFile> StandardOutputFile() override {
    log.push_back("StandardOutputFile");
    return {std::make_unique<NamedOutput>(), io_error::None, "-", ""};
  }

 private:
  // Records the call, arguments included, before handing the value back, so the log shows the
  // order of calls and what each was given.
  template <typename Value>
  Value Logged(std::string call, Value value) {
    log.push_back(std::move(call));
    return value;
  }

  std::vector<std::string> environment_{"RA=C:\\RA", "TERM=vt100"};
};

// The Text overloads turn answers of unlike types into strings, so that one comparison serves for
// them all. This date reads "1994-7-13", without padding.
std::string Text(const HostDate& d) {
  return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}
std::string Text(const HostTime& t) {
  return std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + std::to_string(t.second) +
         "." + std::to_string(t.hundredths) + " " + std::to_string(t.utc_offset_minutes);
}
std::string Text(const VersionNumber& v) {
  return std::to_string(v.major) + "." + std::to_string(v.minor);
}
// Two hosts each make a file of their own, so the pointers can never be equal; only whether there
// is a file is written, then the error, path and reason.
template <typename File>
std::string Text(const OpenResult<File>& opened) {
  return std::string(opened.file != nullptr ? "file " : "none ") + std::to_string(opened.error) +
         " " + opened.path + " " + opened.reason;
}

// Each of the host's calls, made on `host`, as text of what it answered.
struct Call {
  // The exact line LoggingHost writes for this call, name and argument together; it also labels a
  // failure.
  const char* logged;
  // Takes the base class, so the same call can be made on a LoggingHost directly and on the
  // wrapper around one.
  std::function<std::string(Host&)> make;
};

// Built once, on first use, and then shared. The test covers just the calls entered here, so a
// call added to Host needs an entry whose `logged` text matches what LoggingHost writes.
const std::vector<Call>& EveryCall() {
  static const std::vector<Call> calls = {
      {"EnvironmentBlock",
       [](Host& h) {
         std::string all;
         for (const std::string_view entry : h.EnvironmentBlock()) {
           // The separator keeps the number of strings and their order visible:
           // "RA=C:\RA;TERM=vt100;".
           all += std::string(entry) + ";";
         }
         return all;
       }},
      {"Date", [](Host& h) { return Text(h.Date()); }},
      {"Time", [](Host& h) { return Text(h.Time()); }},
      {"OpenInput RA\\CONFIG.RA", [](Host& h) { return Text(h.OpenInput("RA\\CONFIG.RA")); }},
      {"CreateOutput report.txt", [](Host& h) { return Text(h.CreateOutput("report.txt")); }},
      {"HostPathStyle",
       [](Host& h) { return std::to_string(static_cast<int>(h.HostPathStyle())); }},
      {"BoardPath C:\\RA\\", [](Host& h) { return h.BoardPath("C:\\RA\\"); }},
      {"MakeDirectories out/a",
       [](Host& h) {
         // Starts empty, so "full" can only have come from the wrapped host.
         std::string reason;
         const int error = h.MakeDirectories("out/a", reason);
         return std::to_string(error) + " " + reason;
       }},
      {"SystemVersion", [](Host& h) { return Text(h.SystemVersion()); }},
      {"ShellVersion",
       [](Host& h) {
         const auto version = h.ShellVersion();
         // A lost version shows as "none" against the expected "5.52", instead of an empty
         // optional being read.
         return version ? Text(*version) : "none";
       }},
      {"ProbeDesqview",
       [](Host& h) {
         const DesqviewInfo info = h.ProbeDesqview();
         return std::to_string(info.present) + " " + std::to_string(info.major) + "." +
                std::to_string(info.minor);
       }},
      {"TakeBreakRequest", [](Host& h) { return std::to_string(h.TakeBreakRequest()); }},
      {"PendingTerminationSignal",
       [](Host& h) { return std::to_string(h.PendingTerminationSignal()); }},
      {"StandardOutputIsTerminal",
       [](Host& h) { return std::to_string(h.StandardOutputIsTerminal()); }},
      {"TerminalType", [](Host& h) { return h.TerminalType(); }},
      {"StandardOutputTerminal",
       [](Host& h) {
         const auto terminal = h.StandardOutputTerminal();
         // A null terminal is told apart before its size is asked for, so a wrapper that dropped
         // it would fail the comparison and not crash the test.
         return terminal ? std::to_string(terminal->Size().columns) : "none";
       }},
      {"WriteStandardOutput out",
       [](Host& h) { return std::to_string(h.WriteStandardOutput("out")); }},
      {"WriteStandardError err",
       [](Host& h) { return std::to_string(h.WriteStandardError("err")); }},
      {"StandardErrorIsTerminal",
       [](Host& h) { return std::to_string(h.StandardErrorIsTerminal()); }},
      {"NamesStandardOutput /dev/stdout",
       [](Host& h) { return std::to_string(h.NamesStandardOutput("/dev/stdout")); }},
      {"StandardOutputFile",
       [](Host& h) {
         // Kept in a variable because it owns the file, which must still exist when its error text
         // is read on the next line.
         const OpenResult<OutputFile> opened = h.StandardOutputFile();
         return Text(opened) + (opened.file ? " " + opened.file->LastErrorText() : "");
       }},
  };
  return calls;
}

// Makes each call twice on fresh hosts: on `direct` for the expected answer, then through a
// wrapper around `inner`. New hosts for each call keep the log down to that call alone.
TEST(HostWrapper, HandsEveryCallToTheWrappedHost) {
  for (const Call& call : EveryCall()) {
    LoggingHost direct;
    const std::string answer = call.make(direct);
    LoggingHost inner;
    // The wrapper works on `inner` itself, not on a copy, as the log check below relies on;
    // `inner` is declared first and so outlives it.
    HostWrapper wrapper(inner);
    EXPECT_EQ(call.make(wrapper), answer) << call.logged;
    // Equality with a list of one line catches a call that was not passed on, was passed on twice,
    // went to another method or had its argument changed, even where the answer happens to be
    // right.
    EXPECT_EQ(inner.log, std::vector<std::string>{call.logged}) << call.logged;
  }
}

}  // namespace
}  // namespace quillmark
