/*
 * Backs a whole run with memory: input files read from byte spans held in the host's map, and the
 * output file appends straight to the host's report buffer. Opens, creates, reads, writes and
 * closes first pass through MemoryHost::Operation, whose shared counter decides whether that step
 * fails, so a failure index counts along one sequence across input files and the report. The file
 * objects keep references into the host and must not outlive it.
 */
#include "memory_host.h"

#include <algorithm>
#include <cctype>
#include <new>

namespace quillmark::testing {
namespace {

std::string Upper(std::string_view text) {
  std::string upper(text);
  // toupper is undefined for negative values other than EOF, so each char goes in as unsigned
  // char.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}

class MemoryInputFile final : public InputFile {
 public:
  MemoryInputFile(MemoryHost& host, std::string path, std::span<const std::uint8_t> bytes)
      : host_(host), path_(std::move(path)), bytes_(bytes) {}
  int ReadRecord(std::span<std::uint8_t> record) override {
    const std::size_t left = bytes_.size() - position_;
    if (const int error = host_.Operation(FileOperation::Read, path_, false); error != 0) {
      if (error == io_error::ShortRead) {
        // The file ends inside this record: part of it arrives.
        const std::size_t count = std::min(left, record.size() / 2);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), count, record.begin());
        position_ += count;
      }
      return error;
    }
    // With 10 bytes and 4-byte records, the reads deliver 4, 4 and then 2 with ShortRead; with 8
    // bytes, the third read delivers 0, also with ShortRead.
    const std::size_t count = std::min(left, record.size());
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), count, record.begin());
    position_ += count;
    return count < record.size() ? io_error::ShortRead : io_error::None;
  }
  int Close() override { return host_.Operation(FileOperation::Close, path_, false); }
  std::uint64_t BytesRead() const override { return position_; }
  std::optional<std::uint64_t> StoredSize() const override { return bytes_.size(); }

 private:
  MemoryHost& host_;
  std::string path_;
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

class MemoryOutputFile final : public OutputFile {
 public:
  MemoryOutputFile(MemoryHost& host, std::string name, std::vector<std::uint8_t>& bytes)
      : host_(host), name_(std::move(name)), bytes_(bytes) {}
  int Write(std::span<const std::uint8_t> data) override {
    if (const int error = host_.Operation(FileOperation::Write, name_, true); error != 0) {
      return error;
    }
    // From pointers of the vector's own type: one memmove, not a loop of
    // checked byte stores.
    bytes_.insert(bytes_.end(), data.data(), data.data() + data.size());
    return io_error::None;
  }
  int Close() override { return host_.Operation(FileOperation::Close, name_, true); }

 private:
  MemoryHost& host_;
  std::string name_;
  std::vector<std::uint8_t>& bytes_;
};

}  // namespace

void MemoryHost::AddFile(const std::string& dos_path, std::vector<std::uint8_t> bytes) {
  // The map holds only a span, so the bytes live in a deque, whose elements stay put as more are
  // added. Adding a path again redirects the key but keeps the old buffer alive for files already
  // open on it.
  files_[Upper(dos_path)] = owned_files_.emplace_back(std::move(bytes));
}

void MemoryHost::AddFileView(const std::string& dos_path, std::span<const std::uint8_t> bytes) {
  files_[Upper(dos_path)] = bytes;
}

int MemoryHost::Operation(FileOperation kind, std::string_view path, bool on_report) {
  // The index is taken before any check, so failing operations count too: with fail index 2 the
  // third operation fails, and with fail_onwards_ so do the ones after it.
  const std::size_t index = operations_++;
  if (record_operations_) {
    log_.push_back({kind, std::string(path), on_report, report_.size()});
  }
  if (bad_alloc_index_ && *bad_alloc_index_ == index) {
    throw std::bad_alloc();
  }
  if (!fail_index_) {
    return 0;
  }
  const bool fails = fail_onwards_ ? index >= *fail_index_ : index == *fail_index_;
  return fails ? fail_error_ : 0;
}

OpenResult<InputFile> MemoryHost::OpenInput(std::string_view dos_path) {
  opened_.emplace_back(dos_path);
  if (const int error = Operation(FileOperation::Open, dos_path, false); error != 0) {
    return {nullptr, error};
  }
  const auto found = files_.find(Upper(dos_path));
  if (found == files_.end()) {
    return {nullptr, io_error::FileNotFound, std::string(dos_path), "No such file or directory"};
  }
  return {std::make_unique<MemoryInputFile>(*this, std::string(dos_path), found->second),
          io_error::None};
}

OpenResult<OutputFile> MemoryHost::CreateOutput(std::string_view name) {
  // A failed create returns before the clear, leaving an earlier report intact.
  if (const int error = Operation(FileOperation::Create, name, true); error != 0) {
    return {nullptr, error};
  }
  report_.clear();
  // Room for a whole report of the sample board at once.
  report_.reserve(std::size_t{1} << 16);
  report_created_ = true;
  return {std::make_unique<MemoryOutputFile>(*this, std::string(name), report_), io_error::None};
}

bool MemoryHost::TakeBreakRequest() {
  const std::size_t poll = polls_++;
  // True for one poll at most, since the counter moves on with each call.
  return break_at_poll_ && *break_at_poll_ == poll;
}

std::string MemoryHost::BoardPath(std::string_view system_path) {
  std::string text(system_path);
  for (char& c : text) {
    c = c == '\\' ? '/' : c;
  }
  return NormalisedAbsolutePath(text, "/work", PathStyle::Posix);
}

int MemoryHost::MakeDirectories(std::string_view path, std::string& /*reason*/) {
  // Does not go through Operation, so it takes no index and cannot be made to fail.
  made_directories_.emplace_back(path);
  return io_error::None;
}

}  // namespace quillmark::testing
