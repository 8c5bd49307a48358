// CONFIG.RA's one record, held unchanged for the whole run.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "config/config_fields.h"
#include "report/record_fields.h"
#include "report/record_table.h"
#include "report/section.h"

namespace quillmark {

class ConfigRecord {
 public:
  // A record of zero bytes.
  ConfigRecord() : table_(1, config_field::RecordSize) {}
  // Takes the one record of a table loaded from CONFIG.RA.
  explicit ConfigRecord(RecordTable table) : table_(std::move(table)) {}

  RecordView View() const { return table_.Record(1); }
  // The file as the source of the sections read from it.
  SourceFile Source() const { return table_.Source("CONFIG.RA"); }
  std::span<std::uint8_t> Bytes() { return table_.RecordBytes(1); }

  template <typename Field>
  auto operator[](Field field) const {
    return View()[field];
  }

 private:
  RecordTable table_;
};

// The configuration's version for the report's head: " RemoteAccess
// Version ID : A.B" with A = id - 255 and B = id - 256, both in unsigned
// 16-bit arithmetic.
Item VersionHeadField(std::uint16_t version_id);

}  // namespace quillmark
