// One value of a report line, typed: what the section read or worked out,
// before any renderer gives it its text or its JSON form.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillmark {

enum class ValueKind : std::uint8_t {
  Blank,           // no value: a setting that is not set
  Unsigned,        // byte or word, in decimal
  Signed,          // integer or longint, in decimal
  Text,            // a bounded string, as stored
  Character,       // one byte, as stored
  YesNo,           // 0 no, 1 yes, anything else unknown
  NonZeroYes,      // any byte but 0 means yes
  YesNoAsk,        // 0 yes, 1 no, 2 ask
  Colour,          // a PC colour, 128 and up blinking
  Flags,           // eight flags, bit 0 first
  Days,            // seven days, Sunday first
  MailType,        // local, netmail, echomail
  MessageStatus,   // private and public, private, public, read only
  Multitasker,     // the multitasking environment
  EventStatus,     // deleted, enabled, disabled
  ProtocolStatus,  // not available, available, error-free connects only
  LogStyle,        // 0 Opus, anything else FrontDoor
  UserNames,       // real names only, handles only, pick an alias
  Address,         // a network address, zone:net/node.point
  Version,         // major.minor
  Access,          // a security level and its four flag sets, A to D
  Unknown,         // a stored byte that has no text: "Unknown (N)"
};

// What is wrong with a stored value, beside what it holds: damage is data,
// so that every renderer shows it alike and a check can list it.
enum class Damage : std::uint8_t {
  None,
  // A coded byte that stands for no choice of its kind; `number` is the byte.
  NoWord,
  // A text whose length byte is past the field's capacity: the text is the
  // whole capacity, `stored_length` the length byte.
  PastCapacity,
  // An index past the end of the table it names (a message area's AKA
  // index into the ten addresses); `number` is the index.
  OutsideTable,
  // A text that stands for a time of day but is neither empty nor H:MM or
  // HH:MM with hour 0-23 and minute 0-59.
  NotATime,
  // A reference to an entry that is not in use (a default combined member
  // naming a message area without a name); `number` is the entry's number.
  NotInUse,
};

// What a text stands for beyond its characters, for a renderer that can
// say more than the text report does.
enum class TextMeaning : std::uint8_t {
  Plain,
  // A time of day as stored ("03:00"), which may or may not read as one.
  TimeOfDay,
  // Text from the host's environment: `text` is the report's code page 437
  // form, and the environment's own text (UTF-8, masked, whole) is the
  // string that `number` holds the address of.
  HostText,
};

// How many of a coded byte's values stand for a word of its kind, from 0:
// 0 where every byte has one (a kind whose last word stands for every byte
// above it, or not a choice at all).
constexpr unsigned ChoiceCount(ValueKind kind) {
  switch (kind) {
    case ValueKind::YesNo:
      return 2;
    case ValueKind::YesNoAsk:
    case ValueKind::MailType:
    case ValueKind::UserNames:
      return 3;
    case ValueKind::MessageStatus:
      return 4;
    case ValueKind::Multitasker:
      return 7;
    case ValueKind::Colour:  // the low seven bits; the eighth is the blink
      return 16;
    default:
      return 0;
  }
}

// Each kind's choice count, by kind, with the choices that every byte has
// as 256, and the bits of the byte that choose.
struct ChoiceLimit {
  std::uint16_t count;
  std::uint8_t mask;
};
constexpr std::array<ChoiceLimit, static_cast<std::size_t>(ValueKind::Unknown) + 1>
MakeChoiceLimits() {
  std::array<ChoiceLimit, static_cast<std::size_t>(ValueKind::Unknown) + 1> limits{};
  for (std::size_t kind = 0; kind < limits.size(); ++kind) {
    const unsigned count = ChoiceCount(static_cast<ValueKind>(kind));
    limits[kind] = {
        static_cast<std::uint16_t>(count == 0 ? 256 : count),
        static_cast<std::uint8_t>(static_cast<ValueKind>(kind) == ValueKind::Colour ? 0x7F : 0xFF)};
  }
  return limits;
}
inline constexpr auto kChoiceLimits = MakeChoiceLimits();

// Whether the coded byte stands for a word of its kind.
constexpr bool HasWord(ValueKind kind, std::uint8_t code) {
  const ChoiceLimit limit = kChoiceLimits[static_cast<std::size_t>(kind)];
  return (code & limit.mask) < limit.count;
}

// zone:net/node.point, the point always written.
struct NetworkAddress {
  std::uint16_t zone = 0;
  std::uint16_t net = 0;
  std::uint16_t node = 0;
  std::uint16_t point = 0;
};

struct Value {
  ValueKind kind = ValueKind::Blank;
  Damage damage = Damage::None;
  // For a text past its capacity: its length byte.
  std::uint8_t stored_length = 0;
  TextMeaning meaning = TextMeaning::Plain;
  // A number, or the stored byte of a coded value; an address's four parts
  // or a version's two, packed (AddressPart, VersionPart): a value is copied
  // into every item of a section, and kept small.
  std::int64_t number = 0;
  std::string_view text;

