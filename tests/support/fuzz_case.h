// One whole report run made from a fuzzer's bytes: the five board files, the
// environment, the clock and an optional injected fault are decoded from the
// input, the run goes through RunReport against the in-memory host, and what
// must hold after any run is checked. Shared by the libFuzzer target, its
// replay main and the regression tests.
//
// Input layout:
//   header, 16 bytes (missing bytes read as 0):
//     0      bit i (0..4): board file i is absent (CONFIG, MESSAGES, FILES,
//            PROTOCOL, EVENTS); bit 5: no "RA=" string from the harness, so
//            RA comes from the environment strings alone; bit 6: DESQview
//            present; bit 7: a 4DOS-style shell present
//     1..6   month-1, day-1, hour, minute, second (each taken modulo its
//            range), year-1980
//     7, 8   system version major, minor
//     9, 10  DESQview version major, minor
//     11, 12 shell version major, minor
//     13, 14 index of the operation to fail (little-endian)
//     15     bits 0..2: error class (kFaultErrors); bit 3: the framed panels
//            drawn by the terminal renderer instead of the headless console;
//            bit 4: the panels without colour; bit 5: the fault hits the
//            screen writes instead of the file operations; bit 6: a fault is
//            injected; bit 7: every operation from the index on fails
//   body: up to six parts joined by kPartSeparator: the five files in the
//     order above, then the environment strings separated by NUL bytes.
//     Within a file, kZeroRun and the two bytes after it (a little-endian
//     count) stand for that many zero bytes: a board's unused area records
//     are zero, and an input that spells out its 200 records of each area
//     file is ten times the bytes for libFuzzer to copy, hash and mutate.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/headless_console.h"
#include "console/panel_console.h"
#include "console/screen_device.h"
#include "console/terminal_renderer.h"
#include "driver/run_report.h"
#include "findings_check.h"
#include "json_check.h"
#include "memory_host.h"
#include "platform/host.h"

