// Field layout of a PROTOCOL.RA record: 15 records of 550 bytes, record n
// describing external protocol n.
#pragma once

#include <cstddef>

#include "report/record_fields.h"

namespace quillmark::protocol_field {

inline constexpr std::size_t RecordSize = 550;
inline constexpr std::size_t RecordCount = 15;

inline constexpr StringField ProtocolName{0, 15};               // string of at most 15
inline constexpr ByteField ProtocolKey{16};                     // character
inline constexpr ByteField ExtendedControlFile{17};             // boolean byte
inline constexpr ByteField BatchAvailable{18};                  // boolean byte
inline constexpr ByteField ProtocolStatus{19};                  // 0 no, 1 yes, else error-free only
inline constexpr StringField ProtocolLogFileName{20, 80};       // string of at most 80
inline constexpr StringField ProtocolControlFileName{101, 80};  // string of at most 80
inline constexpr StringField DownloadCommandLine{182, 80};      // string of at most 80
inline constexpr StringField DownloadCtlString{263, 80};        // string of at most 80
inline constexpr StringField UploadCommandLine{344, 80};        // string of at most 80
inline constexpr StringField UploadCtlString{425, 80};          // string of at most 80
// The record keeps upload before download and the description word before
// the name word; the listing prints both pairs the other way round.
inline constexpr StringField UploadLogKeyword{506, 20};    // string of at most 20
inline constexpr StringField DownloadLogKeyword{527, 20};  // string of at most 20
inline constexpr ByteField LogDescWordNumber{548};         // byte
inline constexpr ByteField LogNameWordNumber{549};         // byte

}  // namespace quillmark::protocol_field
