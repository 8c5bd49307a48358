// The Other screens about callers: user options and paging the sysop.
#include "config/config_sections.h"

namespace quillmark {
namespace {

namespace f = config_field;

constexpr Row kUserOptionsRows[] = {
    {"number_of_times_to_try_for_password",
     " Number Of Times To Try For Password  : ", Number(f::PasswordTries)},
    {"logons_before_forced_password_change",
     " Logons Before Forced Password Change : ", Number(f::LogonsBeforePasswordChange)},
    {"time_limit_for_logon_period_min",
     " Time Limit For Logon Period (min)    : ", Number(f::LogonTimeLimit)},
    {"maximum_user_inactivity_period_sec",
     " Maximum User Inactivity Period (sec) : ", Number(f::MaxUserInactivity)},
    {"allow_users_to_upload_messages",
     " Allow Users To Upload Messages       : ", YesNo(f::AllowUploadMessages)},
    {"kill_netmail_messages_after_sending",
     " Kill Netmail Messages After Sending  : ", YesNoAsk(f::KillNetmailAfterSending)},
    {"strict_password_checking",
     " Strict Password Checking             : ", YesNo(f::StrictPasswordChecking)},
    {"minimum_password_length",
     " Minimum Password Length              : ", Number(f::MinimumPasswordLength)},
    {"security_watchdog_message_area",
     " Security Watchdog Message Area       : ", Number(f::SecurityWatchdogArea)},
    {"allow_netmail_replies_to_echomail",
     "+Allow Netmail Replies To Echomail    : ", YesNo(f::AllowNetmailReplies)},
    {"pwd_failure_msg_area",
     "+Pwd Failure Msg Area                 : ", Number(f::PwdFailureMsgArea)},
    {"ask_for_message_delete_confirmation",
     " Ask For Message Delete Confirmation  : ", YesNo(f::AskMessageDeleteConfirm)},
};

constexpr Row kPagingRows[] = {
    {"page_length", " Page Length                          : ", Number(f::PageLength)},
    {"maximum_pages", " Maximum Pages                        : ", Number(f::MaximumPages)},
    {"paging_start_time",
     " Paging Start Time                    : ", TimeOfDay(f::PagingStartTime)},
    {"paging_end_time", " Paging End Time                      : ", TimeOfDay(f::PagingEndTime)},
    {"ask_for_page_reason", "+Ask For Page Reason                  : ", YesNo(f::AskPageReason)},
    {"area_for_msgs_to_sysop", "+Area For Msgs To Sysop               : ", Number(f::SysopMsgArea)},
};

}  // namespace

constexpr LabelledSection kUserOptionsSection{
    " \xFE - Other/Users", {" OTHER / USER OPTIONS", "other_user_options"}, kUserOptionsRows};
constexpr LabelledSection kPagingSection{
    " \xFE - Other/Paging", {" OTHER / PAGING", "other_paging"}, kPagingRows};

}  // namespace quillmark
