// The panels on the in-memory text screen: whole-screen snapshots at the
// points that matter, the credit build-up, the DESQview line, breaks and
// memory failures during the panels, and the screen given back at the end.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "boards/board_builder.h"
#include "console/credit_texts.h"
#include "console/panel_console.h"
#include "driver/run_report.h"
#include "memory_host.h"
#include "recording_device.h"
#include "screen_snapshot.h"

namespace quillmark {
namespace {

using testing::DeviceRecord;
using testing::RecordingDevice;
using testing::Snapshot;

// The goldens start with a line end after R"( for legibility.
std::string Golden(std::string_view golden) { return std::string(golden.substr(1)); }

// A snapshot is 25 rows of text, a blank line, then 25 rows with one character per cell for its
// colour: 7 where the attribute is 0x07, A where it is 0x0A. The two covered panels have single
// frames, and the credit title has lost its own colour, so row 4 is E from end to end. The log
// interior is filled in colour 13 (D), although text written there next comes out in colour 11.
constexpr std::string_view kPanelsOpen = R"(
┌──────────────────────────────────────────────────────────────────────────────┐|
│                  ■ RemoteAccess 1.0x Quillmark - 1.00  ■                     │|
└──────────────────────────────────────────────────────────────────────────────┘|
     ┌────────────────────────── Quillmark 1.00 ──────────────────────────┐     |
     │                                                                    │     |
     │    ░▒▓─────────────────────────────────────────────────────▓▒░     │     |
     │    ▄▀▀▀▄  █   █  ▀█▀  █      █      █▄ ▄█  ▄▀▀▀▄  █▀▀▀▄  █  ▄▀     │     |
     │    █   █  █   █   █   █      █      █ ▀ █  █   █  █   █  █▄▀       │     |
     │    █ ▄ █  █   █   █   █      █      █   █  █▀▀▀█  █▀▀█▀  █▀▄       │     |
     │    █  ▀▄  █   █   █   █      █      █   █  █   █  █  ▀▄  █  ▀▄     │     |
     │     ▀▀ ▀   ▀▀▀   ▀▀▀  ▀▀▀▀▀  ▀▀▀▀▀  ▀   ▀  ▀   ▀  ▀   ▀  ▀   ▀     │     |
     │    ░▒▓─────────────────────────────────────────────────────▓▒░     │     |
     │                                                                    │     |
     │        Every setting of the board, written out to RACONFIG.TXT     │     |
     └────────────────────────────────────────────────────────────────────┘     |
                                                                                |
     ┌────────────────────────────────────────────────────────────────────┐     |
     │                                                                    │     |
     │                                                                    │     |
     │                                                                    │     |
     │                                                                    │     |
     │                                                                    │     |
     │                                                                    │     |
     └────────────────────────────────────────────────────────────────────┘     |
                                                                                |

AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA
ACCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCFFFFFFFFFFFFFFFFFFFFFA
AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA
77777EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDFFFFFE77777
77777EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE77777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
77777AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA77777
77777ADDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDA77777
77777ADDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDA77777
77777ADDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDA77777
77777ADDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDA77777
77777ADDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDA77777
77777ADDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDA77777
77777AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA77777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
)";

// Six lines written from the second interior row scroll the panel twice, so the opening empty line
// and the "Processing Started" line are gone and the empty progress line stands on row 18. The
// colours show what happened: rows 19 to 21 are B as far as their text and D after it, while rows
// 22 and 23 are B throughout, because a row that a scroll brings in is filled with the current
// attribute, 0x0B.
constexpr std::string_view kLogScrolled = R"(
┌──────────────────────────────────────────────────────────────────────────────┐|
│                  ■ RemoteAccess 1.0x Quillmark - 1.00  ■                     │|
└──────────────────────────────────────────────────────────────────────────────┘|
     ┌────────────────────────── Quillmark 1.00 ──────────────────────────┐     |
     │                                                                    │     |
     │    ░▒▓─────────────────────────────────────────────────────▓▒░     │     |
     │    ▄▀▀▀▄  █   █  ▀█▀  █      █      █▄ ▄█  ▄▀▀▀▄  █▀▀▀▄  █  ▄▀     │     |
     │    █   █  █   █   █   █      █      █ ▀ █  █   █  █   █  █▄▀       │     |
     │    █ ▄ █  █   █   █   █      █      █   █  █▀▀▀█  █▀▀█▀  █▀▄       │     |
     │    █  ▀▄  █   █   █   █      █      █   █  █   █  █  ▀▄  █  ▀▄     │     |
     │     ▀▀ ▀   ▀▀▀   ▀▀▀  ▀▀▀▀▀  ▀▀▀▀▀  ▀   ▀  ▀   ▀  ▀   ▀  ▀   ▀     │     |
     │    ░▒▓─────────────────────────────────────────────────────▓▒░     │     |
     │                                                                    │     |
     │        Every setting of the board, written out to RACONFIG.TXT     │     |
     └────────────────────────────────────────────────────────────────────┘     |
                                                                                |
     ┌────────────────────────────────────────────────────────────────────┐     |
     │                                                                    │     |
     │ ■ Checking Environment Variables                                   │     |
     │ ■ - RA Environment Variable Located                                │     |
     │ ■ Environment Variable Check Complete                              │     |
     │ ■ Processing CONFIG.RA                                             │     |
     │                                                                    │     |
     └────────────────────────────────────────────────────────────────────┘     |
                                                                                |

AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA
ACCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCFFFFFFFFFFFFFFFFFFFFFA
AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA
77777EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDFFFFFE77777
77777EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE77777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
77777AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA77777
77777ADDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDA77777
77777ABBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDA77777
77777ABBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDA77777
77777ABBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDA77777
77777ABBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBA77777
77777ABBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBA77777
77777AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA77777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
)";