namespace quillmark::fuzzing {

inline constexpr std::size_t kHeaderSize = 16;
inline constexpr std::string_view kPartSeparator = "@QM@NEXT@";
inline constexpr std::string_view kZeroRun = "@QM@ZERO@";
// Zero runs are written for 64 zero bytes and more, and a file is made at
// most this long whatever its runs say.
inline constexpr std::size_t kShortestZeroRun = 64;
inline constexpr std::size_t kMaxFileBytes = std::size_t{1} << 18;
inline constexpr std::string_view kBoardDirectory = "C:\\BOARD\\";
inline constexpr std::size_t kMaxEnvironmentStrings = 64;

enum BoardFile : std::size_t { Config, Messages, Files, Protocol, Events, BoardFileCount };

inline constexpr std::array<std::string_view, BoardFileCount> kBoardFileNames = {
    "CONFIG.RA", "MESSAGES.RA", "FILES.RA", "PROTOCOL.RA", "EVENTS.RA"};

// Error numbers a fault can carry: not found, access denied, bad handle, a
// short read, disk full, write-protected, not ready, general failure.
inline constexpr std::array<int, 8> kFaultErrors = {2, 5, 6, 100, 101, 150, 152, 162};

struct Fault {
  std::size_t index = 0;
  int error = io_error::GeneralFailure;
  bool onwards = false;
  bool on_screen = false;
};

struct FuzzCase {
  std::array<std::optional<std::vector<std::uint8_t>>, BoardFileCount> files;
  bool ra_from_harness = true;
  std::vector<std::string> environment;  // after the harness's RA string
  HostDate date{1994, 1, 25};
  HostTime time{14, 30, 0, 0};
  VersionNumber system_version{6, 1};
  DesqviewInfo desqview;
  std::optional<VersionNumber> shell_version;
  std::optional<Fault> fault;
  bool panels = false;  // the panel console instead of the headless one
  bool colour = true;   // the panels in colour
};

struct FuzzOutcome {
  RunOutcome outcome;
  std::string screen;  // what the headless console sent, UTF-8
  std::vector<std::uint8_t> report;
  bool report_created = false;
  std::size_t file_operations = 0;
  std::size_t screen_writes = 0;
  // The panel console's device: what went wrong in its use, the screen it
  // was left with after a stop, and the line printed after that screen.
  std::string device_problems;
  std::optional<TextScreen> final_screen;
  std::string last_line;
  // Every frame the panel console showed, in order, and how many of them
  // were drawn and checked in this run.
  // A deque: a frame is 4,000 bytes, and a list of a hundred of them in
  // one piece is an allocation that the sanitizer maps fresh every time.
  std::deque<TextScreen> frames;
  std::size_t frames_drawn = 0;
};

namespace detail {

inline std::size_t ErrorClass(int error) {
  const auto* found = std::find(kFaultErrors.begin(), kFaultErrors.end(), error);
  return found == kFaultErrors.end() ? kFaultErrors.size() - 1
                                     : static_cast<std::size_t>(found - kFaultErrors.begin());
}

inline std::string_view Find(std::string_view text, std::string_view what, std::size_t& at) {
  at = text.find(what);
  return at == std::string_view::npos ? text : text.substr(0, at);
}

inline bool IsRuntimeErrorLine(std::string_view line, int code) {
  char expected[32];
  std::snprintf(expected, sizeof expected, "Runtime error %03d at ", code & 0xFF);
  if (line.size() != 31 || line.substr(0, 21) != expected || line[25] != ':' || line[30] != '.') {
    return false;
  }
  static constexpr std::array<std::size_t, 8> kDigits = {21, 22, 23, 24, 26, 27, 28, 29};
  for (const std::size_t i : kDigits) {
    const char c = line[i];
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

// Well-formed UTF-8 with no control character but the line feed: nothing a
// terminal could take for an escape sequence.
inline bool IsPlainUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if (lead < 0x80) {
      if ((lead < 0x20 && lead != '\n') || lead == 0x7F) {
        return false;
      }
    } else if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) {
      length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
    } else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) {
      length = 4;
    } else {
      return false;
    }
    if (i + length > text.size()) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        return false;
      }
    }
    // C1 controls (U+0080..U+009F) are escapes to some terminals.
    if (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      return false;
    }
    i += length;
  }
  return true;
}

// Terminal output that can only draw: UTF-8 text without control characters
// but line feeds, and escape sequences only as complete CSI sequences
// (ESC "[", parameter bytes, intermediate bytes, a final byte). The text
// between two sequences is checked where it lies, each piece whole: a
// character cut by a sequence is no drawing either.
inline bool IsDrawingOnly(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t escape = std::min(bytes.find('\x1b', i), bytes.size());
    if (!IsPlainUtf8(bytes.substr(i, escape - i))) {
      return false;
    }
    i = escape;
    if (i == bytes.size()) {
      break;
    }
    if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
      return false;
    }
    i += 2;
    while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F) ++i;
    while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F) ++i;
    if (i >= bytes.size() || bytes[i] < 0x40 || bytes[i] > 0x7E) {
      return false;
    }
    ++i;
  }
  return true;
}

// Whether two screens hold the same cells: one comparison of their bytes.
inline bool SameCells(const TextScreen& a, const TextScreen& b) {
  return std::memcmp(&a.At(1, 1), &b.At(1, 1),
                     sizeof(Cell) * static_cast<std::size_t>(kScreenColumns * kScreenRows)) == 0;
}

// The screen device of the panel console in a fuzz run: renders every frame
// as the terminal would get it and checks the bytes, checks that it is used
// in order (opened, shown, closed once), and can fail its Show calls.
//
// `drawn_before`, when given, holds the frames an earlier run of the same
// input showed, every one of them drawn and checked: as long as this run
// shows the same frames in the same order, the terminal would get the same
// bytes, and they are not drawn again. At the first frame that differs, the
// frames shown so far are drawn without a look, which leaves the renderer
// as a terminal that showed them, and drawing and checking go on from there.
class RenderingDevice final : public ScreenDevice {
 public:
  RenderingDevice(FuzzOutcome& outcome, bool colour, std::optional<Fault> fault,
                  const std::deque<TextScreen>* drawn_before = nullptr)
      : outcome_(outcome),
        colour_(colour),
        renderer_(colour),
        fault_(fault),
        drawn_before_(drawn_before) {}
  ~RenderingDevice() override {
    if (!closed_) {
      outcome_.device_problems += "the device was never closed\n";
    }
  }

