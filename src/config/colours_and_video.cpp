// The Other screens for the board's local screen: colours and video modes.
#include "config/config_sections.h"

namespace quillmark {
namespace {

namespace f = config_field;

// The highlight foreground comes first here although the record stores the
// background first.
constexpr Row kColoursRows[] = {
    {"foreground", " Foreground                      : ", Colour(f::NormalForeground)},
    {"background", " Background                      : ", Colour(f::NormalBackground)},
    {"stat_line_foreground", " Stat Line Foreground            : ", Colour(f::StatLineForeground)},
    {"stat_line_background", " Stat Line Background            : ", Colour(f::StatLineBackground)},
    {"hilite_foreground", " Hilite Foreground               : ", Colour(f::HiliteForeground)},
    {"hilite_background", " Hilite Background               : ", Colour(f::HiliteBackground)},
    {"window_foreground", " Window Foreground               : ", Colour(f::WindowForeground)},
    {"window_background", " Window Background               : ", Colour(f::WindowBackground)},
    {"window_border_foreground",
     " Window Border Fore              : ", Colour(f::WindowBorderFore)},
    {"window_border_background",
     " Window Border Back              : ", Colour(f::WindowBorderBack)},
    {"hilite_prompt_foreground",
     " Hilite Prompt Fore              : ", Colour(f::HilitePromptFore)},
    {"hilite_prompt_background",
     " Hilite Prompt Back              : ", Colour(f::HilitePromptBack)},
    {"cr_prompt_foreground", " CR Prompt Fore                  : ", Colour(f::CrPromptFore)},
    {"cr_prompt_background", " CR Prompt Back                  : ", Colour(f::CrPromptBack)},
};

constexpr Row kVideoRows[] = {
    {"monochrome_mode", " MonoChrome Mode                 : ", YesNo(f::MonochromeMode)},
    {"direct_write_mode", " Direct Write Mode               : ", YesNo(f::DirectWriteMode)},
    {"snow_check", " Snow Check                      : ", YesNo(f::SnowCheck)},
};

}  // namespace

constexpr LabelledSection kColoursSection{
    " \xFE - Other/Colours", {" OTHER / COLOURS", "other_colours"}, kColoursRows};
constexpr LabelledSection kVideoSection{
    " \xFE - Other/Video", {" OTHER / VIDEO", "other_video"}, kVideoRows};

}  // namespace quillmark