// The stop message stands on the second interior row. All six interior rows are B here and not D
// as in the opening picture, since the clearing fills them with the current attribute 0x0B. The
// top 16 rows match the other two pictures.
constexpr std::string_view kAfterFatalStop = R"(
┌──────────────────────────────────────────────────────────────────────────────┐|
│                  ■ RemoteAccess 1.0x Quillmark - 1.00  ■                     │|
└──────────────────────────────────────────────────────────────────────────────┘|
     ┌────────────────────────── Quillmark 1.00 ──────────────────────────┐     |
     │                                                                    │     |
     │    ░▒▓─────────────────────────────────────────────────────▓▒░     │     |
     │    ▄▀▀▀▄  █   █  ▀█▀  █      █      █▄ ▄█  ▄▀▀▀▄  █▀▀▀▄  █  ▄▀     │     |
     │    █   █  █   █   █   █      █      █ ▀ █  █   █  █   █  █▄▀       │     |
     │    █ ▄ █  █   █   █   █      █      █   █  █▀▀▀█  █▀▀█▀  █▀▄       │     |
     │    █  ▀▄  █   █   █   █      █      █   █  █   █  █  ▀▄  █  ▀▄     │     |
     │     ▀▀ ▀   ▀▀▀   ▀▀▀  ▀▀▀▀▀  ▀▀▀▀▀  ▀   ▀  ▀   ▀  ▀   ▀  ▀   ▀     │     |
     │    ░▒▓─────────────────────────────────────────────────────▓▒░     │     |
     │                                                                    │     |
     │        Every setting of the board, written out to RACONFIG.TXT     │     |
     └────────────────────────────────────────────────────────────────────┘     |
                                                                                |
     ┌────────────────────────────────────────────────────────────────────┐     |
     │                                                                    │     |
     │ ■ ERROR - Failed To Locate File - Config.Ra                        │     |
     │                                                                    │     |
     │                                                                    │     |
     │                                                                    │     |
     │                                                                    │     |
     └────────────────────────────────────────────────────────────────────┘     |
                                                                                |

AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA
ACCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCFFFFFFFFFFFFFFFFFFFFFA
AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA
77777EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE77777
77777EDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDFFFFFE77777
77777EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE77777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
77777AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA77777
77777ABBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBA77777
77777ABBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBA77777
77777ABBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBA77777
77777ABBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBA77777
77777ABBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBA77777
77777ABBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBA77777
77777AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA77777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
)";

// The progress lines that make the log panel scroll once its six rows are
// full (the panel opens with an empty line).
constexpr std::string_view kProgressLines[] = {
    " Processing Started At 14:30:00 On 25 Jan 1994", "",
    " \xFE Checking Environment Variables",           " \xFE - RA Environment Variable Located",
    " \xFE Environment Variable Check Complete",      " \xFE Processing CONFIG.RA",
};

