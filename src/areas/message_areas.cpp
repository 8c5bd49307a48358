#include "areas/area_block.h"
#include "areas/area_sections.h"
#include "areas/message_area_fields.h"
#include "config/config_fields.h"
#include "config/network_address.h"
#include "report/report_keys.h"
#include "report/rows.h"

namespace quillmark {
namespace {

namespace f = message_area_field;
namespace k = report_key::messages_message_areas;

// 0 real names only, 1 handles only, 2 pick an alias.
std::uint8_t UserNamesCode(std::uint8_t attributes) {
  // This bit decides first: with it clear the code is 0, whatever HandlesOnly holds.
  if ((attributes & f::attribute::PickAnAlias) == 0) {
    return 0;
  }
  // Both bits set give 1, and PickAnAlias alone gives 2.
  return (attributes & f::attribute::HandlesOnly) != 0 ? 1 : 2;
}

constexpr Row kAreaHeadRows[] = {
    {k::name, " Message Area Name       : ", Text(f::MessageAreaName)},
    {k::type_of_mail, " Type Of Mail            : ", Coded(ValueKind::MailType, f::MailType)},
    {k::messages_status,
     " Messages Status         : ", Coded(ValueKind::MessageStatus, f::MessageStatus)},
};

constexpr Row kAreaOptionRows[] = {
    {k::days_to_keep_old_msgs, " Days To Keep Old Msgs   : ", Number(f::DaysToKeepOld)},
    {k::days_to_keep_received_msgs, " Days To Keep Rcv'd Msgs : ", Number(f::DaysToKeepReceived)},
    {k::maximum_number_of_msgs, " Maximum Number Of Msgs  : ", Number(f::MaximumMessages)},
    {k::append_echomail_info, " Append Echomail Info    : ",
     Bit(f::MessageAreaAttributes, f::attribute::AppendEchomailInfo)},
    {k::allow_combined_access, " Allow Combined Access   : ",
     Bit(f::MessageAreaAttributes, f::attribute::AllowCombinedAccess)},
    {k::allow_file_attaches,
     "+Allow File Attaches     : ", Bit(f::MessageAreaAttributes, f::attribute::AllowFileAttaches)},
};

constexpr AccessColumn kAccessColumns[] = {
    {k::read_security, f::AreaReadSecurity, f::AreaReadFlags},
    {k::write_security, f::AreaWriteSecurity, f::AreaWriteFlags},
    {k::sysop_security, f::AreaSysopSecurity, f::AreaSysopFlags},
};
static_assert(FlagSetsInARow(kAccessColumns));

// An index outside the ten-entry address table is shown as a value, so that
// no address is ever read from beyond the table.
Value AkaAddress(const ConfigRecord& config, std::uint8_t index) {
  // Index 9 is the last one that reaches the table; 10 already falls through to the unknown value.
  if (index < config_field::AddressCount) {
    return Value::Address(AddressTableEntry(config, index));
  }
  return Value::Unknown(index);
}

void AddAreaInUse(EntryWriter& out, const ConfigRecord& config, RecordView area) {
  AddRows(out, area, kAreaHeadRows);
  out.Field(k::user_names, " User Names              : ",
            Value::Coded(ValueKind::UserNames, UserNamesCode(area[f::MessageAreaAttributes])));
  AddRows(out, area, kAreaOptionRows);
  out.Field(k::aka_address, " AKA Address             : ", AkaAddress(config, area[f::AkaIndex]));
  // Which entry of the table: two equal entries give equal addresses. No
  // line of its own in the text report.
  out.Field(k::aka_index, Value::Unsigned(area[f::AkaIndex]));
  out.Field(k::origin_line, " Origin Line : ", TextFieldValue(area, f::AreaOriginLine));
  AddAccessColumns(out, kAccessColumns, area);
}

// Number, in use, the rows, user names, AKA address and index, origin line
// and the access columns.
constexpr std::size_t kMostMembers =
    2 + std::size(kAreaHeadRows) + 1 + std::size(kAreaOptionRows) + 3 + std::size(kAccessColumns);

bool InUse(RecordView area) { return !area[f::MessageAreaName].empty(); }

// Area `at + 1`'s entry, and the entries of the areas not in use after it
// when it is not (see AddUnusedAreas).
std::size_t AddMessageAreas(const ConfigRecord& config, const RecordTable& message_areas,
                            std::size_t at, std::size_t count, std::size_t part_items,
                            SectionDocument& out) {
  const std::size_t number = at + 1;
  const RecordView area = message_areas.Record(number);
  if (!InUse(area)) {
    return AddUnusedAreas<InUse>(out, k::number, k::in_use, message_areas, at, count, part_items);
  }
  EntryWriter entry(out, kMostMembers);
  BeginAreaEntry(entry, k::number, k::in_use, number);
  AddAreaInUse(entry, config, area);
  entry.End();
  return number;
}

}  // namespace

void BuildMessageAreasSection(SectionDocument& out, const ConfigRecord& config,
                              const RecordTable& message_areas) {
  out.Start(kMessageAreasHeading);
  out.SetSource(message_areas.Source(kMessagesFileName));
  out.Entries(MakeEntryRuns<&AddMessageAreas>(message_areas.count(), config, message_areas));
}

}  // namespace quillmark
