/*
 * Prints four groups of message and file options to the text report, one function per group. Each
 * function opens its section with BeginSection, reads fields from run.config through their
 * descriptors, writes the lines through the run's ReportWriter and closes with an empty line. The
 * functions share no state of their own, only what the Run holds. WriteDefaultCombinedSection also
 * looks names up in run.message_areas, so that table must be loaded before it is called.
 */
#include "areas/message_area_fields.h"
#include "config/config_fields.h"
#include "config/config_sections.h"
#include "config/formatters.h"

namespace quillmark {

namespace f = config_field;

void WriteMessageGlobalOptionsSection(Run& run) {
  run.BeginSection(" \xFE - Messages/Global Options", " MESSAGES / GLOBAL OPTIONS");
  const ConfigRecord& config = run.config;
  ReportWriter& report = run.report();
  // This field goes through YesNoAskText and the next through BooleanByteText because they are
  // coded differently; the formatter has to follow the field, not the look of the label.
  report.Field(" Check For Mail At Logon : ", YesNoAskText(config[f::CheckMailAtLogon]));
  report.Field(" Full Mail Check         : ", BooleanByteText(config[f::FullMailCheck]));
  report.Field(" Message Quote String    : ", config[f::MessageQuoteString]);
  report.UnsignedField(" Renumber Threshold      : ", config[f::RenumberThreshold]);
  report.EmptyLine();
  report.Field(" Ext. Editor : ", config[f::ExtEditor]);
  report.Field(" Origin Line : ", config[f::OriginLine]);
  report.Field(" Reply Header: ", config[f::ReplyHeader]);
  report.EmptyLine();
  report.UnsignedField(" Security For Optional CRASHmail : ", config[f::CrashmailOptionalSecurity]);
  report.UnsignedField(" Security To Force CRASHmail     : ", config[f::CrashmailForceSecurity]);
  report.UnsignedField(" Security For Netmail Attaches   : ", config[f::NetmailAttachSecurity]);
  report.EmptyLine();
}

// Lists the members of the default combined set by number and name, the
// names taken from the message-area table that the message-area listing
// loaded. Byte i holds areas 8i+1..8i+8, the lowest bit the lowest area.
void WriteDefaultCombinedSection(Run& run) {
  run.BeginSection(" \xFE - Messages/Default Combined Settings",
                   " MESSAGES / DEFAULT COMBINED SETTINGS");
  ReportWriter& report = run.report();
  // Area numbers start at 1 while bytes and bits start at 0, so the number is counted separately
  // instead of being worked out from i and bit.
  std::size_t number = 1;
  for (std::size_t i = 0; i < f::DefaultCombinedAreas.count; ++i) {
    const std::uint8_t members = run.config[f::DefaultCombinedAreas[i]];
    // The number advances in the loop header together with the bit, so the continue below still
    // counts areas that are not members. Moving the increment into the body would shift the
    // numbers after the first gap.
    for (unsigned bit = 0; bit < 8; ++bit, ++number) {
      // The shift binds tighter than the mask, so this tests the single bit. With byte 1 holding
      // 5, bits 0 and 2 are set and areas 9 and 11 are listed.
      if ((members >> bit & 1) == 0) {
        continue;
      }
      report.Char(' ');
      report.Unsigned(number, 3);
      report.Char(' ');
      // The lookup takes the same one-based number that was just printed, not a zero-based index.
      report.Text(run.message_areas.Area(number)[message_area_field::MessageAreaName]);
      report.EndLine();
    }
  }
  report.EmptyLine();
}

// ShowFileDates comes before ResetUploadFileDates, the other way round from
// the record.
void WriteFileGlobalOptionsSection(Run& run) {
  run.BeginSection(" \xFE - Files/Global Options", " FILES / GLOBAL OPTIONS");
  const ConfigRecord& config = run.config;
  ReportWriter& report = run.report();
  // The only signed number in these sections; UnsignedField would show a negative factor as
  // something else.
  report.SignedField(" Upload Credit Factor    : ", config[f::UploadCreditFactor]);
  report.Field(" Show File Dates         : ", BooleanByteText(config[f::ShowFileDates]));
  report.Field(" Reset Upload File Dates : ", BooleanByteText(config[f::ResetUploadFileDates]));
  report.Field(" Show Missing Files      : ", BooleanByteText(config[f::ShowMissingFiles]));
  // The plus sign takes the place of the leading space, so the label keeps its width and the value
  // stays in line with its neighbours.
  report.Field("+MISSING Display String  : ", config[f::MissingDisplayString]);
  report.UnsignedField(" Minimum Upload Space    : ", config[f::MinimumUploadSpace]);
  report.Field(" Scan New Files At Logon : ", YesNoAskText(config[f::ScanNewFilesAtLogon]));
  report.EmptyLine();
}

void WriteInternalProtocolsSection(Run& run) {
  run.BeginSection(" \xFE - Files/Internal Protocols", " FILES / INTERNAL PROTOCOLS");
  const ConfigRecord& config = run.config;
  ReportWriter& report = run.report();
  // Each protocol has its own status field, and ProtocolStatusText turns all six into words, so a
  // new status value is handled there and not here.
  report.Field(" Xmodem                : ", ProtocolStatusText(config[f::XmodemStatus]));
  report.Field(" Xmodem/1K             : ", ProtocolStatusText(config[f::Xmodem1KStatus]));
  report.Field(" Xmodem/1K-g           : ", ProtocolStatusText(config[f::Xmodem1KgStatus]));
  report.Field(" Ymodem                : ", ProtocolStatusText(config[f::YmodemStatus]));
  report.Field(" Ymodem-g              : ", ProtocolStatusText(config[f::YmodemgStatus]));
  report.Field(" Z-Modem               : ", ProtocolStatusText(config[f::ZmodemStatus]));
  report.EmptyLine();
}

}  // namespace quillmark
