/*
 * Builds a board whose area, protocol and event records are all filled, with long texts and wide
 * numbers. It starts from the sample configuration, writes padded strings and extreme numbers over
 * it, then fills the four record tables, deriving names and some codes from each record's number.
 * Configuration fields that neither pass touches keep their sample values. All helpers write
 * through RecordWriters into the one Board that MaximalBoard returns.
 */
#include "boards/maximal_board.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "areas/event_fields.h"
#include "areas/file_area_fields.h"
#include "areas/message_area_fields.h"
#include "areas/protocol_fields.h"
#include "config/config_fields.h"

namespace quillmark::board {
namespace {

constexpr std::uint16_t kWidestWord = 65535;
// Widest as text: the minus sign makes it six characters, one more than 32767.
constexpr std::int16_t kWidestInteger = -32768;
// Written as a subtraction because 2147483648 does not fit a 32-bit int. With its sign the value
// takes 11 characters.
constexpr std::int32_t kWidestLongInt = -2147483647 - 1;
constexpr std::uint8_t kAllFlags = 0xFF;

// `stem` followed by filler up to exactly `capacity` characters, so every
// string is as long as its field allows and still tells where it came from.
std::string FullText(std::string_view stem, std::size_t capacity) {
  // The filler is 37 characters long and starts again from its space when a field needs more.
  static constexpr std::string_view kFiller = " abcdefghijklmnopqrstuvwxyz0123456789";
  std::string text(stem.substr(0, capacity));
  // The index counts filler characters, not positions in the text, so the filler begins with its
  // space whatever the stem's length: "OK" at capacity 6 becomes "OK abc". A stem that already
  // fills the field gets none.
  for (std::size_t i = 0; text.size() < capacity; ++i) {
    text += kFiller[i % kFiller.size()];
  }
  return text;
}

// Three digits with leading zeros, so names of every number have one length.
std::string Number3(std::size_t number) {
  std::string text(3, '0');
  // Digits go in from the right: 47 puts '7' at index 2, '4' at 1 and '0' at 0. The test comes
  // before the decrement, so the unsigned index is 2, 1, 0 inside the body. Above 999 the higher
  // digits are lost.
  for (std::size_t i = 3; i-- > 0; number /= 10) {
    text[i] = static_cast<char>('0' + number % 10);
  }
  return text;
}

// The text is made exactly as long as the field, so Set has nothing to cut and the stored length
// byte equals the capacity.
void Fill(RecordWriter& record, StringField field, std::string_view stem) {
  record.Set(field, FullText(stem, field.capacity));
}

void FillConfigStrings(RecordWriter& config) {
  namespace f = config_field;
  // The padding runs on after the closing | or backslash of a stem, so these fields hold long
  // texts rather than working commands or paths.
  Fill(config, f::InitialisationString, "ATZ|~~~AT&C1&D2S0=0M0H0|");
  Fill(config, f::BusyString, "ATH1M0|");
  Fill(config, f::InitResponse, "OK");
  Fill(config, f::BusyResponse, "OK");
  // The bound comes from the field itself, so each element is filled. Labels count from 1: k = 0
  // gives "CONNECT 1".
  for (std::size_t k = 0; k < f::ConnectStrings.count; ++k) {
    Fill(config, f::ConnectStrings[k], "CONNECT " + std::to_string(k + 1));
  }
  Fill(config, f::RingString, "RING");
  Fill(config, f::AnswerString, "ATA|");
  // Times are "hh:mm", five characters: their capacity.
  config.Set(f::No300BaudStartTime, "18:00");
  config.Set(f::No300BaudEndTime, "23:59");
  config.Set(f::DownloadStartTime, "00:00");
  config.Set(f::DownloadEndTime, "23:59");
  config.Set(f::PagingStartTime, "19:00");
  config.Set(f::PagingEndTime, "22:30");
  Fill(config, f::LoadingMessage, "One moment while the harbour lights come on...");
  Fill(config, f::ListPrompt, "[Enter] to continue, [S]top, [N]onstop");
  Fill(config, f::MenusDirectory, "C:\\BBS\\MENUS\\");
  Fill(config, f::TextFilesDirectory, "C:\\BBS\\TXT\\");
  Fill(config, f::LocalFileAttachPath, "C:\\BBS\\ATTACH\\");
  Fill(config, f::NodelistDirectory, "C:\\FIDO\\NODELIST\\");
  Fill(config, f::MessageBaseDirectory, "C:\\BBS\\MSGBASE\\");
  Fill(config, f::SystemDirectory, "C:\\BBS\\");
  Fill(config, f::ExtEditor, "C:\\BBS\\EDIT.EXE *F");
  Fill(config, f::SystemName, "Harbour Light BBS");
  Fill(config, f::OriginLine, "Harbour Light BBS - where the tide brings mail");
  Fill(config, f::MessageQuoteString, " > ");
  Fill(config, f::SysopName, "Rowan Tegg");
  Fill(config, f::SystemLogFileName, "C:\\BBS\\SYSTEM.LOG");
  for (std::size_t k = 0; k < f::AltFunctionKeys.count; ++k) {
    Fill(config, f::AltFunctionKeys[k], "Alt-F" + std::to_string(k + 1) + " macro");
  }
  Fill(config, f::MissingDisplayString, "<MISSING>");
  Fill(config, f::LogonPrompt, "What is your name? ");
  Fill(config, f::ReplyHeader, "On @D, @F wrote to @T:");
  Fill(config, f::ErrorFreeConnect, "/ARQ");
  Fill(config, f::LocationPrompt, "Where are you calling from? ");
  Fill(config, f::PagePrompt, "Why would you like to chat? ");
  Fill(config, f::UserSearchMsg, "Looking you up in the user file...");
  Fill(config, f::SystemLocation, "Port Ellery, Lakeshore");
  Fill(config, f::CrPrompt, "Press [Enter] to continue");
  Fill(config, f::ContinuePrompt, "More [Y/n]? ");
  Fill(config, f::FileListPath, "C:\\BBS\\FILES\\ALLFILES.TXT");
}

// Takes the board rather than a writer because the address table below is reached through
// config_bytes(). Both writers made here cover the same buffer.
void FillConfigNumbers(Board& board) {
  namespace f = config_field;
  RecordWriter config = board.Config();
  config.Set(f::MaximumBaud, kWidestLongInt);
  config.Set(f::InitialisationTries, 255);
  config.Set(f::ModemDelay, kWidestInteger);
  config.Set(f::MinimumLogonBaud, kWidestInteger);
  config.Set(f::MinimumGraphicsBaud, kWidestInteger);
  config.Set(f::MinimumTransferBaud, kWidestInteger);
  config.Set(f::UploadCreditFactor, kWidestInteger);
  // The loop variable's type selects the two-byte Set, so each field in this list gets FF FF, five
  // digits when printed.
  for (const WordField field :
       {f::LogonsBeforePasswordChange, f::NewUserSecurity, f::NewUserNetmailCredit,
        f::MaxUserInactivity, f::LogonTimeLimit, f::PasswordTries, f::MaximumPages, f::PageLength,
        f::CrashmailOptionalSecurity, f::CrashmailForceSecurity, f::NetmailAttachSecurity,
        f::MinimumUploadSpace, f::OutboundBufferSize, f::RenumberThreshold}) {
    config.Set(field, kWidestWord);
  }
  for (std::size_t k = 0; k < f::NewUserFlags.count; ++k) {
    config.Set(f::NewUserFlags[k], kAllFlags);
  }
  for (std::size_t k = 0; k < f::ExitErrorLevels.count; ++k) {
    config.Set(f::ExitErrorLevels[k], 255);
  }
  config.Set(f::MinimumPasswordLength, 255);
  config.Set(f::ScreenBlankerSecs, 255);
  // Blinking colours carry the longest colour texts.
  for (const ByteField field :
       {f::NormalForeground, f::NormalBackground, f::StatLineForeground, f::StatLineBackground,
        f::HiliteBackground, f::HiliteForeground, f::WindowForeground, f::WindowBackground,
        f::WindowBorderFore, f::WindowBorderBack, f::HilitePromptFore, f::HilitePromptBack,
        f::CrPromptFore, f::CrPromptBack}) {
    config.Set(field, 128 + 13);  // light magenta, blinking
  }
  for (std::size_t k = 0; k < f::DefaultCombinedAreas.count; ++k) {
    config.Set(f::DefaultCombinedAreas[k], kAllFlags);
  }
  namespace a = f::network_address;
  RecordWriter table(board.config_bytes());
  for (std::size_t k = 0; k < f::AddressCount; ++k) {
    // Zone, Net, Node and Point are offsets within one entry. They must be moved by the entry's
    // start, or all entries would be written over the same place. Entry 0 starts at the table
    // offset itself, entry 2 two entry sizes further on.
    const std::size_t base = f::AddressTableOffset + a::Size * k;
    for (const WordField part : {a::Zone, a::Net, a::Node, a::Point}) {
      table.Set(WordField{base + part.offset}, kWidestWord);
    }
  }
}

void FillMessageArea(Board& board, std::size_t number) {
  namespace f = message_area_field;
  RecordWriter area = board.MessageArea(number);
  Fill(area, f::MessageAreaName, "Message area " + Number3(number));
  // The type cycles through 0 to 2 and the status through 0 to 3, so twelve areas in a row show
  // every pairing. Area 5 gets type 2 and status 1.
  area.Set(f::MailType, static_cast<std::uint8_t>(number % 3));
  area.Set(f::MessageStatus, static_cast<std::uint8_t>(number % 4));
  // Every option bit the listing reads: echomail info, combined access, file
  // attaches, and handles only.
  area.Set(f::MessageAreaAttributes, 0x2F);
  area.Set(f::DaysToKeepOld, 255);
  area.Set(f::DaysToKeepReceived, 255);
  area.Set(f::MaximumMessages, kWidestWord);
  area.Set(f::AreaReadSecurity, kWidestWord);
  area.Set(f::AreaWriteSecurity, kWidestWord);
  area.Set(f::AreaSysopSecurity, kWidestWord);
  // Four bytes of eight bits each: all 32 flags are on for reading, writing and sysop access.
  for (std::size_t set = 0; set < 4; ++set) {
    area.Set(f::AreaReadFlags[set], kAllFlags);
    area.Set(f::AreaWriteFlags[set], kAllFlags);
    area.Set(f::AreaSysopFlags[set], kAllFlags);
  }
  Fill(area, f::AreaOriginLine, "Harbour Light BBS - origin of area " + Number3(number));
  // The remainder keeps the index below AddressCount, so it stays within the entries that
  // FillConfigNumbers fills.
  area.Set(f::AkaIndex, static_cast<std::uint8_t>(number % config_field::AddressCount));
}

void FillFileArea(Board& board, std::size_t number) {
  namespace f = file_area_field;
  RecordWriter area = board.FileArea(number);
  Fill(area, f::FileAreaName, "File area " + Number3(number));
  // Area 7 has the stem C:\BBS\FILES\AREA007\, and the filler follows its last backslash. The
  // number sits in the stem so that the paths stay distinct, as long as the field has room for it.
  Fill(area, f::FileAreaPath, "C:\\BBS\\FILES\\AREA" + Number3(number) + "\\");
  area.Set(f::FileAreaSecurity, kWidestWord);
  area.Set(f::PrivateFilesSecurity, kWidestWord);
  for (std::size_t set = 0; set < 4; ++set) {
    area.Set(f::FileAreaFlags[set], kAllFlags);
    area.Set(f::PrivateFilesFlags[set], kAllFlags);
  }
}

void FillProtocol(Board& board, std::size_t number) {
  namespace f = protocol_field;
  RecordWriter protocol = board.Protocol(number);
  const std::string n = Number3(number);
  Fill(protocol, f::ProtocolName, "Protocol " + n);
  // Gives each protocol a letter of its own: 1 is 'A' and 15 is 'O'.
  protocol.Set(f::ProtocolKey, static_cast<std::uint8_t>('A' + number - 1));
  protocol.Set(f::ExtendedControlFile, 1);
  protocol.Set(f::BatchAvailable, 1);
  // The error-free-only text is the longest status text.
  protocol.Set(f::ProtocolStatus, 2);
  Fill(protocol, f::ProtocolLogFileName, "C:\\BBS\\PROTO" + n + ".LOG");
  Fill(protocol, f::ProtocolControlFileName, "C:\\BBS\\PROTO" + n + ".CTL");
  Fill(protocol, f::DownloadCommandLine, "C:\\BBS\\PROTO" + n + ".EXE port *P send @*F");
  Fill(protocol, f::DownloadCtlString, "Send @");
  Fill(protocol, f::UploadCommandLine, "C:\\BBS\\PROTO" + n + ".EXE port *P receive *F");
  Fill(protocol, f::UploadCtlString, "Receive @");
  Fill(protocol, f::UploadLogKeyword, "Received");
  Fill(protocol, f::DownloadLogKeyword, "Sent");
  protocol.Set(f::LogDescWordNumber, 255);
  protocol.Set(f::LogNameWordNumber, 255);
}

void FillEvent(Board& board, std::size_t number) {
  namespace f = event_field;
  RecordWriter event = board.Event(number);
  event.Set(f::EventStatus, static_cast<std::uint8_t>(number % 3));
  std::string time = "00:00";
  // The event's number becomes the hour: event 7 runs at "07:00" and event 20 at "20:00". This
  // gives a real time only up to number 23, and the text keeps its five characters.
  time[0] = static_cast<char>('0' + number / 10);
  time[1] = static_cast<char>('0' + number % 10);
  event.Set(f::EventTime, time);
  event.Set(f::EventErrorlevel, 255);
  // Sets the seven low bits and leaves the top bit clear.
  event.Set(f::EventDays, 0x7F);
  event.Set(f::EventForced, 1);
  Fill(event, f::EventTrailingText, "Event" + Number3(number));
}

}  // namespace

Board MaximalBoard() {
  Board board;
  // The sample's coded bytes are valid codes; strings and numbers are then
  // widened over them.
  FillSampleConfig(board);
  // The writer is a view, so what FillConfigStrings sets is already in the board when
  // FillConfigNumbers makes its own writer.
  RecordWriter config = board.Config();
  FillConfigStrings(config);
  FillConfigNumbers(board);
  // Counting starts at 1 because record 0 throws. In this and the loops below, RecordCount must
  // not exceed the number of records Board allocates, or the last calls throw as well.
  for (std::size_t n = 1; n <= message_area_field::RecordCount; ++n) {
    FillMessageArea(board, n);
  }
  for (std::size_t n = 1; n <= file_area_field::RecordCount; ++n) {
    FillFileArea(board, n);
  }
  for (std::size_t n = 1; n <= protocol_field::RecordCount; ++n) {
    FillProtocol(board, n);
  }
  for (std::size_t n = 1; n <= event_field::RecordCount; ++n) {
    FillEvent(board, n);
  }
  return board;
}

}  // namespace quillmark::board
