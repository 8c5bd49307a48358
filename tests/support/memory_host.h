// An in-memory host for driving whole runs in-process: files are byte
// buffers, the clock and environment are values, and any file operation can
// be made to fail.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"

namespace quillmark::testing {

enum class FileOperation { Open, Read, Write, Close, Create };

// One file operation of a run, in the order the run made them.
struct OperationRecord {
  FileOperation kind;
  // The DOS path of the input file, or the report's name, as the run gave it.
  std::string path;
  // Whether the operation was made on the report rather than an input file.
  bool on_report = false;
  // Bytes of the report on "disk" before the operation.
  std::size_t report_size = 0;
};

class MemoryHost final : public Host {
 public:
  // Input files by their DOS path as the run forms it, matched ignoring case.
  void AddFile(const std::string& dos_path, std::vector<std::uint8_t> bytes);
  // The same without a copy: `bytes` must outlive the host.
  void AddFileView(const std::string& dos_path, std::span<const std::uint8_t> bytes);
  void SetEnvironment(std::vector<std::string> block) { environment_ = std::move(block); }
  void SetDate(HostDate date) { date_ = date; }
  void SetTime(HostTime time) { time_ = time; }
  void SetSystemVersion(VersionNumber version) { system_version_ = version; }
  void SetShellVersion(std::optional<VersionNumber> version) { shell_version_ = version; }
  void SetDesqview(DesqviewInfo info) { desqview_ = info; }
  // Fails the `index`-th (0-based) file operation of any kind with `error`.
  // A read failed with ShortRead delivers part of the record first, as a
  // file that ends early does.
  void FailOperation(std::size_t index, int error) {
    fail_index_ = index;
    fail_error_ = error;
    fail_onwards_ = false;
  }
  // Fails every file operation from the `index`-th on with `error`, as a
  // disk that stops answering does.
  void FailOperationsFrom(std::size_t index, int error) {
    fail_index_ = index;
    fail_error_ = error;
    fail_onwards_ = true;
  }
  // Throws std::bad_alloc from the `index`-th file operation, as running out
  // of memory at that point would.
  void ThrowBadAllocAt(std::size_t index) { bad_alloc_index_ = index; }
  // Requests a break before the `count`-th break poll (0-based).
  void BreakAtPoll(std::size_t count) { break_at_poll_ = count; }
  // Keeps a record of every file operation, for operation_log().
  void RecordOperations(bool on) { record_operations_ = on; }

  std::size_t operation_count() const { return operations_; }
  const std::vector<OperationRecord>& operation_log() const { return log_; }
  const std::vector<std::uint8_t>& report() const { return report_; }
  // The report's bytes, taken out of the host.
  std::vector<std::uint8_t> TakeReport() { return std::move(report_); }
  bool report_created() const { return report_created_; }
  // The DOS paths the run asked to open, in order.
  const std::vector<std::string>& opened() const { return opened_; }

  EnvironmentStrings EnvironmentBlock() const override { return environment_; }
  HostDate Date() override { return date_; }
  HostTime Time() override { return time_; }
  OpenResult<InputFile> OpenInput(std::string_view dos_path) override;
  OpenResult<OutputFile> CreateOutput(std::string_view name) override;
  VersionNumber SystemVersion() override { return system_version_; }
  std::optional<VersionNumber> ShellVersion() override { return shell_version_; }
  DesqviewInfo ProbeDesqview() override { return desqview_; }
  bool TakeBreakRequest() override;
  int PendingTerminationSignal() override { return 0; }
  bool StandardOutputIsTerminal() override { return false; }
  // The board's path as text, below the current directory "/work".
  std::string BoardPath(std::string_view system_path) override;
  // Every directory is made; the paths asked for are kept, in order.
  int MakeDirectories(std::string_view path, std::string& reason) override;
  const std::vector<std::string>& made_directories() const { return made_directories_; }
  std::unique_ptr<Terminal> StandardOutputTerminal() override { return nullptr; }
  // Standard output is kept, as a terminal that is never read.
  int WriteStandardOutput(std::string_view bytes) override {
    standard_output_.append(bytes);
    return io_error::None;
  }
  const std::string& standard_output() const { return standard_output_; }
  int WriteStandardError(std::string_view bytes) override {
    standard_error_.append(bytes);
    return io_error::None;
  }
  const std::string& standard_error() const { return standard_error_; }

  // Counts one file operation; returns the error to inject, or 0. `path`
  // names the file as the run gave it.
  int Operation(FileOperation kind, std::string_view path, bool on_report);

 private:
  std::map<std::string, std::span<const std::uint8_t>> files_;  // keys in upper case
  std::deque<std::vector<std::uint8_t>> owned_files_;           // what AddFile was given
  std::vector<std::string> environment_;
  HostDate date_{1994, 1, 25};
  HostTime time_{14, 30, 0, 0};
  VersionNumber system_version_{6, 1};
  std::optional<VersionNumber> shell_version_;
  DesqviewInfo desqview_;
  std::optional<std::size_t> fail_index_;
  int fail_error_ = 0;
  bool fail_onwards_ = false;
  std::optional<std::size_t> bad_alloc_index_;
  std::size_t operations_ = 0;
  bool record_operations_ = false;
  std::vector<OperationRecord> log_;
  std::optional<std::size_t> break_at_poll_;
  std::size_t polls_ = 0;
  std::vector<std::uint8_t> report_;
  bool report_created_ = false;
  std::vector<std::string> opened_;
  std::vector<std::string> made_directories_;
  std::string standard_output_;
  std::string standard_error_;
};

}  // namespace quillmark::testing
