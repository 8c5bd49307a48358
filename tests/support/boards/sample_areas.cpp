/*
 * Fills a few records of each area, protocol and event table from constant rows. FillSampleAreas
 * walks the four row tables, and each row goes to a helper that copies its columns into the record
 * the row names. Records without a row, and fields without a column, keep what the board held
 * before, which is zero in SampleBoard. The configuration record is not touched.
 */
#include "areas/event_fields.h"
#include "areas/file_area_fields.h"
#include "areas/message_area_fields.h"
#include "areas/protocol_fields.h"
#include "boards/board_builder.h"

namespace quillmark::board {
namespace {

// Rows are initialised by position, so a column added or moved here must be moved in every row of
// the table too.
struct SampleMessageArea {
  // Counted from 1, as Board::MessageArea expects; 0 would throw.
  std::size_t number;
  const char* name;
  std::uint8_t mail_type;
  std::uint8_t status;
  std::uint8_t attributes;
  std::uint8_t days_old;
  std::uint8_t days_received;
  std::uint16_t maximum;
  std::uint16_t read_security;
  std::uint16_t write_security;
  std::uint16_t sysop_security;
  // Goes into the first flag byte of both the read and the write flags.
  std::uint8_t read_flags_a;
  const char* origin;
  // The rows use 0, 1 and 2, as many values as FillSampleConfig has addresses.
  std::uint8_t aka;
};

struct SampleFileArea {
  std::size_t number;
  const char* name;
  const char* path;
  std::uint16_t security;
  std::uint16_t private_security;
  // This column and the next cover only flag byte 0; the other flag bytes of the record are not
  // written.
  std::uint8_t flags_a;
  std::uint8_t private_flags_a;
};

// Text columns must hold a string, "" for none: a null pointer cannot be turned into the
// string_view that Set takes.
struct SampleProtocol {
  std::size_t number;
  const char* name;
  char key;
  std::uint8_t extended_control;
  std::uint8_t batch;
  std::uint8_t status;
  const char* log_file;
  const char* control_file;
  const char* download_command;
  const char* download_ctl;
  const char* upload_command;
  const char* upload_ctl;
  const char* upload_keyword;
  const char* download_keyword;
  std::uint8_t desc_word;
  std::uint8_t name_word;
};

struct SampleEvent {
  std::size_t number;
  std::uint8_t status;
  const char* time;
  std::uint8_t errorlevel;
  // A bit set: 0x41 is bits 0 and 6, 0x3E is bits 1 to 5, and 0x7F is all seven of them.
  std::uint8_t days;
  std::uint8_t forced;
  const char* trailing;
};

// Areas 1, 2 and 4 make up the sample's default combined set.
constexpr SampleMessageArea kMessageAreas[] = {
    {1, "Harbour Light Chatter", 0, 2, 0x02, 60, 14, 500, 10, 10, 100, 0x00, "", 0},
    {2, "Private Netmail", 1, 1, 0x0C, 30, 7, 200, 20, 20, 100, 0x01,
     "Harbour Light BBS - netmail desk", 0},
    {4, "FidoNet Sysop Chat", 2, 2, 0x03, 30, 10, 1000, 50, 50, 200, 0x05,
     "Harbour Light BBS - where the tide brings mail", 0},
    {5, "Retro Computing Echo", 2, 0, 0x2B, 45, 10, 750, 10, 20, 200, 0x00,
     "Harbour Light BBS - point of the lighthouse", 1},
    {7, "RetroNet General", 2, 2, 0x01, 21, 7, 300, 10, 10, 150, 0x80, "Harbour Light on RetroNet",
     2},
    {9, "Sysop Notices", 0, 3, 0x00, 0, 0, 100, 10, 100, 100, 0x00, "", 0},
};

// Numbers 4, 6 and 7 have no row, which leaves gaps between used records. Were a number to appear
// twice, the later row would overwrite the earlier one.
constexpr SampleFileArea kFileAreas[] = {
    {1, "New Uploads", "C:\\BBS\\FILES\\UPLOADS\\", 10, 100, 0x00, 0x00},
    {2, "DOS Utilities", "C:\\BBS\\FILES\\DOSUTIL\\", 10, 100, 0x00, 0x00},
    {3, "Nodelists And Net Info", "C:\\FIDO\\NODELIST\\", 20, 100, 0x01, 0x00},
    {5, "Retro Games", "D:\\ARCHIVE\\GAMES\\", 20, 150, 0x05, 0x01},
    {8, "Sysop Private", "C:\\BBS\\FILES\\SYSOP\\", 100, 200, 0x80, 0x80},
};

// Only row 3 turns on the extended control byte, and it alone has a control file and control
// strings. The other rows hold "" there, so both kinds of protocol are present.
constexpr SampleProtocol kProtocols[] = {
    {1, "Zmodem (DSZ)", 'Z', 0, 1, 1, "C:\\BBS\\DSZ.LOG", "", "C:\\BBS\\DSZ.EXE port *P sz @*F", "",
     "C:\\BBS\\DSZ.EXE port *P rz *F", "", "Z", "z", 11, 10},
    {2, "Ymodem Batch", 'Y', 0, 1, 1, "C:\\BBS\\DSZ.LOG", "", "C:\\BBS\\DSZ.EXE port *P sb @*F", "",
     "C:\\BBS\\DSZ.EXE port *P rb *F", "", "B", "b", 11, 10},
    {3, "HS/Link", 'H', 1, 1, 2, "C:\\BBS\\HSLINK.LOG", "C:\\BBS\\HSLINK.CTL",
     "C:\\BBS\\HSLINK.EXE -P*P -U@*F", "Send @", "C:\\BBS\\HSLINK.EXE -P*P -U*F", "Receive @",
     "Received", "Sent", 3, 2},
    {4, "Kermit", 'K', 0, 0, 0, "C:\\BBS\\KERMIT.LOG", "", "C:\\BBS\\KERMIT.EXE -s *F", "",
     "C:\\BBS\\KERMIT.EXE -r", "", "RECV", "SEND", 4, 3},
};

// Rows 3 and 4 have no trailing text, and row 3 alone has status 2.
constexpr SampleEvent kEvents[] = {
    {1, 1, "03:00", 10, 0x7F, 1, "Mail"},
    {2, 1, "04:30", 20, 0x41, 0, "Pack"},
    {3, 2, "12:00", 30, 0x3E, 0, ""},
    {4, 1, "23:15", 40, 0x7F, 1, ""},
};

// The helpers in maximal_board.cpp share these names; the unnamed namespace in each file keeps
// them apart.
void FillMessageArea(Board& board, const SampleMessageArea& sample) {
  namespace f = message_area_field;
  RecordWriter area = board.MessageArea(sample.number);
  area.Set(f::MessageAreaName, sample.name);
  area.Set(f::MailType, sample.mail_type);
  area.Set(f::MessageStatus, sample.status);
  area.Set(f::MessageAreaAttributes, sample.attributes);
  area.Set(f::DaysToKeepOld, sample.days_old);
  area.Set(f::DaysToKeepReceived, sample.days_received);
  area.Set(f::MaximumMessages, sample.maximum);
  area.Set(f::AreaReadSecurity, sample.read_security);
  area.Set(f::AreaWriteSecurity, sample.write_security);
  area.Set(f::AreaSysopSecurity, sample.sysop_security);
  area.Set(f::AreaReadFlags[0], sample.read_flags_a);
  // Write access reuses the read flags, so a row cannot give the two different flags.
  area.Set(f::AreaWriteFlags[0], sample.read_flags_a);
  // The sysop flags are the same for every row: the lowest bit of byte 0 and the highest of byte
  // 3, the two ends of the 32 flags. Bytes 1 and 2 are not written.
  area.Set(f::AreaSysopFlags[0], 0x01);
  area.Set(f::AreaSysopFlags[3], 0x80);
  area.Set(f::AreaOriginLine, sample.origin);
  area.Set(f::AkaIndex, sample.aka);
}

void FillFileArea(Board& board, const SampleFileArea& sample) {
  namespace f = file_area_field;
  RecordWriter area = board.FileArea(sample.number);
  area.Set(f::FileAreaName, sample.name);
  area.Set(f::FileAreaPath, sample.path);
  area.Set(f::FileAreaSecurity, sample.security);
  area.Set(f::FileAreaFlags[0], sample.flags_a);
  area.Set(f::PrivateFilesSecurity, sample.private_security);
  area.Set(f::PrivateFilesFlags[0], sample.private_flags_a);
}

void FillProtocol(Board& board, const SampleProtocol& sample) {
  namespace f = protocol_field;
  RecordWriter protocol = board.Protocol(sample.number);
  protocol.Set(f::ProtocolName, sample.name);
  // The key is one bare byte with no length byte before it, unlike the texts around it.
  protocol.Set(f::ProtocolKey, static_cast<std::uint8_t>(sample.key));
  protocol.Set(f::ExtendedControlFile, sample.extended_control);
  protocol.Set(f::BatchAvailable, sample.batch);
  protocol.Set(f::ProtocolStatus, sample.status);
  protocol.Set(f::ProtocolLogFileName, sample.log_file);
  protocol.Set(f::ProtocolControlFileName, sample.control_file);
  protocol.Set(f::DownloadCommandLine, sample.download_command);
  protocol.Set(f::DownloadCtlString, sample.download_ctl);
  protocol.Set(f::UploadCommandLine, sample.upload_command);
  protocol.Set(f::UploadCtlString, sample.upload_ctl);
  protocol.Set(f::UploadLogKeyword, sample.upload_keyword);
  protocol.Set(f::DownloadLogKeyword, sample.download_keyword);
  protocol.Set(f::LogDescWordNumber, sample.desc_word);
  protocol.Set(f::LogNameWordNumber, sample.name_word);
}

void FillEvent(Board& board, const SampleEvent& sample) {
  namespace f = event_field;
  RecordWriter event = board.Event(sample.number);
  event.Set(f::EventStatus, sample.status);
  event.Set(f::EventTime, sample.time);
  event.Set(f::EventErrorlevel, sample.errorlevel);
  event.Set(f::EventDays, sample.days);
  event.Set(f::EventForced, sample.forced);
  // An empty text writes just a length byte of 0; the character bytes behind it stay as they were.
  event.Set(f::EventTrailingText, sample.trailing);
}

}  // namespace

// The four loops write to separate buffers, so their order is free, and calling this again stores
// the same bytes. It clears nothing, so on a used board old records remain between the sample's.
void FillSampleAreas(Board& board) {
  for (const SampleMessageArea& area : kMessageAreas) {
    FillMessageArea(board, area);
  }
  for (const SampleFileArea& area : kFileAreas) {
    FillFileArea(board, area);
  }
  for (const SampleProtocol& protocol : kProtocols) {
    FillProtocol(board, protocol);
  }
  for (const SampleEvent& event : kEvents) {
    FillEvent(board, event);
  }
}

}  // namespace quillmark::board
