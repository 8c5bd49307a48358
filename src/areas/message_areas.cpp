#include "areas/area_sections.h"
#include "areas/message_area_fields.h"
#include "config/config_fields.h"
#include "config/network_address.h"
#include "report/board_file.h"
#include "report/formatters.h"
#include "report/run_stop.h"

namespace quillmark {
namespace {

namespace f = message_area_field;

constexpr BoardFile kMessagesFile{"Messages.Ra",
                                  f::RecordCount,
                                  f::RecordSize,
                                  "Could Not Open MESSAGES.RA",
                                  exit_code::MessagesNotOpened,
                                  io_site::MessagesFile};

std::string_view UserNamePolicyText(std::uint8_t attributes) {
  if ((attributes & f::attribute::PickAnAlias) == 0) {
    return "Real Names Only [ Handles Only/Pick An Alias ]";
  }
  if ((attributes & f::attribute::HandlesOnly) != 0) {
    return "Handles Only [ Real Names Only/Pick An Alias ]";
  }
  return "Pick An Alias [ Real Names Only/Handles Only]";
}

ShortText AttributeText(std::uint8_t attributes, std::uint8_t bit) {
  return YesNoText((attributes & bit) != 0 ? 1 : 0);
}

// An index outside the ten-entry address table is shown as a value, so that
// no address is ever read from beyond the table.
void WriteAkaAddress(ReportWriter& report, const ConfigRecord& config, std::uint8_t index) {
  report.Text(" AKA Address             : ");
  if (index < config_field::AddressCount) {
    AppendNetworkAddress(report, AddressTableEntry(config, index));
  } else {
    report.Text(UnknownValueText(index));
  }
  report.EndLine();
}

void WriteFlagLine(ReportWriter& report, RecordView area, std::size_t set, char letter) {
  report.Text("       ");
  report.Char(letter);
  report.Text(" Flag : ");
  report.Text(FlagsText(area[f::AreaReadFlags[set]]));
  report.Text("         ");
  report.Char(letter);
  report.Text(" Flag : ");
  report.Text(FlagsText(area[f::AreaWriteFlags[set]]));
  report.Text("        ");
  report.Char(letter);
  report.Text(" Flag : ");
  report.Text(FlagsText(area[f::AreaSysopFlags[set]]));
  report.EndLine();
}

void WriteAreaInUse(ReportWriter& report, const ConfigRecord& config, RecordView area) {
  const std::uint8_t attributes = area[f::MessageAreaAttributes];
  report.Field(" Message Area Name       : ", area[f::MessageAreaName]);
  report.Field(" Type Of Mail            : ", MailTypeText(area[f::MailType]));
  report.Field(" Messages Status         : ", MsgStatusText(area[f::MessageStatus]));
  report.Field(" User Names              : ", UserNamePolicyText(attributes));
  report.UnsignedField(" Days To Keep Old Msgs   : ", area[f::DaysToKeepOld]);
  report.UnsignedField(" Days To Keep Rcv'd Msgs : ", area[f::DaysToKeepReceived]);
  report.UnsignedField(" Maximum Number Of Msgs  : ", area[f::MaximumMessages]);
  report.Field(" Append Echomail Info    : ",
               AttributeText(attributes, f::attribute::AppendEchomailInfo));
  report.Field(" Allow Combined Access   : ",
               AttributeText(attributes, f::attribute::AllowCombinedAccess));
  report.Field("+Allow File Attaches     : ",
               AttributeText(attributes, f::attribute::AllowFileAttaches));
  WriteAkaAddress(report, config, area[f::AkaIndex]);
  report.Field(" Origin Line : ", area[f::AreaOriginLine]);
  report.EmptyLine();

  report.Text(" Read Security: ");
  report.Unsigned(area[f::AreaReadSecurity], 5);
  report.Text("     Write Security: ");
  report.Unsigned(area[f::AreaWriteSecurity], 5);
  report.Text("    Sysop Security: ");
  report.Unsigned(area[f::AreaSysopSecurity], 5);
  report.EndLine();
  const char letters[] = {'A', 'B', 'C', 'D'};
  for (std::size_t set = 0; set < 4; ++set) {
    WriteFlagLine(report, area, set, letters[set]);
  }
}

}  // namespace

// MESSAGES.RA is read whole before the heading is written, so a file that
// cannot be read leaves no trace of the listing in the report.
RecordTable WriteMessageAreasSection(Run& run, const ConfigRecord& config,
                                     std::string_view system_path) {
  run.ScreenLine(" \xFE - Messages/Message Areas");
  run.ScreenLine(" \xFE - Processing MESSAGES.RA");
  RecordTable areas = LoadBoardFile(run, system_path, kMessagesFile);

  ReportWriter& report = run.report();
  report.Heading(" MESSAGES / MESSAGE AREAS");
  for (std::size_t number = 1; number <= areas.count(); ++number) {
    const RecordView area = areas.Record(number);
    report.Text(" * Message Area ");
    report.Unsigned(number, 3);
    report.Text(" * ");
    if (area[f::MessageAreaName].empty()) {
      report.Line(" - [ Unused ]");
      continue;
    }
    report.EndLine();
    WriteAreaInUse(report, config, area);
    report.EmptyLine();
  }
  report.EmptyLine();
  return areas;
}

}  // namespace quillmark
