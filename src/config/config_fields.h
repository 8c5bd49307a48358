// Field layout of the CONFIG.RA record: one 3186-byte record, little-endian.
#pragma once

#include <cstddef>

#include "config/record_fields.h"

namespace quillmark::config_field {

// One NetworkAddress entry, offsets relative to the entry.
namespace network_address {
inline constexpr std::size_t Size = 8;
inline constexpr WordField Zone{0};
inline constexpr WordField Net{2};
inline constexpr WordField Node{4};
inline constexpr WordField Point{6};
}  // namespace network_address

inline constexpr std::size_t RecordSize = 3186;

inline constexpr WordField VersionId{0};                   // word
inline constexpr ByteField ComPort{2};                     // byte
inline constexpr LongIntField MaximumBaud{3};              // longint
inline constexpr ByteField InitialisationTries{7};         // byte
inline constexpr StringField InitialisationString{8, 70};  // string of at most 70 characters
inline constexpr StringField BusyString{79, 70};           // string of at most 70 characters
inline constexpr StringField InitResponse{150, 40};        // string of at most 40 characters
inline constexpr StringField BusyResponse{191, 40};        // string of at most 40 characters
inline constexpr FieldArray<StringField> ConnectStrings{
    {232, 40}, 41, 7};  // 7 × string of at most 40 characters (41 bytes each)
inline constexpr ByteField AutomaticAnswer{519};             // boolean byte
inline constexpr StringField RingString{520, 20};            // string of at most 20 characters
inline constexpr StringField AnswerString{541, 20};          // string of at most 20 characters
inline constexpr IntegerField ModemDelay{563};               // integer
inline constexpr IntegerField MinimumLogonBaud{565};         // integer
inline constexpr IntegerField MinimumGraphicsBaud{567};      // integer
inline constexpr IntegerField MinimumTransferBaud{569};      // integer
inline constexpr StringField No300BaudStartTime{571, 5};     // string of at most 5 characters
inline constexpr StringField No300BaudEndTime{577, 5};       // string of at most 5 characters
inline constexpr StringField DownloadStartTime{583, 5};      // string of at most 5 characters
inline constexpr StringField DownloadEndTime{589, 5};        // string of at most 5 characters
inline constexpr StringField PagingStartTime{595, 5};        // string of at most 5 characters
inline constexpr StringField PagingEndTime{601, 5};          // string of at most 5 characters
inline constexpr StringField LoadingMessage{607, 70};        // string of at most 70 characters
inline constexpr StringField ListPrompt{678, 70};            // string of at most 70 characters
inline constexpr WordField LogonsBeforePasswordChange{749};  // word
inline constexpr StringField MenusDirectory{751, 60};        // string of at most 60 characters
inline constexpr StringField TextFilesDirectory{812, 60};    // string of at most 60 characters
inline constexpr StringField LocalFileAttachPath{873, 60};   // string of at most 60 characters
inline constexpr StringField NodelistDirectory{934, 60};     // string of at most 60 characters
inline constexpr StringField MessageBaseDirectory{995, 60};  // string of at most 60 characters
inline constexpr StringField SystemDirectory{1056, 60};      // string of at most 60 characters
inline constexpr StringField ExtEditor{1117, 60};            // string of at most 60 characters
// AddressTable: ten NetworkAddress entries of 8 bytes from offset 1178.
inline constexpr std::size_t AddressTableOffset = 1178;
inline constexpr std::size_t AddressCount = 10;
inline constexpr StringField SystemName{1258, 30};      // string of at most 30 characters
inline constexpr WordField NewUserSecurity{1289};       // word
inline constexpr WordField NewUserNetmailCredit{1291};  // word
inline constexpr FieldArray<ByteField> NewUserFlags{{1293}, 1, 4};  // 4 × flag byte
inline constexpr StringField OriginLine{1297, 60};           // string of at most 60 characters
inline constexpr StringField MessageQuoteString{1358, 15};   // string of at most 15 characters
inline constexpr StringField SysopName{1374, 35};            // string of at most 35 characters
inline constexpr StringField SystemLogFileName{1410, 60};    // string of at most 60 characters
inline constexpr ByteField AllowFastLogons{1471};            // boolean byte
inline constexpr ByteField AllowSysopRemote{1472};           // boolean byte
inline constexpr ByteField MonochromeMode{1473};             // boolean byte
inline constexpr ByteField StrictPasswordChecking{1474};     // boolean byte
inline constexpr ByteField DirectWriteMode{1475};            // boolean byte
inline constexpr ByteField SnowCheck{1476};                  // boolean byte
inline constexpr IntegerField UploadCreditFactor{1477};      // integer
inline constexpr WordField MaxUserInactivity{1479};          // word
inline constexpr WordField LogonTimeLimit{1481};             // word
inline constexpr WordField PasswordTries{1483};              // word
inline constexpr WordField MaximumPages{1485};               // word
inline constexpr WordField PageLength{1487};                 // word
inline constexpr ByteField CheckMultiLogon{1489};            // boolean byte
inline constexpr ByteField ExcludeSysopFromList{1490};       // boolean byte
inline constexpr ByteField AllowOneWordNames{1491};          // boolean byte
inline constexpr ByteField CheckMailAtLogon{1492};           // byte
inline constexpr ByteField AskForVoiceNumber{1493};          // boolean byte
inline constexpr ByteField AskForDataNumber{1494};           // boolean byte
inline constexpr ByteField FullMailCheck{1495};              // boolean byte
inline constexpr ByteField ShellsFromTextFiles{1496};        // boolean byte
inline constexpr ByteField ResetUploadFileDates{1497};       // boolean byte
inline constexpr ByteField ShowFileDates{1498};              // boolean byte
inline constexpr ByteField NewUserAnsiGraphics{1499};        // yes/no/ask byte
inline constexpr ByteField NewUserClearScreen{1500};         // yes/no/ask byte
inline constexpr ByteField NewUserMorePrompt{1501};          // yes/no/ask byte
inline constexpr ByteField AllowUploadMessages{1502};        // boolean byte
inline constexpr ByteField KillNetmailAfterSending{1503};    // byte
inline constexpr WordField CrashmailOptionalSecurity{1504};  // word
inline constexpr WordField CrashmailForceSecurity{1510};     // word
inline constexpr WordField NetmailAttachSecurity{1516};      // word
inline constexpr ByteField NormalForeground{1522};           // colour byte
inline constexpr ByteField NormalBackground{1523};           // colour byte
inline constexpr ByteField StatLineForeground{1524};         // colour byte
inline constexpr ByteField StatLineBackground{1525};         // colour byte
inline constexpr ByteField HiliteBackground{1526};           // colour byte
inline constexpr ByteField HiliteForeground{1527};           // colour byte
inline constexpr ByteField WindowForeground{1528};           // colour byte
inline constexpr ByteField WindowBackground{1529};           // colour byte
inline constexpr FieldArray<ByteField> ExitErrorLevels{{1530}, 1, 8};  // 8 × byte
inline constexpr ByteField MultiLine{1538};                            // boolean byte
inline constexpr ByteField MinimumPasswordLength{1539};                // byte
inline constexpr WordField MinimumUploadSpace{1540};                   // word
inline constexpr ByteField NewUserHotkeys{1542};                       // yes/no/ask byte
inline constexpr ByteField WindowBorderFore{1543};                     // colour byte
inline constexpr ByteField WindowBorderBack{1544};                     // colour byte
inline constexpr ByteField HilitePromptFore{1545};                     // colour byte
inline constexpr ByteField HilitePromptBack{1546};                     // colour byte
inline constexpr ByteField LogStyle{1547};                             // byte
inline constexpr ByteField MultitaskerEnvironment{1548};               // byte
inline constexpr ByteField PwdFailureMsgArea{1549};                    // byte
inline constexpr WordField OutboundBufferSize{1550};                   // word
inline constexpr FieldArray<StringField> AltFunctionKeys{
    {1552, 60}, 61, 10};  // 10 × string of at most 60 characters (61 bytes each)
inline constexpr ByteField AskPageReason{2162};               // boolean byte
inline constexpr ByteField SysopMsgArea{2163};                // byte
inline constexpr ByteField ShowMissingFiles{2164};            // boolean byte
inline constexpr StringField MissingDisplayString{2165, 10};  // string of at most 10 characters
inline constexpr ByteField AllowNetmailReplies{2176};         // boolean byte
inline constexpr StringField LogonPrompt{2177, 40};           // string of at most 40 characters
inline constexpr ByteField ScanNewFilesAtLogon{2218};         // byte
inline constexpr StringField ReplyHeader{2219, 60};           // string of at most 60 characters
inline constexpr ByteField ScreenBlankerSecs{2280};           // byte
inline constexpr ByteField XmodemStatus{2281};                // byte
inline constexpr ByteField Xmodem1KStatus{2282};              // byte
inline constexpr ByteField Xmodem1KgStatus{2283};             // byte
inline constexpr ByteField YmodemStatus{2284};                // byte
inline constexpr ByteField YmodemgStatus{2285};               // byte
inline constexpr ByteField ZmodemStatus{2286};                // byte
inline constexpr StringField ErrorFreeConnect{2287, 15};      // string of at most 15 characters
inline constexpr FieldArray<ByteField> DefaultCombinedAreas{
    {2303}, 1, 25};                                        // 25 bytes holding 200 bits
inline constexpr WordField RenumberThreshold{2328};        // word
inline constexpr ByteField LeftBracket{2330};              // character
inline constexpr ByteField RightBracket{2331};             // character
inline constexpr ByteField NewUserHandle{2332};            // boolean byte
inline constexpr ByteField NewUserDateOfBirth{2333};       // boolean byte
inline constexpr ByteField AskMessageDeleteConfirm{2336};  // boolean byte
inline constexpr StringField LocationPrompt{2337, 60};     // string of at most 60 characters
inline constexpr StringField PagePrompt{2398, 60};         // string of at most 60 characters
inline constexpr StringField UserSearchMsg{2459, 40};      // string of at most 40 characters
inline constexpr ByteField NewUserGroup{2500};             // byte
inline constexpr ByteField NewUserAvatarGraphics{2501};    // yes/no/ask byte
inline constexpr ByteField SecurityWatchdogArea{2502};     // byte
inline constexpr StringField SystemLocation{2503, 40};     // string of at most 40 characters
inline constexpr ByteField AfterSystemMessages{2544};      // byte
inline constexpr StringField CrPrompt{2545, 40};           // string of at most 40 characters
inline constexpr ByteField CrPromptFore{2586};             // colour byte
inline constexpr ByteField CrPromptBack{2587};             // colour byte
inline constexpr StringField ContinuePrompt{2588, 40};     // string of at most 40 characters
inline constexpr ByteField SendBreakToClear{2629};         // boolean byte
inline constexpr StringField FileListPath{2630, 60};       // string of at most 60 characters
inline constexpr ByteField NewUserFullScreenViewer{2691};  // yes/no/ask byte
inline constexpr ByteField InteractiveEmsi{2692};          // byte
inline constexpr ByteField AllowIemsi{2693};               // byte

}  // namespace quillmark::config_field
