// The records of one board file while its section runs: `count` records of
// `size` bytes, numbered from 1 as the report numbers them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "report/record_fields.h"
#include "report/section.h"

namespace quillmark {

class RecordTable {
 public:
  // Every record of zero bytes.
  RecordTable(std::size_t count, std::size_t size)
      : count_(count), size_(size), bytes_(new std::uint8_t[count * size]()) {}
  // Records whose bytes are to be read in before any is looked at: clearing
  // them first costs as much again as reading them.
  static RecordTable ToBeRead(std::size_t count, std::size_t size) {
    return {count, size, std::unique_ptr<std::uint8_t[]>(new std::uint8_t[count * size])};
  }

  std::size_t count() const { return count_; }
  // The records' bytes, and the size of the file they were read from where
  // it is known: a file longer than its records holds bytes the report
  // leaves unread.
  std::size_t record_bytes() const { return count_ * size_; }
  std::optional<std::uint64_t> stored_size() const { return stored_size_; }
  void SetStoredSize(std::optional<std::uint64_t> size) { stored_size_ = size; }
  // The table as the source of a section, the file named `name`.
  SourceFile Source(std::string_view name) const { return {name, record_bytes(), stored_size_}; }

  // Every record, one after the other, for the loader to read into at once.
  std::span<std::uint8_t> Bytes() { return {bytes_.get(), count_ * size_}; }

  // Record `number`, which must lie in 1..count.
  std::span<std::uint8_t> RecordBytes(std::size_t number) {
    return {bytes_.get() + (number - 1) * size_, size_};
  }
  // An empty view for a number outside 1..count.
  RecordView Record(std::size_t number) const {
    if (number < 1 || number > count_) {
      return {};
    }
    return RecordView(std::span<const std::uint8_t>(bytes_.get() + (number - 1) * size_, size_));
  }

 private:
  RecordTable(std::size_t count, std::size_t size, std::unique_ptr<std::uint8_t[]> bytes)
      : count_(count), size_(size), bytes_(std::move(bytes)) {}

  std::size_t count_;
  std::size_t size_;
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::optional<std::uint64_t> stored_size_;
};

}  // namespace quillmark
