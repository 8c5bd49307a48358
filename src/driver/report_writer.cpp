/*
 * Collects report text in a memory buffer and hands it to the output file in blocks. Lines end in
 * CR LF, and the buffer is flushed at a line end once it reaches kBlockSize. Write and close
 * errors leave as a RunStop, except in SaveAfterStop, which ignores them.
 */
#include "driver/report_writer.h"

#include <array>

#include "driver/run_stop.h"

namespace quillmark {
namespace {

[[noreturn]] void StopOnReportError(int error, unsigned operation) {
  throw RunStop{StopKind::IoError, error, io_site::Report, operation};
}

}  // namespace

void ReportWriter::Open(std::unique_ptr<OutputFile> file) {
  file_ = std::move(file);
  buffer_.clear();
  buffer_.reserve(kBlockSize + 1024);
}

// Digits are gathered last first, then emitted in reverse: 42 with width 5 gives three spaces and
// "42". Zero still yields one digit, and a number wider than `width` is not cut.
void ReportWriter::Unsigned(std::uint64_t value, std::size_t width) {
  std::array<char, 24> digits{};
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (std::size_t pad = count; pad < width; ++pad) {
    buffer_.push_back(' ');
  }
  while (count > 0) {
    buffer_.push_back(static_cast<std::uint8_t>(digits[--count]));
  }
}

void ReportWriter::Signed(std::int64_t value, std::size_t width) {
  if (value >= 0) {
    Unsigned(static_cast<std::uint64_t>(value), width);
    return;
  }
  // Negating in unsigned arithmetic keeps the lowest int64 value from overflowing.
  const std::uint64_t magnitude = 0 - static_cast<std::uint64_t>(value);
  std::size_t digits = 1;
  for (std::uint64_t rest = magnitude / 10; rest != 0; rest /= 10) {
    ++digits;
  }
  // The sign takes one column: -42 with width 5 gets two spaces, then "-42".
  for (std::size_t pad = digits + 1; pad < width; ++pad) {
    buffer_.push_back(' ');
  }
  buffer_.push_back('-');
  Unsigned(magnitude);
}

void ReportWriter::EndLine() {
  buffer_.push_back('\r');
  buffer_.push_back('\n');
  if (buffer_.size() >= kBlockSize) {
    Flush();
  }
}

void ReportWriter::Flush() {
  if (file_ == nullptr || buffer_.empty()) {
    return;
  }
  const int error = file_->Write(buffer_);
  // Cleared before the error is thrown, so SaveAfterStop cannot write this block twice.
  buffer_.clear();
  if (error != io_error::None) {
    StopOnReportError(error, io_site::Write);
  }
}

void ReportWriter::Close() {
  Flush();
  if (file_ == nullptr) {
    return;
  }
  const int error = file_->Close();
  // Dropped before a close error is thrown, so later calls find no file.
  file_.reset();
  if (error != io_error::None) {
    StopOnReportError(error, io_site::Close);
  }
}

void ReportWriter::SaveAfterStop() noexcept {
  if (file_ != nullptr && !buffer_.empty()) {
    file_->Write(buffer_);
  }
  buffer_.clear();
}

}  // namespace quillmark
