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
    {"system_name", " System Name              : ", Text(f::SystemName)},
    {"sysop_name", " Sysops Name              : ", Text(f::SysopName)},
    {"system_location", " System Location          : ", Text(f::SystemLocation)},
    {"loading_message", " Loading Message          : ", Text(f::LoadingMessage)},
    {"list_prompt", " List Prompt              : ", Text(f::ListPrompt)},
    {"logon_prompt", " Logon Prompt             : ", Text(f::LogonPrompt)},
    {"location_prompt", " Location Prompt          : ", Text(f::LocationPrompt)},
    {"page_prompt", " Page Prompt              : ", Text(f::PagePrompt)},
    {"user_search_msg", " User Search Msg          : ", Text(f::UserSearchMsg)},
    {"cr_prompt", " CR Prompt                : ", Text(f::CrPrompt)},
    {"continue_prompt", " Continue Prompt          : ", Text(f::ContinuePrompt)},
    {"left_bracket", " Left Bracket             : ", Coded(ValueKind::Character, f::LeftBracket)},
    {"right_bracket", " Right Bracket            : ", Coded(ValueKind::Character, f::RightBracket)},
};

constexpr Row kSystemRows[] = {
    {"allow_fast_logons", " Allow Fast Logons                    : ", YesNo(f::AllowFastLogons)},
    {"check_for_multi_logon",
     " Check For Multi-logon                : ", YesNo(f::CheckMultiLogon)},
    {"allow_sysop_remotely",
     " Allow Sysop Remotely                 : ", YesNo(f::AllowSysopRemote)},
    {"exclude_sysop_from_list",
     " Exclude Sysop From List              : ", YesNo(f::ExcludeSysopFromList)},
    {"shells_from_text_files",
     " Shells From Text Files               : ", YesNo(f::ShellsFromTextFiles)},
    {"system_log_file_name",
     " System Log File Name                 : ", Text(f::SystemLogFileName)},
    {"log_style",
     " Log Style                            : ", Coded(ValueKind::LogStyle, f::LogStyle)},
    {"multi_line", " Multi-line                           : ", YesNo(f::MultiLine)},
    {"multitasker", " Environment                          : ",
     Coded(ValueKind::Multitasker, f::MultitaskerEnvironment)},
    {"screen_blanker_secs",
     " Screen Blanker (secs)                : ", Number(f::ScreenBlankerSecs)},
    {"after_system_messages",
     " After System Messages                : ", Number(f::AfterSystemMessages)},
    // Any byte but 0 means yes here.
    {"interactive_emsi",
     " Interactive EMSI                     : ", Coded(ValueKind::NonZeroYes, f::InteractiveEmsi)},
};

}  // namespace

constexpr LabelledSection kSystemMessagesSection{
    " \xFE - Other/Messages",
    {" OTHER / SYSTEM MESSAGES", "other_system_messages"},
    kSystemMessagesRows};
constexpr SectionFrame kAltFunctionKeysSection{
    " \xFE - Other/ALT Fkeys",
    {" OTHER / ALT FUNCTION KEYS", "other_alt_function_keys", Shape::Array,
     SectionForm::AltFunctionKeys}};
constexpr LabelledSection kSystemSection{
    " \xFE - Other/System", {" OTHER / SYSTEM", "other_system"}, kSystemRows};

// The ten keys' texts, numbered 1 to 10, empty ones included.
void BuildAltFunctionKeysSection(SectionDocument& out, const ConfigRecord& config) {
  out.Start(kAltFunctionKeysSection.heading);
  out.SetSource(config.Source());
  for (std::size_t k = 0; k < f::AltFunctionKeys.count; ++k) {
    out.Group();
    out.Field("number", Value::Unsigned(k + 1));
    out.Field("text", TextFieldValue(config.View(), f::AltFunctionKeys[k]));
    out.End();
  }
}

}  // namespace quillmark
