// The real quillmark.exe on real files, for what only Windows has: files
// that another program holds without sharing, drive-letter paths with
// either separator, file names from the wide command line, and the stop
// line on standard error in the system's words.
#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "archive_bytes.h"
#include "board_run.h"
#include "boards/board_builder.h"
#include "driver/command_line.h"
#include "platform/windows/windows_files.h"
#include "program_runner.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using testing::ProgramResult;
using testing::QuillmarkBinary;
using testing::ReadFileText;
using testing::RunProgram;

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

// The text without its time-stamp lines, which differ from run to run.
std::string WithoutStamps(const std::string& text) {
  std::string kept;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
    const std::string_view line = std::string_view(text).substr(at, end - at);
    if (line.find("Processing Started At ") == std::string_view::npos) {
      kept += line;
    }
    at = end;
  }
  return kept;
}

// Held open by another program that shares it with no one.
class LockedFile {
 public:
  explicit LockedFile(const fs::path& path)
      : handle_(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~LockedFile() { CloseHandle(handle_); }
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;
  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// A junction at `link` to the directory `target`, removed with the object.
// Where the system makes none (wine answers ERROR_NOT_SUPPORTED), a
// directory link made from the host's side, which wine shows as a reparse
// point; made() says whether either is there.
class DirectoryJunction {
 public:
  DirectoryJunction(const fs::path& link, const fs::path& target) : link_(link) {
    made_ = MakeJunction(target) || MakeHostLink(target);
    made_ = made_ && (GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  }
  ~DirectoryJunction() {
    if (!RemoveDirectoryW(link_.c_str()) && by_host_) {
      RunHost(L"rm " + Quoted(link_.filename().wstring()));
      // Gone before the test's folder is removed, which would follow it.
      for (int wait = 0; wait < 100 && Exists(); ++wait) {
        Sleep(50);
      }
    }
  }
  DirectoryJunction(const DirectoryJunction&) = delete;
  DirectoryJunction& operator=(const DirectoryJunction&) = delete;
  bool made() const { return made_; }

 private:
  // The reparse data of a mount point: its target as the system names it
  // ("\??\C:\...") and as it is shown.
  bool MakeJunction(const fs::path& target) {
    if (!CreateDirectoryW(link_.c_str(), nullptr)) {
      return false;
    }
    const std::wstring shown = fs::absolute(target).wstring();
    const std::wstring system = L"\\??\\" + shown;
    struct {
      DWORD tag;
      WORD data_length;
      WORD reserved;
      WORD substitute_offset, substitute_length, print_offset, print_length;
      WCHAR names[1024];
    } data{};
    data.tag = IO_REPARSE_TAG_MOUNT_POINT;
    const WORD system_bytes = static_cast<WORD>(system.size() * sizeof(WCHAR));
    const WORD shown_bytes = static_cast<WORD>(shown.size() * sizeof(WCHAR));
    std::copy(system.begin(), system.end(), data.names);
    std::copy(shown.begin(), shown.end(), data.names + system.size() + 1);
    data.substitute_length = system_bytes;
    data.print_offset = static_cast<WORD>(system_bytes + sizeof(WCHAR));
    data.print_length = shown_bytes;
    data.data_length = static_cast<WORD>(8 + system_bytes + shown_bytes + 2 * sizeof(WCHAR));
    const HANDLE handle =
        CreateFileW(link_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    DWORD returned = 0;
    const bool made = handle != INVALID_HANDLE_VALUE &&
                      DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, &data, data.data_length + 8,
                                      nullptr, 0, &returned, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      CloseHandle(handle);
    }
    if (!made) {
      RemoveDirectoryW(link_.c_str());
    }
    return made;
  }
  bool MakeHostLink(const fs::path& target) {
    by_host_ = true;
    std::wstring relative =
        fs::relative(fs::absolute(target), fs::absolute(link_).parent_path()).wstring();
    std::replace(relative.begin(), relative.end(), L'\\', L'/');
    RunHost(L"ln -s " + Quoted(relative) + L" " + Quoted(link_.filename().wstring()));
    // Wine may hand back the host program's process before it has run.
    for (int wait = 0; wait < 100 && !Exists(); ++wait) {
      Sleep(50);
    }
    return Exists();
  }
  bool Exists() const { return GetFileAttributesW(link_.c_str()) != INVALID_FILE_ATTRIBUTES; }
  static std::wstring Quoted(const std::wstring& word) { return L"\"" + word + L"\""; }
  // A program of the host system under wine (its root is drive Z:), run in
  // the link's directory.
  void RunHost(const std::wstring& command) {
    const std::wstring program = L"Z:\\bin\\" + command.substr(0, command.find(L' '));
    if (GetFileAttributesW(program.c_str()) == INVALID_FILE_ATTRIBUTES) {
      return;
    }
    std::wstring line = command;
    const std::wstring directory = fs::absolute(link_).parent_path().wstring();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       directory.c_str(), &startup, &process)) {
      WaitForSingleObject(process.hProcess, 20000);
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    }
  }

  fs::path link_;
  bool made_ = false;
  bool by_host_ = false;
};

TEST(WindowsEndToEnd, AFileHeldWithoutSharingStopsAsAMissingOneDoes) {
  struct Case {
    const char* file;
    int exit_code;
  } const cases[] = {
      {"CONFIG.RA", 3}, {"MESSAGES.RA", 7}, {"FILES.RA", 6}, {"PROTOCOL.RA", 5}, {"EVENTS.RA", 5},
  };
  testing::BoardRun run;
  for (const Case& c : cases) {
    run.Write(board::SampleBoard());
    ProgramResult locked_result;
    std::string locked_report;
    {
      const LockedFile lock(run.BoardFile(c.file));
      ASSERT_TRUE(lock.held()) << c.file;
      locked_result = run.Run();
      locked_report = run.report();
    }
    fs::remove(run.BoardFile(c.file));
    const ProgramResult missing_result = run.Run();
    EXPECT_EQ(locked_result.exit_code, c.exit_code) << c.file;
    EXPECT_EQ(missing_result.exit_code, c.exit_code) << c.file;
    EXPECT_EQ(WithoutStamps(locked_result.output), WithoutStamps(missing_result.output)) << c.file;
    EXPECT_EQ(WithoutStamps(locked_report), WithoutStamps(run.report())) << c.file;
  }
}

TEST(WindowsEndToEnd, DriveLetterPathsWorkWithEitherSeparator) {
  testing::BoardRun run;
  const std::string& complete = run.RunOk(board::SampleBoard());
  const std::string expected = testing::WithoutFooter(complete);
  std::string forward = Utf8(run.BoardDir());
  for (char& c : forward) {
    c = c == '\\' ? '/' : c;
  }
  ASSERT_EQ(forward[1], ':');
  const ProgramResult result =
      RunProgram(QuillmarkBinary(), {}, {"RA=" + forward}, run.WorkDir(), 20);
  EXPECT_EQ(result.exit_code, 0) << result.output;
  std::string with_forward = expected;
  const std::string backslashed = Utf8(run.BoardDir());
  for (std::size_t at = with_forward.find(backslashed); at != std::string::npos;
       at = with_forward.find(backslashed, at + 1)) {
    with_forward.replace(at, backslashed.size(), forward);
  }
  EXPECT_EQ(testing::WithoutFooter(ReadFileText(run.WorkDir() / "RACONFIG.TXT")), with_forward);
}

TEST(WindowsEndToEnd, VariableNamesIgnoreCaseAsWindowsSetsThem) {
  testing::BoardRun run;
  run.Write(board::SampleBoard());
  const ProgramResult result =
      RunProgram(QuillmarkBinary(), {}, {"ra=" + Utf8(run.BoardDir())}, run.WorkDir(), 20);
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_NE(ReadFileText(run.WorkDir() / "RACONFIG.TXT")
                .find("RA Environment Variable : " + Utf8(run.BoardDir())),
            std::string::npos);
}

TEST(WindowsEndToEnd, EnvironmentIsShownInCodePage437WithQuestionMarksForTheRest) {
  testing::BoardRun run;
  run.Write(board::SampleBoard());
  const ProgramResult result = RunProgram(
      QuillmarkBinary(), {},
      {"RA=" + Utf8(run.BoardDir()), "CITY=caf\xC3\xA9 \xE2\x96\x92", "GREEK=\xCE\xBB\xCE\xA9",
       "EURO=\xE2\x82\xAC"
       "5"},
      run.WorkDir(), 20);
  ASSERT_EQ(result.exit_code, 0) << result.output;
  const std::string report = ReadFileText(run.WorkDir() / "RACONFIG.TXT");
  // e-acute, the light shade and omega have code page 437 bytes; lambda and
  // the euro sign do not.
  for (const char* line :
       {"\r\n CITY=caf\x82 \xB1\r\n", "\r\n GREEK=?\xEA\r\n", "\r\n EURO=?5\r\n"}) {
    EXPECT_NE(report.find(line), std::string::npos) << line;
  }
}

TEST(WindowsEndToEnd, AReportNameOutsideTheAnsiCodePageIsKept) {
  testing::BoardRun run;
  run.Write(board::SampleBoard());
  const std::string name = "RAPPORT-\xE2\x96\x92\xCE\xA9.TXT";  // a shade and an omega
  const ProgramResult result = RunProgram(QuillmarkBinary(), {"--output", name},
                                          {"RA=" + Utf8(run.BoardDir())}, run.WorkDir(), 20);
  EXPECT_EQ(result.exit_code, 0) << result.output << result.errors;
  EXPECT_TRUE(fs::exists(run.WorkDir() / fs::path(u8"RAPPORT-\u2592\u03A9.TXT")));
}

// After a stop one line on standard error names the file and the reason,
// the system's reason in its own words; a complete run leaves it empty.
TEST(WindowsEndToEnd, AStopNamesTheFileAndTheReasonOnStandardError) {
  testing::BoardRun run;
  // The names as the board holds them; the program asks for "Config.Ra".
  const std::string config = Utf8(run.BoardFile("CONFIG.RA"));
  const std::string files = Utf8(run.BoardFile("FILES.RA"));
  const fs::path report = run.WorkDir() / "RACONFIG.TXT";
  const auto in_words = [](DWORD code) { return WindowsErrorText(code); };
  struct Case {
    const char* what;
    std::function<void()> prepare;
    int exit_code;
    std::string errors;
  } const cases[] = {
      {"a complete run", [] {}, 0, ""},
      // A missing file is named as the report names it.
      {"CONFIG.RA missing", [&] { fs::remove(config); }, 3,
       "quillmark: " + Utf8(run.BoardFile("CONFIG.RA")) + ": " + in_words(ERROR_FILE_NOT_FOUND) +
           "\n"},
      {"CONFIG.RA one byte short", [&] { fs::resize_file(config, 3185); }, 100,
       "quillmark: " + config + ": file is shorter than its records (3185 of 3186 bytes)\n"},
      {"CONFIG.RA empty", [&] { fs::resize_file(config, 0); }, 100,
       "quillmark: " + config + ": file is shorter than its records (0 of 3186 bytes)\n"},
      {"FILES.RA a directory",
       [&] {
         fs::remove(files);
         fs::create_directory(files);
       },
       6, "quillmark: " + files + ": " + in_words(ERROR_ACCESS_DENIED) + "\n"},
      {"the report a directory", [&] { fs::create_directory(report); }, 1,
       "quillmark: RACONFIG.TXT: " + in_words(ERROR_ACCESS_DENIED) + "\n"},
      {"the report read-only",
       [&] {
         board::WriteFileBytes(report, std::vector<std::uint8_t>{'o', 'l', 'd'});
         fs::permissions(report, fs::perms::owner_write, fs::perm_options::remove);
       },
       1, "quillmark: RACONFIG.TXT: " + in_words(ERROR_ACCESS_DENIED) + "\n"},
  };
  ASSERT_FALSE(in_words(ERROR_FILE_NOT_FOUND).empty());
  ASSERT_FALSE(in_words(ERROR_FILE_NOT_FOUND).ends_with("."));
  for (const Case& c : cases) {
    run.Write(board::SampleBoard());
    if (fs::exists(report)) {
      fs::permissions(report, fs::perms::owner_write, fs::perm_options::add);
    }
    fs::remove_all(report);
    c.prepare();
    const ProgramResult result =
        RunProgram(QuillmarkBinary(), {}, {"RA=" + Utf8(run.BoardDir())}, run.WorkDir(), 20);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.what << "\n" << result.output;
    EXPECT_EQ(result.errors, c.errors) << c.what;
  }
  fs::permissions(report, fs::perms::owner_write, fs::perm_options::add);
}

// A board file that exists is named in the stop line and the JSON report's
// "path" as its folder spells it, whatever case the program asks for; one
// that does not exist in upper case.
TEST(WindowsEndToEnd, AFileIsNamedAsItIsSpelledOnDisk) {
  const board::FileNames mixed{"config.ra", "Messages.Ra", "fIlEs.rA", "protocol.RA", "Events.ra"};
  struct Case {
    const char* what;
    std::string file;  // as it is on disk, or missing
    std::function<void(const fs::path&)> spoil;
    int exit_code;
    std::string reason;
  } const cases[] = {
      {"CONFIG.RA short", mixed.config, [](const fs::path& f) { fs::resize_file(f, 3185); }, 100,
       "file is shorter than its records (3185 of 3186 bytes)"},
      {"FILES.RA a directory", mixed.files,
       [](const fs::path& f) {
         fs::remove(f);
         fs::create_directory(f);
       },
       6, WindowsErrorText(ERROR_ACCESS_DENIED)},
      {"EVENTS.RA short", mixed.events, [](const fs::path& f) { fs::resize_file(f, 1); }, 100,
       "file is shorter than its records (1 of 380 bytes)"},
      {"MESSAGES.RA missing", "MESSAGES.RA", [&](const fs::path&) {}, 7,
       WindowsErrorText(ERROR_FILE_NOT_FOUND)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::BoardRun run;
    run.Write(board::SampleBoard(), mixed);
    if (c.file == "MESSAGES.RA") {
      fs::remove(run.BoardFile(mixed.messages));
    }
    c.spoil(run.BoardFile(c.file));
    const std::string path = Utf8(run.BoardFile(c.file));
    const ProgramResult text =
        RunProgram(QuillmarkBinary(), {"-q"}, {"RA=" + Utf8(run.BoardDir())}, run.WorkDir(), 20);
    EXPECT_EQ(text.exit_code, c.exit_code);
    EXPECT_EQ(text.errors, "quillmark: " + path + ": " + c.reason + "\n");
    const ProgramResult json = RunProgram(QuillmarkBinary(), {"-q", "--json", "-o", "-"},
                                          {"RA=" + Utf8(run.BoardDir())}, run.WorkDir(), 20);
    EXPECT_EQ(json.exit_code, c.exit_code);
    std::string escaped;
    for (const char ch : path) {
      escaped += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
    }
    EXPECT_NE(json.output.find("\"path\":\"" + escaped + "\""), std::string::npos)
        << escaped << "\n"
        << json.output.substr(json.output.size() > 600 ? json.output.size() - 600 : 0);
    EXPECT_EQ(json.errors, text.errors);
  }
}

// Boards below --output-dir: the drive letter is the path's first part,
// and two spellings of one board (case, separators, "..") give one report.
TEST(WindowsEndToEnd, BoardsBelowAnOutputDirectoryStartWithTheirDrive) {
  testing::BoardRun run;
  run.Write(board::SampleBoard());
  const std::string board = Utf8(run.BoardDir());
  std::string other = board;
  std::replace(other.begin(), other.end(), '\\', '/');
  other += "/../board/";
  const ProgramResult result =
      RunProgram(QuillmarkBinary(), {"--output-dir", "out", board, other}, {}, run.WorkDir(), 60);
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  // The second spelling is not run again: the same board as the first.
  EXPECT_EQ(result.errors,
            "quillmark: 2 boards: 1 complete, 0 complete with gaps, 0 stopped, 1 same board\n");
  const fs::path absolute = fs::canonical(run.BoardDir());
  const std::string drive = Utf8(absolute.root_name()).substr(0, 1);
  const fs::path report = run.WorkDir() / "out" / drive / absolute.relative_path() / "RACONFIG.TXT";
  EXPECT_TRUE(fs::exists(report)) << Utf8(report);
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(run.WorkDir() / "out")) {
    files += entry.is_regular_file() && entry.path().filename() != "quillmark-index.jsonl" ? 1 : 0;
  }
  EXPECT_EQ(files, 1u);
}

// Boards found by walking a tree: nested boards, a board inside a board,
// names with a space and outside ASCII, a depth well within the path
// limit; in byte order of their paths, with "\" between the names.
TEST(WindowsEndToEnd, BoardsFoundByWalkingATree) {
  testing::BoardRun run;
  const fs::path tree = run.WorkDir() / "tree";
  fs::path deep = tree / "deep";
  std::string deep_json = R"(tree\\deep)";
  for (int level = 0; level < 30; ++level) {
    deep /= "d";
    deep_json += R"(\\d)";
  }
  for (const fs::path& board :
       {tree / "a b", tree / "a b" / "inner", tree / fs::path(u8"caf\u00e9"), deep}) {
    board::SampleBoard().WriteTo(board);
  }
  fs::create_directories(tree / "empty");
  const ProgramResult result =
      RunProgram(QuillmarkBinary(), {"-r", "--output-dir", "out", "tree"}, {}, run.WorkDir(), 120);
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  // Each line's board_path, as the JSON text has it.
  std::vector<std::string> found;
  const std::string index = ReadFileText(run.WorkDir() / "out" / "quillmark-index.jsonl");
  const std::string key = "{\"board_path\":\"";
  for (std::size_t at = 0; (at = index.find(key, at)) != std::string::npos;) {
    at += key.size();
    found.push_back(index.substr(at, index.find('"', at) - at));
  }
  EXPECT_EQ(found, (std::vector<std::string>{R"(tree\\a b)", R"(tree\\a b\\inner)",
                                             "tree\\\\caf\xC3\xA9", deep_json}))
      << index;
  std::size_t reports = 0;
  for (const auto& entry : fs::recursive_directory_iterator(run.WorkDir() / "out")) {
    reports += entry.path().filename() == "RACONFIG.TXT" ? 1 : 0;
  }
  EXPECT_EQ(reports, 4u);
}

// The board check sees a record file's stored size on Windows too: the bytes
// past its records are a finding, as on Linux.
TEST(WindowsEndToEnd, TheCheckFindsARecordFileLongerThanItsRecords) {
  testing::BoardRun run;
  run.Write(board::SampleBoard());
  fs::resize_file(run.BoardDir() / "PROTOCOL.RA", 8257);
  const ProgramResult result =
      RunProgram(QuillmarkBinary(), {"--check", Utf8(run.BoardDir())}, {}, run.WorkDir(), 20);
  EXPECT_EQ(result.exit_code, 1) << result.errors;
  EXPECT_EQ(result.output, Utf8(run.BoardDir()) +
                               ": PROTOCOL.RA: 8257 bytes, not 8250: the 7 bytes after its "
                               "records are not read\n");
  EXPECT_EQ(result.errors, "");
}

// Windows habits on the real program: "/?", "/h", "/help" give the
// Windows help and "/V", "/version" the version, touching no file (an old
// report stays byte for byte); a board word with cmd's trailing quote names
// the folder without it.
TEST(WindowsEndToEnd, WindowsSwitchesAndCmdsTrailingQuote) {
  testing::BoardRun run;
  run.Write(board::SampleBoard());
  const fs::path old_report = run.WorkDir() / "RACONFIG.TXT";
  const std::string usage(UsageText(CommandLineStyle::Windows));
  const std::string version = VersionText();
  const struct {
    std::vector<std::string> args;
    std::string output;
  } cases[] = {
      {{"/?"}, usage},   {{"/h"}, usage},         {{"/help"}, usage},    {{"/HELP"}, usage},
      {{"/V"}, version}, {{"/version"}, version}, {{"/V", "/h"}, usage}, {{"-q", "/V"}, version},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    board::WriteFileBytes(old_report, std::vector<std::uint8_t>{'o', 'l', 'd'});
    const ProgramResult result =
        RunProgram(QuillmarkBinary(), c.args, {"RA=" + Utf8(run.BoardDir())}, run.WorkDir(), 20);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(ReadFileText(old_report), "old");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(run.WorkDir())) {
      ++entries;
    }
    EXPECT_EQ(entries, 1u);
  }
  fs::remove(old_report);
  // "C:\...\My Board\" in cmd arrives as C:\...\My Board".
  const fs::path spaced = run.WorkDir() / "My Board";
  board::SampleBoard().WriteTo(spaced);
  const ProgramResult result = RunProgram(
      QuillmarkBinary(), {"-q", "--output-dir", "out", Utf8(spaced) + "\""}, {}, run.WorkDir(), 20);
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  const fs::path absolute = fs::canonical(spaced);
  const fs::path report = run.WorkDir() / "out" / Utf8(absolute.root_name()).substr(0, 1) /
                          absolute.relative_path() / "RACONFIG.TXT";
  EXPECT_TRUE(fs::exists(report)) << Utf8(report);
}

