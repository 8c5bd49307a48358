#include "config/config_record.h"

#include "report/board_file.h"
#include "report/run_stop.h"

namespace quillmark {

ConfigRecord LoadConfigRecord(Run& run, std::string_view system_path) {
  constexpr BoardFile kConfigFile{"Config.Ra",
                                  1,
                                  config_field::RecordSize,
                                  "Failed To Locate File - Config.Ra",
                                  exit_code::ConfigNotOpened,
                                  io_site::ConfigFile};
  return ConfigRecord(LoadBoardFile(run, system_path, kConfigFile));
}

std::string VersionIdText(std::uint16_t version_id) {
  const auto major = static_cast<std::uint16_t>(version_id - 255);
  const auto minor = static_cast<std::uint16_t>(version_id - 256);
  return std::to_string(major) + "." + std::to_string(minor);
}

std::string VersionLine(std::uint16_t version_id) {
  return " RemoteAccess Version ID : " + VersionIdText(version_id);
}

}  // namespace quillmark