  void Open() override {
    if (opened_) {
      outcome_.device_problems += "opened twice\n";
    }
    opened_ = true;
  }
  int Show(const TextScreen& screen) override {
    if (!opened_ || closed_) {
      outcome_.device_problems += "shown while not open\n";
    }
    const std::size_t call = outcome_.screen_writes++;
    if (fault_ && (fault_->onwards ? call >= fault_->index : call == fault_->index)) {
      return fault_->error;
    }
    std::deque<TextScreen>& shown = outcome_.frames;
    if (drawn_before_ != nullptr) {
      if (shown.size() < drawn_before_->size() &&
          SameCells(screen, (*drawn_before_)[shown.size()])) {
        shown.push_back(screen);
        return 0;
      }
      drawn_before_ = nullptr;
      for (const TextScreen& frame : shown) {
        frame_.clear();
        renderer_.Render(frame, {}, frame_);
      }
    }
    shown.push_back(screen);
    ++outcome_.frames_drawn;
    frame_.clear();
    renderer_.Render(screen, {}, frame_);
    if (!IsDrawingOnly(frame_)) {
      outcome_.device_problems += "a frame carries bytes that are not drawing\n";
    }
    return 0;
  }
  void Sleep(unsigned /*milliseconds*/) override {}
  void Close(const TextScreen* final_screen, std::string_view last_line) override {
    if (closed_) {
      outcome_.device_problems += "closed twice\n";
    }
    closed_ = true;
    if (final_screen != nullptr) {
      outcome_.final_screen = *final_screen;
      if (!IsDrawingOnly(ScreenPicture(*final_screen, kScreenColumns, colour_))) {
        outcome_.device_problems += "the final screen carries bytes that are not drawing\n";
      }
    }
    outcome_.last_line = std::string(last_line);
  }

 private:
  FuzzOutcome& outcome_;
  bool colour_;
  TerminalRenderer renderer_;
  std::optional<Fault> fault_;
  const std::deque<TextScreen>* drawn_before_;
  std::string frame_;
  bool opened_ = false;
  bool closed_ = false;
};

// A file's bytes with its zero runs spelled out.
inline std::vector<std::uint8_t> ExpandZeroRuns(std::string_view part) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(part.size());
  while (!part.empty() && bytes.size() < kMaxFileBytes) {
    std::size_t at = 0;
    const std::string_view plain = Find(part, kZeroRun, at);
    bytes.insert(bytes.end(), plain.begin(), plain.end());
    if (at == std::string_view::npos) {
      break;
    }
    part.remove_prefix(at + kZeroRun.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < 2 && i < part.size(); ++i) {
      count |= std::size_t{static_cast<unsigned char>(part[i])} << (8 * i);
    }
    part.remove_prefix(std::min<std::size_t>(2, part.size()));
    bytes.resize(std::min(bytes.size() + count, kMaxFileBytes), 0);
  }
  if (bytes.size() > kMaxFileBytes) {
    bytes.resize(kMaxFileBytes);
  }
  return bytes;
}

// `bytes` with each run of kShortestZeroRun zero bytes or more written as
// zero runs; the other bytes as they are.
inline void AppendWithZeroRuns(std::vector<std::uint8_t>& out,
                               const std::vector<std::uint8_t>& bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t zeros = 0;
    while (i + zeros < bytes.size() && bytes[i + zeros] == 0) ++zeros;
    if (zeros >= kShortestZeroRun) {
      for (std::size_t left = zeros; left > 0;) {
        const std::size_t count = std::min<std::size_t>(left, 0xFFFF);
        out.insert(out.end(), kZeroRun.begin(), kZeroRun.end());
        out.push_back(static_cast<std::uint8_t>(count & 0xFF));
        out.push_back(static_cast<std::uint8_t>(count >> 8));
        left -= count;
      }
      i += zeros;
    } else if (zeros > 0) {
      out.insert(out.end(), zeros, 0);
      i += zeros;
    } else {
      out.push_back(bytes[i++]);
    }
  }
}

}  // namespace detail

