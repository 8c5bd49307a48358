// Fixed-size records handed out from large chunks of a file, so that a
// board file of a few hundred records costs a few reads, not one a record.
// The same on every system; the host's file class supplies the reads.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/host.h"

namespace quillmark {

class ChunkedRecords {
 public:
  static constexpr std::size_t kChunkSize = std::size_t{32} * 1024;
  // From this many bytes still wanted, a read goes straight into the record.
  static constexpr std::size_t kDirectSize = std::size_t{4} * 1024;

  // Fills `record` whole. `read_chunk(chunk, got)` reads into `chunk`, sets
  // `got` (0 at the end of the file) and returns 0 or an I/O error number.
  // Returns 0, ShortRead when fewer bytes remain, or the read's error.
  template <typename ReadChunk>
  int ReadRecord(std::span<std::uint8_t> record, ReadChunk read_chunk) {
    std::size_t filled = 0;
    while (filled < record.size()) {
      if (next_ == end_) {
        if (at_end_) {
          return io_error::ShortRead;
        }
        // A large record (a whole file's records at once) is read straight
        // into place, without the chunk's copy.
        const bool direct = record.size() - filled >= kDirectSize;
        std::size_t got = 0;
        if (const int error =
                read_chunk(direct ? record.subspan(filled) : std::span<std::uint8_t>(chunk_), got);
            error != io_error::None) {
          return error;
        }
        if (direct) {
          filled += got;
          bytes_read_ += got;
          at_end_ = got == 0;
          continue;
        }
        next_ = 0;
        end_ = got;
        at_end_ = got == 0;
        continue;
      }
      const std::size_t count = std::min(end_ - next_, record.size() - filled);
      std::memcpy(record.data() + filled, chunk_.data() + next_, count);
      next_ += count;
      filled += count;
      bytes_read_ += count;
    }
    return io_error::None;
  }

  // Bytes handed out so far, for the stop line of a short file.
  std::uint64_t BytesRead() const { return bytes_read_; }

 private:
  // Only bytes a read has filled are handed out, so the chunk is never
  // cleared.
  std::array<std::uint8_t, kChunkSize> chunk_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
  std::uint64_t bytes_read_ = 0;
};

}  // namespace quillmark
