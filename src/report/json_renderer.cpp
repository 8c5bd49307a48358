#include "report/json_renderer.h"

#include <cstdio>

#include "report/formatters.h"
#include "report/run_stop.h"

namespace quillmark {
namespace {

constexpr std::string_view kGenerator = "Quillmark 1.00";
constexpr int kFormat = 1;

}  // namespace

std::string IsoLocalTime(const HostDate& date, const HostTime& time) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", date.year, date.month, date.day,
                time.hour, time.minute, time.second);
  return text;
}

void JsonRenderer::WriteUnknown(std::int64_t stored) {
  json_.Open(Shape::Object);
  json_.Member("unknown");
  json_.Number(stored);
  json_.Close();
}

void JsonRenderer::WriteValue(const Value& value) {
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
    case ValueKind::Character: {
      const char c = static_cast<char>(code);
      json_.String(std::string_view(&c, 1));
      return;
    }
    case ValueKind::Flags:
      json_.String(FlagsText(code));
      return;
    case ValueKind::Days:
      json_.String(DaysText(code));
      return;
    case ValueKind::Address:
    case ValueKind::Version: {
      char text[64];
      const int size =
          value.kind == ValueKind::Address
              ? std::snprintf(text, sizeof text, "%u:%u/%u.%u", value.parts[0], value.parts[1],
                              value.parts[2], value.parts[3])
              : std::snprintf(text, sizeof text, "%u.%u", value.parts[0], value.parts[1]);
      json_.String(std::string_view(text, static_cast<std::size_t>(size)));
      return;
    }
    case ValueKind::Unknown:
      WriteUnknown(code);
      return;
    case ValueKind::Access: {
      constexpr std::string_view kFlagKeys[] = {"a", "b", "c", "d"};
      json_.Open(Shape::Object);
      json_.Member("level");
      json_.Number(value.AccessLevel());
      json_.Member("flags");
      json_.Open(Shape::Object);
      for (std::size_t set = 0; set < 4; ++set) {
        json_.Member(kFlagKeys[set]);
        json_.String(FlagsText(value.AccessFlags(set)));
      }
      json_.Close();
      json_.Close();
      return;
    }
    default:
      break;
  }
  const std::optional<std::string_view> word = ChoiceWord(value.kind, code);
  if (!word) {
    WriteUnknown(code);
    return;
  }
  switch (value.kind) {
    case ValueKind::YesNo:
    case ValueKind::NonZeroYes:
      json_.Literal(*word == "Yes" ? "true" : "false");
      return;
    case ValueKind::Colour:
      json_.Open(Shape::Object);
      json_.Member("colour");
      json_.String(*word);
      json_.Member("blinking");
      json_.Literal(IsBlinking(code) ? "true" : "false");
      json_.Close();
      return;
    default:
      json_.String(*word);
      return;
  }
}

void JsonRenderer::Start(const HostDate& date, const HostTime& time) {
  json_.Begin();
  json_.Member("generator");
  json_.String(kGenerator);
  json_.Member("format");
  json_.Number(kFormat);
  json_.Member("started");
  json_.String(IsoLocalTime(date, time));
}

void JsonRenderer::Head(std::span<const Item> fields) {
  for (const Item& field : fields) {
    json_.Member(field.key);
    WriteValue(field.value);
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

void JsonRenderer::SectionBody(const SectionDocument& section) {
  OpenPendingSection();
  for (const Item& item : section.items()) {
    switch (item.kind) {
      case ItemKind::Field:
        json_.Member(item.key);
        WriteValue(item.value);
        break;
      case ItemKind::Group:
        json_.Member(item.key);
        json_.Open(Shape::Object);
        break;
      case ItemKind::List:
        json_.Member(item.key);
        json_.Open(Shape::Array);
        break;
      case ItemKind::End:
        json_.Close();
        break;
    }
  }
  json_.Close();
}

void JsonRenderer::Complete(const HostDate& date, const HostTime& time) {
  OpenSectionsObject();
  while (json_.depth() > 1) {
    json_.Close();
  }
  json_.Member("completed");
  json_.String(IsoLocalTime(date, time));
  json_.Finish();
  report_.Close();
}

void JsonRenderer::SaveAfterStop(const RunStop& stop) noexcept {
  // A report that cannot be written, or memory that ran out in the middle of
  // a member, leaves nothing to close: the bytes are saved as they are.
  const bool report_failed =
      stop.kind == StopKind::IoError && stop.location_segment == io_site::Report;
  try {
    // A stop noticed after the completion line leaves the document whole.
    const bool complete = json_.begun() && json_.depth() == 0;
    if (complete) {
      // Nothing to close.
    } else if (json_.begun() && !report_failed && stop.kind != StopKind::OutOfMemory) {
      section_pending_ = false;
      while (json_.depth() > 2) {
        json_.Close();
      }
      OpenSectionsObject();
      json_.Close();
      json_.Member("stopped");
      json_.Open(Shape::Object);
      json_.Member("exit_code");
      json_.Number(stop.exit_code);
      json_.Member("runtime_error");
      if (stop.kind == StopKind::IoError) {
        json_.String(RuntimeErrorLine(stop).view());
      } else {
        json_.Literal("null");
      }
      json_.Close();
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
