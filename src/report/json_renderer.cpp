#include "report/json_renderer.h"

#include <array>
#include <cstdio>
#include <span>

#include "report/formatters.h"
#include "report/run_stop.h"

namespace quillmark {
namespace {

constexpr std::string_view kGenerator = "Quillmark 1.00";
constexpr int kFormatVersion = 3;

constexpr std::array<std::string_view, 7> kDayNames = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
// "A1" to "D8": flag set, then the flag's position in the text report's
// column, bit 0 first.
constexpr std::array<std::string_view, 32> kFlagNames = {
    "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8",
    "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8"};

}  // namespace

std::string IsoLocalTime(const HostDate& date, const HostTime& time) {
  const int offset = time.utc_offset_minutes;
  const int magnitude = offset < 0 ? -offset : offset;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", date.year,
                date.month, date.day, time.hour, time.minute, time.second, offset < 0 ? '-' : '+',
                magnitude / 60 % 100, magnitude % 60);
  return text;
}

// The names of the set bits of `bits`, in bit order, as a list.
void JsonRenderer::WriteSetNames(std::uint32_t bits, std::span<const std::string_view> names) {
  json_.PlainStringList(bits, names);
}

void JsonRenderer::WriteTextOrNull(std::string_view text) {
  if (text.empty()) {
    json_.Literal("null");
  } else {
    json_.String(text);
  }
}

void JsonRenderer::WriteUnknown(std::int64_t stored) {
  json_.Open(Shape::Object);
  json_.Member("unknown");
  json_.Number(stored);
  json_.Close();
}

void JsonRenderer::PutValue(const Value& value) {
  // The kinds a board has most of here; the rest out of line, so that this
  // stays small for the thousands of values of a full board.
  const auto code = static_cast<std::uint8_t>(value.number);
  switch (value.kind) {
    case ValueKind::Blank:
      json_.Literal("null");
      return;
    case ValueKind::Unsigned:
    case ValueKind::Signed:
      json_.Number(value.number);
      return;
    case ValueKind::Text:
      json_.String(value.text);
      return;
    case ValueKind::Flags:
      WriteSetNames(code, std::span(kFlagNames).first(8));
      return;
    case ValueKind::Days:
      WriteSetNames(code, kDayNames);
      return;
    case ValueKind::Access:
      WriteAccess(value);
      return;
    // Yes and no as the choice words have them: 0 no, 1 yes; any byte but 0
    // yes.
    case ValueKind::YesNo:
      if (value.damage == Damage::NoWord || code > 1) {
        WriteUnknown(code);
      } else {
        json_.Literal(code == 1 ? "true" : "false");
      }
      return;
    case ValueKind::NonZeroYes:
      json_.Literal(code != 0 ? "true" : "false");
      return;
    default:
      WriteOtherValue(value);
      return;
  }
}

void JsonRenderer::WriteValue(const Value& value) { PutValue(value); }

void JsonRenderer::WriteAccess(const Value& value) {
  // {"level": ..., "flags": [...]}. The four sets' bytes, A in the lowest:
  // bit 8k + i is flag i + 1 of set k.
  json_.NumberAndNames("level", value.AccessLevel(), "flags",
                       static_cast<std::uint32_t>(static_cast<std::uint64_t>(value.number) >> 16),
                       kFlagNames);
}

void JsonRenderer::WriteOtherValue(const Value& value) {
  const auto code = static_cast<std::uint8_t>(value.number);
  switch (value.kind) {
    case ValueKind::Character: {
      const char c = static_cast<char>(code);
      json_.String(std::string_view(&c, 1));
      return;
    }
    case ValueKind::Address: {
      constexpr std::array<std::string_view, 4> kParts = {"zone", "net", "node", "point"};
      json_.Open(Shape::Object);
      for (std::size_t part = 0; part < kParts.size(); ++part) {
        json_.Member(kParts[part]);
        json_.Number(value.AddressPart(part));
      }
      // "zone:net/node.point", put together without a format call: a full
      // board has one per message area.
      constexpr std::array<char, 4> kAfter = {':', '/', '.', '\0'};
      std::array<char, std::size_t{4} * 21> text;
      char* out = text.data();
      for (std::size_t part = 0; part < kParts.size(); ++part) {
        out = JsonWriter::Digits(out, value.AddressPart(part));
        *out = kAfter[part];
        out += part + 1 < kParts.size() ? 1 : 0;
      }
      json_.Member("text");
      json_.PlainString(std::string_view(text.data(), static_cast<std::size_t>(out - text.data())));
      json_.Close();
      return;
    }
    case ValueKind::Version: {
      char text[64];
      const int size =
          std::snprintf(text, sizeof text, "%u.%u", value.VersionPart(0), value.VersionPart(1));
      json_.String(std::string_view(text, static_cast<std::size_t>(size)));
      return;
    }
    case ValueKind::Unknown:
      WriteUnknown(code);
      return;
    default:
      break;
  }
  const std::optional<std::string_view> word = ChoiceWord(value.kind, code);
  if (value.damage == Damage::NoWord || !word) {
    WriteUnknown(code);
    return;
  }
  if (value.kind == ValueKind::Colour) {
    json_.Open(Shape::Object);
    json_.Member("colour");
    json_.String(*word);
    json_.Member("code");
    json_.Number(code & 0x0F);
    json_.Member("blinking");
    json_.Literal(IsBlinking(code) ? "true" : "false");
    json_.Close();
    return;
  }
  json_.String(*word);
}

