// The board's ten network addresses in CONFIG.RA, and their printed form.
#pragma once

#include <cstddef>
#include <cstdint>

#include "config/config_record.h"
#include "report/report_writer.h"

namespace quillmark {

struct NetworkAddress {
  std::uint16_t zone = 0;
  std::uint16_t net = 0;
  std::uint16_t node = 0;
  std::uint16_t point = 0;
};

// Entry `index` (0..9) of AddressTable.
NetworkAddress AddressTableEntry(const ConfigRecord& config, std::size_t index);

// zone:net/node.point, the point always written.
void AppendNetworkAddress(ReportWriter& report, const NetworkAddress& address);

}  // namespace quillmark