// One console on a recording device, with what the device saw kept beside it. The record is
// declared before the console because members are built in order and destroyed in reverse: the
// device is made from the record, and must be gone before the record is.
struct PanelRun {
  DeviceRecord record;
  std::unique_ptr<PanelConsole> console;

  // Without an argument the console starts on a blank screen, the same as TextScreen{}. A test
  // that cares about what was on the screen before the run passes its own console, with its cells
  // and cursor.
  explicit PanelRun(TextConsole initial = {})
      : console(std::make_unique<PanelConsole>(std::make_unique<RecordingDevice>(record),
                                               std::move(initial))) {}

  // What the run driver does first: set-up, colour 15, the three panels.
  void OpenPanels(const DesqviewInfo& desqview = {}) {
    // The tests that open panels by hand must follow the driver's order to be comparable with a
    // whole run. Colour 15 is set before the first panel opens, so it belongs to the state that
    // comes back once the panels are closed, and it also colours the credit lines. A default
    // DesqviewInfo means DESQview was not found, and the log panel then opens without that line.
    console->Start(desqview);
    console->SetTextColour(15);
    console->OpenTitlePanel();
    console->OpenCreditPanel();
    console->OpenLogPanel();
  }
  // The line end is written after the text, so a line put on the last row of the window scrolls it
  // at once and leaves the cursor on a blank last row.
  void Line(std::string_view text) {
    console->WriteText(text);
    console->WriteLineEnd();
  }
  // This refers to the live screen and is not a copy: a reference taken once shows the changes
  // made by later calls, which the test of closing panels one by one relies on.
  const TextScreen& screen() const { return console->text_console().screen(); }
};

// Sets the RA variable and puts the five board files in the directory it names, which is enough
// for a run to end with exit code 0. Tests that set the variable alone get the stop for the
// missing Config.Ra instead.
void AddBoard(testing::MemoryHost& host, board::Board& board) {
  host.SetEnvironment({"RA=C:\\BOARD"});
  host.AddFile("C:\\BOARD\\Config.Ra", board.config_bytes());
  host.AddFile("C:\\BOARD\\Messages.Ra", board.messages_bytes());
  host.AddFile("C:\\BOARD\\Files.Ra", board.files_bytes());
  host.AddFile("C:\\BOARD\\Protocol.Ra", board.protocols_bytes());
  host.AddFile("C:\\BOARD\\Events.Ra", board.events_bytes());
}

// The first `rows` rows of a snapshot's text and of its attributes.
std::string TopRows(const TextScreen& screen, int rows) {
  const std::string text = testing::ScreenText(screen);
  const std::string attributes = testing::ScreenAttributes(screen);
  std::string top;
  std::size_t text_at = 0;
  std::size_t attribute_at = 0;
  // Row ends have to be searched for. A box character takes three bytes in UTF-8 and a blank takes
  // one, so the text rows differ in length and no multiple of the column count finds them.
  for (int row = 0; row < rows; ++row) {
    text_at = text.find('\n', text_at) + 1;
    attribute_at = attributes.find('\n', attribute_at) + 1;
  }
  return text.substr(0, text_at) + attributes.substr(0, attribute_at);
}

TEST(PanelScreen, AfterTheThreePanelsOpen) {
  PanelRun run;
  run.OpenPanels();
  EXPECT_EQ(Snapshot(run.screen()), Golden(kPanelsOpen));
  // The log panel's interior is the current window, the cursor below the
  // empty first line, the text in light cyan on the starting background.
  const TextConsole& console = run.console->text_console();
  // The frame takes columns 6 and 75 and rows 17 and 24, which leaves 68 columns by 6 rows inside.
  // WhereX and WhereY count from the window's corner, so 1 and 2 here mean column 7, row 19 of the
  // screen.
  EXPECT_EQ(console.window(), (ScreenRect{7, 18, 74, 23}));
  EXPECT_EQ(console.WhereX(), 1);
  EXPECT_EQ(console.WhereY(), 2);
  EXPECT_EQ(console.attribute(), 0x0B);
}