void JsonRenderer::Start(const HostDate& date, const HostTime& time, std::string_view board) {
  // Made before the document begins: memory running out for it leaves no
  // member without its value.
  const std::string started = IsoLocalTime(date, time);
  json_.Begin();
  json_.Member("generator");
  json_.String(kGenerator);
  json_.Member("format_version");
  json_.Number(kFormatVersion);
  json_.Member("board");
  if (board.empty()) {
    json_.Literal("null");
  } else {
    json_.String(board);
  }
  json_.Member("board_path");
  if (board_path_) {
    json_.Utf8String(*board_path_);
  } else {
    json_.Literal("null");
  }
  json_.Member("board_index");
  json_.Number(static_cast<std::int64_t>(board_index_));
  json_.Member("started");
  json_.String(started);
}

void JsonRenderer::Head(std::span<const Item> fields) {
  for (const Item& field : fields) {
    json_.Member(field.key);
    PutValue(field.value);
  }
}

void JsonRenderer::OpenSectionsObject() {
  if (!sections_open_) {
    json_.Member("sections");
    json_.Open(Shape::Object);
    sections_open_ = true;
  }
}

void JsonRenderer::BeginSection(const SectionHeading& heading) {
  OpenSectionsObject();
  section_pending_ = true;
  pending_ = heading;
}

void JsonRenderer::OpenPendingSection() {
  if (section_pending_) {
    section_pending_ = false;
    json_.Member(pending_.key);
    json_.Open(pending_.shape);
  }
}

// {"unavailable": {"file": ..., "path": ..., "reason": ...}} in place of the
// section's own shape.
void JsonRenderer::UnavailableBody(std::string_view file, std::string_view path,
                                   std::string_view reason) {
  section_pending_ = false;
  json_.Member(pending_.key);
  json_.Open(Shape::Object);
  json_.Member("unavailable");
  json_.Open(Shape::Object);
  json_.Member("file");
  json_.String(file);
  json_.Member("path");
  json_.String(path);
  json_.Member("reason");
  json_.String(reason);
  json_.Close();
  json_.Close();
}

void JsonRenderer::SectionBody(SectionDocument& section) {
  OpenPendingSection();
  section.ForEachPart([&](std::span<const Item> items) { Members(section, items); });
  json_.Close();
}

void JsonRenderer::Members(SectionDocument& section, std::span<const Item> items) {
  for (const Item& item : items) {
    switch (item.kind) {
      case ItemKind::Field:
        json_.Member(item.key);
        PutValue(item.value);
        break;
      case ItemKind::Group:
        json_.Member(item.key);
        json_.Open(Shape::Object);
        break;
      case ItemKind::List:
        json_.Member(item.key);
        json_.Open(Shape::Array);
        if (const ListEntries* entries = section.EntriesOf(item)) {
          section.PullEntries(*entries,
                              [&](std::span<const Item> part) { Members(section, part); });
        }
        break;
      case ItemKind::End:
        json_.Close();
        break;
    }
  }
}

void JsonRenderer::OmittedSection(const SectionHeading& heading) {
  OpenSectionsObject();
  json_.Member(heading.key);
  json_.Literal("null");
}

void JsonRenderer::Complete(const HostDate& date, const HostTime& time, int exit_code) {
  // Made first: once "stopped" is written, nothing may run out of memory.
  const std::string completed = IsoLocalTime(date, time);
  OpenSectionsObject();
  while (json_.depth() > 1) {
    json_.Close();
  }
  json_.Member("stopped");
  json_.Literal("null");
  json_.Member("exit_code");
  json_.Number(exit_code);
  json_.Member("completed");
  json_.String(completed);
  json_.Finish();
  report_.Close();
}

void JsonRenderer::SaveAfterStop(const RunStop& stop) noexcept {
  // A report that cannot be written leaves nothing to close: the bytes are
  // saved as they are. So does memory running out in a report file; in JSON
  // Lines every line must be a whole document, and the close is written
  // into the report's buffer and the levels made before, with no memory of
  // its own.
  const bool report_failed =
      stop.kind == StopKind::IoError && stop.location_segment == io_site::Report;
  const bool cut = stop.kind == StopKind::OutOfMemory && layout_ != JsonLayout::Compact;
  try {
    // A stop noticed after the completion line leaves the document whole.
    const bool complete = json_.begun() && json_.depth() == 0;
    if (complete) {
      // Nothing to close.
    } else if (json_.begun() && !report_failed && !cut) {
      json_.DropUnwrittenMember();
      section_pending_ = false;
      while (json_.depth() > 2) {
        json_.Close();
      }
      OpenSectionsObject();
      json_.Close();
      json_.Member("stopped");
      json_.Open(Shape::Object);
      json_.Member("file");
      WriteTextOrNull(SiteFileName(stop.location_segment));
      json_.Member("path");
      WriteTextOrNull(stop.path);
      json_.Member("reason");
      json_.String(StopReason(stop));
      json_.Member("message");
      WriteTextOrNull(stop.message);
      json_.Member("runtime_error");
      if (stop.kind == StopKind::IoError) {
        json_.String(RuntimeErrorLine(stop).view());
      } else {
        json_.Literal("null");
      }
      json_.Close();
      json_.Member("exit_code");
      json_.Number(stop.exit_code);
      json_.Member("completed");
      json_.Literal("null");
      json_.Finish();
    } else if (json_.begun() && !report_failed) {
      json_.Emit();
    }
  } catch (...) {
    // What reached the report writer is saved all the same.
  }
  report_.SaveAfterStop();
}

}  // namespace quillmark
