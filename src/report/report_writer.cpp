#include "report/report_writer.h"

#include <cstring>

#include "report/run_stop.h"

namespace quillmark {

void ReportWriter::StopOnError(int error, unsigned operation, std::string reason) {
  if (error == io_error::Interrupted) {
    throw RunStop{.kind = StopKind::Interrupted, .exit_code = 0};
  }
  throw RunStop{.kind = StopKind::IoError,
                .exit_code = error,
                .location_segment = io_site::Report,
                .location_offset = operation,
                .path = path_,
                .reason = std::move(reason)};
}

void ReportWriter::Open(std::unique_ptr<OutputFile> file, std::string path) {
  file_ = std::move(file);
  path_ = std::move(path);
  buffer_.clear();
  buffer_.reserve(kBlockSize + 1024);
}

void ReportWriter::BlankNuls() {
  std::uint8_t* const end = buffer_.data() + buffer_.size();
  for (std::uint8_t* at = buffer_.data();
       (at = static_cast<std::uint8_t*>(std::memchr(at, 0, static_cast<std::size_t>(end - at)))) !=
       nullptr;
       ++at) {
    *at = ' ';
  }
}

void ReportWriter::Number(const DecimalText& number, std::size_t width) {
  const std::string_view digits = number.view();
  for (std::size_t pad = digits.size(); pad < width; ++pad) {
    buffer_.push_back(' ');
  }
  Text(digits);
}

void ReportWriter::Heading(std::string_view title) {
  Line(title);
  Char(' ');
  for (std::size_t i = 1; i < title.size(); ++i) {
    Char('=');
  }
  EndLine();
  EmptyLine();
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
  BlankNuls();
  const int error = file_->Write(buffer_);
  buffer_.clear();
  if (error != io_error::None) {
    StopOnError(error, io_site::Write, file_->LastErrorText());
  }
}

void ReportWriter::Close() {
  Flush();
  if (file_ == nullptr) {
    return;
  }
  const int error = file_->Close();
  std::string reason = error != io_error::None ? file_->LastErrorText() : std::string();
  file_.reset();
  if (error != io_error::None) {
    StopOnError(error, io_site::Close, std::move(reason));
  }
}

void ReportWriter::SaveAfterStop() noexcept {
  if (file_ == nullptr) {
    buffer_.clear();
    return;
  }
  if (!buffer_.empty()) {
    BlankNuls();
    file_->Write(buffer_);
  }
  buffer_.clear();
  // The report written so far takes the place of the old one.
  file_->Close();
  file_.reset();
}

}  // namespace quillmark
