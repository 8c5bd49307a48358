// The Other screens about the running system: its messages and prompts, its
// options and the ALT function keys.
#include <cstddef>

#include "config/config_sections.h"

namespace quillmark {
namespace {

namespace f = config_field;

// Narrower labels than the other Other sections: 28 characters. The bracket
// characters go out as the raw stored byte, untranslated.
constexpr Row kSystemMessagesRows[] = {
    {" System Name              : ", Text(f::SystemName)},
    {" Sysops Name              : ", Text(f::SysopName)},
    {" System Location          : ", Text(f::SystemLocation)},
    {" Loading Message          : ", Text(f::LoadingMessage)},
    {" List Prompt              : ", Text(f::ListPrompt)},
    {" Logon Prompt             : ", Text(f::LogonPrompt)},
    {" Location Prompt          : ", Text(f::LocationPrompt)},
    {" Page Prompt              : ", Text(f::PagePrompt)},
    {" User Search Msg          : ", Text(f::UserSearchMsg)},
    {" CR Prompt                : ", Text(f::CrPrompt)},
    {" Continue Prompt          : ", Text(f::ContinuePrompt)},
    {" Left Bracket             : ", Coded(ValueKind::Character, f::LeftBracket)},
    {" Right Bracket            : ", Coded(ValueKind::Character, f::RightBracket)},
};

constexpr Row kSystemRows[] = {
    {" Allow Fast Logons                    : ", YesNo(f::AllowFastLogons)},
    {" Check For Multi-logon                : ", YesNo(f::CheckMultiLogon)},
    {" Allow Sysop Remotely                 : ", YesNo(f::AllowSysopRemote)},
    {" Exclude Sysop From List              : ", YesNo(f::ExcludeSysopFromList)},
    {" Shells From Text Files               : ", YesNo(f::ShellsFromTextFiles)},
    {" System Log File Name                 : ", Text(f::SystemLogFileName)},
    {" Log Style                            : ", Coded(ValueKind::LogStyle, f::LogStyle)},
    {" Multi-line                           : ", YesNo(f::MultiLine)},
    {" Environment                          : ",
     Coded(ValueKind::Multitasker, f::MultitaskerEnvironment)},
    {" Screen Blanker (secs)                : ", Number(f::ScreenBlankerSecs)},
    {" After System Messages                : ", Number(f::AfterSystemMessages)},
    // Any byte but 0 means yes here.
    {" Interactive EMSI                     : ", Coded(ValueKind::NonZeroYes, f::InteractiveEmsi)},
};

}  // namespace

constexpr LabelledSection kSystemMessagesSection{" \xFE - Other/Messages",
                                                 " OTHER / SYSTEM MESSAGES", kSystemMessagesRows};
constexpr LabelledSection kSystemSection{" \xFE - Other/System", " OTHER / SYSTEM", kSystemRows};

// A list of the ten keys' texts, key k + 1 at index k.
void WriteAltFunctionKeysSection(Run& run, const ConfigRecord& config) {
  run.BeginSection(" \xFE - Other/ALT Fkeys", " OTHER / ALT FUNCTION KEYS", Shape::Array);
  ReportRenderer& out = run.out();
  // Keys 1 to 10, the number right-aligned in two columns; empty keys too.
  for (std::size_t k = 0; k < f::AltFunctionKeys.count; ++k) {
    out.Text(" ");
    out.LayoutNumber(k + 1, 2);
    out.Text(" : ");
    out.Put({}, Value::Text(config[f::AltFunctionKeys[k]]));
    out.EndLine();
  }
  out.EmptyLine();
  out.EndSection();
}

}  // namespace quillmark
