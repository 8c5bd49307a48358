/*
 * Turns the raw version word into the labelled item for the report's head.
 */
#include "config/config_record.h"

namespace quillmark {

Item VersionHeadField(std::uint16_t version_id) {
  // The cast wraps at 16 bits: id 257 gives 2, while id 0 gives 65281.
  const auto major = static_cast<std::uint16_t>(version_id - 255);
  const auto minor = static_cast<std::uint16_t>(version_id - 256);
  return {"version_id", " RemoteAccess Version ID : ", Value::Version(major, minor), false};
}

}  // namespace quillmark
