#include "areas/area_block.h"
#include "areas/area_sections.h"
#include "areas/message_area_fields.h"
#include "config/config_fields.h"
#include "config/network_address.h"
#include "report/board_file.h"
#include "report/rows.h"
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

constexpr Row kAreaHeadRows[] = {
    {" Message Area Name       : ", Text(f::MessageAreaName)},
    {" Type Of Mail            : ", Coded(ValueKind::MailType, f::MailType)},
    {" Messages Status         : ", Coded(ValueKind::MessageStatus, f::MessageStatus)},
};

constexpr Row kAreaOptionRows[] = {
    {" Days To Keep Old Msgs   : ", Number(f::DaysToKeepOld)},
    {" Days To Keep Rcv'd Msgs : ", Number(f::DaysToKeepReceived)},
    {" Maximum Number Of Msgs  : ", Number(f::MaximumMessages)},
    {" Append Echomail Info    : ",
     Bit(f::MessageAreaAttributes, f::attribute::AppendEchomailInfo)},
    {" Allow Combined Access   : ",
     Bit(f::MessageAreaAttributes, f::attribute::AllowCombinedAccess)},
    {"+Allow File Attaches     : ", Bit(f::MessageAreaAttributes, f::attribute::AllowFileAttaches)},
};

constexpr AccessColumn kAccessColumns[] = {
    {" Read Security: ", "       ", f::AreaReadSecurity, f::AreaReadFlags},
    {"     Write Security: ", "         ", f::AreaWriteSecurity, f::AreaWriteFlags},
    {"    Sysop Security: ", "        ", f::AreaSysopSecurity, f::AreaSysopFlags},
};

// An index outside the ten-entry address table is shown as a value, so that
// no address is ever read from beyond the table.
Value AkaAddress(const ConfigRecord& config, std::uint8_t index) {
  if (index < config_field::AddressCount) {
    return Value::Address(AddressTableEntry(config, index));
  }
  return Value::Unknown(index);
}

void WriteAreaInUse(ReportRenderer& out, const ConfigRecord& config, RecordView area) {
  WriteRows(out, area, kAreaHeadRows);
  out.Labelled(" User Names              : ",
               Value::Choice(UserNamePolicyText(area[f::MessageAreaAttributes])));
  WriteRows(out, area, kAreaOptionRows);
  out.Labelled(" AKA Address             : ", AkaAddress(config, area[f::AkaIndex]));
  out.Labelled(" Origin Line : ", Value::Text(area[f::AreaOriginLine]));
  out.EmptyLine();
  out.Access(kAccessColumns, area);
}

}  // namespace

// MESSAGES.RA is read whole before the heading is written, so a file that
// cannot be read leaves no trace of the listing in the report.
RecordTable WriteMessageAreasSection(Run& run, const ConfigRecord& config,
                                     std::string_view system_path) {
  run.ScreenLine(" \xFE - Messages/Message Areas");
  run.ScreenLine(" \xFE - Processing MESSAGES.RA");
  RecordTable areas = LoadBoardFile(run, system_path, kMessagesFile);

  ReportRenderer& out = run.out();
  out.BeginSection(" MESSAGES / MESSAGE AREAS", Shape::Array);
  for (std::size_t number = 1; number <= areas.count(); ++number) {
    const RecordView area = areas.Record(number);
    const bool in_use = !area[f::MessageAreaName].empty();
    BeginAreaBlock(out, " * Message Area ", number, in_use);
    if (in_use) {
      WriteAreaInUse(out, config, area);
      out.EmptyLine();
    }
    out.EndGroup();
  }
  out.EmptyLine();
  out.EndSection();
  return areas;
}

}  // namespace quillmark
