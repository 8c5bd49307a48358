// The modem screens: set-up, initialisation, exit errorlevels and the speed
// and time restrictions.
#include "config/config_sections.h"

namespace quillmark {
namespace {

namespace f = config_field;

// One line per connect speed, in rising order, also for empty entries.
constexpr Row kModemSetupRows[] = {
    {" Comport              : ", Number(f::ComPort)},
    {" Maximum Baud         : ", Number(f::MaximumBaud)},
    {" Init Response        : ", Text(f::InitResponse)},
    {" Busy Response        : ", Text(f::BusyResponse)},
    {" Ring String          : ", Text(f::RingString)},
    {" Error Free Connect   : ", Text(f::ErrorFreeConnect)},
    {" Connect 300          : ", Text(f::ConnectStrings[0])},
    {" Connect 1200         : ", Text(f::ConnectStrings[1])},
    {" Connect 2400         : ", Text(f::ConnectStrings[2])},
    {" Connect 4800         : ", Text(f::ConnectStrings[3])},
    {" Connect 9600         : ", Text(f::ConnectStrings[4])},
    {" Connect 19k          : ", Text(f::ConnectStrings[5])},
    {" Connect 38k          : ", Text(f::ConnectStrings[6])},
    {" Automatic Answer     : ", YesNo(f::AutomaticAnswer)},
    {" Modem Delay          : ", Number(f::ModemDelay)},
    {" Outbound Buffer Size : ", Number(f::OutboundBufferSize)},
    {" Send Break To Clear  : ", YesNo(f::SendBreakToClear)},
};
static_assert(f::ConnectStrings.count == 7);

constexpr Row kModemInitialisationRows[] = {
    {" Initialisation Tries : ", Number(f::InitialisationTries)},
    // Unlike its neighbours, this label has no space before its colon.
    {" Initialisation String: ", Text(f::InitialisationString)},
    {" Busy String          : ", Text(f::BusyString)},
    {" Answer String        : ", Text(f::AnswerString)},
};

// Entry 0 is the local logon, then one entry per speed.
constexpr Row kModemErrorLevelsRows[] = {
    {" Local   Exit         : ", Number(f::ExitErrorLevels[0])},
    {" 300bps  Exit         : ", Number(f::ExitErrorLevels[1])},
    {" 1200bps Exit         : ", Number(f::ExitErrorLevels[2])},
    {" 2400bps Exit         : ", Number(f::ExitErrorLevels[3])},
    {" 4800bps Exit         : ", Number(f::ExitErrorLevels[4])},
    {" 9600bps Exit         : ", Number(f::ExitErrorLevels[5])},
    {" 19kbps  Exit         : ", Number(f::ExitErrorLevels[6])},
    {" 38kbps  Exit         : ", Number(f::ExitErrorLevels[7])},
};
static_assert(f::ExitErrorLevels.count == 8);

// Times of day are stored as text and printed as stored, never parsed.
constexpr Row kModemRestrictionsRows[] = {
    {" Minimum Baud To Log-On          : ", Number(f::MinimumLogonBaud)},
    {" Minimum Baud For ANSI Graphics  : ", Number(f::MinimumGraphicsBaud)},
    {" Minimum Baud For File Transfers : ", Number(f::MinimumTransferBaud)},
    {" No 300 Baud Start Time          : ", Text(f::No300BaudStartTime)},
    {" No 300 Baud End Time            : ", Text(f::No300BaudEndTime)},
    {" Download Start Time             : ", Text(f::DownloadStartTime)},
    {" Download End Time               : ", Text(f::DownloadEndTime)},
};

}  // namespace

constexpr LabelledSection kModemSetupSection{" \xFE - Modem/Setup", " MODEM / SETUP",
                                             kModemSetupRows};
constexpr LabelledSection kModemInitialisationSection{
    " \xFE - Modem/Initialisation", " MODEM / INITIALISATION", kModemInitialisationRows};
constexpr LabelledSection kModemErrorLevelsSection{" \xFE - Modem/ErrorLevels",
                                                   " MODEM / ERRORLEVELS", kModemErrorLevelsRows};
constexpr LabelledSection kModemRestrictionsSection{
    " \xFE - Modem/Restrictions", " MODEM / RESTRICTIONS", kModemRestrictionsRows};

}  // namespace quillmark
