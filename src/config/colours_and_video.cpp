// The Other screens for the board's local screen: colours and video modes.
#include "config/config_sections.h"

namespace quillmark {
namespace {

namespace f = config_field;

// The highlight foreground comes first here although the record stores the
// background first.
constexpr Row kColoursRows[] = {
    {" Foreground                      : ", Colour(f::NormalForeground)},
    {" Background                      : ", Colour(f::NormalBackground)},
    {" Stat Line Foreground            : ", Colour(f::StatLineForeground)},
    {" Stat Line Background            : ", Colour(f::StatLineBackground)},
    {" Hilite Foreground               : ", Colour(f::HiliteForeground)},
    {" Hilite Background               : ", Colour(f::HiliteBackground)},
    {" Window Foreground               : ", Colour(f::WindowForeground)},
    {" Window Background               : ", Colour(f::WindowBackground)},
    {" Window Border Fore              : ", Colour(f::WindowBorderFore)},
    {" Window Border Back              : ", Colour(f::WindowBorderBack)},
    {" Hilite Prompt Fore              : ", Colour(f::HilitePromptFore)},
    {" Hilite Prompt Back              : ", Colour(f::HilitePromptBack)},
    {" CR Prompt Fore                  : ", Colour(f::CrPromptFore)},
    {" CR Prompt Back                  : ", Colour(f::CrPromptBack)},
};

constexpr Row kVideoRows[] = {
    {" MonoChrome Mode                 : ", YesNo(f::MonochromeMode)},
    {" Direct Write Mode               : ", YesNo(f::DirectWriteMode)},
    {" Snow Check                      : ", YesNo(f::SnowCheck)},
};

}  // namespace

constexpr LabelledSection kColoursSection{" \xFE - Other/Colours", " OTHER / COLOURS",
                                          kColoursRows};
constexpr LabelledSection kVideoSection{" \xFE - Other/Video", " OTHER / VIDEO", kVideoRows};

}  // namespace quillmark
