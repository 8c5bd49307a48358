/*
 * Report bytes gather in `buffer_` and go to the file in blocks, either with NULs blanked or, for
 * a UTF-8 report, converted into `encoded_` first. Each conversion empties the buffer, so
 * `encoded_` holds the older text and the order is kept. Open comes before the encoding and NUL
 * settings, because it resets both. A failed write or close leaves as a thrown RunStop, after
 * which SaveAfterStop writes what is still held.
 */
#include "report/report_writer.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "platform/cp437.h"
#include "report/run_stop.h"

namespace quillmark {

char* CopyLongText(char* out, std::string_view text) {
  return std::copy(text.begin(), text.end(), out);
}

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
  utf8_line_end_size_ = 0;
  encoded_.clear();
  held_cr_ = false;
  // Commit flushes only after its bytes are in, so a block can run over by its last line: with
  // 16383 bytes held, a 200-byte line still fits in the 17408.
  if (capacity_ < kBlockSize + 1024) {
    buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(kBlockSize + 1024);
    capacity_ = kBlockSize + 1024;
  }
}

void ReportWriter::Grow(std::size_t more) {
  // `size_ + more` covers one large piece: capacity 17408 with 17000 held and 30000 wanted gives
  // 47000, not 34816. A pointer from an earlier Reserve dangles afterwards.
  const std::size_t capacity = std::max({capacity_ * 2, size_ + more, std::size_t{4096}});
  std::unique_ptr<std::uint8_t[]> grown = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
  std::copy_n(buffer_.get(), size_, grown.get());
  buffer_ = std::move(grown);
  capacity_ = capacity;
}

void ReportWriter::BlankNuls() {
  std::uint8_t* const end = buffer_.get() + size_;
  // A NUL in the last place moves `at` to the end, where a search of zero bytes finds nothing and
  // ends the loop.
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
  // The room asked for covers the largest pad plus the whole fixed copy. For 42 in width 5,
  // sixteen spaces go down, the digits land at 3 and `size_` grows by 5.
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

void ReportWriter::EncodeAsUtf8(std::string_view line_end) {
  utf8_line_end_size_ = std::min(line_end.size(), utf8_line_end_.size());
  std::copy_n(line_end.begin(), utf8_line_end_size_, utf8_line_end_.begin());
}

namespace {

// Each byte's glyph in UTF-8, its size in the last byte: read four bytes at
// a time.
using Utf8Glyph = std::array<char, 4>;

std::array<Utf8Glyph, 256> MakeUtf8Glyphs() {
  std::array<Utf8Glyph, 256> glyphs{};
  for (std::size_t byte = 0; byte < glyphs.size(); ++byte) {
    char* const end = PutCp437ByteAsUtf8(glyphs[byte].data(), static_cast<std::uint8_t>(byte));
    glyphs[byte][3] = static_cast<char>(end - glyphs[byte].data());
  }
  return glyphs;
}

}  // namespace

void ReportWriter::EncodeBuffered(bool last) {
  static const std::array<Utf8Glyph, 256> glyphs = MakeUtf8Glyphs();
  const std::string_view line_end(utf8_line_end_.data(), utf8_line_end_size_);
  const std::uint8_t* at = buffer_.get();
  const std::uint8_t* const end = at + size_;
  const std::size_t before = encoded_.size();
  // At most three bytes a byte, and a line end for a held CR.
  encoded_.resize(before + 3 * size_ + 4);
  char* out = encoded_.data() + before;
  size_ = 0;
  const auto put_glyph = [&out](std::uint8_t byte) {
    const Utf8Glyph& glyph = glyphs[byte];
    // Four bytes are copied though a glyph has at most three; the next piece overwrites the spare
    // one or the last resize cuts it off. The extra 4 in the first resize hold a held CR's glyph
    // and this spill.
    std::memcpy(out, glyph.data(), 4);
    out += glyph[3];
  };
  const auto put_line_end = [&out, line_end] {
    std::memcpy(out, line_end.data(), line_end.size());
    out += line_end.size();
  };
  // A CR that ended one block and an LF that starts the next make one line end, not two glyphs. An
  // empty buffer leaves the CR held.
  if (held_cr_ && at != end) {
    held_cr_ = false;
    if (*at == '\n') {
      put_line_end();
      ++at;
    } else {
      put_glyph('\r');
    }
  }
  for (; at < end; ++at) {
    // A line end of the report is CR LF; a CR or LF alone is a stored
    // control byte, shown as its glyph.
    if (*at == '\r') {
      if (at + 1 == end) {
        held_cr_ = true;
        break;
      }
      if (at[1] == '\n') {
        put_line_end();
        ++at;
        continue;
      }
    }
    put_glyph(*at);
  }
  if (last && held_cr_) {
    held_cr_ = false;
    put_glyph('\r');
  }
  encoded_.resize(static_cast<std::size_t>(out - encoded_.data()));
}

void ReportWriter::HostUtf8(std::string_view text, std::size_t most_characters) {
  // The buffered text must be encoded first to stay ahead of the host's. A held CR is settled as a
  // glyph, since host text cannot complete a line end.
  EncodeBuffered(true);
  std::size_t size = 0;
  // Continuation bytes are not counted, so a character is never split: "éa" with a limit of 1
  // stops at byte 2 and keeps "é" whole.
  for (std::size_t characters = 0; size < text.size(); ++size) {
    // Each character starts at a byte that does not continue one.
    if ((static_cast<unsigned char>(text[size]) & 0xC0) != 0x80 &&
        characters++ == most_characters) {
      break;
    }
  }
  encoded_.append(text.substr(0, size));
  // Host text bypasses `size_`, so the block checks in Commit and FlushWhenFull would not see it
  // pile up.
  if (encoded_.size() >= kBlockSize) {
    Flush();
  }
}

void ReportWriter::WriteBlock(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) {
    return;
  }
  const int error = file_->Write(bytes);
  // Cleared even when the write failed, so that SaveAfterStop does not write the same block again.
  // Flush zeroes `size_` beforehand for the same reason.
  encoded_.clear();
  if (error != io_error::None) {
    StopOnError(error, io_site::Write, file_->LastErrorText());
  }
}

void ReportWriter::Flush() {
  if (file_ == nullptr) {
    return;
  }
  if (EncodesUtf8()) {
    EncodeBuffered(false);
    WriteBlock({reinterpret_cast<const std::uint8_t*>(encoded_.data()), encoded_.size()});
    return;
  }
  if (size_ == 0) {
    return;
  }
  if (!holds_no_nul_) {
    BlankNuls();
  }
  const std::size_t size = size_;
  size_ = 0;
  WriteBlock({buffer_.get(), size});
}

void ReportWriter::Close() {
  if (EncodesUtf8()) {
    // Flush alone would keep a final CR held and lose it; this call writes its glyph.
    EncodeBuffered(true);
  }
  Flush();
  if (file_ == nullptr) {
    return;
  }
  const int error = file_->Close();
  std::string reason = error != io_error::None ? file_->LastErrorText() : std::string();
  // The error text is fetched before the file is destroyed, and the file is gone before the throw,
  // so SaveAfterStop finds nothing left to close.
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
  if (EncodesUtf8()) {
    try {
      EncodeBuffered(true);
    } catch (...) {
      // Memory ran out: what was encoded before is saved.
      size_ = 0;
    }
    if (!encoded_.empty()) {
      file_->Write(std::span<const std::uint8_t>(
          reinterpret_cast<const std::uint8_t*>(encoded_.data()), encoded_.size()));
    }
    encoded_.clear();
  } else if (size_ != 0) {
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
