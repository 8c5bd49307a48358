// The report file as a sink of bytes, gathered in one buffer and written in
// large blocks; the renderers lay out what goes in. A write error surfaces when a
// block is written, and stops the run with its number; what was written
// before the failing block is on disk. A NUL byte is written as a space, the
// blank a DOS screen showed for it, so the report stays text.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "report/decimal.h"

namespace quillmark {

// Copies `text` to `out`. Most report texts are labels and values of up to
// 64 bytes: those go in sixteen- or eight-byte moves, the last one ending
// where the text ends (overlapping the one before), which costs less than
// a call.
char* CopyLongText(char* out, std::string_view text);
inline char* CopyText(char* out, std::string_view text) {
  const std::size_t size = text.size();
  const char* const in = text.data();
  if (size > 64) {
    return CopyLongText(out, text);
  }
  if (size >= 16) {
    for (std::size_t at = 0; at + 16 < size; at += 16) {
      std::memcpy(out + at, in + at, 16);
    }
    std::memcpy(out + size - 16, in + size - 16, 16);
  } else if (size >= 8) {
    std::memcpy(out, in, 8);
    std::memcpy(out + size - 8, in + size - 8, 8);
  } else if (size >= 4) {
    std::memcpy(out, in, 4);
    std::memcpy(out + size - 4, in + size - 4, 4);
  } else {
    for (std::size_t at = 0; at < size; ++at) {
      out[at] = in[at];
    }
  }
  return out + size;
}

class ReportWriter {
 public:
  static constexpr std::size_t kBlockSize = std::size_t{16} * 1024;

  ReportWriter() = default;

  // `path` names the file on standard error when a write or close fails.
  void Open(std::unique_ptr<OutputFile> file, std::string path = {});

  void Text(std::string_view text) {
    if (capacity_ - size_ < text.size()) {
      Grow(text.size());
    }
    // std::copy, not memcpy: an empty text may meet a buffer not yet made.
    CopyText(reinterpret_cast<char*>(buffer_.get()) + size_, text);
    size_ += text.size();
  }
  void Char(char c) {
    if (size_ == capacity_) {
      Grow(1);
    }
    buffer_[size_++] = static_cast<std::uint8_t>(c);
  }
  // Decimal, right-aligned in `width` columns when a width is given.
  void Unsigned(std::uint64_t value, std::size_t width = 0) { Number(DecimalText(value), width); }
  void Signed(std::int64_t value, std::size_t width = 0) {
    Number(DecimalText::Signed(value), width);
  }
  // Room for at most `most` bytes written straight into the buffer, then
  // Commit with how many were: for lines laid out whole, in a few moves.
  char* Reserve(std::size_t most) {
    if (capacity_ - size_ < most) {
      Grow(most);
    }
    return reinterpret_cast<char*>(buffer_.get()) + size_;
  }
  // How many bytes Reserve's pointer may be written past, all the room
  // there is: for a writer that fills the buffer as far as it goes.
  std::size_t Reserved() const { return capacity_ - size_; }
  void Commit(std::size_t used) {
    size_ += used;
    if (size_ >= kBlockSize) {
      Flush();
    }
  }
  // Until the next Open, what is written holds no NUL byte (the JSON
  // report: its strings are converted from code page 437, whose NUL is a
  // space), so the look for them at each block is left out.
  void HoldsNoNul() { holds_no_nul_ = true; }
  // Until the next Open, what is written is the text report's code page 437
  // with CR LF, and reaches the file as UTF-8 with `line_end` after each
  // line: each byte as its glyph, the control range included.
  void EncodeAsUtf8(std::string_view line_end);
  bool EncodesUtf8() const { return utf8_line_end_size_ != 0; }
  // Text that came from the host, at most `most_characters` of it: code
  // page 437 like the rest, or, when the report is encoded as UTF-8, the
  // host's own UTF-8 text, written as it is.
  void HostText(std::string_view text, std::size_t most_characters = SIZE_MAX) {
    if (!EncodesUtf8()) {
      Text(text.substr(0, most_characters));
      return;
    }
    HostUtf8(text, most_characters);
  }

  // Writes what is buffered; throws the I/O-error stop when that fails, or
  // the interrupted stop when a stop signal cut the write.
  void Flush();
  // Flushes once a whole block is buffered, for writers without line ends.
  void FlushWhenFull() {
    if (size_ >= kBlockSize) {
      Flush();
    }
  }
  // Flushes and closes (the file takes its place); throws as Flush does, or
  // the I/O-error stop of the close.
  void Close();
  // Writes what is buffered and closes the file, ignoring failure: used on
  // the way out of a stopped run so the report keeps everything written
  // before the stop.
  void SaveAfterStop() noexcept;

 private:
  void Number(const DecimalText& number, std::size_t width);
  // Room for `more` bytes after what is buffered, keeping it.
  void Grow(std::size_t more);
  // The buffer's NUL bytes become spaces: once per block, on the way out,
  // which costs far less than a look at every piece of text.
  void BlankNuls();

  [[noreturn]] void StopOnError(int error, unsigned operation, std::string reason);
  // The buffered code page 437 as UTF-8 after what is encoded; a CR at its
  // end waits for the next byte, unless `last` says none follows.
  void EncodeBuffered(bool last);
  void HostUtf8(std::string_view text, std::size_t most_characters);
  // Writes the file's bytes of a block: the buffer, or what is encoded.
  void WriteBlock(std::span<const std::uint8_t> bytes);

  std::unique_ptr<OutputFile> file_;
  std::string path_;
  // A plain buffer, never cleared: every byte before size_ was written.
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  bool holds_no_nul_ = false;
  // For a report encoded as UTF-8: the line end and its size (0 when not),
  // the bytes made for the file, and a CR whose next byte is not yet seen.
  std::array<char, 2> utf8_line_end_{};
  std::size_t utf8_line_end_size_ = 0;
  std::string encoded_;
  bool held_cr_ = false;
};

}  // namespace quillmark
