// The records of one board file while its section runs: `count` records of
// `size` bytes, numbered from 1 as the report numbers them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "report/record_fields.h"

namespace quillmark {

class RecordTable {
 public:
  RecordTable(std::size_t count, std::size_t size)
      : count_(count), size_(size), bytes_(count * size) {}

  std::size_t count() const { return count_; }

  // Record `number`, which must lie in 1..count.
  std::span<std::uint8_t> RecordBytes(std::size_t number) {
    return std::span<std::uint8_t>(bytes_).subspan((number - 1) * size_, size_);
  }
  // An empty view for a number outside 1..count.
  RecordView Record(std::size_t number) const {
    if (number < 1 || number > count_) {
      return {};
    }
    return RecordView(std::span<const std::uint8_t>(bytes_).subspan((number - 1) * size_, size_));
  }

 private:
  std::size_t count_;
  std::size_t size_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace quillmark