TEST(PanelScreen, AProgressLineScrollsTheFullLogPanel) {
  PanelRun run;
  run.OpenPanels();
  // The first five lines fill rows 19 to 23, and the line end of the fifth scrolls once. The sixth
  // is written on row 23 and its line end scrolls again, leaving it on row 22 above a blank row.
  for (const std::string_view line : kProgressLines) {
    run.Line(line);
  }
  EXPECT_EQ(Snapshot(run.screen()), Golden(kLogScrolled));
  // Only the log panel changed.
  PanelRun fresh;
  fresh.OpenPanels();
  // The title panel takes rows 1 to 3, the credit panel rows 4 to 15, and row 16 is the gap above
  // the log frame. Sixteen rows are therefore all that lies above the log panel, and a scroll that
  // ignored the window would disturb them.
  EXPECT_EQ(TopRows(run.screen(), 16), TopRows(fresh.screen(), 16));
}

TEST(PanelScreen, FatalStopClearsOnlyTheLogInterior) {
  PanelRun run;
  testing::MemoryHost host;
  // The variable names a directory with no files in it, so the run passes the environment check
  // and stops at Config.Ra with exit code 3. RunReport opens the panels itself, which is why
  // OpenPanels is not called on this console.
  host.SetEnvironment({"RA=C:\\BOARD"});
  const RunOutcome outcome = RunReport(host, *run.console);
  EXPECT_EQ(outcome.exit_code, 3);
  ASSERT_TRUE(run.record.final_screen.has_value());
  EXPECT_EQ(Snapshot(*run.record.final_screen), Golden(kAfterFatalStop));
  PanelRun fresh;
  fresh.OpenPanels();
  EXPECT_EQ(TopRows(*run.record.final_screen, 16), TopRows(fresh.screen(), 16));
  // The message of this stop is inside the log panel, so the device gets no separate last line,
  // unlike the stop for lack of memory, which writes one.
  EXPECT_EQ(run.record.last_line, "");
}

// A screen with something in every cell, as a screen before the run has.
TextScreen PatternedScreen() {
  TextScreen screen;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      screen.At(column, row) = Cell{static_cast<std::uint8_t>('!' + (column + row) % 90),
                                    static_cast<std::uint8_t>((column * 7 + row * 3) & 0xFF)};
    }
  }
  screen.At(33, 20).attribute = 0x9E;  // blinking yellow on blue under the cursor
  return screen;
}

TEST(PanelScreen, ClosingAllPanelsGivesBackEveryCellCursorAndWindow) {
  const TextScreen before = PatternedScreen();
  PanelRun run(TextConsole(before, 33, 20));
  // The console takes its starting attribute from the cell under the cursor: 0x9E without its top
  // bit is 0x1E, yellow on blue. The cell itself keeps 0x9E, as the comparison with the first
  // screen at the end requires.
  EXPECT_EQ(run.console->text_console().attribute(), 0x1E);  // blink bit cleared
  run.OpenPanels();
  for (const std::string_view line : kProgressLines) {
    run.Line(line);
  }
  // Panels close from the top down: log, credit, title. Each close has to put back what that panel
  // covered, so the first screen returns only after the third.
  run.console->ClosePanel();
  run.console->ClosePanel();
  run.console->ClosePanel();
  const TextConsole& console = run.console->text_console();
  // The snapshots are compared first because a mismatch there prints readable rows; the comparison
  // of the screens themselves then covers the cells directly.
  EXPECT_EQ(Snapshot(console.screen()), Snapshot(before));
  EXPECT_TRUE(console.screen() == before);
  EXPECT_EQ(console.window(), (ScreenRect{1, 1, 80, 25}));
  EXPECT_EQ(console.WhereX(), 33);
  EXPECT_EQ(console.WhereY(), 20);
  // Only the attribute keeps the bright white foreground the driver set.
  EXPECT_EQ(console.attribute(), 0x1F);
  EXPECT_EQ(run.console->panels().top, nullptr);
}

TEST(PanelScreen, ClosingReversesTheFramesAsThePanelsBecomeTopAgain) {
  PanelRun run;
  run.OpenPanels();
  run.console->ClosePanel();
  // The credit panel is on top again: double frame, title in colour 11.
  const TextScreen& screen = run.screen();
  // At takes the column first and then the row, both from 1. In code page 437, 0xC9 and 0xBC are
  // the top left and bottom right corners of a double frame, and 0xDA is the top left corner of a
  // single one. Two opposite corners and a letter of the title are enough to tell which form the
  // panel was redrawn in.
  EXPECT_EQ(screen.At(6, 4), (Cell{0xC9, 0x0E}));
  EXPECT_EQ(screen.At(75, 15), (Cell{0xBC, 0x0E}));
  EXPECT_EQ(screen.At(34, 4), (Cell{'Q', 0x0B}));
  // The title panel is still covered: single frame.
  EXPECT_EQ(screen.At(1, 1), (Cell{0xDA, 0x0A}));
  run.console->ClosePanel();
  EXPECT_EQ(screen.At(1, 1), (Cell{0xC9, 0x0A}));
  EXPECT_EQ(screen.At(80, 3), (Cell{0xBC, 0x0A}));
  run.console->ClosePanel();
  EXPECT_TRUE(screen == TextScreen{});
}