  static constexpr Value Unsigned(std::uint64_t number) {
    return Of(ValueKind::Unsigned, static_cast<std::int64_t>(number));
  }
  static constexpr Value Signed(std::int64_t number) { return Of(ValueKind::Signed, number); }
  static constexpr Value Text(std::string_view text) {
    Value value = Of(ValueKind::Text, 0);
    value.text = text;
    return value;
  }
  static constexpr Value Coded(ValueKind kind, std::uint8_t code) {
    Value value = Of(kind, code);
    value.damage = HasWord(kind, code) ? Damage::None : Damage::NoWord;
    return value;
  }
  // A text from the host's environment, shown as `shown` in the text report;
  // `own` (which must outlive the value's rendering) is the environment's
  // own text.
  static Value HostText(std::string_view shown, const std::string& own) {
    Value value = Text(shown);
    value.meaning = TextMeaning::HostText;
    value.number = static_cast<std::int64_t>(std::bit_cast<std::uintptr_t>(&own));
    return value;
  }
  // The environment's own text of a HostText value.
  std::string_view OwnText() const {
    return *std::bit_cast<const std::string*>(static_cast<std::uintptr_t>(number));
  }
  // A text whose length byte `stored_length` is past the field's capacity,
  // cut to that capacity.
  static constexpr Value TextPastCapacity(std::string_view text, std::uint8_t stored_length) {
    Value value = Text(text);
    value.damage = Damage::PastCapacity;
    value.stored_length = stored_length;
    return value;
  }
  // A text that stands for a time of day, marked when it reads as none.
  static constexpr Value TimeOfDay(const Value& text);
  static constexpr Value Nothing() { return {}; }
  // Zone, net, node and point in 16 bits each, zone lowest.
  static constexpr Value Address(const NetworkAddress& address) {
    const std::uint64_t packed = std::uint64_t{address.zone} | std::uint64_t{address.net} << 16 |
                                 std::uint64_t{address.node} << 32 |
                                 std::uint64_t{address.point} << 48;
    return Of(ValueKind::Address, static_cast<std::int64_t>(packed));
  }
  // Major in the low 32 bits, minor in the high.
  static constexpr Value Version(std::uint32_t major, std::uint32_t minor) {
    const std::uint64_t packed = std::uint64_t{major} | std::uint64_t{minor} << 32;
    return Of(ValueKind::Version, static_cast<std::int64_t>(packed));
  }
  // Part `at` of an address: 0 zone, 1 net, 2 node, 3 point.
  constexpr std::uint32_t AddressPart(std::size_t at) const {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(number) >> (16 * at) & 0xFFFF);
  }
  // Part `at` of a version: 0 major, 1 minor.
  constexpr std::uint32_t VersionPart(std::size_t at) const {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(number) >> (32 * at));
  }
  // The level in the low 16 bits of `number`, flag set k in the 8 bits from
  // bit 16 + 8k.
  static constexpr Value Access(std::uint16_t level, const std::array<std::uint8_t, 4>& flags) {
    std::int64_t packed = level;
    for (std::size_t set = 0; set < flags.size(); ++set) {
      packed |= std::int64_t{flags[set]} << (16 + 8 * set);
    }
    return Of(ValueKind::Access, packed);
  }
  // The same from the four flag sets packed, set A in the lowest eight bits.
  static constexpr Value Access(std::uint16_t level, std::uint32_t flag_sets) {
    return Of(ValueKind::Access,
              static_cast<std::int64_t>(std::uint64_t{level} | std::uint64_t{flag_sets} << 16));
  }
  constexpr std::uint16_t AccessLevel() const {
    return static_cast<std::uint16_t>(number & 0xFFFF);
  }
  constexpr std::uint8_t AccessFlags(std::size_t set) const {
    return static_cast<std::uint8_t>(number >> (16 + 8 * set) & 0xFF);
  }
  // An index outside the table it names: shown as "Unknown (N)".
  static constexpr Value Unknown(std::uint8_t stored) {
    Value value = Of(ValueKind::Unknown, stored);
    value.damage = Damage::OutsideTable;
    return value;
  }
  static constexpr Value Of(ValueKind kind, std::int64_t number) {
    Value value;
    value.kind = kind;
    value.number = number;
    return value;
  }
};

struct ClockTime {
  unsigned hour = 0;
  unsigned minute = 0;
};

// The time of day a text reads as: H:MM or HH:MM, the hour 0 to 23 and the
// minute 0 to 59, nothing before or after; none for any other text.
constexpr std::optional<ClockTime> ReadTimeOfDay(std::string_view text) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const std::size_t colon = text.size() - 3;
  if ((text.size() != 4 && text.size() != 5) || text[colon] != ':' || !digit(text[0]) ||
      !digit(text[colon - 1]) || !digit(text[colon + 1]) || !digit(text[colon + 2])) {
    return std::nullopt;
  }
  const unsigned hour = colon == 1 ? static_cast<unsigned>(text[0] - '0')
                                   : static_cast<unsigned>((text[0] - '0') * 10 + (text[1] - '0'));
  const auto minute = static_cast<unsigned>((text[colon + 1] - '0') * 10 + (text[colon + 2] - '0'));
  if (hour > 23 || minute > 59) {
    return std::nullopt;
  }
  return ClockTime{hour, minute};
}

// Whether `text` reads as a time of day, by the same rule. The board's own
// screens take nothing else.
constexpr bool IsTimeOfDay(std::string_view text) { return ReadTimeOfDay(text).has_value(); }

constexpr Value Value::TimeOfDay(const Value& text) {
  Value value = text;
  if (value.damage == Damage::None && !value.text.empty() && !IsTimeOfDay(value.text)) {
    value.damage = Damage::NotATime;
  }
  return value;
}

}  // namespace quillmark

namespace quillmark {

// Where the first byte below 32 or DEL lies inside a text's stored
// characters, or the text's size when there is none: a text of a board
// file holds printable characters, so such a byte is damage, shown as it is.
constexpr std::size_t ControlByteAt(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == 0x7F) {
      return at;
    }
  }
  return text.size();
}

}  // namespace quillmark
