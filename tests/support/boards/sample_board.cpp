/*
 * Writes fixed, plausible values into the configuration record through a writer that points into
 * the board's buffer. The field's type picks the Set overload, so a plain number may take one, two
 * or four bytes. Addresses are the exception: their offsets are worked out from the table's start.
 * MaximalBoard runs this first and then widens many of the values, so it depends on what is set
 * here.
 */
#include "boards/board_builder.h"
#include "config/config_fields.h"

namespace quillmark::board {

void FillSampleConfig(Board& board) {
  namespace f = config_field;
  RecordWriter config = board.Config();
  config.Set(f::VersionId, 256);

  config.Set(f::ComPort, 2);
  // 38400 is above 32767, the most an IntegerField holds, and this field takes four bytes: 0x9600
  // is stored as 00 96 00 00.
  config.Set(f::MaximumBaud, 38400);
  config.Set(f::InitialisationTries, 3);
  config.Set(f::InitialisationString, "ATZ|~~~AT&C1&D2S0=0M0H0|");
  config.Set(f::BusyString, "ATH1M0|");
  config.Set(f::InitResponse, "OK");
  config.Set(f::BusyResponse, "OK");
  // The loop below is bounded by the field's count, not by this array, so there must be at least
  // that many texts, in the order of the fields.
  const char* connects[] = {"CONNECT",      "CONNECT 1200",  "CONNECT 2400", "CONNECT 4800",
                            "CONNECT 9600", "CONNECT 19200", "CONNECT 38400"};
  for (std::size_t k = 0; k < f::ConnectStrings.count; ++k) {
    config.Set(f::ConnectStrings[k], connects[k]);
  }
  config.Set(f::AutomaticAnswer, 1);
  config.Set(f::RingString, "RING");
  config.Set(f::AnswerString, "ATA|");
  config.Set(f::ModemDelay, 10);
  config.Set(f::MinimumLogonBaud, 1200);
  config.Set(f::MinimumGraphicsBaud, 2400);
  config.Set(f::MinimumTransferBaud, 1200);
  config.Set(f::No300BaudStartTime, "18:00");
  config.Set(f::No300BaudEndTime, "23:59");
  config.Set(f::DownloadStartTime, "00:00");
  config.Set(f::DownloadEndTime, "23:59");
  // As with the connect texts, the field's count bounds the loop: with fewer values than that it
  // would read past the end.
  const std::uint8_t error_levels[] = {0, 30, 40, 50, 60, 70, 80, 90};
  for (std::size_t k = 0; k < f::ExitErrorLevels.count; ++k) {
    config.Set(f::ExitErrorLevels[k], error_levels[k]);
  }
  config.Set(f::OutboundBufferSize, 8192);
  config.Set(f::ErrorFreeConnect, "/ARQ");
  // Zeros are written out as well, because a Board may have been made with another fill byte.
  config.Set(f::SendBreakToClear, 0);

  config.Set(f::PagingStartTime, "19:00");
  config.Set(f::PagingEndTime, "22:30");
  config.Set(f::LoadingMessage, "One moment while the harbour lights come on...");
  config.Set(f::ListPrompt, "[Enter] to continue, [S]top, [N]onstop");
  config.Set(f::LogonsBeforePasswordChange, 50);

  // The doubled backslashes are C++ escapes, so this text is 13 characters long: C:\BBS\MENUS\.
  config.Set(f::MenusDirectory, "C:\\BBS\\MENUS\\");
  config.Set(f::TextFilesDirectory, "C:\\BBS\\TXT\\");
  config.Set(f::LocalFileAttachPath, "C:\\BBS\\ATTACH\\");
  config.Set(f::NodelistDirectory, "C:\\FIDO\\NODELIST\\");
  config.Set(f::MessageBaseDirectory, "C:\\BBS\\MSGBASE\\");
  config.Set(f::SystemDirectory, "C:\\BBS\\");
  config.Set(f::ExtEditor, "C:\\BBS\\EDIT.EXE *F");

  namespace a = f::network_address;
  // Each row is zone, net, node, point, so the second one is 2:254/100.1. Table entries after the
  // third keep the board's fill.
  const std::uint16_t addresses[][4] = {{2, 254, 100, 0}, {2, 254, 100, 1}, {90, 1, 7, 0}};
  for (std::size_t k = 0; k < 3; ++k) {
    RecordWriter entry(board.config_bytes());
    // The writer covers the whole record, so an entry's own offsets need the entry's start added.
    // For k = 1 that is the table offset plus one entry size.
    const std::size_t base = f::AddressTableOffset + a::Size * k;
    entry.Set(WordField{base + a::Zone.offset}, addresses[k][0]);
    entry.Set(WordField{base + a::Net.offset}, addresses[k][1]);
    entry.Set(WordField{base + a::Node.offset}, addresses[k][2]);
    entry.Set(WordField{base + a::Point.offset}, addresses[k][3]);
  }

  config.Set(f::SystemName, "Harbour Light BBS");
  config.Set(f::NewUserSecurity, 10);
  config.Set(f::NewUserNetmailCredit, 25);
  // One byte holds eight flags: 0x01 is bit 0, 0x05 is bits 0 and 2, and 0x80 is bit 7.
  config.Set(f::NewUserFlags[0], 0x01);
  config.Set(f::NewUserFlags[1], 0x00);
  config.Set(f::NewUserFlags[2], 0x05);
  config.Set(f::NewUserFlags[3], 0x80);
  config.Set(f::OriginLine, "Harbour Light BBS - where the tide brings mail");
  // The spaces on both sides belong to the string, and its stored length is 3.
  config.Set(f::MessageQuoteString, " > ");
  config.Set(f::SysopName, "Rowan Tegg");
  config.Set(f::SystemLogFileName, "C:\\BBS\\SYSTEM.LOG");
  // MaximalBoard does not overwrite switches such as this one, so a change here shows in that
  // board too. Coded values must therefore stay valid codes.
  config.Set(f::AllowFastLogons, 1);
  config.Set(f::AllowSysopRemote, 0);
  config.Set(f::MonochromeMode, 0);
  config.Set(f::StrictPasswordChecking, 1);
  config.Set(f::DirectWriteMode, 1);
  config.Set(f::SnowCheck, 0);
  config.Set(f::UploadCreditFactor, 2);
  config.Set(f::MaxUserInactivity, 300);
  config.Set(f::LogonTimeLimit, 10);
  config.Set(f::PasswordTries, 3);
  config.Set(f::MaximumPages, 3);
  config.Set(f::PageLength, 30);
  config.Set(f::CheckMultiLogon, 1);
  config.Set(f::ExcludeSysopFromList, 1);
  config.Set(f::AllowOneWordNames, 0);
  config.Set(f::CheckMailAtLogon, 2);
  config.Set(f::AskForVoiceNumber, 1);
  config.Set(f::AskForDataNumber, 0);
  config.Set(f::FullMailCheck, 1);
  config.Set(f::ShellsFromTextFiles, 0);
  config.Set(f::ResetUploadFileDates, 1);
  config.Set(f::ShowFileDates, 1);
  config.Set(f::NewUserAnsiGraphics, 2);
  config.Set(f::NewUserClearScreen, 0);
  config.Set(f::NewUserMorePrompt, 0);
  config.Set(f::AllowUploadMessages, 1);
  config.Set(f::KillNetmailAfterSending, 2);
  config.Set(f::CrashmailOptionalSecurity, 100);
  config.Set(f::CrashmailForceSecurity, 200);
  config.Set(f::NetmailAttachSecurity, 150);
  config.Set(f::NormalForeground, 7);
  config.Set(f::NormalBackground, 0);
  config.Set(f::StatLineForeground, 15);
  config.Set(f::StatLineBackground, 1);
  config.Set(f::HiliteBackground, 3);
  config.Set(f::HiliteForeground, 14);
  config.Set(f::WindowForeground, 11);
  config.Set(f::WindowBackground, 1);
  config.Set(f::MultiLine, 0);
  config.Set(f::MinimumPasswordLength, 5);
  config.Set(f::MinimumUploadSpace, 500);
  config.Set(f::NewUserHotkeys, 2);
  config.Set(f::WindowBorderFore, 9);
  config.Set(f::WindowBorderBack, 1);
  // 142 is 128 + 14: colour 14 with the blinking bit, the one blinking colour in the sample.
  config.Set(f::HilitePromptFore, 142);
  config.Set(f::HilitePromptBack, 0);
  config.Set(f::LogStyle, 1);
  config.Set(f::MultitaskerEnvironment, 3);
  config.Set(f::PwdFailureMsgArea, 2);
  const char* keys[] = {"Back soon, paging the sysop is fine.", "Chat is open until ten.", "",
                        "Thanks for calling Harbour Light!"};
  // Bounded by the four texts above rather than by the field's count, so further keys keep the
  // fill. The third text is empty and is stored as length 0.
  for (std::size_t k = 0; k < 4; ++k) {
    config.Set(f::AltFunctionKeys[k], keys[k]);
  }
  config.Set(f::AskPageReason, 1);
  config.Set(f::SysopMsgArea, 1);
  config.Set(f::ShowMissingFiles, 1);
  config.Set(f::MissingDisplayString, "<MISSING>");
  config.Set(f::AllowNetmailReplies, 1);
  config.Set(f::LogonPrompt, "What is your name? ");
  config.Set(f::ScanNewFilesAtLogon, 2);
  // The @ codes are stored as they stand; nothing is filled in at this point.
  config.Set(f::ReplyHeader, "On @D, @F wrote to @T:");
  config.Set(f::ScreenBlankerSecs, 120);
  config.Set(f::XmodemStatus, 1);
  config.Set(f::Xmodem1KStatus, 1);
  config.Set(f::Xmodem1KgStatus, 2);
  config.Set(f::YmodemStatus, 1);
  config.Set(f::YmodemgStatus, 2);
  config.Set(f::ZmodemStatus, 1);
  // Bit n stands for area n + 1: 0x0B is 1 + 2 + 8, bits 0, 1 and 3, so areas 1, 2 and 4.
  // Renumbering those areas in kMessageAreas means changing this value with them.
  config.Set(f::DefaultCombinedAreas[0], 0x0B);
  config.Set(f::RenumberThreshold, 2000);
  // The brackets are single characters stored by their code, not strings, so no length byte goes
  // before them.
  config.Set(f::LeftBracket, '[');
  config.Set(f::RightBracket, ']');
  config.Set(f::NewUserHandle, 1);
  config.Set(f::NewUserDateOfBirth, 0);
  config.Set(f::AskMessageDeleteConfirm, 1);
  config.Set(f::LocationPrompt, "Where are you calling from? ");
  config.Set(f::PagePrompt, "Why would you like to chat? ");
  config.Set(f::UserSearchMsg, "Looking you up in the user file...");
  config.Set(f::NewUserGroup, 1);
  config.Set(f::NewUserAvatarGraphics, 1);
  config.Set(f::SecurityWatchdogArea, 3);
  config.Set(f::SystemLocation, "Port Ellery, Lakeshore");
  config.Set(f::AfterSystemMessages, 2);
  config.Set(f::CrPrompt, "Press [Enter] to continue");
  config.Set(f::CrPromptFore, 14);
  config.Set(f::CrPromptBack, 0);
  config.Set(f::ContinuePrompt, "More [Y/n]? ");
  config.Set(f::FileListPath, "C:\\BBS\\FILES\\ALLFILES.TXT");
  config.Set(f::NewUserFullScreenViewer, 2);
  config.Set(f::InteractiveEmsi, 1);
  config.Set(f::AllowIemsi, 1);
}

}  // namespace quillmark::board
