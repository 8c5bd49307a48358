// MESSAGES.RA as loaded by the message-area listing: 200 records of 128
// bytes, entry n being message area n. Kept for the whole run, because the
// default combined settings print area names from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "config/record_fields.h"

namespace quillmark {

class MessageAreaTable {
 public:
  static constexpr std::size_t kAreaCount = 200;
  static constexpr std::size_t kRecordSize = 128;

  // Record of area `number`, which must lie in 1..200.
  std::span<std::uint8_t> RecordBytes(std::size_t number) {
    return std::span<std::uint8_t>(bytes_).subspan((number - 1) * kRecordSize, kRecordSize);
  }
  // An empty view for a number outside 1..200.
  RecordView Area(std::size_t number) const {
    if (number < 1 || number > kAreaCount) {
      return {};
    }
    return RecordView(
        std::span<const std::uint8_t>(bytes_).subspan((number - 1) * kRecordSize, kRecordSize));
  }

 private:
  std::array<std::uint8_t, kAreaCount * kRecordSize> bytes_{};
};

}  // namespace quillmark