TEST(PanelScreen, NormalRunEndsWithTheScreenAsBefore) {
  PanelRun run;
  testing::MemoryHost host;
  board::Board board = board::SampleBoard();
  AddBoard(host, board);
  const RunOutcome outcome = RunReport(host, *run.console);
  ASSERT_EQ(outcome.exit_code, 0);
  EXPECT_TRUE(run.record.closed);
  // The device keeps a final screen when a run stops with its panels still open. A normal run
  // closes them first and gives the old screen back, so there is none to keep.
  EXPECT_FALSE(run.record.final_screen.has_value());
  EXPECT_TRUE(run.screen() == TextScreen{});
  EXPECT_EQ(run.console->text_console().attribute(), 0x0F);
  // The nine credit pauses, then the pause at the end of the sections.
  ASSERT_EQ(run.record.sleeps.size(), 10u);
  for (std::size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(run.record.sleeps[i], 100u) << i;
  }
  EXPECT_EQ(run.record.sleeps[9], 500u);
}

TEST(PanelScreen, CreditLinesRiseFromTheBottom) {
  PanelRun run;
  run.console->Start({});
  run.console->SetTextColour(15);
  run.console->OpenTitlePanel();
  // The log panel stays closed on purpose: opening it would cover the credit panel, which would
  // then be redrawn with a single frame and its title in the frame's colour, and the check of the
  // title below would not hold.
  run.console->OpenCreditPanel();
  const TextScreen& screen = run.screen();
  const auto& lines = CreditLines();
  for (int row = 1; row <= 9; ++row) {
    const std::string& line = lines[static_cast<std::size_t>(row - 1)];
    for (std::size_t i = 0; i < line.size(); ++i) {
      ASSERT_EQ(screen.At(7 + static_cast<int>(i), 4 + row).character,
                static_cast<std::uint8_t>(line[i]))
          << "row " << row << " column " << i + 1;
      ASSERT_EQ(screen.At(7 + static_cast<int>(i), 4 + row).attribute, 0x0F);
    }
  }
  const std::string final_line = FinalCreditLine();
  for (std::size_t i = 0; i < final_line.size(); ++i) {
    ASSERT_EQ(screen.At(7 + static_cast<int>(i), 14),
              (Cell{static_cast<std::uint8_t>(final_line[i]), 0x0D}));
  }
  // The credit title in its own colour while the panel is on top.
  const std::string_view title = CreditTitle();
  // The panel is 70 columns wide from column 6, and half of the room the title leaves goes before
  // it. A title of 14 characters would start at column 6 + 56 / 2 = 34.
  const int title_column = 6 + (70 - static_cast<int>(title.size())) / 2;
  for (std::size_t i = 0; i < title.size(); ++i) {
    ASSERT_EQ(screen.At(title_column + static_cast<int>(i), 4),
              (Cell{static_cast<std::uint8_t>(title[i]), 0x0B}));
  }
  // Each line is shown before its pause.
  ASSERT_EQ(run.record.sleeps.size(), 9u);
  // The count of shows must grow between two pauses. If a line were written but not shown before
  // its pause, the count would stand still and the build-up would not be seen.
  for (std::size_t i = 1; i < 9; ++i) {
    EXPECT_GT(run.record.shows_at_sleep[i], run.record.shows_at_sleep[i - 1]);
  }
}

