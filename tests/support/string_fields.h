// Every string field of the five board files, for tests that damage or
// rewrite all of them: a length byte and its characters at a fixed offset in
// each record.
#pragma once

#include <cstddef>
#include <vector>

#include "areas/event_fields.h"
#include "areas/file_area_fields.h"
#include "areas/message_area_fields.h"
#include "areas/protocol_fields.h"
#include "config/config_fields.h"
#include "report/record_fields.h"

namespace quillmark::testing {

// The string fields of the CONFIG.RA record.
inline std::vector<StringField> ConfigStringFields() {
  namespace f = config_field;
  std::vector<StringField> fields = {
      f::InitialisationString,
      f::BusyString,
      f::InitResponse,
      f::BusyResponse,
      f::RingString,
      f::AnswerString,
      f::No300BaudStartTime,
      f::No300BaudEndTime,
      f::DownloadStartTime,
      f::DownloadEndTime,
      f::PagingStartTime,
      f::PagingEndTime,
      f::LoadingMessage,
      f::ListPrompt,
      f::MenusDirectory,
      f::TextFilesDirectory,
      f::LocalFileAttachPath,
      f::NodelistDirectory,
      f::MessageBaseDirectory,
      f::SystemDirectory,
      f::ExtEditor,
      f::SystemName,
      f::OriginLine,
      f::MessageQuoteString,
      f::SysopName,
      f::SystemLogFileName,
      f::MissingDisplayString,
      f::LogonPrompt,
      f::ReplyHeader,
      f::ErrorFreeConnect,
      f::LocationPrompt,
      f::PagePrompt,
      f::UserSearchMsg,
      f::SystemLocation,
      f::CrPrompt,
      f::ContinuePrompt,
      f::FileListPath,
  };
  for (std::size_t i = 0; i < f::ConnectStrings.count; ++i) {
    fields.push_back(f::ConnectStrings[i]);
  }
  for (std::size_t i = 0; i < f::AltFunctionKeys.count; ++i) {
    fields.push_back(f::AltFunctionKeys[i]);
  }
  return fields;
}

// The string fields of one record of each record file, offsets within the
// record.
inline std::vector<StringField> MessageAreaStringFields() {
  namespace f = message_area_field;
  return {f::MessageAreaName, f::AreaOriginLine};
}
inline std::vector<StringField> FileAreaStringFields() {
  namespace f = file_area_field;
  return {f::FileAreaName, f::FileAreaPath};
}
inline std::vector<StringField> ProtocolStringFields() {
  namespace f = protocol_field;
  return {f::ProtocolName,        f::ProtocolLogFileName, f::ProtocolControlFileName,
          f::DownloadCommandLine, f::DownloadCtlString,   f::UploadCommandLine,
          f::UploadCtlString,     f::UploadLogKeyword,    f::DownloadLogKeyword};
}
inline std::vector<StringField> EventStringFields() {
  namespace f = event_field;
  return {f::EventTime, f::EventTrailingText};
}

}  // namespace quillmark::testing
