#include "report/report_writer.h"

#include <algorithm>
#include <cstring>
#include <span>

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
  size_ = 0;
  holds_no_nul_ = false;
  if (capacity_ < kBlockSize + 1024) {
    buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(kBlockSize + 1024);
    capacity_ = kBlockSize + 1024;
  }
}

void ReportWriter::Grow(std::size_t more) {
  const std::size_t capacity = std::max({capacity_ * 2, size_ + more, std::size_t{4096}});
  std::unique_ptr<std::uint8_t[]> grown = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
  std::copy_n(buffer_.get(), size_, grown.get());
  buffer_ = std::move(grown);
  capacity_ = capacity;
}

void ReportWriter::BlankNuls() {
  std::uint8_t* const end = buffer_.get() + size_;
  for (std::uint8_t* at = buffer_.get();
       (at = static_cast<std::uint8_t*>(std::memchr(at, 0, static_cast<std::size_t>(end - at)))) !=
       nullptr;
       ++at) {
    *at = ' ';
  }
}

void ReportWriter::Number(const DecimalText& number, std::size_t width) {
  const std::string_view digits = number.view();
  const std::size_t pad = width > digits.size() ? width - digits.size() : 0;
  // Fixed sizes, copied with a few moves where the exact sizes would be two
  // library calls; the bytes after the number are written over next.
  constexpr std::size_t kPadRoom = 16;
  if (pad <= kPadRoom && capacity_ - size_ >= kPadRoom + DecimalText::kReadable) {
    std::uint8_t* const at = buffer_.get() + size_;
    std::memset(at, ' ', kPadRoom);
    std::memcpy(at + pad, number.data(), DecimalText::kReadable);
    size_ += pad + digits.size();
    return;
  }
  if (capacity_ - size_ < pad + digits.size()) {
    Grow(pad + digits.size());
  }
  std::uint8_t* const at = buffer_.get() + size_;
  std::fill_n(at, pad, ' ');
  std::copy(digits.begin(), digits.end(), at + pad);
  size_ += pad + digits.size();
}

void ReportWriter::Flush() {
  if (file_ == nullptr || size_ == 0) {
    return;
  }
  if (!holds_no_nul_) {
    BlankNuls();
  }
  const int error = file_->Write(std::span<const std::uint8_t>(buffer_.get(), size_));
  size_ = 0;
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
    size_ = 0;
    return;
  }
  if (size_ != 0) {
    if (!holds_no_nul_) {
      BlankNuls();
    }
    file_->Write(std::span<const std::uint8_t>(buffer_.get(), size_));
  }
  size_ = 0;
  // The report written so far takes the place of the old one.
  file_->Close();
  file_.reset();
}

}  // namespace quillmark
