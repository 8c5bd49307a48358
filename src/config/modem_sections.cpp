// The modem screens: set-up, initialisation, exit errorlevels and the speed
// and time restrictions.
#include "config/config_sections.h"

namespace quillmark {
namespace {

namespace f = config_field;

// One line per connect speed, in rising order, also for empty entries.
constexpr Row kModemSetupRows[] = {
    {"comport", " Comport              : ", Number(f::ComPort)},
    {"maximum_baud", " Maximum Baud         : ", Number(f::MaximumBaud)},
    {"init_response", " Init Response        : ", Text(f::InitResponse)},
    {"busy_response", " Busy Response        : ", Text(f::BusyResponse)},
    {"ring_string", " Ring String          : ", Text(f::RingString)},
    {"error_free_connect", " Error Free Connect   : ", Text(f::ErrorFreeConnect)},
    {"connect_300bps", " Connect 300          : ", Text(f::ConnectStrings[0])},
    {"connect_1200bps", " Connect 1200         : ", Text(f::ConnectStrings[1])},
    {"connect_2400bps", " Connect 2400         : ", Text(f::ConnectStrings[2])},
    {"connect_4800bps", " Connect 4800         : ", Text(f::ConnectStrings[3])},
    {"connect_9600bps", " Connect 9600         : ", Text(f::ConnectStrings[4])},
    {"connect_19kbps", " Connect 19k          : ", Text(f::ConnectStrings[5])},
    {"connect_38kbps", " Connect 38k          : ", Text(f::ConnectStrings[6])},
    {"automatic_answer", " Automatic Answer     : ", YesNo(f::AutomaticAnswer)},
    {"modem_delay", " Modem Delay          : ", Number(f::ModemDelay)},
    {"outbound_buffer_size", " Outbound Buffer Size : ", Number(f::OutboundBufferSize)},
    {"send_break_to_clear", " Send Break To Clear  : ", YesNo(f::SendBreakToClear)},
};
static_assert(f::ConnectStrings.count == 7);

constexpr Row kModemInitialisationRows[] = {
    {"initialisation_tries", " Initialisation Tries : ", Number(f::InitialisationTries)},
    // Unlike its neighbours, this label has no space before its colon.
    {"initialisation_string", " Initialisation String: ", Text(f::InitialisationString)},
    {"busy_string", " Busy String          : ", Text(f::BusyString)},
    {"answer_string", " Answer String        : ", Text(f::AnswerString)},
};

// Entry 0 is the local logon, then one entry per speed.
constexpr Row kModemErrorLevelsRows[] = {
    {"local_exit", " Local   Exit         : ", Number(f::ExitErrorLevels[0])},
    {"exit_300bps", " 300bps  Exit         : ", Number(f::ExitErrorLevels[1])},
    {"exit_1200bps", " 1200bps Exit         : ", Number(f::ExitErrorLevels[2])},
    {"exit_2400bps", " 2400bps Exit         : ", Number(f::ExitErrorLevels[3])},
    {"exit_4800bps", " 4800bps Exit         : ", Number(f::ExitErrorLevels[4])},
    {"exit_9600bps", " 9600bps Exit         : ", Number(f::ExitErrorLevels[5])},
    {"exit_19kbps", " 19kbps  Exit         : ", Number(f::ExitErrorLevels[6])},
    {"exit_38kbps", " 38kbps  Exit         : ", Number(f::ExitErrorLevels[7])},
};
static_assert(f::ExitErrorLevels.count == 8);

// Times of day are stored as text and printed as stored; one that reads as
// no time of day is marked as damage.
constexpr Row kModemRestrictionsRows[] = {
    {"minimum_baud_to_log_on", " Minimum Baud To Log-On          : ", Number(f::MinimumLogonBaud)},
    {"minimum_baud_for_ansi_graphics",
     " Minimum Baud For ANSI Graphics  : ", Number(f::MinimumGraphicsBaud)},
    {"minimum_baud_for_file_transfers",
     " Minimum Baud For File Transfers : ", Number(f::MinimumTransferBaud)},
    {"no_300_baud_start_time",
     " No 300 Baud Start Time          : ", TimeOfDay(f::No300BaudStartTime)},
    {"no_300_baud_end_time", " No 300 Baud End Time            : ", TimeOfDay(f::No300BaudEndTime)},
    {"download_start_time", " Download Start Time             : ", TimeOfDay(f::DownloadStartTime)},
    {"download_end_time", " Download End Time               : ", TimeOfDay(f::DownloadEndTime)},
};

}  // namespace

constexpr LabelledSection kModemSetupSection{
    " \xFE - Modem/Setup", {" MODEM / SETUP", "modem_setup"}, kModemSetupRows};
constexpr LabelledSection kModemInitialisationSection{
    " \xFE - Modem/Initialisation",
    {" MODEM / INITIALISATION", "modem_initialisation"},
    kModemInitialisationRows};
constexpr LabelledSection kModemErrorLevelsSection{" \xFE - Modem/ErrorLevels",
                                                   {" MODEM / ERRORLEVELS", "modem_errorlevels"},
                                                   kModemErrorLevelsRows};
constexpr LabelledSection kModemRestrictionsSection{" \xFE - Modem/Restrictions",
                                                    {" MODEM / RESTRICTIONS", "modem_restrictions"},
                                                    kModemRestrictionsRows};

}  // namespace quillmark
