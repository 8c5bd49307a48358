#include "platform/posix/zone_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace quillmark {
namespace {

// Sets TZ for the C library for the life of the object.
class ZoneForCLibrary {
 public:
  explicit ZoneForCLibrary(const std::string& zone) {
    if (const char* old = std::getenv("TZ")) {
      old_ = old;
    }
    setenv("TZ", zone.c_str(), 1);
    tzset();
  }
  ~ZoneForCLibrary() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  ZoneForCLibrary(const ZoneForCLibrary&) = delete;
  ZoneForCLibrary& operator=(const ZoneForCLibrary&) = delete;

  static long Offset(std::int64_t t) {
    const std::time_t when = static_cast<std::time_t>(t);
    std::tm local{};
    localtime_r(&when, &local);
    return local.tm_gmtoff;
  }

 private:
  std::optional<std::string> old_;
};

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// From 1900 to 2100 in steps that fall on every hour of the day and every
// day of the week in turn, and around each hour of the night of a change.
std::vector<std::int64_t> SampleTimes() {
  std::vector<std::int64_t> times;
  for (std::int64_t t = -2208988800; t < 4102444800; t += 86400 * 5 + 3600 * 7 + 13) {
    times.push_back(t);
  }
  return times;
}

// Zones of every kind: northern and southern daylight time, half and
// quarter hours, a half-hour change, none at all; both the C library and
// this reader read the same file.
TEST(ZoneFile, GivesTheCLibrarysOffsetForRealZones) {
  const std::filesystem::path zoneinfo = "/usr/share/zoneinfo";
  if (!std::filesystem::exists(zoneinfo / "Europe/Berlin")) {
    GTEST_SKIP() << "no zone files in " << zoneinfo;
  }
  for (const char* name :
       {"Europe/Berlin", "Europe/London", "America/New_York", "America/St_Johns",
        "America/Sao_Paulo", "Australia/Sydney", "Australia/Lord_Howe", "Pacific/Chatham",
        "Asia/Kolkata", "Asia/Kathmandu", "Africa/Casablanca", "Etc/UTC", "Etc/GMT+5"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path path = zoneinfo / name;
    const std::vector<std::uint8_t> file = ReadBytes(path);
    ASSERT_FALSE(file.empty());
    std::string setting = ":";  // built in two steps: GCC 12 warns wrongly on ":" + string
    setting += path.string();
    const ZoneForCLibrary zone(setting);
    int differences = 0;
    for (const std::int64_t t : SampleTimes()) {
      const std::optional<std::int32_t> offset = ZoneFileOffset(file, t);
      ASSERT_TRUE(offset.has_value()) << t;
      if (*offset != ZoneForCLibrary::Offset(t) && ++differences <= 5) {
        ADD_FAILURE() << "at " << t << ": " << *offset << " against " << ZoneForCLibrary::Offset(t);
      }
    }
    EXPECT_EQ(differences, 0);
  }
}

// The rules a file gives for the times after its last transition, as the C
// library reads the same rule from TZ.
TEST(ZoneFile, RulesGiveTheCLibrarysOffset) {
  for (const char* rule :
       {"CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0", "<+0530>-5:30",
        "AEST-10AEDT,M10.1.0,M4.1.0/3", "<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45",
        "NZST-12NZDT,M9.5.0,M4.1.0/3", "<-03>3<-02>,M3.2.0,M11.1.0", "IST-2IDT,M3.4.4/26,M10.5.0",
        "WART4WARST,J1/0,J365/25", "XXX3YYY,J60/2,300/3", "<-01>1", "UTC0"}) {
    SCOPED_TRACE(rule);
    const ZoneForCLibrary zone(rule);
    int differences = 0;
    for (const std::int64_t t : SampleTimes()) {
      if (t < 0) {
        continue;
      }
      const std::optional<std::int32_t> offset = ZoneRuleOffset(rule, t);
      ASSERT_TRUE(offset.has_value()) << t;
      if (*offset != ZoneForCLibrary::Offset(t) && ++differences <= 5) {
        ADD_FAILURE() << "at " << t << ": " << *offset << " against " << ZoneForCLibrary::Offset(t);
      }
    }
    EXPECT_EQ(differences, 0);
  }
}

// What the reader does not take is left to the C library, never guessed.
TEST(ZoneFile, RefusesWhatItCannotRead) {
  const std::vector<std::uint8_t> empty;
  EXPECT_EQ(ZoneFileOffset(empty, 0), std::nullopt);
  std::vector<std::uint8_t> not_a_zone(200, 'x');
  EXPECT_EQ(ZoneFileOffset(not_a_zone, 0), std::nullopt);
  for (const char* rule :
       {"", "CET", "CET-1CEST", "CET-1CEST,M3.5.0", "CET-1CEST,M13.5.0,M10.5.0",
        "CET-1CEST,M3.6.0,M10.5.0", "<CET-1", "CET-1CEST,J0,J365", "CET-1CEST,M3.5.0,M10.5.0/x"}) {
    EXPECT_EQ(ZoneRuleOffset(rule, 0), std::nullopt) << rule;
  }
  const std::filesystem::path berlin = "/usr/share/zoneinfo/Europe/Berlin";
  if (std::filesystem::exists(berlin)) {
    // Cut anywhere, the file gives the offset or nothing, never a read
    // beyond its end (the sanitizers watch).
    const std::vector<std::uint8_t> file = ReadBytes(berlin);
    for (std::size_t size = 0; size < file.size(); ++size) {
      const std::vector<std::uint8_t> cut(file.begin(), file.begin() + static_cast<long>(size));
      static_cast<void>(ZoneFileOffset(cut, 1766000000));
    }
    EXPECT_EQ(ZoneFileOffset(file, 1766000000), std::optional<std::int32_t>(3600));
  }
}

TEST(ZoneFile, CivilFromSecondsIsTheCLibrarysCalendar) {
  for (const std::int64_t t : SampleTimes()) {
    const std::time_t when = static_cast<std::time_t>(t);
    std::tm utc{};
    gmtime_r(&when, &utc);
    const CivilTime civil = CivilFromSeconds(t);
    ASSERT_EQ(civil.year, utc.tm_year + 1900) << t;
    ASSERT_EQ(civil.month, utc.tm_mon + 1) << t;
    ASSERT_EQ(civil.day, utc.tm_mday) << t;
    ASSERT_EQ(civil.hour, utc.tm_hour) << t;
    ASSERT_EQ(civil.minute, utc.tm_min) << t;
    ASSERT_EQ(civil.second, utc.tm_sec) << t;
  }
}

}  // namespace
}  // namespace quillmark
