// CONFIG.RA's one record, held unchanged for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "config/config_fields.h"
#include "config/record_fields.h"

namespace quillmark {

class ConfigRecord {
 public:
  std::span<std::uint8_t> Bytes() { return bytes_; }
  RecordView View() const { return RecordView(bytes_); }

  template <typename Field>
  auto operator[](Field field) const {
    return View()[field];
  }

 private:
  std::array<std::uint8_t, config_field::RecordSize> bytes_{};
};

}  // namespace quillmark
