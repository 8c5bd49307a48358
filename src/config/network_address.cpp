/*
 * Reads one network address out of the configuration record as four words: zone, net, node and
 * point. The caller must keep the index within the table.
 */
#include "config/network_address.h"

namespace quillmark {

NetworkAddress AddressTableEntry(const ConfigRecord& config, std::size_t index) {
  namespace a = config_field::network_address;
  // Entries lie back to back, so index 0 starts at the table offset itself and index 3 starts
  // three times Size further on.
  const std::size_t base = config_field::AddressTableOffset + a::Size * index;
  return {config[WordField{base + a::Zone.offset}], config[WordField{base + a::Net.offset}],
          config[WordField{base + a::Node.offset}], config[WordField{base + a::Point.offset}]};
}

}  // namespace quillmark
