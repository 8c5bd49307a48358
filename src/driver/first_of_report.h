// Which board of a run first names each report path, for the later names
// of the same report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace quillmark {

// The first board of each report path, for its later names, in a few bytes
// a board: a table of board places, each with a few bits of its path's
// hash beside it, so that a path is made again only for an earlier board
// whose bits match. The table is made once for every board of the run.
class FirstOfReport {
 public:
  using Hash = std::size_t (*)(std::string_view);

  explicit FirstOfReport(std::size_t boards, Hash hash = &StandardHash) : hash_(hash) {
    std::size_t capacity = 16;
    while (capacity < boards * 2) {
      capacity *= 2;
    }
    slots_.assign(capacity, 0);
    // A place and its hash's bits share a slot while places fit in 24 bits.
    tag_bits_ = boards < (std::size_t{1} << kPlaceBits) - 1 ? 32 - kPlaceBits : 0;
  }

  // The first board before `at` whose report path is `path` (`path_of`
  // makes an earlier board's path again); else `at` is the first of it.
  template <typename PathOf>
  std::optional<std::size_t> FirstOrAdd(std::string_view path, std::size_t at, PathOf&& path_of) {
    const std::uint64_t hash = hash_(path);
    const std::uint32_t tag =
        tag_bits_ == 0 ? 0 : static_cast<std::uint32_t>(hash >> (64 - tag_bits_)) << kPlaceBits;
    const std::uint32_t place_mask = tag_bits_ == 0 ? UINT32_MAX : (1U << kPlaceBits) - 1;
    for (std::size_t slot = hash & (slots_.size() - 1);; slot = (slot + 1) & (slots_.size() - 1)) {
      const std::uint32_t held = slots_[slot];
      if (held == 0) {
        slots_[slot] = tag | static_cast<std::uint32_t>(at + 1);
        return std::nullopt;
      }
      if ((held & ~place_mask) == tag) {
        const std::size_t earlier = (held & place_mask) - 1;
        if (path_of(earlier) == path) {
          return earlier;
        }
      }
    }
  }

 private:
  static std::size_t StandardHash(std::string_view path) {
    return std::hash<std::string_view>{}(path);
  }

  static constexpr unsigned kPlaceBits = 24;
  Hash hash_;
  std::vector<std::uint32_t> slots_;
  unsigned tag_bits_ = 0;
};

}  // namespace quillmark
