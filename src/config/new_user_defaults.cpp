// The Other screen for the settings a new caller starts with.
#include "config/config_sections.h"
#include "report/report_keys.h"

namespace quillmark {
namespace {

namespace f = config_field;
namespace other_new_user_defaults = report_key::other_new_user_defaults;

constexpr Row kNewUserDefaultsRows[] = {
    // The level and its four flag sets are one value, as in the areas' access
    // columns; the text report gives each flag set a line of its own.
    {other_new_user_defaults::security,
     " Security                        : ", Access(f::NewUserSecurity, f::NewUserFlags)},
    {other_new_user_defaults::netmail_credit,
     " Netmail Credit                  : ", Number(f::NewUserNetmailCredit)},
    {other_new_user_defaults::group_number,
     " Group Number                    : ", Number(f::NewUserGroup)},
    {other_new_user_defaults::ansi_graphics,
     " ANSI Graphics                   : ", YesNoAsk(f::NewUserAnsiGraphics)},
    {other_new_user_defaults::avatar_graphics,
     " AVATAR Graphics                 : ", YesNoAsk(f::NewUserAvatarGraphics)},
    {other_new_user_defaults::clear_screen,
     " Clear Screen                    : ", YesNoAsk(f::NewUserClearScreen)},
    {other_new_user_defaults::more_prompt,
     " More Prompt                     : ", YesNoAsk(f::NewUserMorePrompt)},
    {other_new_user_defaults::ask_for_data_number,
     " Ask For Data Number             : ", YesNo(f::AskForDataNumber)},
    {other_new_user_defaults::ask_for_voice_number,
     " Ask For Voice Number            : ", YesNo(f::AskForVoiceNumber)},
    {other_new_user_defaults::allow_one_word_names,
     " Allow One Word Names            : ", YesNo(f::AllowOneWordNames)},
    {other_new_user_defaults::handle,
     " Handle                          : ", YesNo(f::NewUserHandle)},
    {other_new_user_defaults::date_of_birth,
     " Date Of Birth                   : ", YesNo(f::NewUserDateOfBirth)},
    {other_new_user_defaults::use_hotkeys,
     " Use Hotkeys                     : ", YesNoAsk(f::NewUserHotkeys)},
    {other_new_user_defaults::full_screen_msg_viewer,
     " Full Screen Msg Viewer          : ", YesNoAsk(f::NewUserFullScreenViewer)},
    // Any byte but 0 means yes here.
    {other_new_user_defaults::allow_iemsi_sessions,
     " Allow IEMSI Sessions            : ", Coded(ValueKind::NonZeroYes, f::AllowIemsi)},
};
static_assert(f::NewUserFlags.count == 4);

}  // namespace

constexpr LabelledSection kNewUserDefaultsSection{
    " \xFE - Other/New Users",
    {other_new_user_defaults::kTitle, other_new_user_defaults::kSection},
    kNewUserDefaultsRows};

}  // namespace quillmark
