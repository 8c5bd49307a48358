// Builds the five files of a board in memory, field by field, and writes them
// to a directory. Used by the sample board, the tests, the fuzz seeds and the
// benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "boards/record_writer.h"
#include "report/record_fields.h"

namespace quillmark::board {

inline constexpr std::size_t kConfigRecordSize = 3186;
inline constexpr std::size_t kMessageAreaCount = 200;
inline constexpr std::size_t kMessageAreaRecordSize = 128;
inline constexpr std::size_t kFileAreaCount = 200;
inline constexpr std::size_t kFileAreaRecordSize = 126;
inline constexpr std::size_t kProtocolCount = 15;
inline constexpr std::size_t kProtocolRecordSize = 550;
inline constexpr std::size_t kEventCount = 20;
inline constexpr std::size_t kEventRecordSize = 19;

// The names the files get on disk; any case works for the program.
struct FileNames {
  std::string config = "CONFIG.RA";
  std::string messages = "MESSAGES.RA";
  std::string files = "FILES.RA";
  std::string protocols = "PROTOCOL.RA";
  std::string events = "EVENTS.RA";
};

class Board {
 public:
  // Every byte of every record starts as `fill`.
  explicit Board(std::uint8_t fill = 0);

  RecordWriter Config() { return RecordWriter(config_); }
  // Records are numbered from 1, as the report numbers them.
  RecordWriter MessageArea(std::size_t number);
  RecordWriter FileArea(std::size_t number);
  RecordWriter Protocol(std::size_t number);
  RecordWriter Event(std::size_t number);

  std::vector<std::uint8_t>& config_bytes() { return config_; }
  std::vector<std::uint8_t>& messages_bytes() { return messages_; }
  std::vector<std::uint8_t>& files_bytes() { return files_; }
  std::vector<std::uint8_t>& protocols_bytes() { return protocols_; }
  std::vector<std::uint8_t>& events_bytes() { return events_; }

  // Writes the five files into `directory`, creating it when needed.
  void WriteTo(const std::filesystem::path& directory, const FileNames& names = {}) const;

 private:
  std::vector<std::uint8_t> config_;
  std::vector<std::uint8_t> messages_;
  std::vector<std::uint8_t> files_;
  std::vector<std::uint8_t> protocols_;
  std::vector<std::uint8_t> events_;
};

void WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// A plausible small board: named areas, protocols, events, paths, addresses,
// colours and prompts.
Board SampleBoard();
// Every field of the configuration record filled in plausibly.
void FillSampleConfig(Board& board);
// The sample's message areas, file areas, protocols and events.
void FillSampleAreas(Board& board);

}  // namespace quillmark::board
