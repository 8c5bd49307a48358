// The Other screens about callers and the running system: user options,
// paging, system messages, system options and the ALT function keys.
#include "config/config_sections.h"

#include <cstddef>
#include <string_view>

#include "config/formatters.h"

namespace quillmark {

// Writes one section from start to end: heading, twelve settings in a fixed order, then an empty
// line. The formatter is chosen by how the field is stored: numbers go to UnsignedField, while
// flags are first turned into words and go to Field.
void WriteUserOptionsSection(Run& run) {
  namespace f = config_field;
  const ConfigRecord& config = run.config;
  ReportWriter& report = run.report();
  // The heading must be written before the first setting, or that line would end up under the
  // section before it.
  run.BeginSection(" \xFE - Other/Users", " OTHER / USER OPTIONS");
  report.UnsignedField(" Number Of Times To Try For Password  : ", config[f::PasswordTries]);
  report.UnsignedField(" Logons Before Forced Password Change : ",
                       config[f::LogonsBeforePasswordChange]);
  report.UnsignedField(" Time Limit For Logon Period (min)    : ", config[f::LogonTimeLimit]);
  report.UnsignedField(" Maximum User Inactivity Period (sec) : ", config[f::MaxUserInactivity]);
  report.Field(" Allow Users To Upload Messages       : ",
               BooleanByteText(config[f::AllowUploadMessages]));
  // The one three-way setting in this section, which is why it uses YesNoAskText where its
  // neighbours use BooleanByteText.
  report.Field(" Kill Netmail Messages After Sending  : ",
               YesNoAskText(config[f::KillNetmailAfterSending]));
  report.Field(" Strict Password Checking             : ",
               BooleanByteText(config[f::StrictPasswordChecking]));
  report.UnsignedField(" Minimum Password Length              : ",
                       config[f::MinimumPasswordLength]);
  // Printed as a bare area number. No name is looked up, so this section does not depend on the
  // message-area table, unlike WriteDefaultCombinedSection.
  report.UnsignedField(" Security Watchdog Message Area       : ", config[f::SecurityWatchdogArea]);
  report.Field("+Allow Netmail Replies To Echomail    : ",
               BooleanByteText(config[f::AllowNetmailReplies]));
  report.UnsignedField("+Pwd Failure Msg Area                 : ", config[f::PwdFailureMsgArea]);
  report.Field(" Ask For Message Delete Confirmation  : ",
               BooleanByteText(config[f::AskMessageDeleteConfirm]));
  // The empty line closes the section and keeps the next heading apart from it.
  report.EmptyLine();
}

// Follows the same pattern as the user options, with labels of the same width.
void WritePagingSection(Run& run) {
  namespace f = config_field;
  const ConfigRecord& config = run.config;
  ReportWriter& report = run.report();
  run.BeginSection(" \xFE - Other/Paging", " OTHER / PAGING");
  report.UnsignedField(" Page Length                          : ", config[f::PageLength]);
  report.UnsignedField(" Maximum Pages                        : ", config[f::MaximumPages]);
  // The start and end times are text fields and go straight to Field, so a blank or oddly written
  // time is shown as it stands.
  report.Field(" Paging Start Time                    : ", config[f::PagingStartTime]);
  report.Field(" Paging End Time                      : ", config[f::PagingEndTime]);
  report.Field("+Ask For Page Reason                  : ",
               BooleanByteText(config[f::AskPageReason]));
  report.UnsignedField("+Area For Msgs To Sysop               : ", config[f::SysopMsgArea]);
  report.EmptyLine();
}

// Works in two parts: the text settings come from a table and one loop, and the two bracket
// characters are written by hand after it because they are single bytes and not string fields.
void WriteSystemMessagesSection(Run& run) {
  namespace f = config_field;
  // Pairs a label with the descriptor of its field, not with its value, so the table can be a
  // compile-time constant and the text is read from the record only in the loop.
  struct TextLine {
    std::string_view label;
    StringField field;
  };
  // Narrower labels than the other Other sections: 28 characters.
  constexpr TextLine kTextLines[] = {
      {" System Name              : ", f::SystemName},
      {" Sysops Name              : ", f::SysopName},
      {" System Location          : ", f::SystemLocation},
      {" Loading Message          : ", f::LoadingMessage},
      {" List Prompt              : ", f::ListPrompt},
      {" Logon Prompt             : ", f::LogonPrompt},
      {" Location Prompt          : ", f::LocationPrompt},
      {" Page Prompt              : ", f::PagePrompt},
      {" User Search Msg          : ", f::UserSearchMsg},
      {" CR Prompt                : ", f::CrPrompt},
      {" Continue Prompt          : ", f::ContinuePrompt},
  };
  const ConfigRecord& config = run.config;
  ReportWriter& report = run.report();
  run.BeginSection(" \xFE - Other/Messages", " OTHER / SYSTEM MESSAGES");
  // Table order is report order, so a new prompt goes into the table at the place where it should
  // be printed.
  for (const TextLine& line : kTextLines) {
    report.Field(line.label, config[line.field]);
  }
  // The bracket characters go out as the raw stored byte, untranslated.
  report.Text(" Left Bracket             : ");
  // The cast makes the stored number a character: a byte of 91 is written as an opening square
  // bracket and not as the digits 91.
  report.Char(static_cast<char>(config[f::LeftBracket]));
  // Text and Char do not end the line, so each bracket needs its own EndLine; without it the right
  // bracket's label would run on behind the left bracket.
  report.EndLine();
  report.Text(" Right Bracket            : ");
  report.Char(static_cast<char>(config[f::RightBracket]));
  report.EndLine();
  report.EmptyLine();
}

// Mixes texts, flags, numbers and coded bytes, so each line picks its own conversion. The order is
// that of kSystemRows, and a setting added to one belongs in the other too if both are to show the
// same screen.
void WriteSystemSection(Run& run) {
  namespace f = config_field;
  const ConfigRecord& config = run.config;
  ReportWriter& report = run.report();
  run.BeginSection(" \xFE - Other/System", " OTHER / SYSTEM");
  report.Field(" Allow Fast Logons                    : ",
               BooleanByteText(config[f::AllowFastLogons]));
  report.Field(" Check For Multi-logon                : ",
               BooleanByteText(config[f::CheckMultiLogon]));
  report.Field(" Allow Sysop Remotely                 : ",
               BooleanByteText(config[f::AllowSysopRemote]));
  report.Field(" Exclude Sysop From List              : ",
               BooleanByteText(config[f::ExcludeSysopFromList]));
  report.Field(" Shells From Text Files               : ",
               BooleanByteText(config[f::ShellsFromTextFiles]));
  report.Field(" System Log File Name                 : ", config[f::SystemLogFileName]);
  // Only 0 gives Opus. Any other byte, be it 1 or 7, gives FrontDoor, so there is no output for an
  // unknown style.
  report.Field(" Log Style                            : ",
               config[f::LogStyle] == 0 ? "Opus" : "FrontDoor");
  report.Field(" Multi-line                           : ", BooleanByteText(config[f::MultiLine]));
  // The stored byte is a code for the environment, and MultitaskerText supplies its name.
  report.Field(" Environment                          : ",
               MultitaskerText(config[f::MultitaskerEnvironment]));
  report.UnsignedField(" Screen Blanker (secs)                : ", config[f::ScreenBlankerSecs]);
  report.UnsignedField(" After System Messages                : ", config[f::AfterSystemMessages]);
  // Any byte but 0 means yes here.
  report.Field(" Interactive EMSI                     : ", BoolText(config[f::InteractiveEmsi]));
  report.EmptyLine();
}

// Writes a numbered list in place of labelled settings, so each line is put together from parts.
// Only the key texts are read from the record; the numbers come from the loop.
void WriteAltFunctionKeysSection(Run& run) {
  namespace f = config_field;
  ReportWriter& report = run.report();
  run.BeginSection(" \xFE - Other/ALT Fkeys", " OTHER / ALT FUNCTION KEYS");
  // Keys 1 to 10, the number right-aligned in two columns; empty keys too.
  for (std::size_t k = 0; k < f::AltFunctionKeys.count; ++k) {
    report.Char(' ');
    // Adding 1 turns entry 0 into key 1. The width of 2 gives " 1" for the first key and "10" for
    // the last, so the colons stay in one column.
    report.Unsigned(k + 1, 2);
    report.Text(" : ");
    // An empty text leaves just the number and the colon, so a key's place in the list always
    // matches its number.
    report.Text(run.config[f::AltFunctionKeys[k]]);
    report.EndLine();
  }
  report.EmptyLine();
}

}  // namespace quillmark
