// The fuzzer's seed inputs, made by the board builder: well-formed boards
// (the sample, every byte zero, every byte 0xFF, and the maximal board when
// QUILLMARK_FUZZ_MAXIMAL_SEED is defined and its library linked), and a few
// variants of the sample that reach each way a run can stop.
//
// The 0xFF and maximal boards keep only a few of their areas in use: every
// area of those boards is alike, and 400 full area blocks cost ten times the
// run of the sample, time the fuzzer spends better on other inputs. Their
// configuration, protocols and events stay whole; mutations (CopyPart among
// them) bring more areas back into use.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "boards/board_builder.h"
#include "fuzz_case.h"
#include "memory_host.h"
#ifdef QUILLMARK_FUZZ_MAXIMAL_SEED
#include "boards/maximal_board.h"
#endif

namespace quillmark::fuzzing {

inline FuzzCase CaseOfBoard(board::Board& board) {
  FuzzCase c;
  c.files[Config] = board.config_bytes();
  c.files[Messages] = board.messages_bytes();
  c.files[Files] = board.files_bytes();
  c.files[Protocol] = board.protocols_bytes();
  c.files[Events] = board.events_bytes();
  return c;
}

// Areas 1, 2 and the last stay as they are; every other area record is
// zeroed, an unused area.
inline void KeepFewAreas(board::Board& board) {
  const auto keep_few = [](std::vector<std::uint8_t>& records, std::size_t count,
                           std::size_t size) {
    for (std::size_t number = 3; number < count; ++number) {
      std::fill_n(records.begin() + static_cast<std::ptrdiff_t>((number - 1) * size), size, 0);
    }
  };
  keep_few(board.messages_bytes(), board::kMessageAreaCount, board::kMessageAreaRecordSize);
  keep_few(board.files_bytes(), board::kFileAreaCount, board::kFileAreaRecordSize);
}

// Where the sample's run makes each kind of operation: the faults of the
// fault seeds are placed from the clean run's own log, so that they hit
// whatever number of operations a run makes.
struct SampleOperations {
  std::size_t messages_read = 0;  // the read of MESSAGES.RA
  std::size_t report_write = 0;   // the first write of the report
};

inline SampleOperations OperationsOf(const FuzzCase& c) {
  std::vector<testing::OperationRecord> log;
  RunCase(c, ReportFormat::Text, &log);
  SampleOperations found;
  for (std::size_t i = log.size(); i-- > 0;) {
    std::string path = log[i].path;
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (log[i].kind == testing::FileOperation::Read && path.ends_with("MESSAGES.RA")) {
      found.messages_read = i;
    }
    if (log[i].kind == testing::FileOperation::Write && log[i].on_report) {
      found.report_write = i;
    }
  }
  return found;
}

struct NamedCase {
  std::string name;
  FuzzCase c;
};

inline std::vector<NamedCase> SeedCases() {
  std::vector<NamedCase> seeds;
  board::Board sample_board = board::SampleBoard();
  FuzzCase sample = CaseOfBoard(sample_board);
  sample.environment = {
      "COMSPEC=C:\\COMMAND.COM", "PATH=C:\\DOS;C:\\BBS",         "RAOVR=C:\\BOARD\\OVR",
      "RATEMP=D:\\TEMP",         "API_TOKEN=not-for-the-report", "PROMPT=$p$g",
      "NO EQUALS SIGN"};
  sample.date = {1994, 1, 5};
  sample.time = {9, 5, 7, 0};
  seeds.push_back({"sample", sample});

  board::Board zero_board(0x00);
  seeds.push_back({"all-zero", CaseOfBoard(zero_board)});
  board::Board ff_board(0xFF);
  KeepFewAreas(ff_board);
  seeds.push_back({"all-ff", CaseOfBoard(ff_board)});
#ifdef QUILLMARK_FUZZ_MAXIMAL_SEED
  board::Board maximal_board = board::MaximalBoard();
  KeepFewAreas(maximal_board);
  seeds.push_back({"maximal", CaseOfBoard(maximal_board)});
#endif

  FuzzCase machine = sample;
  machine.desqview = {true, 2, 60};
  machine.shell_version = VersionNumber{6, 2};
  machine.system_version = {255, 99};
  machine.date = {2099, 12, 31};
  machine.time = {23, 59, 59, 0};
  seeds.push_back({"sample-desqview-shell", machine});

  FuzzCase own_ra = sample;
  own_ra.ra_from_harness = false;
  own_ra.environment.insert(own_ra.environment.begin(), "RA=C:\\BOARD");
  seeds.push_back({"sample-own-ra", own_ra});

  for (std::size_t file = 0; file < BoardFileCount; ++file) {
    FuzzCase missing = sample;
    missing.files[file].reset();
    seeds.push_back({"sample-without-" + std::string(kBoardFileNames[file]), missing});
    FuzzCase short_file = sample;
    short_file.files[file]->pop_back();
    seeds.push_back({"sample-short-" + std::string(kBoardFileNames[file]), short_file});
  }

  const SampleOperations operations = OperationsOf(sample);
  FuzzCase disk_full = sample;
  disk_full.fault = Fault{operations.report_write, io_error::DiskFull, true, false};
  seeds.push_back({"sample-disk-full", disk_full});
  FuzzCase read_error = sample;
  read_error.fault = Fault{operations.messages_read, io_error::GeneralFailure, false, false};
  seeds.push_back({"sample-read-error", read_error});
  FuzzCase screen_error = sample;
  screen_error.fault = Fault{3, io_error::GeneralFailure, false, true};
  seeds.push_back({"sample-screen-error", screen_error});

  FuzzCase panels = sample;
  panels.panels = true;
  seeds.push_back({"panels", panels});
  FuzzCase panels_plain = machine;
  panels_plain.panels = true;
  panels_plain.colour = false;
  seeds.push_back({"panels-without-colour-desqview", panels_plain});
  FuzzCase panels_fatal = panels;
  panels_fatal.files[Messages].reset();
  seeds.push_back({"panels-without-MESSAGES.RA", panels_fatal});
  FuzzCase panels_short = panels;
  panels_short.files[Config]->pop_back();
  seeds.push_back({"panels-short-CONFIG.RA", panels_short});
  FuzzCase panels_screen_error = panels;
  panels_screen_error.fault = Fault{20, io_error::GeneralFailure, true, true};
  seeds.push_back({"panels-screen-error", panels_screen_error});
  return seeds;
}

}  // namespace quillmark::fuzzing