inline FuzzCase DecodeCase(std::span<const std::uint8_t> input) {
  std::array<std::uint8_t, kHeaderSize> header{};
  std::copy_n(input.begin(), std::min(input.size(), kHeaderSize), header.begin());
  const std::span<const std::uint8_t> body =
      input.size() > kHeaderSize ? input.subspan(kHeaderSize) : std::span<const std::uint8_t>{};

  FuzzCase result;
  result.ra_from_harness = (header[0] & 0x20) == 0;
  result.date = {1980 + header[6], header[1] % 12 + 1, header[2] % 31 + 1};
  result.time = {header[3] % 24, header[4] % 60, header[5] % 60, 0};
  result.system_version = {header[7], header[8]};
  result.desqview = {(header[0] & 0x40) != 0, header[9], header[10]};
  if ((header[0] & 0x80) != 0) {
    result.shell_version = VersionNumber{header[11], header[12]};
  }
  if ((header[15] & 0x40) != 0) {
    Fault fault;
    fault.index = static_cast<std::size_t>(header[13] | header[14] << 8);
    fault.error = kFaultErrors[header[15] & 0x07];
    fault.on_screen = (header[15] & 0x20) != 0;
    fault.onwards = (header[15] & 0x80) != 0;
    result.fault = fault;
  }
  result.panels = (header[15] & 0x08) != 0;
  result.colour = (header[15] & 0x10) == 0;

  const std::string_view rest(reinterpret_cast<const char*>(body.data()), body.size());
  std::string_view remaining = rest;
  std::size_t part = 0;
  bool more = !rest.empty();
  while (more && part < BoardFileCount) {
    std::size_t at = 0;
    const std::string_view bytes = detail::Find(remaining, kPartSeparator, at);
    if ((header[0] & (1u << part)) == 0) {
      result.files[part] = detail::ExpandZeroRuns(bytes);
    }
    ++part;
    if (at == std::string_view::npos) {
      more = false;
    } else {
      remaining = remaining.substr(at + kPartSeparator.size());
    }
  }
  if (more) {
    while (!remaining.empty() && result.environment.size() < kMaxEnvironmentStrings) {
      const std::size_t end = remaining.find('\0');
      const std::string_view entry = remaining.substr(0, end);
      if (!entry.empty()) {
        result.environment.emplace_back(entry);
      }
      remaining = end == std::string_view::npos ? std::string_view{} : remaining.substr(end + 1);
    }
  }
  return result;
}

// The bytes DecodeCase turns into `c` (a fault index is kept to 16 bits).
inline std::vector<std::uint8_t> EncodeCase(const FuzzCase& c) {
  std::vector<std::uint8_t> out(kHeaderSize, 0);
  for (std::size_t i = 0; i < BoardFileCount; ++i) {
    if (!c.files[i]) {
      out[0] |= static_cast<std::uint8_t>(1u << i);
    }
  }
  if (!c.ra_from_harness) out[0] |= 0x20;
  if (c.desqview.present) out[0] |= 0x40;
  if (c.shell_version) out[0] |= 0x80;
  out[1] = static_cast<std::uint8_t>(c.date.month - 1);
  out[2] = static_cast<std::uint8_t>(c.date.day - 1);
  out[3] = static_cast<std::uint8_t>(c.time.hour);
  out[4] = static_cast<std::uint8_t>(c.time.minute);
  out[5] = static_cast<std::uint8_t>(c.time.second);
  out[6] = static_cast<std::uint8_t>(c.date.year - 1980);
  out[7] = static_cast<std::uint8_t>(c.system_version.major);
  out[8] = static_cast<std::uint8_t>(c.system_version.minor);
  out[9] = c.desqview.major;
  out[10] = c.desqview.minor;
  if (c.shell_version) {
    out[11] = static_cast<std::uint8_t>(c.shell_version->major);
    out[12] = static_cast<std::uint8_t>(c.shell_version->minor);
  }
  if (c.panels) out[15] |= 0x08;
  if (!c.colour) out[15] |= 0x10;
  if (c.fault) {
    out[13] = static_cast<std::uint8_t>(c.fault->index);
    out[14] = static_cast<std::uint8_t>(c.fault->index >> 8);
    out[15] =
        static_cast<std::uint8_t>(0x40 | detail::ErrorClass(c.fault->error) |
                                  (c.fault->on_screen ? 0x20 : 0) | (c.fault->onwards ? 0x80 : 0));
  }
  for (std::size_t i = 0; i < BoardFileCount; ++i) {
    if (i > 0) {
      out.insert(out.end(), kPartSeparator.begin(), kPartSeparator.end());
    }
    if (c.files[i]) {
      detail::AppendWithZeroRuns(out, *c.files[i]);
    }
  }
  out.insert(out.end(), kPartSeparator.begin(), kPartSeparator.end());
  for (std::size_t i = 0; i < c.environment.size(); ++i) {
    if (i > 0) {
      out.push_back(0);
    }
    out.insert(out.end(), c.environment[i].begin(), c.environment[i].end());
  }
  return out;
}

