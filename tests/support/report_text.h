// Reading reports in tests: cutting out one section, dropping the completion
// line, and comparing two texts so that a failure names the first line that
// differs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::testing {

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
inline std::size_t TitlePosition(std::string_view report, std::string_view title) {
  const std::string line = "\r\n" + std::string(title) + "\r\n";
  const std::size_t at = report.find(line);
  return at == std::string_view::npos ? at : at + 2;
}

// The section titled `title`: from its title line up to the next title line
// or the end of the report, bytes as they are. A title line is one that the
// next line underlines with a space and one "=" for every character after
// the title's leading space. Empty when there is no such section.
inline std::string SectionText(std::string_view report, std::string_view title) {
  std::vector<std::string_view> lines;   // without their CR LF
  std::vector<std::size_t> line_starts;  // in `report`
  for (std::size_t at = 0; at < report.size();) {
    const std::size_t end = std::min(report.find("\r\n", at), report.size());
    lines.push_back(report.substr(at, end - at));
    line_starts.push_back(at);
    at = end + 2;
  }
  const auto is_title = [&lines](std::size_t i) {
    const std::string_view next = i + 1 < lines.size() ? lines[i + 1] : std::string_view();
    return lines[i].size() >= 2 && lines[i][0] == ' ' && next.size() == lines[i].size() &&
           next[0] == ' ' && next.find_first_not_of('=', 1) == std::string_view::npos;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != title || !is_title(i)) {
      continue;
    }
    std::size_t next = i + 1;
    while (next < lines.size() && !is_title(next)) {
      ++next;
    }
    const std::size_t end = next < lines.size() ? line_starts[next] : report.size();
    return std::string(report.substr(line_starts[i], end - line_starts[i]));
  }
  return {};
}

// The report without its completion line, which carries the time.
inline std::string WithoutFooter(const std::string& report) {
  const std::size_t footer = report.rfind(" Processing Completed At ");
  return footer == std::string::npos ? report : report.substr(0, footer);
}

// `line` with every byte outside printable ASCII as \xHH.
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
// which reads better than two dumps of a whole listing. Passes only when the
// texts are equal byte for byte.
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
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure() << "one text ends in a line end, the other does not";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace quillmark::testing
