// Shared by the end-to-end tests of the area, protocol and event listings:
// runs the real binary on a board written by the builder, and cuts the
// report into its sections.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "board_builder.h"
#include "program_runner.h"

namespace quillmark::testing {

// The report titles from the message areas to the first modem section, in
// report order.
inline const std::vector<std::string_view>& ListingTitles() {
  static const std::vector<std::string_view> titles = {" MESSAGES / MESSAGE AREAS",
                                                       " MESSAGES / GLOBAL OPTIONS",
                                                       " MESSAGES / DEFAULT COMBINED SETTINGS",
                                                       " FILES / FILE AREAS",
                                                       " FILES / GLOBAL OPTIONS",
                                                       " FILES / INTERNAL PROTOCOLS",
                                                       " FILES / EXTERNAL PROTOCOLS",
                                                       " EVENTS",
                                                       " MODEM / SETUP"};
  return titles;
}

// Text written with "\n" line ends, as the report holds it (CR LF).
inline std::string Crlf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') {
      out += '\r';
    }
    out += c;
  }
  return out;
}

// Where the line `title` starts in `report`, or npos.
inline std::size_t TitlePosition(const std::string& report, std::string_view title) {
  const std::string line = "\r\n" + std::string(title) + "\r\n";
  const std::size_t at = report.find(line);
  return at == std::string::npos ? at : at + 2;
}

// The section from its title line up to the next section's title line.
inline std::string SectionText(const std::string& report, std::string_view title) {
  const auto& titles = ListingTitles();
  const std::size_t begin = TitlePosition(report, title);
  if (begin == std::string::npos) {
    return "<no section" + std::string(title) + ">";
  }
  std::size_t end = std::string::npos;
  for (std::size_t i = 0; i + 1 < titles.size(); ++i) {
    if (titles[i] == title) {
      end = TitlePosition(report, titles[i + 1]);
    }
  }
  return end == std::string::npos ? report.substr(begin) : report.substr(begin, end - begin);
}

// The report without its completion line, which carries the time.
inline std::string WithoutFooter(const std::string& report) {
  const std::size_t footer = report.rfind(" Processing Completed At ");
  return footer == std::string::npos ? report : report.substr(0, footer);
}

inline bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

inline std::string Printable(std::string_view line) {
  std::string out;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) {
      static const char hex[] = "0123456789ABCDEF";
      out += "\\x";
      out += hex[byte >> 4];
      out += hex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// Compares two texts line by line and names the first line that differs,
// which reads better than two dumps of a whole listing.
inline ::testing::AssertionResult SameText(const std::string& actual, const std::string& expected) {
  std::size_t line = 1;
  std::size_t a = 0;
  std::size_t e = 0;
  while (a < actual.size() || e < expected.size()) {
    const std::size_t a_end = std::min(actual.find('\n', a), actual.size());
    const std::size_t e_end = std::min(expected.find('\n', e), expected.size());
    const std::string_view a_line = std::string_view(actual).substr(a, a_end - a);
    const std::string_view e_line = std::string_view(expected).substr(e, e_end - e);
    if (a_line != e_line || (a >= actual.size()) != (e >= expected.size())) {
      return ::testing::AssertionFailure()
             << "line " << line << " differs\n  actual:   \"" << Printable(a_line)
             << "\"\n  expected: \"" << Printable(e_line) << "\"\n  sizes " << actual.size()
             << " and " << expected.size();
    }
    a = a_end + 1;
    e = e_end + 1;
    ++line;
  }
  return ::testing::AssertionSuccess();
}

// A board directory and a working directory in one temporary directory; the
// same paths on every run, so two runs' reports can be compared whole.
class BoardRun {
 public:
  BoardRun() { std::filesystem::create_directories(WorkDir()); }

  std::filesystem::path BoardDir() const { return dir_ / "board"; }
  std::filesystem::path WorkDir() const { return dir_ / "work"; }
  std::filesystem::path BoardFile(const std::string& name) const { return BoardDir() / name; }

  void Write(const board::Board& board, const board::FileNames& names = {}) {
    std::filesystem::remove_all(BoardDir());
    board.WriteTo(BoardDir(), names);
  }

  ProgramResult Run() {
    std::filesystem::remove(WorkDir() / "RACONFIG.TXT");
    ProgramResult result =
        RunProgram(QuillmarkBinary(), {}, {"RA=" + BoardDir().string()}, WorkDir(), 20);
    report_ = ReadFileText(WorkDir() / "RACONFIG.TXT");
    return result;
  }
  // Writes the board and runs; the run must succeed.
  const std::string& RunOk(const board::Board& board, const board::FileNames& names = {}) {
    Write(board, names);
    const ProgramResult result = Run();
    EXPECT_EQ(result.exit_code, 0) << result.output << result.errors;
    EXPECT_FALSE(result.timed_out);
    return report_;
  }

  const std::string& report() const { return report_; }

 private:
  TempDir dir_;
  std::string report_;
};

}  // namespace quillmark::testing
