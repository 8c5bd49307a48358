// Field layout of a MESSAGES.RA record: 200 records of 128 bytes, record n
// describing message area n, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "report/record_fields.h"

namespace quillmark::message_area_field {

inline constexpr std::size_t RecordSize = 128;
inline constexpr std::size_t RecordCount = 200;

inline constexpr StringField MessageAreaName{0, 40};   // string of at most 40; empty = unused
inline constexpr ByteField MailType{41};               // 0 local, 1 netmail, 2 echomail
inline constexpr ByteField MessageStatus{42};          // 0 priv & pub, 1 private, 2 public, 3 RO
inline constexpr ByteField MessageAreaAttributes{43};  // option bits, see below
inline constexpr ByteField DaysToKeepOld{44};          // byte
inline constexpr ByteField DaysToKeepReceived{45};     // byte
inline constexpr WordField MaximumMessages{46};        // word
inline constexpr WordField AreaReadSecurity{48};       // word
inline constexpr FieldArray<ByteField> AreaReadFlags{{50}, 1, 4};   // flag sets A, B, C, D
inline constexpr WordField AreaWriteSecurity{54};                   // word
inline constexpr FieldArray<ByteField> AreaWriteFlags{{56}, 1, 4};  // flag sets A, B, C, D
inline constexpr WordField AreaSysopSecurity{60};                   // word
inline constexpr FieldArray<ByteField> AreaSysopFlags{{62}, 1, 4};  // flag sets A, B, C, D
inline constexpr StringField AreaOriginLine{66, 60};                // string of at most 60
inline constexpr ByteField AkaIndex{127};  // entry 0..9 of the configuration's address table

// Bits of MessageAreaAttributes; bits 4, 6 and 7 are not used by the report.
namespace attribute {
inline constexpr std::uint8_t AppendEchomailInfo = 0x01;
inline constexpr std::uint8_t AllowCombinedAccess = 0x02;
inline constexpr std::uint8_t AllowFileAttaches = 0x04;
inline constexpr std::uint8_t PickAnAlias = 0x08;
// Counts only together with PickAnAlias.
inline constexpr std::uint8_t HandlesOnly = 0x20;
}  // namespace attribute

}  // namespace quillmark::message_area_field
