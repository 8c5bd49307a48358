// The Other screens about callers: user options and paging the sysop.
#include "config/config_sections.h"
#include "report/report_keys.h"

namespace quillmark {
namespace {

namespace f = config_field;
namespace other_paging = report_key::other_paging;
namespace other_user_options = report_key::other_user_options;

// Labels are 40 characters wide, set by "Logons Before Forced Password Change". The two that begin
// with "+" have it in place of the leading space, so their values stay in the same column; adding
// it in front of the space would shift them by one. Killing netmail after sending uses YesNoAsk,
// since that setting can also be to ask, while the other switches here are plain YesNo.
constexpr Row kUserOptionsRows[] = {
    {other_user_options::number_of_times_to_try_for_password,
     " Number Of Times To Try For Password  : ", Number(f::PasswordTries)},
    {other_user_options::logons_before_forced_password_change,
     " Logons Before Forced Password Change : ", Number(f::LogonsBeforePasswordChange)},
    {other_user_options::time_limit_for_logon_period_min,
     " Time Limit For Logon Period (min)    : ", Number(f::LogonTimeLimit)},
    {other_user_options::maximum_user_inactivity_period_sec,
     " Maximum User Inactivity Period (sec) : ", Number(f::MaxUserInactivity)},
    {other_user_options::allow_users_to_upload_messages,
     " Allow Users To Upload Messages       : ", YesNo(f::AllowUploadMessages)},
    {other_user_options::kill_netmail_messages_after_sending,
     " Kill Netmail Messages After Sending  : ", YesNoAsk(f::KillNetmailAfterSending)},
    {other_user_options::strict_password_checking,
     " Strict Password Checking             : ", YesNo(f::StrictPasswordChecking)},
    {other_user_options::minimum_password_length,
     " Minimum Password Length              : ", Number(f::MinimumPasswordLength)},
    {other_user_options::security_watchdog_message_area,
     " Security Watchdog Message Area       : ", Number(f::SecurityWatchdogArea)},
    {other_user_options::allow_netmail_replies_to_echomail,
     "+Allow Netmail Replies To Echomail    : ", YesNo(f::AllowNetmailReplies)},
    {other_user_options::pwd_failure_msg_area,
     "+Pwd Failure Msg Area                 : ", Number(f::PwdFailureMsgArea)},
    {other_user_options::ask_for_message_delete_confirmation,
     " Ask For Message Delete Confirmation  : ", YesNo(f::AskMessageDeleteConfirm)},
};

// The two times go through TimeOfDay and not Text, so that a stored text that is no time of day
// gets marked. Page length and maximum pages are shown as the stored numbers, without a unit in
// the label. The "+" labels keep the same width as the others, as in the user options.
constexpr Row kPagingRows[] = {
    {other_paging::page_length, " Page Length                          : ", Number(f::PageLength)},
    {other_paging::maximum_pages,
     " Maximum Pages                        : ", Number(f::MaximumPages)},
    {other_paging::paging_start_time,
     " Paging Start Time                    : ", TimeOfDay(f::PagingStartTime)},
    {other_paging::paging_end_time,
     " Paging End Time                      : ", TimeOfDay(f::PagingEndTime)},
    {other_paging::ask_for_page_reason,
     "+Ask For Page Reason                  : ", YesNo(f::AskPageReason)},
    {other_paging::area_for_msgs_to_sysop,
     "+Area For Msgs To Sysop               : ", Number(f::SysopMsgArea)},
};

}  // namespace

// Heading and table are joined only here, so a new user option needs just a row in the table and a
// key in other_user_options.
constexpr LabelledSection kUserOptionsSection{
    " \xFE - Other/Users",
    {other_user_options::kTitle, other_user_options::kSection},
    kUserOptionsRows};
// The heading carries its own leading space and square, like those of the other sections, so the
// wording can change but that prefix should stay the same.
constexpr LabelledSection kPagingSection{
    " \xFE - Other/Paging", {other_paging::kTitle, other_paging::kSection}, kPagingRows};

}  // namespace quillmark
