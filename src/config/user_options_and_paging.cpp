// The Other screens about callers: user options and paging the sysop.
#include "config/config_sections.h"

namespace quillmark {
namespace {

namespace f = config_field;

constexpr Row kUserOptionsRows[] = {
    {" Number Of Times To Try For Password  : ", Number(f::PasswordTries)},
    {" Logons Before Forced Password Change : ", Number(f::LogonsBeforePasswordChange)},
    {" Time Limit For Logon Period (min)    : ", Number(f::LogonTimeLimit)},
    {" Maximum User Inactivity Period (sec) : ", Number(f::MaxUserInactivity)},
    {" Allow Users To Upload Messages       : ", YesNo(f::AllowUploadMessages)},
    {" Kill Netmail Messages After Sending  : ", YesNoAsk(f::KillNetmailAfterSending)},
    {" Strict Password Checking             : ", YesNo(f::StrictPasswordChecking)},
    {" Minimum Password Length              : ", Number(f::MinimumPasswordLength)},
    {" Security Watchdog Message Area       : ", Number(f::SecurityWatchdogArea)},
    {"+Allow Netmail Replies To Echomail    : ", YesNo(f::AllowNetmailReplies)},
    {"+Pwd Failure Msg Area                 : ", Number(f::PwdFailureMsgArea)},
    {" Ask For Message Delete Confirmation  : ", YesNo(f::AskMessageDeleteConfirm)},
};

constexpr Row kPagingRows[] = {
    {" Page Length                          : ", Number(f::PageLength)},
    {" Maximum Pages                        : ", Number(f::MaximumPages)},
    {" Paging Start Time                    : ", Text(f::PagingStartTime)},
    {" Paging End Time                      : ", Text(f::PagingEndTime)},
    {"+Ask For Page Reason                  : ", YesNo(f::AskPageReason)},
    {"+Area For Msgs To Sysop               : ", Number(f::SysopMsgArea)},
};

}  // namespace

constexpr LabelledSection kUserOptionsSection{" \xFE - Other/Users", " OTHER / USER OPTIONS",
                                              kUserOptionsRows};
constexpr LabelledSection kPagingSection{" \xFE - Other/Paging", " OTHER / PAGING", kPagingRows};

}  // namespace quillmark
