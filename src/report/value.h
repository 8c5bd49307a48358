// One value of a report line, typed: what the section read or worked out,
// before any renderer gives it its text or its JSON form.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

// zone:net/node.point, the point always written.
struct NetworkAddress {
  std::uint16_t zone = 0;
  std::uint16_t net = 0;
  std::uint16_t node = 0;
  std::uint16_t point = 0;
};

struct Value {
  ValueKind kind = ValueKind::Blank;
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
  static constexpr Value Coded(ValueKind kind, std::uint8_t code) { return Of(kind, code); }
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
  constexpr std::uint16_t AccessLevel() const {
    return static_cast<std::uint16_t>(number & 0xFFFF);
  }
  constexpr std::uint8_t AccessFlags(std::size_t set) const {
    return static_cast<std::uint8_t>(number >> (16 + 8 * set) & 0xFF);
  }
  static constexpr Value Unknown(std::uint8_t stored) { return Of(ValueKind::Unknown, stored); }
  static constexpr Value Of(ValueKind kind, std::int64_t number) {
    Value value;
    value.kind = kind;
    value.number = number;
    return value;
  }
};

}  // namespace quillmark
