// The modem screens: set-up, initialisation, exit errorlevels and the speed
// and time restrictions.
#include "config/config_sections.h"
#include "report/report_keys.h"

namespace quillmark {
namespace {

namespace f = config_field;
namespace modem_errorlevels = report_key::modem_errorlevels;
namespace modem_initialisation = report_key::modem_initialisation;
namespace modem_restrictions = report_key::modem_restrictions;
namespace modem_setup = report_key::modem_setup;

// One line per connect speed, in rising order, also for empty entries.
constexpr Row kModemSetupRows[] = {
    {modem_setup::comport, " Comport              : ", Number(f::ComPort)},
    {modem_setup::maximum_baud, " Maximum Baud         : ", Number(f::MaximumBaud)},
    {modem_setup::init_response, " Init Response        : ", Text(f::InitResponse)},
    {modem_setup::busy_response, " Busy Response        : ", Text(f::BusyResponse)},
    {modem_setup::ring_string, " Ring String          : ", Text(f::RingString)},
    {modem_setup::error_free_connect, " Error Free Connect   : ", Text(f::ErrorFreeConnect)},
    {modem_setup::connect_300bps, " Connect 300          : ", Text(f::ConnectStrings[0])},
    {modem_setup::connect_1200bps, " Connect 1200         : ", Text(f::ConnectStrings[1])},
    {modem_setup::connect_2400bps, " Connect 2400         : ", Text(f::ConnectStrings[2])},
    {modem_setup::connect_4800bps, " Connect 4800         : ", Text(f::ConnectStrings[3])},
    {modem_setup::connect_9600bps, " Connect 9600         : ", Text(f::ConnectStrings[4])},
    {modem_setup::connect_19kbps, " Connect 19k          : ", Text(f::ConnectStrings[5])},
    {modem_setup::connect_38kbps, " Connect 38k          : ", Text(f::ConnectStrings[6])},
    {modem_setup::automatic_answer, " Automatic Answer     : ", YesNo(f::AutomaticAnswer)},
    {modem_setup::modem_delay, " Modem Delay          : ", Number(f::ModemDelay)},
    {modem_setup::outbound_buffer_size, " Outbound Buffer Size : ", Number(f::OutboundBufferSize)},
    {modem_setup::send_break_to_clear, " Send Break To Clear  : ", YesNo(f::SendBreakToClear)},
};
// The rows above pick the connect strings by hand, entry 0 for 300 up to entry 6 for 38k, so
// nothing in the table follows a change in the field's size. With an eighth entry the build stops
// here until ConnectStrings[7] has a row too. The check sees only the size of the field: a row
// that is dropped or given the wrong index still compiles.
static_assert(f::ConnectStrings.count == 7);

// Each label fills 24 characters, as in the set-up table, so the values start in one column.
// "Initialisation String" with its leading space already takes 22 of them, which leaves room for
// just the colon and one space. A longer label would push its value out of line.
constexpr Row kModemInitialisationRows[] = {
    {modem_initialisation::initialisation_tries,
     " Initialisation Tries : ", Number(f::InitialisationTries)},
    // Unlike its neighbours, this label has no space before its colon.
    {modem_initialisation::initialisation_string,
     " Initialisation String: ", Text(f::InitialisationString)},
    {modem_initialisation::busy_string, " Busy String          : ", Text(f::BusyString)},
    {modem_initialisation::answer_string, " Answer String        : ", Text(f::AnswerString)},
};

// Entry 0 is the local logon, then one entry per speed.
constexpr Row kModemErrorLevelsRows[] = {
    {modem_errorlevels::local_exit, " Local   Exit         : ", Number(f::ExitErrorLevels[0])},
    {modem_errorlevels::exit_300bps, " 300bps  Exit         : ", Number(f::ExitErrorLevels[1])},
    {modem_errorlevels::exit_1200bps, " 1200bps Exit         : ", Number(f::ExitErrorLevels[2])},
    {modem_errorlevels::exit_2400bps, " 2400bps Exit         : ", Number(f::ExitErrorLevels[3])},
    {modem_errorlevels::exit_4800bps, " 4800bps Exit         : ", Number(f::ExitErrorLevels[4])},
    {modem_errorlevels::exit_9600bps, " 9600bps Exit         : ", Number(f::ExitErrorLevels[5])},
    {modem_errorlevels::exit_19kbps, " 19kbps  Exit         : ", Number(f::ExitErrorLevels[6])},
    {modem_errorlevels::exit_38kbps, " 38kbps  Exit         : ", Number(f::ExitErrorLevels[7])},
};
// Eight is the local logon plus the seven connect speeds, so an index here is one higher than the
// index of the same speed in ConnectStrings: 2400 is entry 2 there and entry 3 here, 38k is entry
// 6 there and entry 7 here. An index copied from the set-up table would print the errorlevel of
// the next lower speed.
static_assert(f::ExitErrorLevels.count == 8);

// Times of day are stored as text and printed as stored; one that reads as
// no time of day is marked as damage.
constexpr Row kModemRestrictionsRows[] = {
    {modem_restrictions::minimum_baud_to_log_on,
     " Minimum Baud To Log-On          : ", Number(f::MinimumLogonBaud)},
    {modem_restrictions::minimum_baud_for_ansi_graphics,
     " Minimum Baud For ANSI Graphics  : ", Number(f::MinimumGraphicsBaud)},
    {modem_restrictions::minimum_baud_for_file_transfers,
     " Minimum Baud For File Transfers : ", Number(f::MinimumTransferBaud)},
    {modem_restrictions::no_300_baud_start_time,
     " No 300 Baud Start Time          : ", TimeOfDay(f::No300BaudStartTime)},
    {modem_restrictions::no_300_baud_end_time,
     " No 300 Baud End Time            : ", TimeOfDay(f::No300BaudEndTime)},
    {modem_restrictions::download_start_time,
     " Download Start Time             : ", TimeOfDay(f::DownloadStartTime)},
    {modem_restrictions::download_end_time,
     " Download End Time               : ", TimeOfDay(f::DownloadEndTime)},
};

}  // namespace

// The space after \xFE is needed: a hex escape takes in every hex digit that follows it, so a
// heading text starting with a letter from A to F directly after it would change the character.
// The byte is the small filled square of code page 437.
constexpr LabelledSection kModemSetupSection{
    " \xFE - Modem/Setup", {modem_setup::kTitle, modem_setup::kSection}, kModemSetupRows};
// The title, the section name and the row keys come from the same report_key namespace, and a new
// row should take its key from there as well. The table is constexpr, so its rows can hold only
// what is known when compiling: which field to read and how to show it, not a board's value.
constexpr LabelledSection kModemInitialisationSection{
    " \xFE - Modem/Initialisation",
    {modem_initialisation::kTitle, modem_initialisation::kSection},
    kModemInitialisationRows};
// These rows are all plain numbers, so the label alone tells which caller speed an errorlevel
// belongs to. Label, key and array index have to be changed together.
constexpr LabelledSection kModemErrorLevelsSection{
    " \xFE - Modem/ErrorLevels",
    {modem_errorlevels::kTitle, modem_errorlevels::kSection},
    kModemErrorLevelsRows};
// The labels here are 35 characters wide, set by "Minimum Baud For File Transfers". Start and end
// times are independent rows and nothing in the table compares them, so a period that runs past
// midnight, say 22:00 to 06:00, is simply two values.
constexpr LabelledSection kModemRestrictionsSection{
    " \xFE - Modem/Restrictions",
    {modem_restrictions::kTitle, modem_restrictions::kSection},
    kModemRestrictionsRows};

}  // namespace quillmark
