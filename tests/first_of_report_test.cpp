// The first board of each report path in a run: a later name of the same
// report is found however the paths' hashes fall, and a path is made again
// only for an earlier board whose hash bits match.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/first_of_report.h"

namespace quillmark {
namespace {

// The first name of each path in `paths`, or none for a first name, as
// the table finds them; `made_again` counts the earlier paths it asked for.
std::vector<std::optional<std::size_t>> FirstNames(const std::vector<std::string>& paths,
                                                   FirstOfReport::Hash hash,
                                                   std::size_t* made_again = nullptr) {
  FirstOfReport table =
      hash == nullptr ? FirstOfReport(paths.size()) : FirstOfReport(paths.size(), hash);
  std::vector<std::optional<std::size_t>> firsts;
  for (std::size_t at = 0; at < paths.size(); ++at) {
    firsts.push_back(table.FirstOrAdd(paths[at], at, [&](std::size_t earlier) {
      if (made_again != nullptr) {
        ++*made_again;
      }
      return paths[earlier];
    }));
  }
  return firsts;
}

// What a map of every path finds.
std::vector<std::optional<std::size_t>> Expected(const std::vector<std::string>& paths) {
  std::map<std::string, std::size_t> first;
  std::vector<std::optional<std::size_t>> firsts;
  for (std::size_t at = 0; at < paths.size(); ++at) {
    const auto [place, inserted] = first.emplace(paths[at], at);
    firsts.push_back(inserted ? std::nullopt : std::optional(place->second));
  }
  return firsts;
}

std::size_t OneHashForAll(std::string_view /*path*/) { return 0x5A5A'0000'0000'0007; }

std::size_t LengthOnly(std::string_view path) { return path.size(); }

TEST(FirstOfReport, FindsEveryLaterNameHoweverTheHashesFall) {
  const std::vector<std::vector<std::string>> runs = {
      {"a/RACONFIG.TXT"},
      {"a/RACONFIG.TXT", "a/RACONFIG.TXT"},
      {"a/RACONFIG.TXT", "b/RACONFIG.TXT", "a/RACONFIG.TXT", "b/RACONFIG.TXT", "a/RACONFIG.TXT"},
      {"x", "y", "z", "y", "x", "w", "z"},
      {"", "", "a"},
  };
  const struct {
    const char* what;
    FirstOfReport::Hash hash;
  } hashes[] = {
      {"the standard hash", nullptr},
      {"one hash for every path", &OneHashForAll},
      {"a hash of the length", &LengthOnly},
  };
  for (const auto& hash : hashes) {
    for (const std::vector<std::string>& paths : runs) {
      EXPECT_EQ(FirstNames(paths, hash.hash), Expected(paths)) << hash.what << ", " << paths[0];
    }
  }
}

TEST(FirstOfReport, ManyBoardsMakeFewPathsAgain) {
  // Ten thousand boards, every tenth a second name of an earlier one.
  std::vector<std::string> paths;
  for (std::size_t at = 0; at < 10'000; ++at) {
    paths.push_back(at % 10 == 9 ? paths[at / 2]
                                 : "out/srv/bbs/board" + std::to_string(at) + "/RACONFIG.TXT");
  }
  std::size_t made_again = 0;
  EXPECT_EQ(FirstNames(paths, nullptr, &made_again), Expected(paths));
  // Each second name once, and a few boards whose hash bits match by chance.
  EXPECT_GE(made_again, 1'000U);
  EXPECT_LT(made_again, 1'300U);
}

}  // namespace
}  // namespace quillmark
