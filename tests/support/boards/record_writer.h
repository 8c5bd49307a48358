// Writes fields into a record buffer at the offsets the program reads them
// from: the board builder's way of making board files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "report/record_fields.h"

namespace quillmark {

// Writes outside the buffer are dropped.
class RecordWriter {
 public:
  explicit RecordWriter(std::span<std::uint8_t> bytes) : bytes_(bytes) {}

  void Set(ByteField field, std::uint8_t value) { Put(field.offset, value); }
  void Set(WordField field, std::uint16_t value) {
    Put(field.offset, static_cast<std::uint8_t>(value));
    Put(field.offset + 1, static_cast<std::uint8_t>(value >> 8));
  }
  void Set(IntegerField field, std::int16_t value) {
    Set(WordField{field.offset}, static_cast<std::uint16_t>(value));
  }
  void Set(LongIntField field, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) {
      Put(field.offset + i, static_cast<std::uint8_t>(bits >> (8 * i)));
    }
  }
  // Keeps the first `capacity` characters of a longer text.
  void Set(StringField field, std::string_view text) {
    const std::size_t length = text.size() < field.capacity ? text.size() : field.capacity;
    Put(field.offset, static_cast<std::uint8_t>(length));
    for (std::size_t i = 0; i < length; ++i) {
      Put(field.offset + 1 + i, static_cast<std::uint8_t>(text[i]));
    }
  }
  // Stores any length byte, also one above the capacity (damaged records).
  void SetRawLength(StringField field, std::uint8_t length) { Put(field.offset, length); }
  void Fill(std::uint8_t value) {
    for (auto& byte : bytes_) {
      byte = value;
    }
  }

 private:
  void Put(std::size_t offset, std::uint8_t value) {
    if (offset < bytes_.size()) {
      bytes_[offset] = value;
    }
  }

  std::span<std::uint8_t> bytes_;
};

}  // namespace quillmark
