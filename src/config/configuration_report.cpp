/*
 * Loads CONFIG.RA into the run and writes the configuration report from it. The record must be
 * loaded first, because the version line and the sections take their settings from run.config. The
 * sections share one report writer, so the order of the calls is the order of the report.
 */
#include "config/configuration_report.h"

#include "areas/area_sections.h"
#include "config/config_sections.h"
#include "driver/environment_probe.h"
#include "driver/fatal_stop.h"
#include "driver/run_stop.h"

namespace quillmark {
namespace {

// Reads straight into the run's own record, so nothing has to be copied afterwards.
void LoadConfigRecord(Run& run) {
  OpenResult<InputFile> opened = run.OpenBoardFile("Config.Ra");
  if (opened.file == nullptr) {
    // Must not return, since the next statement dereferences the file.
    FatalStop(run, "Failed To Locate File - Config.Ra", exit_code::ConfigNotOpened);
  }
  run.ReadRecord(*opened.file, run.config.Bytes(), io_site::ConfigFile);
  run.CloseFile(*opened.file, io_site::ConfigFile);
}

}  // namespace

std::string VersionLine(std::uint16_t version_id) {
  // Id 257 gives "2.1". The casts wrap, so id 255 gives "0.65535".
  const auto major = static_cast<std::uint16_t>(version_id - 255);
  const auto minor = static_cast<std::uint16_t>(version_id - 256);
  return " RemoteAccess Version ID : " + std::to_string(major) + "." + std::to_string(minor);
}

void WriteConfigurationReport(Run& run) {
  LoadConfigRecord(run);
  EchoEnvironmentLines(run);
  run.ScreenLine(" \xFE Processing CONFIG.RA");
  run.report().Line(VersionLine(run.config[config_field::VersionId]));
  run.report().EmptyLine();

  // Message and file sections come first, then modem, board and user settings; moving a call moves
  // its section in the report.
  WriteMessageAreasSection(run);
  WriteMessageGlobalOptionsSection(run);
  WriteDefaultCombinedSection(run);
  WriteFileAreasSection(run);
  WriteFileGlobalOptionsSection(run);
  WriteInternalProtocolsSection(run);
  WriteExternalProtocolsSection(run);
  WriteEventsSection(run);
  WriteModemSetupSection(run);
  WriteModemInitialisationSection(run);
  WriteModemErrorLevelsSection(run);
  WriteModemRestrictionsSection(run);
  WritePathsSection(run);
  WriteAddressesSection(run);
  WriteNewUserDefaultsSection(run);
  WriteColoursSection(run);
  WriteVideoSection(run);
  WriteUserOptionsSection(run);
  WritePagingSection(run);
  WriteSystemMessagesSection(run);
  WriteSystemSection(run);
  WriteAltFunctionKeysSection(run);

  run.console().Pause(500);
}

}  // namespace quillmark
