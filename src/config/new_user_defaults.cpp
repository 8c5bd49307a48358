// The Other screen for the settings a new caller starts with.
#include "config/config_sections.h"

namespace quillmark {
namespace {

namespace f = config_field;

constexpr Row kNewUserDefaultsRows[] = {
    {" Security                        : ", Number(f::NewUserSecurity)},
    {" A Flag                          : ", Flags(f::NewUserFlags[0])},
    {" B Flag                          : ", Flags(f::NewUserFlags[1])},
    {" C Flag                          : ", Flags(f::NewUserFlags[2])},
    {" D Flag                          : ", Flags(f::NewUserFlags[3])},
    {" Netmail Credit                  : ", Number(f::NewUserNetmailCredit)},
    {" Group Number                    : ", Number(f::NewUserGroup)},
    {" ANSI Graphics                   : ", YesNoAsk(f::NewUserAnsiGraphics)},
    {" AVATAR Graphics                 : ", YesNoAsk(f::NewUserAvatarGraphics)},
    {" Clear Screen                    : ", YesNoAsk(f::NewUserClearScreen)},
    {" More Prompt                     : ", YesNoAsk(f::NewUserMorePrompt)},
    {" Ask For Data Number             : ", YesNo(f::AskForDataNumber)},
    {" Ask For Voice Number            : ", YesNo(f::AskForVoiceNumber)},
    {" Allow One Word Names            : ", YesNo(f::AllowOneWordNames)},
    {" Handle                          : ", YesNo(f::NewUserHandle)},
    {" Date Of Birth                   : ", YesNo(f::NewUserDateOfBirth)},
    {" Use Hotkeys                     : ", YesNoAsk(f::NewUserHotkeys)},
    {" Full Screen Msg Viewer          : ", YesNoAsk(f::NewUserFullScreenViewer)},
    // Any byte but 0 means yes here.
    {" Allow IEMSI Sessions            : ", Coded(ValueKind::NonZeroYes, f::AllowIemsi)},
};
static_assert(f::NewUserFlags.count == 4);

}  // namespace

constexpr LabelledSection kNewUserDefaultsSection{
    " \xFE - Other/New Users", " OTHER / NEW USER DEFAULTS", kNewUserDefaultsRows};

}  // namespace quillmark
