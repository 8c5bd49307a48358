// Field layout of an EVENTS.RA record: 20 records of 19 bytes, record n
// describing event n.
#pragma once

#include <cstddef>
#include <cstdint>

#include "report/record_fields.h"

namespace quillmark::event_field {

inline constexpr std::size_t RecordSize = 19;
inline constexpr std::size_t RecordCount = 20;

inline constexpr ByteField EventStatus{0};  // 0 deleted, 1 enabled, else disabled
inline constexpr std::uint8_t kDeletedStatus = 0;
inline constexpr StringField EventTime{1, 5};           // string of at most 5, "hh:mm"
inline constexpr ByteField EventErrorlevel{7};          // byte
inline constexpr ByteField EventDays{8};                // bit 0 Sunday .. bit 6 Saturday
inline constexpr ByteField EventForced{9};              // boolean byte
inline constexpr StringField EventTrailingText{10, 8};  // string of at most 8

}  // namespace quillmark::event_field
