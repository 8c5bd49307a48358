// The Other screens for the board's local screen: colours and video modes.
#include "config/config_sections.h"
#include "report/report_keys.h"

namespace quillmark {
namespace {

namespace f = config_field;
namespace other_colours = report_key::other_colours;
namespace other_video = report_key::other_video;

// The highlight foreground comes first here although the record stores the
// background first.
constexpr Row kColoursRows[] = {
    {other_colours::foreground, " Foreground                      : ", Colour(f::NormalForeground)},
    {other_colours::background, " Background                      : ", Colour(f::NormalBackground)},
    {other_colours::stat_line_foreground,
     " Stat Line Foreground            : ", Colour(f::StatLineForeground)},
    {other_colours::stat_line_background,
     " Stat Line Background            : ", Colour(f::StatLineBackground)},
    {other_colours::hilite_foreground,
     " Hilite Foreground               : ", Colour(f::HiliteForeground)},
    {other_colours::hilite_background,
     " Hilite Background               : ", Colour(f::HiliteBackground)},
    {other_colours::window_foreground,
     " Window Foreground               : ", Colour(f::WindowForeground)},
    {other_colours::window_background,
     " Window Background               : ", Colour(f::WindowBackground)},
    {other_colours::window_border_foreground,
     " Window Border Fore              : ", Colour(f::WindowBorderFore)},
    {other_colours::window_border_background,
     " Window Border Back              : ", Colour(f::WindowBorderBack)},
    {other_colours::hilite_prompt_foreground,
     " Hilite Prompt Fore              : ", Colour(f::HilitePromptFore)},
    {other_colours::hilite_prompt_background,
     " Hilite Prompt Back              : ", Colour(f::HilitePromptBack)},
    {other_colours::cr_prompt_foreground,
     " CR Prompt Fore                  : ", Colour(f::CrPromptFore)},
    {other_colours::cr_prompt_background,
     " CR Prompt Back                  : ", Colour(f::CrPromptBack)},
};

// Each row joins a report key, a label for the text report and the record field its value is read
// from. The labels are padded by hand to the width used in the colours table above, so that the
// colons fall in one column; a new label has to be padded to the same width.
constexpr Row kVideoRows[] = {
    {other_video::monochrome_mode, " MonoChrome Mode                 : ", YesNo(f::MonochromeMode)},
    {other_video::direct_write_mode,
     " Direct Write Mode               : ", YesNo(f::DirectWriteMode)},
    {other_video::snow_check, " Snow Check                      : ", YesNo(f::SnowCheck)},
};

}  // namespace

// A constexpr object at namespace scope would normally be private to its source file. This one is
// visible to the rest of the program because config_sections.h, included above, has already
// declared it extern const. Without that include, or with the definition moved into the unnamed
// namespace, other files that use the section would no longer link.
constexpr LabelledSection kColoursSection{
    " \xFE - Other/Colours", {other_colours::kTitle, other_colours::kSection}, kColoursRows};
// The space after \xFE matters: a hex escape takes in every hex digit that follows it, so a title
// starting directly with a letter from A to F would be read as part of the byte.
constexpr LabelledSection kVideoSection{
    " \xFE - Other/Video", {other_video::kTitle, other_video::kSection}, kVideoRows};

}  // namespace quillmark