// The credit panel's last line names the report file actually written,
// cut to fit the panel's interior.
TEST(PanelScreen, TheFinalCreditLineNamesTheReportFile) {
  // This text is 43 characters long and a line may have at most 67, one less than the interior's
  // 68 columns. The indent of 8 gives way first: a name of 16 still fits with it (8 + 43 + 16 =
  // 67), one of 19 leaves an indent of 5, and one of 22 an indent of 2. A name of 27 does not fit
  // even with an indent of 1, so its front is replaced by "..." and its last 20 characters are
  // kept.
  const std::string text = "Every setting of the board, written out to ";
  const struct {
    std::string name;
    std::string line;
  } cases[] = {
      {"RACONFIG.TXT", "        " + text + "RACONFIG.TXT"},
      {"RACONFIG.JSON", "        " + text + "RACONFIG.JSON"},
      {"board-report.txt", "        " + text + "board-report.txt"},
      {"reports/board20.txt", "     " + text + "reports/board20.txt"},
      {"reports/main/board.txt", "  " + text + "reports/main/board.txt"},
      {"/srv/reports/main/board.txt", " " + text + "...ports/main/board.txt"},
  };
  for (const auto& c : cases) {
    const std::string line = FinalCreditLine(c.name);
    EXPECT_EQ(line, c.line) << c.name;
    EXPECT_LT(line.size(), 68u) << c.name;
  }
  EXPECT_EQ(FinalCreditLine(), "        Every setting of the board, written out to RACONFIG.TXT");
}

TEST(PanelScreen, CreditTextsFitTheirPlaces) {
  EXPECT_LE(CreditTitle().size(), 63u);
  EXPECT_LT(FinalCreditLine().size(), 68u);
  const auto& lines = CreditLines();
  // The first and last lines are single blanks, which make the empty rows 5 and 13 around the
  // picture.
  EXPECT_EQ(lines.front(), " ");
  EXPECT_EQ(lines.back(), " ");
  for (const std::string& line : lines) {
    EXPECT_LT(line.size(), 68u) << line;
    // A question mark is taken as the sign of a character that could not be turned into code page
    // 437, so the credit lines cannot contain a real one either.
    EXPECT_EQ(line.find('?'), std::string::npos) << "a glyph missing from code page 437";
  }
}

// Row `row` of the screen, columns `left` to `right`, as code page 437.
std::string ScreenRow(const TextScreen& screen, int row, int left, int right) {
  // Both ends are included, so columns 7 to 74 give 68 characters. The bytes are returned as they
  // are on the screen, without conversion to UTF-8, so expected strings are written with escapes
  // such as \xFE for the square.
  std::string text;
  for (int column = left; column <= right; ++column) {
    text += static_cast<char>(screen.At(column, row).character);
  }
  return text;
}

TEST(PanelScreen, DesqviewLineWhenTheProbeFindsIt) {
  struct Case {
    std::uint8_t major;
    std::uint8_t minor;
    std::string_view version;
  };
  // The minor number is written in plain decimal without padding, so 2 and 5 give "2.5" and not
  // "2.05". A minor of 0 is still written, and 255 is the largest value a byte can hold in either
  // place.
  const Case cases[] = {{2, 26, "2.26"}, {2, 5, "2.5"}, {10, 0, "10.0"}, {255, 255, "255.255"}};
  for (const Case& c : cases) {
    PanelRun panels;
    panels.OpenPanels({true, c.major, c.minor});
    // The blank after \xFE is needed in the source as well as on the screen: a hex escape takes in
    // as many hex digits as follow, and the D of DESQview is one.
    const std::string line = " \xFE DESQview Version " + std::string(c.version) + " Detected";
    // The log interior: the empty first line, the DESQview line below it,
    // the rest blank.
    const TextScreen& screen = panels.screen();
    EXPECT_EQ(ScreenRow(screen, 18, 7, 74), std::string(68, ' ')) << c.version;
    EXPECT_EQ(ScreenRow(screen, 19, 7, 74), line + std::string(68 - line.size(), ' ')) << c.version;
    for (int row = 20; row <= 23; ++row) {
      EXPECT_EQ(ScreenRow(screen, row, 7, 74), std::string(68, ' ')) << c.version << " " << row;
    }
    // The extra line puts the cursor on row 3 of the window, one below where it stands when
    // DESQview is not found.
    EXPECT_EQ(panels.console->text_console().WhereX(), 1);
    EXPECT_EQ(panels.console->text_console().WhereY(), 3);
  }

  PanelRun without;
  without.OpenPanels({});
  EXPECT_EQ(testing::ScreenText(without.screen()).find("DESQview"), std::string::npos);
}