// Runs `c` whole, writing the report in `format`; `log`, when given, gets
// every file operation of the run. `earlier`, an earlier run of the same
// input, spares drawing the frames that both runs show alike.
// With `findings`, the run is the board check of the case, its JSON line
// appended there.
inline FuzzOutcome RunCase(const FuzzCase& c, ReportFormat format = ReportFormat::Text,
                           std::vector<testing::OperationRecord>* log = nullptr,
                           const FuzzOutcome* earlier = nullptr, std::string* findings = nullptr) {
  testing::MemoryHost host;
  host.RecordOperations(log != nullptr);
  std::vector<std::string> environment;
  if (c.ra_from_harness) {
    environment.emplace_back("RA=" + std::string(kBoardDirectory));
  }
  environment.insert(environment.end(), c.environment.begin(), c.environment.end());
  host.SetEnvironment(std::move(environment));
  host.SetDate(c.date);
  host.SetTime(c.time);
  host.SetSystemVersion(c.system_version);
  host.SetDesqview(c.desqview);
  host.SetShellVersion(c.shell_version);
  for (std::size_t i = 0; i < BoardFileCount; ++i) {
    if (c.files[i]) {
      host.AddFileView(std::string(kBoardDirectory) + std::string(kBoardFileNames[i]), *c.files[i]);
    }
  }
  const std::optional<Fault>& fault = c.fault;
  if (fault && !fault->on_screen) {
    if (fault->onwards) {
      host.FailOperationsFrom(fault->index, fault->error);
    } else {
      host.FailOperation(fault->index, fault->error);
    }
  }

  FuzzOutcome result;
  ReportOptions options;
  options.format = format;
  if (findings != nullptr) {
    options.check = true;
    options.findings = findings;
    options.checked_board.board_path = std::string(kBoardDirectory);
  }
  const std::optional<Fault> screen_fault =
      fault && fault->on_screen ? fault : std::optional<Fault>();
  // The board check shows no panels.
  if (c.panels && findings == nullptr) {
    PanelConsole console(std::make_unique<detail::RenderingDevice>(
        result, c.colour, screen_fault, earlier != nullptr ? &earlier->frames : nullptr));
    result.outcome = RunReport(host, console, options);
  } else {
    HeadlessConsole console([&](std::string_view text) {
      const std::size_t call = result.screen_writes++;
      if (screen_fault &&
          (screen_fault->onwards ? call >= screen_fault->index : call == screen_fault->index)) {
        return screen_fault->error;
      }
      result.screen += text;
      return 0;
    });
    result.outcome = RunReport(host, console, options);
  }
  result.report = host.TakeReport();
  result.report_created = host.report_created();
  result.file_operations = host.operation_count();
  if (log != nullptr) {
    *log = host.operation_log();
  }
  return result;
}

