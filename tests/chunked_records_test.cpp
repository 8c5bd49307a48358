#include "platform/chunked_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quillmark {
namespace {

struct ChunkCase {
  const char* name;
  std::size_t file_size;
  std::size_t record_size;    // records asked for, one after another
  std::size_t most_per_read;  // a read gives at most this much, as a pipe or a slow disk may
};

constexpr ChunkCase kChunkCases[] = {
    {"small records through the chunk", 25600, 160, 1 << 20},
    {"a whole file straight into place", 25600, 25600, 1 << 20},
    {"a whole file in short reads", 25600, 25600, 1000},
    {"a file larger than a chunk, whole", 100000, 100000, 1 << 20},
    {"records larger than the direct size", 50000, 5000, 3000},
    {"records across chunk ends", 70000, 700, 1 << 20},
};

// Records come out whole and in order, by whichever path, and a file that
// ends inside a record says so with the bytes it had.
TEST(ChunkedRecords, HandsOutEveryByteInOrder) {
  for (const ChunkCase& c : kChunkCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> file(c.file_size);
    for (std::size_t i = 0; i < file.size(); ++i) {
      file[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    std::size_t offset = 0;
    const auto read = [&](std::span<std::uint8_t> into, std::size_t& got) {
      got = std::min({into.size(), file.size() - offset, c.most_per_read});
      std::copy_n(file.begin() + static_cast<long>(offset), got, into.begin());
      offset += got;
      return io_error::None;
    };
    ChunkedRecords records;
    std::vector<std::uint8_t> record(c.record_size);
    std::vector<std::uint8_t> out;
    while (out.size() + c.record_size <= file.size()) {
      ASSERT_EQ(records.ReadRecord(record, read), io_error::None) << out.size();
      out.insert(out.end(), record.begin(), record.end());
    }
    EXPECT_EQ(
        out, std::vector<std::uint8_t>(file.begin(), file.begin() + static_cast<long>(out.size())));
    EXPECT_EQ(records.BytesRead(), out.size());
    // One more record than the file holds.
    EXPECT_EQ(records.ReadRecord(record, read), io_error::ShortRead);
    EXPECT_EQ(records.BytesRead(), file.size());
  }
}

TEST(ChunkedRecords, AReadErrorIsPassedOn) {
  ChunkedRecords records;
  std::vector<std::uint8_t> record(8192);
  EXPECT_EQ(records.ReadRecord(record, [](std::span<std::uint8_t>,
                                          std::size_t&) { return io_error::GeneralFailure; }),
            io_error::GeneralFailure);
}

}  // namespace
}  // namespace quillmark
