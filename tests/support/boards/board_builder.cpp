/*
 * Keeps a board as five byte buffers and hands out writers that point into them, so a Set changes
 * the board at once and nothing has to be committed. Area, protocol and event records are found by
 * a number counted from 1, and WriteTo then dumps each buffer unchanged into its own file.
 * Resizing a buffer through its accessor can leave writers taken earlier pointing at freed memory.
 */
#include "boards/board_builder.h"

#include <fstream>
#include <stdexcept>

namespace quillmark::board {
namespace {

std::span<std::uint8_t> RecordOf(std::vector<std::uint8_t>& bytes, std::size_t number,
                                 std::size_t size) {
  // Record `number` ends at number * size, so one comparison covers its last byte: record 3 of 128
  // bytes is bytes 256 to 383.
  if (number < 1 || number * size > bytes.size()) {
    throw std::out_of_range("record number out of range");
  }
  return std::span<std::uint8_t>(bytes).subspan((number - 1) * size, size);
}

}  // namespace

Board::Board(std::uint8_t fill)
    : config_(kConfigRecordSize, fill),
      messages_(kMessageAreaCount * kMessageAreaRecordSize, fill),
      files_(kFileAreaCount * kFileAreaRecordSize, fill),
      protocols_(kProtocolCount * kProtocolRecordSize, fill),
      events_(kEventCount * kEventRecordSize, fill) {}

RecordWriter Board::MessageArea(std::size_t number) {
  return RecordWriter(RecordOf(messages_, number, kMessageAreaRecordSize));
}
RecordWriter Board::FileArea(std::size_t number) {
  return RecordWriter(RecordOf(files_, number, kFileAreaRecordSize));
}
RecordWriter Board::Protocol(std::size_t number) {
  return RecordWriter(RecordOf(protocols_, number, kProtocolRecordSize));
}
RecordWriter Board::Event(std::size_t number) {
  return RecordWriter(RecordOf(events_, number, kEventRecordSize));
}

void WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // One check after the write is enough for a failed open too, since that already leaves the
  // stream failed.
  if (!out) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

void Board::WriteTo(const std::filesystem::path& directory, const FileNames& names) const {
  std::filesystem::create_directories(directory);
  WriteFileBytes(directory / names.config, config_);
  WriteFileBytes(directory / names.messages, messages_);
  WriteFileBytes(directory / names.files, files_);
  WriteFileBytes(directory / names.protocols, protocols_);
  WriteFileBytes(directory / names.events, events_);
}

Board SampleBoard() {
  Board board;
  FillSampleConfig(board);
  FillSampleAreas(board);
  return board;
}

}  // namespace quillmark::board