// The report's first four lines, written before anything can fail but the
// report's own creation.
inline constexpr std::string_view kReportHeader =
    "\r\n RemoteAccess 1.0x Quillmark 1.00 \r\n"
    " =============================================================\r\n\r\n";

// The FatalStop message of each exit code that has one.
inline std::optional<std::string_view> FatalMessage(int exit_code, std::size_t which = 0) {
  switch (exit_code) {
    case 1:
      return " Unable To Open Output file";
    case 3:
      return "Failed To Locate File - Config.Ra";
    case 5:
      return which == 0 ? "Could Not Open PROTOCOL.RA" : "Could Not Open EVENTS.RA";
    case 6:
      return "Could Not Open FILES.RA";
    case 7:
      return "Could Not Open MESSAGES.RA";
    default:
      return std::nullopt;
  }
}

// Whether `screen` ends in the stop state of `exit_code`: the error line of
// its FatalStop, or the runtime-error line with that number.
inline bool EndsInStopState(std::string_view screen, int exit_code) {
  for (std::size_t which = 0; which < 2; ++which) {
    if (const auto message = FatalMessage(exit_code, which)) {
      const std::string line = "\n\n \u25A0 ERROR - " + std::string(*message) + "\n";
      if (screen.ends_with(line)) {
        return true;
      }
    }
  }
  if (screen.empty() || screen.back() != '\n') {
    return false;
  }
  const std::string_view body = screen.substr(0, screen.size() - 1);
  const std::size_t start = body.rfind('\n');
  const std::string_view last = start == std::string_view::npos ? body : body.substr(start + 1);
  return detail::IsRuntimeErrorLine(last, exit_code);
}

// Whether a row of `screen` shows the FatalStop line of `exit_code`.
inline bool ScreenShowsFatalStop(const TextScreen& screen, int exit_code) {
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string text;
    for (int column = 1; column <= kScreenColumns; ++column) {
      text += static_cast<char>(screen.At(column, row).character);
    }
    for (std::size_t which = 0; which < 2; ++which) {
      if (const auto message = FatalMessage(exit_code, which)) {
        if (text.find(" \xFE ERROR - " + std::string(*message)) != std::string::npos) {
          return true;
        }
      }
    }
  }
  return false;
}

inline std::string StampText(const HostDate& date, const HostTime& time) {
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[64];
  std::snprintf(text, sizeof text, "%2d:%02d:%02d On %2d %s %d", time.hour, time.minute,
                time.second, date.day, kMonths[static_cast<std::size_t>(date.month - 1) % 12],
                date.year);
  return text;
}