// The resource `id` of type `type` in `image`, as bytes.
std::string ResourceBytes(HMODULE image, int type, int id) {
  const HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type));
  if (found == nullptr) {
    return {};
  }
  const char* bytes = static_cast<const char*>(LockResource(LoadResource(image, found)));
  return std::string(bytes, SizeofResource(image, found));
}

// The string value of `key` in a version resource, read as Explorer reads
// it (the value follows the key's NUL, on a 4-byte boundary); "(none)".
std::string VersionString(const std::string& resource, const std::wstring& key) {
  const std::string wanted(reinterpret_cast<const char*>(key.c_str()), (key.size() + 1) * 2);
  std::size_t at = resource.find(wanted);
  if (at == std::string::npos || at % 2 != 0) {
    return "(none)";
  }
  at = (at + wanted.size() + 3) / 4 * 4;
  std::wstring value;
  for (; at + 1 < resource.size(); at += 2) {
    const wchar_t c = static_cast<wchar_t>(static_cast<unsigned char>(resource[at]) |
                                           static_cast<unsigned char>(resource[at + 1]) << 8);
    if (c == L'\0') {
      break;
    }
    value += c;
  }
  return Utf8(fs::path(value));
}

// Explorer's Details: product, version and copyright; and the manifest
// that makes long paths work where Windows allows them, leaving the code
// page as the system has it.
TEST(WindowsEndToEnd, TheProgramCarriesItsVersionAndManifest) {
  const std::wstring program = QuillmarkBinary().wstring();
  const HMODULE image = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(image, nullptr);
  const std::string version = ResourceBytes(image, 16, 1);
  const std::string manifest = ResourceBytes(image, 24, 1);
  FreeLibrary(image);
  ASSERT_FALSE(version.empty()) << "no version resource";
  EXPECT_EQ(VersionString(version, L"ProductName"), "Quillmark");
  EXPECT_EQ(VersionString(version, L"ProductVersion"), "1.00");
  EXPECT_EQ(VersionString(version, L"FileVersion"), "1.00");
  EXPECT_EQ(VersionString(version, L"LegalCopyright"), "Copyright (C) 2026 The Quillmark authors");
  EXPECT_EQ(VersionString(version, L"OriginalFilename"), "quillmark.exe");
  // The same words as --version.
  EXPECT_NE(VersionText().find("\n" + VersionString(version, L"LegalCopyright") + "\n"),
            std::string::npos);
  // The numbers: 1.0.0.0 for the file and the product.
  const std::size_t fixed = version.find("\xBD\x04\xEF\xFE");
  ASSERT_NE(fixed, std::string::npos);
  VS_FIXEDFILEINFO numbers{};
  ASSERT_GE(version.size(), fixed + sizeof numbers);
  std::memcpy(&numbers, version.data() + fixed, sizeof numbers);
  EXPECT_EQ(numbers.dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(numbers.dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(numbers.dwFileType, static_cast<DWORD>(VFT_APP));

  ASSERT_FALSE(manifest.empty()) << "no manifest";
  EXPECT_NE(manifest.find("<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/"
                          "WindowsSettings\">true</longPathAware>"),
            std::string::npos)
      << manifest;
  EXPECT_EQ(manifest.find("activeCodePage"), std::string::npos) << manifest;
}

// A report whose path is longer than 260 characters is written where the
// system allows it, and the report is never left hidden, new or replacing
// an old one; no temporary file stays.
TEST(WindowsEndToEnd, TheReportIsSeenAndLongPathsWork) {
  testing::BoardRun run;
  run.Write(board::SampleBoard());
  fs::path deep = run.WorkDir();
  while (deep.wstring().size() < 300) {
    deep /= std::wstring(40, L'd');
  }
  std::error_code made;
  fs::create_directories(L"\\\\?\\" + deep.wstring(), made);
  struct Case {
    const char* what;
    fs::path report;
    bool old_one;
  } const cases[] = {
      {"a new report", run.WorkDir() / "RACONFIG.TXT", false},
      {"over an old one", run.WorkDir() / "RACONFIG.TXT", true},
      {"past 260 characters", deep / "RACONFIG.TXT", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.report.wstring().size() > MAX_PATH && made) {
      GTEST_SKIP() << "this system makes no folders past 260 characters";
    }
    if (c.old_one) {
      board::WriteFileBytes(c.report, std::vector<std::uint8_t>{'o', 'l', 'd'});
    }
    const ProgramResult result = RunProgram(QuillmarkBinary(), {"-q", "-o", Utf8(c.report)},
                                            {"RA=" + Utf8(run.BoardDir())}, run.WorkDir(), 20);
    EXPECT_EQ(result.exit_code, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    const DWORD attributes = GetFileAttributesW((L"\\\\?\\" + c.report.wstring()).c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
    // Listed by the system itself: the library's listing of a folder past
    // 260 characters is not to be trusted.
    std::set<std::string> entries;
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = L"\\\\?\\" + c.report.parent_path().wstring() + L"\\*";
    if (const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
        search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
          entries.insert(Utf8(fs::path(name)));
        }
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
    std::set<std::string> expected = {"RACONFIG.TXT"};
    if (c.report.parent_path() == run.WorkDir()) {
      expected.insert(std::string(40, 'd'));
    }
    EXPECT_EQ(entries, expected) << "a file left";
  }
}

// How many reports lie below `directory`, at any depth.
std::size_t ReportsBelow(const fs::path& directory) {
  std::size_t reports = 0;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    reports += entry.path().filename() == "RACONFIG.TXT" ? 1 : 0;
  }
  return reports;
}

// A board named in the system's own namespace ("\\\\?\\C:\\...",
// "\\\\.\\C:\\...") has its report where the plain form has it.
TEST(WindowsEndToEnd, NamespacePathsMapAsTheirPlainForms) {
  testing::BoardRun run;
  run.Write(board::SampleBoard());
  const fs::path absolute = fs::canonical(run.BoardDir());
  const std::string plain = Utf8(absolute);
  const std::string drive = Utf8(absolute.root_name()).substr(0, 1);
  const fs::path expected =
      run.WorkDir() / "out" / drive / absolute.relative_path() / "RACONFIG.TXT";
  for (const std::string& spelling : {plain, "\\\\?\\" + plain, "\\\\.\\" + plain}) {
    SCOPED_TRACE(spelling);
    fs::remove_all(run.WorkDir() / "out");
    const ProgramResult result = RunProgram(
        QuillmarkBinary(), {"-q", "--output-dir", "out", spelling}, {}, run.WorkDir(), 20);
    EXPECT_EQ(result.exit_code, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    EXPECT_TRUE(fs::exists(expected)) << Utf8(expected);
    EXPECT_EQ(ReportsBelow(run.WorkDir() / "out"), 1u);
  }
  // Boards that are not there (a share that cannot be reached, a folder
  // that does not exist) name no folder: no report, and one stop line that
  // names the board as given, with the system's reason.
  for (const char* board :
       {R"(\\?\UNC\server\bbs\RA)", R"(\\.\UNC\server\bbs\RA)", R"(\\?\unc\server\bbs\RA\..\BBS)",
        R"(\\server\bbs\RA)", R"(\\?\C:\no-such-folder\RA)"}) {
    SCOPED_TRACE(board);
    fs::remove_all(run.WorkDir() / "out");
    const ProgramResult result =
        RunProgram(QuillmarkBinary(), {"-q", "--output-dir", "out", board}, {}, run.WorkDir(), 20);
    EXPECT_EQ(result.exit_code, 3) << result.errors;
    const std::string prefix = "quillmark: " + std::string(board) + ": ";
    EXPECT_TRUE(result.errors.starts_with(prefix) && result.errors.size() > prefix.size() + 1 &&
                result.errors.find('\n') == result.errors.size() - 1)
        << result.errors;
    EXPECT_EQ(ReportsBelow(run.WorkDir() / "out"), 0u);
  }
}

// A walk enters no reparse point: a junction below the word to a board
// elsewhere and one back up to the word (a loop) are passed by, while a
// word that is itself a junction is followed.
TEST(WindowsEndToEnd, AWalkEntersNoJunction) {
  testing::BoardRun run;
  const fs::path tree = run.WorkDir() / "tree";
  board::SampleBoard().WriteTo(tree / "a");
  board::SampleBoard().WriteTo(run.WorkDir() / "elsewhere" / "b");
  const DirectoryJunction to_board(tree / "j", run.WorkDir() / "elsewhere");
  const DirectoryJunction loop(tree / "a" / "up", tree);
  const DirectoryJunction word(run.WorkDir() / "w", run.WorkDir() / "elsewhere");
  if (!to_board.made() || !loop.made() || !word.made()) {
    GTEST_SKIP() << "no junction can be made here";
  }
  const ProgramResult result = RunProgram(
      QuillmarkBinary(), {"-r", "--output-dir", "out", "tree", "w"}, {}, run.WorkDir(), 120);
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  std::vector<std::string> found;
  const std::string index = ReadFileText(run.WorkDir() / "out" / "quillmark-index.jsonl");
  const std::string key = "{\"board_path\":\"";
  for (std::size_t at = 0; (at = index.find(key, at)) != std::string::npos;) {
    at += key.size();
    found.push_back(index.substr(at, index.find('"', at) - at));
  }
  EXPECT_EQ(found, (std::vector<std::string>{R"(tree\\a)", R"(w\\b)"})) << index;
}

// The Windows rows of the shared-places table: a device name takes the
// report directly, the stop line's path uses "\\" throughout and its reason
// is the system's own, a read-only board's folder is removed after the test.
TEST(WindowsEndToEnd, SafeInSharedPlaces) {
  testing::BoardRun run;
  run.Write(board::SampleBoard());
  const std::string board_dir = Utf8(run.BoardDir());
  // CON and CONOUT$ need a console: the console tests run them in one.
  for (const char* device : {"NUL", "nul", "NUL.txt", "nul.TXT", "sub\\NUL", "Sub/Nul.Log",
                             "NUL:", "nul:", "sub\\NUL:"}) {
    SCOPED_TRACE(device);
    const ProgramResult result =
        RunProgram(QuillmarkBinary(), {"-o", device}, {"RA=" + board_dir}, run.WorkDir(), 20);
    EXPECT_EQ(result.exit_code, 0) << result.output << result.errors;
    EXPECT_EQ(result.errors, "");
    EXPECT_TRUE(fs::is_empty(run.WorkDir()));
  }
  for (const char* input : {"CONIN$", "conin$", "CONIN$:"}) {
    // The console's input takes no report: refused before the run.
    SCOPED_TRACE(input);
    const ProgramResult result =
        RunProgram(QuillmarkBinary(), {"-o", input}, {"RA=" + board_dir}, run.WorkDir(), 20);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors,
              "quillmark: " + std::string(input) + ": the console's input cannot take a report\n");
    EXPECT_TRUE(fs::is_empty(run.WorkDir()));
  }
  {
    // RA written with "/": the stop line's path is the system's own, all "\\".
    std::string forward = board_dir;
    std::replace(forward.begin(), forward.end(), '\\', '/');
    fs::remove(run.BoardFile("Config.Ra"));
    const ProgramResult result =
        RunProgram(QuillmarkBinary(), {}, {"RA=" + forward}, run.WorkDir(), 20);
    EXPECT_EQ(result.exit_code, 3);
    EXPECT_EQ(result.errors, "quillmark: " + board_dir +
                                 "\\CONFIG.RA: " + WindowsErrorText(ERROR_FILE_NOT_FOUND) + "\n");
    EXPECT_EQ(result.errors.find('/'), std::string::npos) << result.errors;
  }
  {
    // A folder holding read-only files goes with the test's temporary folder.
    fs::path kept;
    {
      testing::TempDir dir;
      kept = dir.path();
      board::SampleBoard().WriteTo(dir.path());
      for (const auto& entry : fs::directory_iterator(dir.path())) {
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::remove);
      }
      fs::permissions(dir.path(), fs::perms::owner_write, fs::perm_options::remove);
    }
    EXPECT_FALSE(fs::exists(kept));
  }
}

// Archives: a stored ZIP and an LHA file of the board, made by hand, are
// read as the board's directory is (but for the RA line); a bzip2 stream
// has one stop line, as this build reads none. A build without libarchive
// reads no archive and says so.
TEST(WindowsEndToEnd, ArchivesAreReadOrRefusedInOneLine) {
  testing::BoardRun run;
  run.Write(board::SampleBoard());
  std::vector<testing::ArchiveFile> zip_files;
  std::vector<testing::ArchiveFile> lha_files;
  for (const char* file : {"CONFIG.RA", "MESSAGES.RA", "FILES.RA", "PROTOCOL.RA", "EVENTS.RA"}) {
    const std::vector<std::uint8_t> bytes = testing::ReadFileBytes(run.BoardDir() / file);
    zip_files.emplace_back(std::string("RA/") + file, bytes);
    lha_files.emplace_back(std::string("RA\\") + file, bytes);
  }
  const fs::path zip = run.WorkDir() / "board.zip";
  const fs::path lha = run.WorkDir() / "board.lzh";
  const fs::path bzip2 = run.WorkDir() / "board.tbz";
  board::WriteFileBytes(zip, testing::StoredZipArchive(zip_files));
  board::WriteFileBytes(lha, testing::LhaArchive(lha_files));
  board::WriteFileBytes(bzip2, std::vector<std::uint8_t>{'B', 'Z', 'h', '9', '1', 'A', 'Y', '&'});
  const auto report_without_ra_line = [&](const fs::path& report) {
    std::string text = WithoutStamps(ReadFileText(report));
    for (const std::string_view label :
         {"RA Environment Variable : ", "Processing Completed At "}) {
      if (const std::size_t at = text.find(label); at != std::string::npos) {
        text.erase(at, text.find("\r\n", at) - at);
      }
    }
    return text;
  };
  const ProgramResult reference = RunProgram(
      QuillmarkBinary(), {"-q", "-o", "dir.txt", Utf8(run.BoardDir())}, {}, run.WorkDir(), 20);
  ASSERT_EQ(reference.exit_code, 0) << reference.errors;
  const std::string expected = report_without_ra_line(run.WorkDir() / "dir.txt");
#if defined(QUILLMARK_READS_ARCHIVES)
  for (const fs::path& archive : {zip, lha}) {
    const ProgramResult result =
        RunProgram(QuillmarkBinary(), {"-q", "-o", "a.txt", Utf8(archive)}, {}, run.WorkDir(), 20);
    EXPECT_EQ(result.exit_code, 0) << Utf8(archive) << "\n" << result.errors;
    const std::string report = ReadFileText(run.WorkDir() / "a.txt");
    EXPECT_NE(report.find("RA Environment Variable : " + Utf8(archive) + "!/RA\r\n"),
              std::string::npos)
        << Utf8(archive);
    EXPECT_EQ(report_without_ra_line(run.WorkDir() / "a.txt"), expected) << Utf8(archive);
  }
  const ProgramResult refused =
      RunProgram(QuillmarkBinary(), {"-q", "-o", "-", Utf8(bzip2)}, {}, run.WorkDir(), 20);
  EXPECT_EQ(refused.exit_code, 3);
  EXPECT_EQ(refused.errors,
            "quillmark: " + Utf8(bzip2) +
                ": bzip2-compressed archives are not read by the Windows program\n");
#else
  const ProgramResult result =
      RunProgram(QuillmarkBinary(), {"--output-dir", "out", Utf8(zip)}, {}, run.WorkDir(), 20);
  EXPECT_EQ(result.exit_code, 3) << result.output;
  EXPECT_EQ(result.errors, "quillmark: " + Utf8(zip) +
                               ": this program reads no archives (built without libarchive)\n");
#endif
}

}  // namespace
}  // namespace quillmark