TEST(PanelScreen, BreakDuringTheCreditBuildUpEndsTheRunThere) {
  PanelRun run;
  testing::MemoryHost host;
  host.SetEnvironment({"RA=C:\\BOARD"});
  // Polls: after the title text and after the title panel, eleven after
  // the credit panel's empty lines, then one per credit line (text and line
  // end, as the run writes its own lines); this break comes after the third
  // credit line.
  host.BreakAtPoll(2 + 11 + 2);
  const RunOutcome outcome = RunReport(host, *run.console);
  EXPECT_EQ(outcome.exit_code, 255);
  ASSERT_TRUE(run.record.final_screen.has_value());
  const TextScreen& screen = *run.record.final_screen;
  // "^C" on the row below the third credit line, on the interior's last row,
  // then a line end that scrolled both up one row: the third line on screen
  // row 12, "^C" on row 13 and row 14 blank. The log panel never opened.
  const std::string& third = CreditLines()[2];
  ASSERT_EQ(ScreenRow(screen, 12, 7, 6 + static_cast<int>(third.size())), third);
  EXPECT_EQ(ScreenRow(screen, 12, 7 + static_cast<int>(third.size()), 74),
            std::string(68 - third.size(), ' '));
  EXPECT_EQ(ScreenRow(screen, 13, 7, 74), "^C" + std::string(66, ' '));
  // The "^C" is in the credit text's colour, 15, since the break comes before the log panel sets
  // its own.
  EXPECT_EQ(screen.At(7, 13).attribute, 0x0F);
  EXPECT_EQ(ScreenRow(screen, 14, 7, 74), std::string(68, ' '));
  // Column 6, row 17 is where the top left corner of the log panel's frame would be.
  EXPECT_EQ(screen.At(6, 17).character, ' ');
  EXPECT_FALSE(host.report_created());
  // The break ends the pauses too: only the first two were made.
  EXPECT_EQ(run.record.sleeps.size(), 2u);
}

TEST(PanelScreen, NoMemoryForAPanelStopsWithCode203) {
  // Each round starts from a new console and makes one allocation fail, from the first to the
  // sixth, so lack of memory is tried at different points of the panels' opening and not just at
  // the first. All of them must end in the same way.
  for (int failing = 0; failing < 6; ++failing) {
    PanelRun run;
    int allocations = 0;
    run.console->panels().before_allocation = [&](std::size_t) {
      // The counter goes up after the comparison, so `failing` counts from 0 and exactly one call
      // throws; allocations made after it go through again.
      if (allocations++ == failing) {
        throw std::bad_alloc();
      }
    };
    testing::MemoryHost host;
    host.SetEnvironment({"RA=C:\\BOARD"});
    const RunOutcome outcome = RunReport(host, *run.console);
    EXPECT_EQ(outcome.exit_code, 203) << failing;
    // Unlike the stop for a missing file, this one gives its message as the device's last line,
    // because the log panel may not exist to hold it.
    EXPECT_EQ(run.record.last_line, "Runtime error 203 at 0000:0000.") << failing;
    EXPECT_TRUE(run.record.final_screen.has_value()) << failing;
    EXPECT_FALSE(host.report_created()) << failing;
  }
}

TEST(PanelScreen, ScreenWriteErrorEndsTheScreenOutputAndTheRunGoesOn) {
  PanelRun run;
  run.record.fail_show = 20;  // during the credit build-up
  run.record.fail_error = 162;
  testing::MemoryHost host;
  host.SetEnvironment({"RA=C:\\BOARD"});
  const RunOutcome outcome = RunReport(host, *run.console);
  // The run goes on to the missing CONFIG.RA, which is its own stop.
  EXPECT_EQ(outcome.exit_code, 3);
  // Shows are counted from 0, so number 20 is the twenty-first. The failing one is counted and
  // none may follow it, which gives 21.
  EXPECT_EQ(run.record.shows, 21) << "the screen was shown after it failed";
  EXPECT_EQ(run.record.last_line, "");
  // The failed device keeps no final screen, although the same stop on a working one does. The
  // screen's error code does not become the exit code either, which stays 3.
  EXPECT_FALSE(run.record.final_screen.has_value());
  // The report file is created before Config.Ra is looked for, so it exists even though the run
  // stops there. A break or a lack of memory while the panels open comes earlier and leaves no
  // file.
  EXPECT_TRUE(host.report_created());
}

}  // namespace
}  // namespace quillmark