inline bool IsPrefix(std::span<const std::uint8_t> part, std::span<const std::uint8_t> whole) {
  return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// What must hold after any run of `c`; empty when it all holds, else what
// did not. `clean` is the same case run without its fault, when it has one.
inline std::string CheckOutcome(const FuzzCase& c, const FuzzOutcome& run,
                                const FuzzOutcome* clean = nullptr) {
  const int code = run.outcome.exit_code;
  const bool faulted = c.fault.has_value();
  const bool screen_faulted = faulted && c.fault->on_screen;
  std::string problems;
  const auto fail = [&](const std::string& what) { problems += what + "\n"; };

  if (run.outcome.signal_number != 0) {
    fail("ended by a signal without one");
  }
  bool expected_code = code == 0 || code == 3 || code == 5 || code == 6 || code == 7 || code == 100;
  if (faulted && !screen_faulted) {
    expected_code = expected_code || code == c.fault->error || code == 1;
  }
  if (!expected_code) {
    fail("unexpected exit code " + std::to_string(code));
  }
  if (!detail::IsPlainUtf8(run.screen)) {
    fail("the screen output is not plain UTF-8 text");
  }
  if (c.panels) {
    problems += run.device_problems;
    if (code == 0 && run.final_screen) {
      fail("a complete run left a final screen behind");
    }
    // A failed screen write ends the screen output, the final screen too.
    if (code != 0 && !run.final_screen && !screen_faulted) {
      fail("a stopped run left no final screen");
    }
    if (!run.last_line.empty() && !detail::IsRuntimeErrorLine(run.last_line, code)) {
      fail("the line after the final screen is not the runtime-error line of the exit code");
    }
    const bool fatal_code = code == 1 || code == 3 || code == 5 || code == 6 || code == 7;
    if (code != 0 && !fatal_code && run.last_line.empty() && !screen_faulted) {
      fail("an I/O error stop without the runtime-error line");
    }
    if (run.final_screen && run.last_line.empty() && !screen_faulted &&
        !ScreenShowsFatalStop(*run.final_screen, code)) {
      fail("the final screen does not show the error line of exit code " + std::to_string(code));
    }
  } else if (code != 0 && !screen_faulted && !EndsInStopState(run.screen, code)) {
    // A failing screen may have swallowed the stop's own lines.
    fail("the screen does not end in the stop state of exit code " + std::to_string(code));
  }
  const std::string_view report(reinterpret_cast<const char*>(run.report.data()),
                                run.report.size());
  if (!faulted) {
    if (!run.report_created || report.substr(0, kReportHeader.size()) != kReportHeader) {
      fail("the report does not begin with its header");
    }
    if (code == 3 && report != kReportHeader) {
      fail("CONFIG.RA not opened but the report holds more than its header");
    }
    if (code == 0) {
      const std::string footer =
          "\r\n Processing Completed At " + StampText(c.date, c.time) + "\r\n\r\n";
      if (!report.ends_with(footer)) {
        fail("a complete run without the completion line at the end of the report");
      }
    }
  }
  if (clean != nullptr) {
    if (!IsPrefix(run.report, clean->report)) {
      fail("the report of the stopped run is not a prefix of the complete one");
    }
    if (code == 0 && run.report != clean->report) {
      fail("a run that ended normally despite its fault wrote another report");
    }
    if (screen_faulted && (code != clean->outcome.exit_code || run.report != clean->report)) {
      fail("a failed screen write changed the exit code or the report");
    }
  }
  return problems;
}

// Runs `input` and checks it, with a fault-free run to compare against when
// it injects a fault. Empty when every check holds.
// The same case with --json: the same screen and exit code, a strict JSON
// document (closed with "stopped" after a stop), and on a complete run the
// same value on every labelled line as the text report.
// `unknown_places`, when given, gets the places of the complete document's
// unknown values, for the board check to agree with.
inline std::string CheckJsonOutcome(
    const FuzzOutcome& text_run, const FuzzOutcome& json_run,
    std::optional<std::vector<std::string>>* unknown_places = nullptr) {
  std::string problems;
  const auto fail = [&](const std::string& what) { problems += "JSON run: " + what + "\n"; };
  if (json_run.outcome.exit_code != text_run.outcome.exit_code) {
    fail("exit code " + std::to_string(json_run.outcome.exit_code) + " where the text run has " +
         std::to_string(text_run.outcome.exit_code));
  }
  if (json_run.screen != text_run.screen) {
    fail("other screen output than the text run's");
  }
  const bool same_frames = json_run.frames.size() == text_run.frames.size() &&
                           std::equal(json_run.frames.begin(), json_run.frames.end(),
                                      text_run.frames.begin(), detail::SameCells);
  if (!same_frames) {
    fail("other panel frames than the text run's");
  }
  if (!json_run.report_created || json_run.report.empty()) {
    if (text_run.report_created && !text_run.report.empty()) {
      fail("no report where the text run wrote one");
    }
    return problems;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(json_run.report.data()),
                               json_run.report.size());
  // Kept from run to run: a report's document is a few hundred kilobytes
  // in one piece, an allocation the sanitizer would map fresh for every
  // run. Once it is large enough, a run allocates no more than it frees,
  // which spares the fuzzer a leak check.
  static JsonDocument document;
  const struct Release {
    ~Release() { document.ReleaseDecoded(); }
  } release;
  StrictJsonReader reader(bytes);
  if (!reader.Read(document)) {
    fail("not strict JSON: " + reader.error());
    return problems;
  }
  KeepJsonDocument(bytes);
  if (!bytes.ends_with("}\n") || bytes.ends_with("\n\n")) {
    fail("does not end in one line feed");
  }
  const Json* completed = document.Find("completed");
  const Json* stopped = document.Find("stopped");
  const Json* version = document.Find("format_version");
  const Json* exit_code = document.Find("exit_code");
  if (version == nullptr || version->text != "3" || document.Find("board") == nullptr) {
    fail("no format_version 3 or no board");
  }
  if (exit_code == nullptr || exit_code->text != std::to_string(text_run.outcome.exit_code)) {
    fail("the document's exit_code is not the run's");
  }
  if (text_run.outcome.exit_code == 0) {
    if (completed == nullptr || completed->type != Json::Type::String || stopped == nullptr ||
        stopped->type != Json::Type::Null) {
      fail("a complete run without its completion time");
    }
    // A stored CR LF splits a text report line; such a report is not compared.
    if (unknown_places != nullptr) {
      *unknown_places = UnknownPlaces(document.root());
    }
    const std::string_view text(reinterpret_cast<const char*>(text_run.report.data()),
                                text_run.report.size());
    if (bytes.find("\u266A\u25D9") == std::string_view::npos) {
      const std::string differences = CompareLabelledSections(text, document.root());
      if (!differences.empty()) {
        fail("disagrees with the text report:\n" + differences);
      }
    }
  } else {
    const Json* reason = stopped != nullptr ? stopped->Find("reason") : nullptr;
    if (reason == nullptr || reason->type != Json::Type::String || reason->text.empty() ||
        completed == nullptr || completed->type != Json::Type::Null) {
      fail("a stopped run without its stop");
    }
  }
  return problems;
}

// The board check of the case: no report, one JSON line with as many
// findings as the run counted, and, where the case's JSON report is
// complete (its `unknown_places`), an unknown value of the report exactly
// where the check lists a byte with no word or an index outside its table.
// A check shows no panels.
inline std::string CheckFindingsOutcome(
    const FuzzCase& c, const std::optional<std::vector<std::string>>& unknown_places) {
  std::string problems;
  const auto fail = [&](const std::string& what) { problems += "check run: " + what + "\n"; };
  std::string line;
  const FuzzOutcome check = RunCase(c, ReportFormat::Json, nullptr, nullptr, &line);
  if (check.report_created) {
    fail("a report was created");
  }
  std::vector<CheckedFinding> findings;
  bool stopped = false;
  if (!line.ends_with("\n") || line.find('\n') != line.size() - 1 ||
      !ReadFindings(line, findings, stopped)) {
    fail("not one JSON line of findings: " + line);
    return problems;
  }
  if (findings.size() != check.outcome.findings) {
    fail("the line holds " + std::to_string(findings.size()) + " findings, the run counted " +
         std::to_string(check.outcome.findings));
  }
  if (!unknown_places) {
    return problems;
  }
  if (stopped) {
    fail("stopped where the report is complete");
  }
  if (*unknown_places != UnknownFindingPlaces(findings)) {
    fail("the report's unknown values and the check's findings differ");
  }
  return problems;
}

inline std::string RunAndCheck(std::span<const std::uint8_t> input) {
  const FuzzCase c = DecodeCase(input);
  const FuzzOutcome run = RunCase(c);
  if (!c.fault) {
    const FuzzOutcome json_run = RunCase(c, ReportFormat::Json, nullptr, &run);
    std::optional<std::vector<std::string>> unknown_places;
    std::string problems = CheckOutcome(c, run) + CheckJsonOutcome(run, json_run, &unknown_places);
    return problems + CheckFindingsOutcome(c, unknown_places);
  }
  FuzzCase fault_free = c;
  fault_free.fault.reset();
  const FuzzOutcome clean = RunCase(fault_free, ReportFormat::Text, nullptr, &run);
  std::string problems = CheckOutcome(fault_free, clean);
  problems += CheckOutcome(c, run, &clean);
  problems += CheckFindingsOutcome(c, std::nullopt);
  return problems;
}

}  // namespace quillmark::fuzzing
