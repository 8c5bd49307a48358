/*
 * Turns coded bytes of the board into the words that the reports show. Each table is indexed by
 * the code itself, so the order of its rows is part of the file format and must not change.
 * ChoiceOf picks the table and the rule for codes past its end, and ChoiceWord and ChoiceText take
 * the short or the long text from the row it finds. A code without a row gives no word or an empty
 * text, and UnknownValueText can put such a byte into words.
 */
#include "report/formatters.h"

#include "report/decimal.h"

namespace quillmark {
namespace {

// Each choice's word, which both reports show, and its whole text in the
// text report: the word aligned, with the other choices in brackets.
struct Choice {
  std::string_view word;
  std::string_view shown;
};

// Serves two kinds: YesNo, which accepts only 0 and 1, and NonZeroYes, which takes any other byte
// as Yes.
constexpr std::array<Choice, 2> kNoYes = {{{"No", "No [ Yes ]"}, {"Yes", "Yes [ No ]"}}};
constexpr std::array<Choice, 3> kYesNoAsk = {
    {{"Yes", "Yes [ No/Ask ]"}, {"No", "No [ Yes/Ask ]"}, {"Ask", "Ask [ No/Yes ]"}}};
// The blanks after each word bring the brackets to the same column: "Local" and four blanks are as
// long as "Echomail" and one.
constexpr std::array<Choice, 3> kMailTypes = {{{"Local", "Local    [ Netmail/Echomail ]"},
                                               {"Netmail", "Netmail  [ Local/Echomail ]"},
                                               {"Echomail", "Echomail [ Local/Netmail ]"}}};
// Padded like the mail types, here to the width of "Priv & Pub" and one blank.
constexpr std::array<Choice, 4> kMessageStatuses = {
    {{"Priv & Pub", "Priv & Pub [ Private/Public/RO ]"},
     {"Private", "Private    [ Priv & Pub/Pub/RO ]"},
     {"Public", "Public     [ Priv & Pub/Priv/RO ]"},
     {"Read Only", "Read Only  [ Priv & Pub/Priv/Pub ]"}}};
// No other choices are listed for this kind, so both texts of a row are the same.
constexpr std::array<Choice, 7> kMultitaskers = {{{"Auto Detect", "Auto Detect"},
                                                  {"AT Bios", "AT Bios"},
                                                  {"DoubleDos", "DoubleDos"},
                                                  {"DESQview", "DESQview"},
                                                  {"TopView", "TopView"},
                                                  {"MultiLink", "MultiLink"},
                                                  {"Pc-Mos/386", "Pc-Mos/386"}}};
// Anything from 2 up is disabled.
constexpr std::array<Choice, 3> kEventStatuses = {
    {{"Deleted", "Deleted  "}, {"Enabled", "Enabled  "}, {"Disabled", "Disabled "}}};
// Anything from 2 up allows error-free connects only.
constexpr std::array<Choice, 3> kProtocolStatuses = {
    {{"Not Available", "Not Available [ Available/Error Free Connects Only ]"},
     {"Available", "Available [ Not Available/Error Free Connects Only ]"},
     {"Error Free Connects Only", "Error Free Connects Only [ Not Available/Available ]"}}};
// 0 Opus, anything else FrontDoor.
constexpr std::array<Choice, 2> kLogStyles = {{{"Opus", "Opus"}, {"FrontDoor", "FrontDoor"}}};
// Each shown text is filled up to 13 characters, the length of "Light Magenta", so that what
// follows a colour lines up.
constexpr std::array<Choice, 16> kColours = {{{"Black", "Black        "},
                                              {"Blue", "Blue         "},
                                              {"Green", "Green        "},
                                              {"Cyan", "Cyan         "},
                                              {"Red", "Red          "},
                                              {"Magenta", "Magenta      "},
                                              {"Brown", "Brown        "},
                                              {"Light Gray", "Light Gray   "},
                                              {"Dark Gray", "Dark Gray    "},
                                              {"Light Blue", "Light Blue   "},
                                              {"Light Green", "Light Green  "},
                                              {"Light Cyan", "Light Cyan   "},
                                              {"Light Red", "Light Red    "},
                                              {"Light Magenta", "Light Magenta"},
                                              {"Yellow", "Yellow       "},
                                              {"White", "White        "}}};
// The last lacks the space before its bracket, as the board's own screen has it.
constexpr std::array<Choice, 3> kUserNames = {
    {{"Real Names Only", "Real Names Only [ Handles Only/Pick An Alias ]"},
     {"Handles Only", "Handles Only [ Real Names Only/Pick An Alias ]"},
     {"Pick An Alias", "Pick An Alias [ Real Names Only/Handles Only]"}}};

// Ties the tables to the counts that ChoiceCount gives: a choice added on one side alone does not
// compile. The kinds whose last row covers all higher codes are not checked here, nor are
// NonZeroYes and the log style.
static_assert(kNoYes.size() == ChoiceCount(ValueKind::YesNo));
static_assert(kYesNoAsk.size() == ChoiceCount(ValueKind::YesNoAsk));
static_assert(kMailTypes.size() == ChoiceCount(ValueKind::MailType));
static_assert(kMessageStatuses.size() == ChoiceCount(ValueKind::MessageStatus));
static_assert(kMultitaskers.size() == ChoiceCount(ValueKind::Multitasker));
static_assert(kColours.size() == ChoiceCount(ValueKind::Colour));
static_assert(kUserNames.size() == ChoiceCount(ValueKind::UserNames));

// The choice a coded byte stands for, or null for one that stands for none.
const Choice* ChoiceOf(ValueKind kind, std::uint8_t code) {
  // For kinds in which a code past the table stands for nothing: YesNo with 2 gives null.
  const auto from = [code](const auto& table) -> const Choice* {
    return code < table.size() ? &table[code] : nullptr;
  };
  // A kind whose last choice stands for every byte above it.
  const auto clamped = [code](const auto& table) -> const Choice* {
    // Never null: event status 5 is past the three rows, so it takes index 2, "Disabled".
    return &table[code < table.size() ? code : table.size() - 1];
  };
  switch (kind) {
    case ValueKind::YesNo:
      return from(kNoYes);
    case ValueKind::NonZeroYes:
      // Any byte but 0 is Yes, so unlike YesNo this kind has no unknown codes.
      return &kNoYes[code != 0 ? 1 : 0];
    case ValueKind::YesNoAsk:
      return from(kYesNoAsk);
    case ValueKind::MailType:
      return from(kMailTypes);
    case ValueKind::MessageStatus:
      return from(kMessageStatuses);
    case ValueKind::Multitasker:
      return from(kMultitaskers);
    case ValueKind::EventStatus:
      return clamped(kEventStatuses);
    case ValueKind::ProtocolStatus:
      return clamped(kProtocolStatuses);
    case ValueKind::LogStyle:
      // Two rows cover every byte, so this is never null either.
      return &kLogStyles[code == 0 ? 0 : 1];
    case ValueKind::Colour:
      return code < 128 ? from(kColours) : nullptr;
    case ValueKind::UserNames:
      return from(kUserNames);
    // Kinds that are not coded choices, such as texts, have no row.
    default:
      return nullptr;
  }
}

}  // namespace

// Byte 200 gives "Unknown (200)". A byte has at most three digits, so the text is at most 13
// characters long.
ShortText UnknownValueText(std::uint8_t value) {
  ShortText text("Unknown (");
  text.Append(DecimalText(value).view());
  text.Append(")");
  return text;
}

// For colours the top bit is dropped first: 135 becomes 7, "Light Gray". Codes that are still 16
// or more after that, such as 31, give no word.
std::optional<std::string_view> ChoiceWord(ValueKind kind, std::uint8_t code) {
  const Choice* const choice = ChoiceOf(kind, kind == ValueKind::Colour ? code & 0x7Fu : code);
  if (choice == nullptr) {
    return std::nullopt;
  }
  return choice->word;
}

// Takes the code as it is, without the masking that ChoiceWord does for colours, so colour 135
// gives an empty text here. The views point into constant tables and stay valid for the whole run.
std::string_view ChoiceText(ValueKind kind, std::uint8_t code) {
  const Choice* const choice = ChoiceOf(kind, code);
  return choice != nullptr ? choice->shown : std::string_view();
}

// Only the low four bits choose the row, so every byte gives a name and the index stays within the
// 16 rows: 31 gives 15, "White". The trailing blanks are part of the result.
std::string_view AlignedColourName(std::uint8_t colour) { return kColours[colour & 0x0Fu].shown; }

}  // namespace quillmark
