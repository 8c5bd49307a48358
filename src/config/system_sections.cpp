// The Other screens about the running system: its messages and prompts, its
// options and the ALT function keys.
#include <cstddef>

#include "config/config_sections.h"
#include "report/report_keys.h"

namespace quillmark {
namespace {

namespace f = config_field;
namespace other_alt_function_keys = report_key::other_alt_function_keys;
namespace other_system = report_key::other_system;
namespace other_system_messages = report_key::other_system_messages;

// Narrower labels than the other Other sections: 28 characters. The bracket
// characters go out as the raw stored byte, untranslated.
constexpr Row kSystemMessagesRows[] = {
    {other_system_messages::system_name, " System Name              : ", Text(f::SystemName)},
    {other_system_messages::sysop_name, " Sysops Name              : ", Text(f::SysopName)},
    {other_system_messages::system_location,
     " System Location          : ", Text(f::SystemLocation)},
    {other_system_messages::loading_message,
     " Loading Message          : ", Text(f::LoadingMessage)},
    {other_system_messages::list_prompt, " List Prompt              : ", Text(f::ListPrompt)},
    {other_system_messages::logon_prompt, " Logon Prompt             : ", Text(f::LogonPrompt)},
    {other_system_messages::location_prompt,
     " Location Prompt          : ", Text(f::LocationPrompt)},
    {other_system_messages::page_prompt, " Page Prompt              : ", Text(f::PagePrompt)},
    {other_system_messages::user_search_msg,
     " User Search Msg          : ", Text(f::UserSearchMsg)},
    {other_system_messages::cr_prompt, " CR Prompt                : ", Text(f::CrPrompt)},
    {other_system_messages::continue_prompt,
     " Continue Prompt          : ", Text(f::ContinuePrompt)},
    {other_system_messages::left_bracket,
     " Left Bracket             : ", Coded(ValueKind::Character, f::LeftBracket)},
    {other_system_messages::right_bracket,
     " Right Bracket            : ", Coded(ValueKind::Character, f::RightBracket)},
};

// Key and label are independent: the multitasker key goes with the label "Environment", so
// changing the wording of one leaves the other alone. Coded names its value kind outright, for the
// log style, the multitasker and the EMSI switch. With NonZeroYes a stored 0 is no, while 1 and
// 255 are both yes; replacing it with YesNo would select a different reading of the same byte.
constexpr Row kSystemRows[] = {
    {other_system::allow_fast_logons,
     " Allow Fast Logons                    : ", YesNo(f::AllowFastLogons)},
    {other_system::check_for_multi_logon,
     " Check For Multi-logon                : ", YesNo(f::CheckMultiLogon)},
    {other_system::allow_sysop_remotely,
     " Allow Sysop Remotely                 : ", YesNo(f::AllowSysopRemote)},
    {other_system::exclude_sysop_from_list,
     " Exclude Sysop From List              : ", YesNo(f::ExcludeSysopFromList)},
    {other_system::shells_from_text_files,
     " Shells From Text Files               : ", YesNo(f::ShellsFromTextFiles)},
    {other_system::system_log_file_name,
     " System Log File Name                 : ", Text(f::SystemLogFileName)},
    {other_system::log_style,
     " Log Style                            : ", Coded(ValueKind::LogStyle, f::LogStyle)},
    {other_system::multi_line, " Multi-line                           : ", YesNo(f::MultiLine)},
    {other_system::multitasker, " Environment                          : ",
     Coded(ValueKind::Multitasker, f::MultitaskerEnvironment)},
    {other_system::screen_blanker_secs,
     " Screen Blanker (secs)                : ", Number(f::ScreenBlankerSecs)},
    {other_system::after_system_messages,
     " After System Messages                : ", Number(f::AfterSystemMessages)},
    // Any byte but 0 means yes here.
    {other_system::interactive_emsi,
     " Interactive EMSI                     : ", Coded(ValueKind::NonZeroYes, f::InteractiveEmsi)},
};

}  // namespace

// The table behind this section has eleven texts and two single characters. The brackets need the
// Character kind because each is one stored byte to be shown as a character, not as a number.
constexpr LabelledSection kSystemMessagesSection{
    " \xFE - Other/Messages",
    {other_system_messages::kTitle, other_system_messages::kSection},
    kSystemMessagesRows};
// This is a frame without a row table, because its content is an array of like entries and not a
// list of differently labelled fields. Shape::Array has to agree with BuildAltFunctionKeysSection
// below, which writes one group per key.
constexpr SectionFrame kAltFunctionKeysSection{
    " \xFE - Other/ALT Fkeys",
    {other_alt_function_keys::kTitle, other_alt_function_keys::kSection, Shape::Array,
     SectionForm::AltFunctionKeys}};
// The section name and title come from other_system, not from other_system_messages, whose name
// differs only in its ending and which belongs to the messages section above.
constexpr LabelledSection kSystemSection{
    " \xFE - Other/System", {other_system::kTitle, other_system::kSection}, kSystemRows};

// The ten keys' texts, numbered 1 to 10, empty ones included.
void BuildAltFunctionKeysSection(SectionDocument& out, const ConfigRecord& config) {
  // The heading is taken from the frame, so its wording is kept in one place. The section is
  // started and given its source before the first group is written.
  out.Start(kAltFunctionKeysSection.heading);
  out.SetSource(config.Source());
  // The bound comes from the field itself, so the loop stays within the array if its size changes,
  // without an assertion like those beside the hand-written tables.
  for (std::size_t k = 0; k < f::AltFunctionKeys.count; ++k) {
    out.Group();
    // The number shown is one more than the index: k = 0 gives key 1 and k = 9 gives key 10. The
    // text below is still read with plain k, so key 3 shows AltFunctionKeys[2].
    out.Field(other_alt_function_keys::number, Value::Unsigned(k + 1));
    // There is no test for an empty text, so an unused key still gets its group and the entry at
    // position k keeps the number k + 1.
    out.Field(other_alt_function_keys::text, TextFieldValue(config.View(), f::AltFunctionKeys[k]));
    // Closes the group opened in this same pass; without it the next key would begin while this
    // one was still open.
    out.End();
  }
}

}  // namespace quillmark
