// The board's ten network addresses in CONFIG.RA, as values of the report.
#pragma once

#include <cstddef>
#include <cstdint>

#include "config/config_record.h"
#include "report/value.h"

namespace quillmark {

// Entry `index` (0..9) of AddressTable.
NetworkAddress AddressTableEntry(const ConfigRecord& config, std::size_t index);

}  // namespace quillmark
