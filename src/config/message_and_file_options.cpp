// The global option screens of the message and file systems and the
// internal protocols.
#include "config/config_sections.h"
#include "report/report_keys.h"

namespace quillmark {
namespace {

namespace f = config_field;
namespace files_global_options = report_key::files_global_options;
namespace files_internal_protocols = report_key::files_internal_protocols;
namespace messages_global_options = report_key::messages_global_options;

// The blank rows split the screen into three groups, and the colons line up within a group, not
// across the whole table, so a new label is padded to its neighbours. Blank rows count as
// elements: the array has 12 of them for 10 settings. The logon check uses YesNoAsk where the full
// check uses YesNo, so the two bytes are not interpreted alike and the helpers must not be
// swapped.
constexpr Row kMessageGlobalOptionsRows[] = {
    {messages_global_options::check_for_mail_at_logon,
     " Check For Mail At Logon : ", YesNoAsk(f::CheckMailAtLogon)},
    {messages_global_options::full_mail_check,
     " Full Mail Check         : ", YesNo(f::FullMailCheck)},
    {messages_global_options::message_quote_string,
     " Message Quote String    : ", Text(f::MessageQuoteString)},
    {messages_global_options::renumber_threshold,
     " Renumber Threshold      : ", Number(f::RenumberThreshold)},
    kBlankRow,
    {messages_global_options::ext_editor, " Ext. Editor : ", Text(f::ExtEditor)},
    {messages_global_options::origin_line, " Origin Line : ", Text(f::OriginLine)},
    {messages_global_options::reply_header, " Reply Header: ", Text(f::ReplyHeader)},
    kBlankRow,
    {messages_global_options::security_for_optional_crashmail,
     " Security For Optional CRASHmail : ", Number(f::CrashmailOptionalSecurity)},
    {messages_global_options::security_to_force_crashmail,
     " Security To Force CRASHmail     : ", Number(f::CrashmailForceSecurity)},
    {messages_global_options::security_for_netmail_attaches,
     " Security For Netmail Attaches   : ", Number(f::NetmailAttachSecurity)},
};

// ShowFileDates comes before ResetUploadFileDates, the other way round from
// the record.
constexpr Row kFileGlobalOptionsRows[] = {
    {files_global_options::upload_credit_factor,
     " Upload Credit Factor    : ", Number(f::UploadCreditFactor)},
    {files_global_options::show_file_dates, " Show File Dates         : ", YesNo(f::ShowFileDates)},
    {files_global_options::reset_upload_file_dates,
     " Reset Upload File Dates : ", YesNo(f::ResetUploadFileDates)},
    {files_global_options::show_missing_files,
     " Show Missing Files      : ", YesNo(f::ShowMissingFiles)},
    {files_global_options::missing_display_string,
     "+MISSING Display String  : ", Text(f::MissingDisplayString)},
    {files_global_options::minimum_upload_space,
     " Minimum Upload Space    : ", Number(f::MinimumUploadSpace)},
    {files_global_options::scan_new_files_at_logon,
     " Scan New Files At Logon : ", YesNoAsk(f::ScanNewFilesAtLogon)},
};

// Gives the internal protocols the same value kind as the status row of the external protocols, so
// both listings word a status alike. Under the coding noted for that field, 0 is no, 1 is yes and
// another value, such as 2, is error-free only. It has to be constexpr because the table below is
// built at compile time.
constexpr RowField ProtocolStatus(ByteField field) {
  return Coded(ValueKind::ProtocolStatus, field);
}

// These settings come from single bytes of the configuration record, one for each built-in
// protocol, whereas the external protocols have whole records in PROTOCOL.RA.
constexpr Row kInternalProtocolsRows[] = {
    {files_internal_protocols::xmodem,
     " Xmodem                : ", ProtocolStatus(f::XmodemStatus)},
    {files_internal_protocols::xmodem_1k,
     " Xmodem/1K             : ", ProtocolStatus(f::Xmodem1KStatus)},
    {files_internal_protocols::xmodem_1k_g,
     " Xmodem/1K-g           : ", ProtocolStatus(f::Xmodem1KgStatus)},
    {files_internal_protocols::ymodem,
     " Ymodem                : ", ProtocolStatus(f::YmodemStatus)},
    {files_internal_protocols::ymodem_g,
     " Ymodem-g              : ", ProtocolStatus(f::YmodemgStatus)},
    {files_internal_protocols::zmodem,
     " Z-Modem               : ", ProtocolStatus(f::ZmodemStatus)},
};

}  // namespace

// Defined outside the unnamed namespace to match the extern const declaration in
// config_sections.h, which gives it external linkage; the rows themselves stay private to this
// file and are reached through the section.
constexpr LabelledSection kMessageGlobalOptionsSection{
    " \xFE - Messages/Global Options",
    {messages_global_options::kTitle, messages_global_options::kSection},
    kMessageGlobalOptionsRows};
// The inner braces give just a title and a section key, while the headings of the record listings
// also name an array shape and a form.
constexpr LabelledSection kFileGlobalOptionsSection{
    " \xFE - Files/Global Options",
    {files_global_options::kTitle, files_global_options::kSection},
    kFileGlobalOptionsRows};
// As a constexpr object it is complete before any code runs, so its use does not depend on the
// order in which source files are initialised.
constexpr LabelledSection kInternalProtocolsSection{
    " \xFE - Files/Internal Protocols",
    {files_internal_protocols::kTitle, files_internal_protocols::kSection},
    kInternalProtocolsRows};

}  // namespace quillmark
