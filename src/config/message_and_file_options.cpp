// The global option screens of the message and file systems and the
// internal protocols.
#include "config/config_sections.h"

namespace quillmark {
namespace {

namespace f = config_field;

// Row order is print order, and the two blank rows split the screen into general settings, texts
// and security levels. The helper around each field picks how its bytes are shown, so it has to
// fit the field: the logon check can be "ask" and uses YesNoAsk, while the full check is a plain
// YesNo.
constexpr Row kMessageGlobalOptionsRows[] = {
    {"check_for_mail_at_logon", " Check For Mail At Logon : ", YesNoAsk(f::CheckMailAtLogon)},
    {"full_mail_check", " Full Mail Check         : ", YesNo(f::FullMailCheck)},
    {"message_quote_string", " Message Quote String    : ", Text(f::MessageQuoteString)},
    {"renumber_threshold", " Renumber Threshold      : ", Number(f::RenumberThreshold)},
    kBlankRow,
    {"ext_editor", " Ext. Editor : ", Text(f::ExtEditor)},
    {"origin_line", " Origin Line : ", Text(f::OriginLine)},
    {"reply_header", " Reply Header: ", Text(f::ReplyHeader)},
    kBlankRow,
    {"security_for_optional_crashmail",
     " Security For Optional CRASHmail : ", Number(f::CrashmailOptionalSecurity)},
    {"security_to_force_crashmail",
     " Security To Force CRASHmail     : ", Number(f::CrashmailForceSecurity)},
    {"security_for_netmail_attaches",
     " Security For Netmail Attaches   : ", Number(f::NetmailAttachSecurity)},
};

// ShowFileDates comes before ResetUploadFileDates, the other way round from
// the record.
constexpr Row kFileGlobalOptionsRows[] = {
    {"upload_credit_factor", " Upload Credit Factor    : ", Number(f::UploadCreditFactor)},
    {"show_file_dates", " Show File Dates         : ", YesNo(f::ShowFileDates)},
    {"reset_upload_file_dates", " Reset Upload File Dates : ", YesNo(f::ResetUploadFileDates)},
    {"show_missing_files", " Show Missing Files      : ", YesNo(f::ShowMissingFiles)},
    {"missing_display_string", "+MISSING Display String  : ", Text(f::MissingDisplayString)},
    {"minimum_upload_space", " Minimum Upload Space    : ", Number(f::MinimumUploadSpace)},
    {"scan_new_files_at_logon", " Scan New Files At Logon : ", YesNoAsk(f::ScanNewFilesAtLogon)},
};

// Names the value kind once for all six protocol rows. It has to be constexpr because the table
// below is built at compile time.
constexpr RowField ProtocolStatus(ByteField field) {
  return Coded(ValueKind::ProtocolStatus, field);
}

// Follows the record here, unlike the file options: the rows read the bytes from 2281 to 2286 in
// order.
constexpr Row kInternalProtocolsRows[] = {
    {"xmodem", " Xmodem                : ", ProtocolStatus(f::XmodemStatus)},
    {"xmodem_1k", " Xmodem/1K             : ", ProtocolStatus(f::Xmodem1KStatus)},
    {"xmodem_1k_g", " Xmodem/1K-g           : ", ProtocolStatus(f::Xmodem1KgStatus)},
    {"ymodem", " Ymodem                : ", ProtocolStatus(f::YmodemStatus)},
    {"ymodem_g", " Ymodem-g              : ", ProtocolStatus(f::YmodemgStatus)},
    {"zmodem", " Z-Modem               : ", ProtocolStatus(f::ZmodemStatus)},
};

}  // namespace

// The extern declaration in config_sections.h gives this constant external linkage; without that
// include it would be private to this file and users elsewhere would fail to link.
constexpr LabelledSection kMessageGlobalOptionsSection{
    " \xFE - Messages/Global Options",
    {" MESSAGES / GLOBAL OPTIONS", "messages_global_options"},
    kMessageGlobalOptionsRows};
// The heading is printed text, while the key beside it is the section's name in the document, so
// rewording one doesn't require changing the other.
constexpr LabelledSection kFileGlobalOptionsSection{
    " \xFE - Files/Global Options",
    {" FILES / GLOBAL OPTIONS", "files_global_options"},
    kFileGlobalOptionsRows};
// Covers only the protocols whose status bytes are in CONFIG.RA. The external ones have records of
// their own in PROTOCOL.RA and are listed by another section.
constexpr LabelledSection kInternalProtocolsSection{
    " \xFE - Files/Internal Protocols",
    {" FILES / INTERNAL PROTOCOLS", "files_internal_protocols"},
    kInternalProtocolsRows};

}  // namespace quillmark
