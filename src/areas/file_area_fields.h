// Field layout of a FILES.RA record: 200 records of 126 bytes, record n
// describing file area n, little-endian.
#pragma once

#include <cstddef>

#include "report/record_fields.h"

namespace quillmark::file_area_field {

inline constexpr std::size_t RecordSize = 126;
inline constexpr std::size_t RecordCount = 200;

// The two strings have 32 and 82 bytes up to the next field: a length byte
// and 31 and 81 characters.
inline constexpr StringField FileAreaName{0, 31};                   // empty = area not in use
inline constexpr StringField FileAreaPath{32, 81};                  // directory of the area's files
inline constexpr WordField FileAreaSecurity{114};                   // word
inline constexpr FieldArray<ByteField> FileAreaFlags{{116}, 1, 4};  // flag sets A, B, C, D
inline constexpr WordField PrivateFilesSecurity{120};               // word
inline constexpr FieldArray<ByteField> PrivateFilesFlags{{122}, 1, 4};  // flag sets A, B, C, D

}  // namespace quillmark::file_area_field
