// The Other screen for the settings a new caller starts with.
#include "config/config_sections.h"

namespace quillmark {
namespace {

namespace f = config_field;

constexpr Row kNewUserDefaultsRows[] = {
    // The level and its four flag sets are one value, as in the areas' access
    // columns; the text report gives each flag set a line of its own.
    {"security",
     " Security                        : ", Access(f::NewUserSecurity, f::NewUserFlags)},
    {"netmail_credit", " Netmail Credit                  : ", Number(f::NewUserNetmailCredit)},
    {"group_number", " Group Number                    : ", Number(f::NewUserGroup)},
    {"ansi_graphics", " ANSI Graphics                   : ", YesNoAsk(f::NewUserAnsiGraphics)},
    {"avatar_graphics", " AVATAR Graphics                 : ", YesNoAsk(f::NewUserAvatarGraphics)},
    {"clear_screen", " Clear Screen                    : ", YesNoAsk(f::NewUserClearScreen)},
    {"more_prompt", " More Prompt                     : ", YesNoAsk(f::NewUserMorePrompt)},
    {"ask_for_data_number", " Ask For Data Number             : ", YesNo(f::AskForDataNumber)},
    {"ask_for_voice_number", " Ask For Voice Number            : ", YesNo(f::AskForVoiceNumber)},
    {"allow_one_word_names", " Allow One Word Names            : ", YesNo(f::AllowOneWordNames)},
    {"handle", " Handle                          : ", YesNo(f::NewUserHandle)},
    {"date_of_birth", " Date Of Birth                   : ", YesNo(f::NewUserDateOfBirth)},
    {"use_hotkeys", " Use Hotkeys                     : ", YesNoAsk(f::NewUserHotkeys)},
    {"full_screen_msg_viewer",
     " Full Screen Msg Viewer          : ", YesNoAsk(f::NewUserFullScreenViewer)},
    // Any byte but 0 means yes here.
    {"allow_iemsi_sessions",
     " Allow IEMSI Sessions            : ", Coded(ValueKind::NonZeroYes, f::AllowIemsi)},
};
static_assert(f::NewUserFlags.count == 4);

}  // namespace

constexpr LabelledSection kNewUserDefaultsSection{
    " \xFE - Other/New Users",
    {" OTHER / NEW USER DEFAULTS", "other_new_user_defaults"},
    kNewUserDefaultsRows};

}  // namespace quillmark
