// The Other screens about the board itself: paths, network addresses,
// new-user defaults, colours and video.
#include "config/config_sections.h"

#include <cstddef>
#include <iterator>
#include <string_view>

#include "config/formatters.h"
#include "config/network_address.h"

namespace quillmark {

// Prints seven directory settings straight from the record. The lines follow the order wanted on
// the report, not the record's: SystemDirectory at offset 1056 comes before MenusDirectory at 751.
void WritePathsSection(Run& run) {
  namespace f = config_field;
  const ConfigRecord& config = run.config;
  ReportWriter& report = run.report();
  // The space after \xFE matters: a hex escape takes in every hex digit that follows, so a digit
  // or a letter from A to F placed there would change the character.
  run.BeginSection(" \xFE - Other/Paths", " OTHER / PATHS");
  // Printed as configured: the run finds its own files through RA instead.
  report.Field(" System Directory               : ", config[f::SystemDirectory]);
  report.Field(" Menus Directory                : ", config[f::MenusDirectory]);
  report.Field(" Text Files Directory           : ", config[f::TextFilesDirectory]);
  report.Field(" Message Base Directory         : ", config[f::MessageBaseDirectory]);
  report.Field(" Local File Attach Path         : ", config[f::LocalFileAttachPath]);
  report.Field(" Nodelist Directory             : ", config[f::NodelistDirectory]);
  // Stored far from the other paths, at offset 2630 against 751 to 1056.
  report.Field(" File List Path                 : ", config[f::FileListPath]);
  report.EmptyLine();
}

// Builds each line in pieces on the report writer: label, address, then the line end. Nothing else
// may write to the report between those calls, or it would land inside the line.
void WriteAddressesSection(Run& run) {
  ReportWriter& report = run.report();
  run.BeginSection(" \xFE - Other/Addresses", " OTHER / ADDRESSES");
  // All ten entries, empty ones included; every label is 34 characters wide
  // so the addresses line up.
  for (std::size_t k = 0; k < config_field::AddressCount; ++k) {
    if (k == 0) {
      report.Text(" Address Menu  ( 0 )            : ");
    } else {
      report.Text("               ( ");
      // The index takes one column because it stays in 1..9: 17 characters before it, 1 for the
      // digit and 16 after it make 34. A two-digit index would push its address one column to the
      // right.
      report.Unsigned(k);
      report.Text(" )            : ");
    }
    // The loop bound keeps k inside the table. Entry 3, for example, starts at 1178 + 3 * 8 =
    // 1202.
    AppendNetworkAddress(report, AddressTableEntry(run.config, k));
    report.EndLine();
  }
  report.EmptyLine();
}

// Prints the settings given to new users. They are scattered over the record, from offset 1289 to
// 2693, so each line names its field and the order here is purely the report's.
void WriteNewUserDefaultsSection(Run& run) {
  namespace f = config_field;
  const ConfigRecord& config = run.config;
  ReportWriter& report = run.report();
  run.BeginSection(" \xFE - Other/New Users", " OTHER / NEW USER DEFAULTS");
  report.UnsignedField(" Security                        : ", config[f::NewUserSecurity]);
  constexpr std::string_view kFlagLabels[] = {
      " A Flag                          : ", " B Flag                          : ",
      " C Flag                          : ", " D Flag                          : "};
  // The loop below uses one index for both the labels and the flag bytes; this stops the build if
  // their counts ever differ.
  static_assert(std::size(kFlagLabels) == f::NewUserFlags.count);
  // Sets 0 to 3 read the bytes at 1293 to 1296 and print under the labels A to D.
  for (std::size_t set = 0; set < f::NewUserFlags.count; ++set) {
    report.Field(kFlagLabels[set], FlagsText(config[f::NewUserFlags[set]]));
  }
  report.UnsignedField(" Netmail Credit                  : ", config[f::NewUserNetmailCredit]);
  report.UnsignedField(" Group Number                    : ", config[f::NewUserGroup]);
  // The formatter has to match the kind of byte: settings that can also be "ask" go through
  // YesNoAskText, and plain yes/no bytes through BooleanByteText.
  report.Field(" ANSI Graphics                   : ", YesNoAskText(config[f::NewUserAnsiGraphics]));
  report.Field(" AVATAR Graphics                 : ",
               YesNoAskText(config[f::NewUserAvatarGraphics]));
  report.Field(" Clear Screen                    : ", YesNoAskText(config[f::NewUserClearScreen]));
  report.Field(" More Prompt                     : ", YesNoAskText(config[f::NewUserMorePrompt]));
  // Data comes before voice here, while the record holds voice at 1493 and data at 1494.
  report.Field(" Ask For Data Number             : ", BooleanByteText(config[f::AskForDataNumber]));
  report.Field(" Ask For Voice Number            : ",
               BooleanByteText(config[f::AskForVoiceNumber]));
  report.Field(" Allow One Word Names            : ",
               BooleanByteText(config[f::AllowOneWordNames]));
  report.Field(" Handle                          : ", BooleanByteText(config[f::NewUserHandle]));
  report.Field(" Date Of Birth                   : ",
               BooleanByteText(config[f::NewUserDateOfBirth]));
  report.Field(" Use Hotkeys                     : ", YesNoAskText(config[f::NewUserHotkeys]));
  report.Field(" Full Screen Msg Viewer          : ",
               YesNoAskText(config[f::NewUserFullScreenViewer]));
  // Any byte but 0 means yes here.
  report.Field(" Allow IEMSI Sessions            : ", BoolText(config[f::AllowIemsi]));
  report.EmptyLine();
}

// Prints the colour settings from a table of labels and fields, so adding or moving a line means
// editing the table and not the loop.
void WriteColoursSection(Run& run) {
  namespace f = config_field;
  // Holds where a colour is stored and not its value, which lets the table be a compile-time
  // constant; the byte is read from the record only inside the loop.
  struct ColourLine {
    std::string_view label;
    ByteField field;
  };
  // The highlight foreground comes first here although the record stores
  // the background first.
  constexpr ColourLine kLines[] = {
      {" Foreground                      : ", f::NormalForeground},
      {" Background                      : ", f::NormalBackground},
      {" Stat Line Foreground            : ", f::StatLineForeground},
      {" Stat Line Background            : ", f::StatLineBackground},
      {" Hilite Foreground               : ", f::HiliteForeground},
      {" Hilite Background               : ", f::HiliteBackground},
      {" Window Foreground               : ", f::WindowForeground},
      {" Window Background               : ", f::WindowBackground},
      {" Window Border Fore              : ", f::WindowBorderFore},
      {" Window Border Back              : ", f::WindowBorderBack},
      {" Hilite Prompt Fore              : ", f::HilitePromptFore},
      {" Hilite Prompt Back              : ", f::HilitePromptBack},
      {" CR Prompt Fore                  : ", f::CrPromptFore},
      {" CR Prompt Back                  : ", f::CrPromptBack},
  };
  ReportWriter& report = run.report();
  run.BeginSection(" \xFE - Other/Colours", " OTHER / COLOURS");
  // Table order is print order, and foreground and background are separate bytes that each get a
  // line.
  for (const ColourLine& line : kLines) {
    report.Field(line.label, ColourText(run.config[line.field]));
  }
  report.EmptyLine();
}

// Prints three yes/no bytes of the local screen. They are not consecutive: 1473, 1475 and 1476 are
// read, and 1474 between them is the strict password setting.
void WriteVideoSection(Run& run) {
  namespace f = config_field;
  const ConfigRecord& config = run.config;
  ReportWriter& report = run.report();
  run.BeginSection(" \xFE - Other/Video", " OTHER / VIDEO");
  report.Field(" MonoChrome Mode                 : ", BooleanByteText(config[f::MonochromeMode]));
  report.Field(" Direct Write Mode               : ", BooleanByteText(config[f::DirectWriteMode]));
  report.Field(" Snow Check                      : ", BooleanByteText(config[f::SnowCheck]));
  report.EmptyLine();
}

}  // namespace quillmark
