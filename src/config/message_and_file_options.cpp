// The global option screens of the message and file systems and the
// internal protocols.
#include "config/config_sections.h"

namespace quillmark {
namespace {

namespace f = config_field;

constexpr Row kMessageGlobalOptionsRows[] = {
    {" Check For Mail At Logon : ", YesNoAsk(f::CheckMailAtLogon)},
    {" Full Mail Check         : ", YesNo(f::FullMailCheck)},
    {" Message Quote String    : ", Text(f::MessageQuoteString)},
    {" Renumber Threshold      : ", Number(f::RenumberThreshold)},
    kBlankRow,
    {" Ext. Editor : ", Text(f::ExtEditor)},
    {" Origin Line : ", Text(f::OriginLine)},
    {" Reply Header: ", Text(f::ReplyHeader)},
    kBlankRow,
    {" Security For Optional CRASHmail : ", Number(f::CrashmailOptionalSecurity)},
    {" Security To Force CRASHmail     : ", Number(f::CrashmailForceSecurity)},
    {" Security For Netmail Attaches   : ", Number(f::NetmailAttachSecurity)},
};

// ShowFileDates comes before ResetUploadFileDates, the other way round from
// the record.
constexpr Row kFileGlobalOptionsRows[] = {
    {" Upload Credit Factor    : ", Number(f::UploadCreditFactor)},
    {" Show File Dates         : ", YesNo(f::ShowFileDates)},
    {" Reset Upload File Dates : ", YesNo(f::ResetUploadFileDates)},
    {" Show Missing Files      : ", YesNo(f::ShowMissingFiles)},
    {"+MISSING Display String  : ", Text(f::MissingDisplayString)},
    {" Minimum Upload Space    : ", Number(f::MinimumUploadSpace)},
    {" Scan New Files At Logon : ", YesNoAsk(f::ScanNewFilesAtLogon)},
};

constexpr RowField ProtocolStatus(ByteField field) {
  return Coded(ValueKind::ProtocolStatus, field);
}

constexpr Row kInternalProtocolsRows[] = {
    {" Xmodem                : ", ProtocolStatus(f::XmodemStatus)},
    {" Xmodem/1K             : ", ProtocolStatus(f::Xmodem1KStatus)},
    {" Xmodem/1K-g           : ", ProtocolStatus(f::Xmodem1KgStatus)},
    {" Ymodem                : ", ProtocolStatus(f::YmodemStatus)},
    {" Ymodem-g              : ", ProtocolStatus(f::YmodemgStatus)},
    {" Z-Modem               : ", ProtocolStatus(f::ZmodemStatus)},
};

}  // namespace

constexpr LabelledSection kMessageGlobalOptionsSection{
    " \xFE - Messages/Global Options", " MESSAGES / GLOBAL OPTIONS", kMessageGlobalOptionsRows};
constexpr LabelledSection kFileGlobalOptionsSection{
    " \xFE - Files/Global Options", " FILES / GLOBAL OPTIONS", kFileGlobalOptionsRows};
constexpr LabelledSection kInternalProtocolsSection{
    " \xFE - Files/Internal Protocols", " FILES / INTERNAL PROTOCOLS", kInternalProtocolsRows};

}  // namespace quillmark
