// Field layout of the CONFIG.RA record: one 3186-byte record, little-endian.
#pragma once

#include <cstddef>

#include "report/record_fields.h"

namespace quillmark::config_field {

// One NetworkAddress entry, offsets relative to the entry.
namespace network_address {
// Four words of two bytes each. It is also the step between table entries, so entry n starts at
// AddressTableOffset + n * 8.
inline constexpr std::size_t Size = 8;
inline constexpr WordField Zone{0};
inline constexpr WordField Net{2};
inline constexpr WordField Node{4};
// Ends at byte 7, which fills the entry exactly. In entry 3 this is record offset 1178 + 24 + 6 =
// 1208.
inline constexpr WordField Point{6};
}  // namespace network_address

// The named fields stop at offset 2693; the remaining 492 bytes have no name here but still count
// towards the size.
inline constexpr std::size_t RecordSize = 3186;

// Offsets count from 0 and are written out by hand, so a wrong one shifts no other field but
// silently reads its neighbour's bytes.
inline constexpr WordField VersionId{0};
inline constexpr ByteField ComPort{2};
// Four bytes, 3 to 6, starting at an odd offset: the record is packed, without alignment gaps, so
// it can't simply be overlaid with an ordinary struct.
inline constexpr LongIntField MaximumBaud{3};
inline constexpr ByteField InitialisationTries{7};
// The second number is the longest text, and the field takes one byte more than that: 8 + 70 + 1 =
// 79, where BusyString begins.
inline constexpr StringField InitialisationString{8, 70};
inline constexpr StringField BusyString{79, 70};
inline constexpr StringField InitResponse{150, 40};
inline constexpr StringField BusyResponse{191, 40};
// First element, step between elements, count. Element n starts at 232 + 41 * n, so the seventh
// starts at 478 and ends at 518, just before AutomaticAnswer.
inline constexpr FieldArray<StringField> ConnectStrings{{232, 40}, 41, 7};
inline constexpr ByteField AutomaticAnswer{519};
inline constexpr StringField RingString{520, 20};
inline constexpr StringField AnswerString{541, 20};
// Byte 562, after the end of AnswerString, belongs to no named field.
inline constexpr IntegerField ModemDelay{563};
inline constexpr IntegerField MinimumLogonBaud{565};
inline constexpr IntegerField MinimumGraphicsBaud{567};
inline constexpr IntegerField MinimumTransferBaud{569};
// The first of six times of up to five characters, each taking six bytes, in start and end pairs
// up to offset 606.
inline constexpr StringField No300BaudStartTime{571, 5};
inline constexpr StringField No300BaudEndTime{577, 5};
inline constexpr StringField DownloadStartTime{583, 5};
inline constexpr StringField DownloadEndTime{589, 5};
inline constexpr StringField PagingStartTime{595, 5};
inline constexpr StringField PagingEndTime{601, 5};
inline constexpr StringField LoadingMessage{607, 70};
inline constexpr StringField ListPrompt{678, 70};
inline constexpr WordField LogonsBeforePasswordChange{749};
// Seven paths of up to 60 characters follow at steps of 61, ending with ExtEditor; the address
// table starts right after them at 1117 + 61 = 1178.
inline constexpr StringField MenusDirectory{751, 60};
inline constexpr StringField TextFilesDirectory{812, 60};
inline constexpr StringField LocalFileAttachPath{873, 60};
inline constexpr StringField NodelistDirectory{934, 60};
inline constexpr StringField MessageBaseDirectory{995, 60};
inline constexpr StringField SystemDirectory{1056, 60};
inline constexpr StringField ExtEditor{1117, 60};
// AddressTable: ten NetworkAddress entries of 8 bytes from offset 1178.
inline constexpr std::size_t AddressTableOffset = 1178;
// Bounds each index into the address table. Ten entries of 8 bytes end at 1257, and SystemName
// follows at 1258.
inline constexpr std::size_t AddressCount = 10;
inline constexpr StringField SystemName{1258, 30};
inline constexpr WordField NewUserSecurity{1289};
inline constexpr WordField NewUserNetmailCredit{1291};
// Four single bytes at 1293 to 1296, one for each flag set.
inline constexpr FieldArray<ByteField> NewUserFlags{{1293}, 1, 4};
inline constexpr StringField OriginLine{1297, 60};
inline constexpr StringField MessageQuoteString{1358, 15};
inline constexpr StringField SysopName{1374, 35};
inline constexpr StringField SystemLogFileName{1410, 60};
// Six one-byte settings run from here to 1476. They belong to different report screens, so
// neighbours in the record are often printed far apart.
inline constexpr ByteField AllowFastLogons{1471};
inline constexpr ByteField AllowSysopRemote{1472};
inline constexpr ByteField MonochromeMode{1473};
inline constexpr ByteField StrictPasswordChecking{1474};
inline constexpr ByteField DirectWriteMode{1475};
inline constexpr ByteField SnowCheck{1476};
inline constexpr IntegerField UploadCreditFactor{1477};
inline constexpr WordField MaxUserInactivity{1479};
inline constexpr WordField LogonTimeLimit{1481};
inline constexpr WordField PasswordTries{1483};
inline constexpr WordField MaximumPages{1485};
inline constexpr WordField PageLength{1487};
inline constexpr ByteField CheckMultiLogon{1489};
// The single bytes from 1489 to 1503 differ in kind: some are plain yes/no and others, such as
// CheckMailAtLogon, also allow "ask". The type here doesn't tell them apart; the code that prints
// them has to choose.
inline constexpr ByteField ExcludeSysopFromList{1490};
inline constexpr ByteField AllowOneWordNames{1491};
inline constexpr ByteField CheckMailAtLogon{1492};
inline constexpr ByteField AskForVoiceNumber{1493};
inline constexpr ByteField AskForDataNumber{1494};
inline constexpr ByteField FullMailCheck{1495};
inline constexpr ByteField ShellsFromTextFiles{1496};
inline constexpr ByteField ResetUploadFileDates{1497};
inline constexpr ByteField ShowFileDates{1498};
inline constexpr ByteField NewUserAnsiGraphics{1499};
inline constexpr ByteField NewUserClearScreen{1500};
inline constexpr ByteField NewUserMorePrompt{1501};
inline constexpr ByteField AllowUploadMessages{1502};
inline constexpr ByteField KillNetmailAfterSending{1503};
// This word and the two after it lie 6 bytes apart although each takes only 2; the 4 bytes
// following each one have no name here.
inline constexpr WordField CrashmailOptionalSecurity{1504};
inline constexpr WordField CrashmailForceSecurity{1510};
inline constexpr WordField NetmailAttachSecurity{1516};
inline constexpr ByteField NormalForeground{1522};
inline constexpr ByteField NormalBackground{1523};
inline constexpr ByteField StatLineForeground{1524};
inline constexpr ByteField StatLineBackground{1525};
// Background before foreground, unlike the colour pairs around it. Swapping the two offsets to
// match the others would exchange the printed colours.
inline constexpr ByteField HiliteBackground{1526};
inline constexpr ByteField HiliteForeground{1527};
inline constexpr ByteField WindowForeground{1528};
inline constexpr ByteField WindowBackground{1529};
// Eight bytes, 1530 to 1537, with element n at 1530 + n.
inline constexpr FieldArray<ByteField> ExitErrorLevels{{1530}, 1, 8};
inline constexpr ByteField MultiLine{1538};
inline constexpr ByteField MinimumPasswordLength{1539};
inline constexpr WordField MinimumUploadSpace{1540};
inline constexpr ByteField NewUserHotkeys{1542};
// The second group of colour bytes, apart from the first at 1522 to 1529; the CR prompt colours
// are further on still, at 2586.
inline constexpr ByteField WindowBorderFore{1543};
inline constexpr ByteField WindowBorderBack{1544};
inline constexpr ByteField HilitePromptFore{1545};
inline constexpr ByteField HilitePromptBack{1546};
inline constexpr ByteField LogStyle{1547};
inline constexpr ByteField MultitaskerEnvironment{1548};
inline constexpr ByteField PwdFailureMsgArea{1549};
inline constexpr WordField OutboundBufferSize{1550};
// Ten strings at steps of 61. The last starts at 1552 + 9 * 61 = 2101 and ends at 2161, just
// before AskPageReason.
inline constexpr FieldArray<StringField> AltFunctionKeys{{1552, 60}, 61, 10};
inline constexpr ByteField AskPageReason{2162};
inline constexpr ByteField SysopMsgArea{2163};
inline constexpr ByteField ShowMissingFiles{2164};
inline constexpr StringField MissingDisplayString{2165, 10};
inline constexpr ByteField AllowNetmailReplies{2176};
inline constexpr StringField LogonPrompt{2177, 40};
inline constexpr ByteField ScanNewFilesAtLogon{2218};
inline constexpr StringField ReplyHeader{2219, 60};
inline constexpr ByteField ScreenBlankerSecs{2280};
// Six status bytes, 2281 to 2286, one for each internal protocol.
inline constexpr ByteField XmodemStatus{2281};
inline constexpr ByteField Xmodem1KStatus{2282};
inline constexpr ByteField Xmodem1KgStatus{2283};
inline constexpr ByteField YmodemStatus{2284};
inline constexpr ByteField YmodemgStatus{2285};
inline constexpr ByteField ZmodemStatus{2286};
inline constexpr StringField ErrorFreeConnect{2287, 15};
// One bit for each of the 200 message areas: 25 * 8 = 200. The bytes end at 2327.
inline constexpr FieldArray<ByteField> DefaultCombinedAreas{
    {2303}, 1, 25};  // 25 bytes holding 200 bits
inline constexpr WordField RenumberThreshold{2328};
inline constexpr ByteField LeftBracket{2330};
inline constexpr ByteField RightBracket{2331};
inline constexpr ByteField NewUserHandle{2332};
inline constexpr ByteField NewUserDateOfBirth{2333};
// Bytes 2334 and 2335 before this one have no name here.
inline constexpr ByteField AskMessageDeleteConfirm{2336};
inline constexpr StringField LocationPrompt{2337, 60};
inline constexpr StringField PagePrompt{2398, 60};
inline constexpr StringField UserSearchMsg{2459, 40};
inline constexpr ByteField NewUserGroup{2500};
inline constexpr ByteField NewUserAvatarGraphics{2501};
inline constexpr ByteField SecurityWatchdogArea{2502};
inline constexpr StringField SystemLocation{2503, 40};
inline constexpr ByteField AfterSystemMessages{2544};
inline constexpr StringField CrPrompt{2545, 40};
inline constexpr ByteField CrPromptFore{2586};
inline constexpr ByteField CrPromptBack{2587};
inline constexpr StringField ContinuePrompt{2588, 40};
inline constexpr ByteField SendBreakToClear{2629};
inline constexpr StringField FileListPath{2630, 60};
inline constexpr ByteField NewUserFullScreenViewer{2691};
inline constexpr ByteField InteractiveEmsi{2692};
// Any byte but 0 counts as yes for this field.
inline constexpr ByteField AllowIemsi{2693};

}  // namespace quillmark::config_field
