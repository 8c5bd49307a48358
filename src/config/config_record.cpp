#include "config/config_record.h"

namespace quillmark {

Item VersionHeadField(std::uint16_t version_id) {
  const auto major = static_cast<std::uint16_t>(version_id - 255);
  const auto minor = static_cast<std::uint16_t>(version_id - 256);
  return {.kind = ItemKind::Field,
          .key = "version_id",
          .label = " RemoteAccess Version ID : ",
          .value = Value::Version(major, minor)};
}

}  // namespace quillmark
