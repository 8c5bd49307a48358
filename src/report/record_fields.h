// Typed descriptions of fields at fixed offsets in a binary record, and the
// bounds-checked reader and writer that use them. Records are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quillmark {

template <typename Value>
struct NumberField {
  std::size_t offset;
};

using ByteField = NumberField<std::uint8_t>;
using WordField = NumberField<std::uint16_t>;
using IntegerField = NumberField<std::int16_t>;
using LongIntField = NumberField<std::int32_t>;

// A length byte followed by `capacity` character bytes.
struct StringField {
  std::size_t offset;
  std::size_t capacity;
  constexpr std::size_t Size() const { return capacity + 1; }
};

// `count` fields of one kind laid out `stride` bytes apart.
template <typename Field>
struct FieldArray {
  Field first;
  std::size_t stride;
  std::size_t count;
  constexpr Field operator[](std::size_t index) const {
    Field field = first;
    field.offset += stride * index;
    return field;
  }
};

// Read-only view of one record. Every read outside the record yields zero or
// an empty text, so no damaged or short buffer can make it read elsewhere.
class RecordView {
 public:
  RecordView() = default;
  explicit RecordView(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::span<const std::uint8_t> Bytes() const { return bytes_; }

  std::uint8_t operator[](ByteField field) const { return ByteAt(field.offset); }
  std::uint16_t operator[](WordField field) const {
    if (field.offset + 2 <= bytes_.size()) [[likely]] {
      const std::uint8_t* const at = bytes_.data() + field.offset;
      return static_cast<std::uint16_t>(at[0] | at[1] << 8);
    }
    return static_cast<std::uint16_t>(ByteAt(field.offset) | ByteAt(field.offset + 1) << 8);
  }
  // Four bytes in a row from `offset`, the first in the lowest eight bits.
  std::uint32_t FourBytes(std::size_t offset) const {
    if (offset + 4 <= bytes_.size()) [[likely]] {
      const std::uint8_t* const at = bytes_.data() + offset;
      return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
             std::uint32_t{at[3]} << 24;
    }
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      value |= static_cast<std::uint32_t>(ByteAt(offset + i)) << (8 * i);
    }
    return value;
  }
  std::int16_t operator[](IntegerField field) const {
    return static_cast<std::int16_t>((*this)[WordField{field.offset}]);
  }
  std::int32_t operator[](LongIntField field) const {
    return static_cast<std::int32_t>(FourBytes(field.offset));
  }
  // The stored text: `length` characters, never more than the field holds
  // (a length byte above the capacity shows the whole capacity).
  std::string_view operator[](StringField field) const { return Stored(field).text; }
  // The stored text and its length byte as stored.
  struct StoredText {
    std::string_view text;
    std::uint8_t length_byte = 0;
  };
  StoredText Stored(StringField field) const {
    if (field.offset >= bytes_.size()) {
      return {};
    }
    const std::uint8_t length_byte = bytes_[field.offset];
    std::size_t length = length_byte;
    if (length > field.capacity) {
      length = field.capacity;
    }
    const std::size_t available = bytes_.size() - field.offset - 1;
    if (length > available) {
      length = available;
    }
    return {{reinterpret_cast<const char*>(bytes_.data() + field.offset + 1), length}, length_byte};
  }

 private:
  std::uint8_t ByteAt(std::size_t offset) const {
    return offset < bytes_.size() ? bytes_[offset] : std::uint8_t{0};
  }

  std::span<const std::uint8_t> bytes_;
};

}  // namespace quillmark
