// screen_svg: draws the program's own screen, as its text screen holds it in
// the middle of a run on the sample board, as an SVG picture of the 80 x 25
// cells in their colours.
//
//   screen_svg OUTPUT.svg
//
// The run is the real one (driver, sections, panels) against the sample
// board in a temporary directory, with the clock fixed so the picture does
// not change from one day to the next. The picture is taken at the pause
// that ends the configuration sections: all panels open, the log panel
// full of progress lines.
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boards/board_builder.h"
#include "console/panel_console.h"
#include "driver/run_report.h"
#include "platform/cp437.h"
#include "platform/posix/posix_host.h"

namespace quillmark {
namespace {

// The host of the run, with a fixed clock and environment.
class PictureHost final : public Host {
 public:
  explicit PictureHost(const std::string& board) : environment_{"RA=" + board} {}

  EnvironmentStrings EnvironmentBlock() const override { return environment_; }
  HostDate Date() override { return {1994, 1, 25}; }
  HostTime Time() override { return {14, 30, 0, 0}; }
  OpenResult<InputFile> OpenInput(std::string_view dos_path) override {
    return real_.OpenInput(dos_path);
  }
  OpenResult<OutputFile> CreateOutput(std::string_view name) override {
    return real_.CreateOutput(name);
  }
  VersionNumber SystemVersion() override { return {6, 1}; }
  std::optional<VersionNumber> ShellVersion() override { return std::nullopt; }
  DesqviewInfo ProbeDesqview() override { return {}; }
  bool TakeBreakRequest() override { return false; }
  int PendingTerminationSignal() override { return 0; }

 private:
  PosixHost real_;
  std::vector<std::string> environment_;
};

// Keeps the screen as it is at the first pause of at least half a second.
class SnapshotDevice final : public ScreenDevice {
 public:
  explicit SnapshotDevice(std::optional<TextScreen>& picture) : picture_(picture) {}
  void Open() override {}
  int Show(const TextScreen& screen) override {
    shown_ = screen;
    return 0;
  }
  void Sleep(unsigned milliseconds) override {
    if (milliseconds >= 500 && !picture_) {
      picture_ = shown_;
    }
  }
  void Close(const TextScreen*, std::string_view) override {}

 private:
  std::optional<TextScreen>& picture_;
  TextScreen shown_;
};

// The standard VGA text palette.
constexpr std::array<const char*, 16> kPalette = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// One polyline in cell coordinates.
using Line = std::vector<std::pair<double, double>>;

// Line-drawing characters as strokes, so that frames join across cells
// whatever the viewer's fonts.
std::vector<Line> FrameStrokes(std::uint8_t character) {
  const double w = kCellWidth;
  const double h = kCellHeight;
  const double x = w / 2;
  const double y = h / 2;
  const double d = 1.5;
  switch (character) {
    case 0xC4:
      return {{{0, y}, {w, y}}};
    case 0xB3:
      return {{{x, 0}, {x, h}}};
    case 0xDA:
      return {{{w, y}, {x, y}, {x, h}}};
    case 0xBF:
      return {{{0, y}, {x, y}, {x, h}}};
    case 0xC0:
      return {{{x, 0}, {x, y}, {w, y}}};
    case 0xD9:
      return {{{x, 0}, {x, y}, {0, y}}};
    case 0xCD:
      return {{{0, y - d}, {w, y - d}}, {{0, y + d}, {w, y + d}}};
    case 0xBA:
      return {{{x - d, 0}, {x - d, h}}, {{x + d, 0}, {x + d, h}}};
    case 0xC9:
      return {{{w, y - d}, {x - d, y - d}, {x - d, h}}, {{w, y + d}, {x + d, y + d}, {x + d, h}}};
    case 0xBB:
      return {{{0, y - d}, {x + d, y - d}, {x + d, h}}, {{0, y + d}, {x - d, y + d}, {x - d, h}}};
    case 0xC8:
      return {{{x - d, 0}, {x - d, y + d}, {w, y + d}}, {{x + d, 0}, {x + d, y - d}, {w, y - d}}};
    case 0xBC:
      return {{{x + d, 0}, {x + d, y + d}, {0, y + d}}, {{x - d, 0}, {x - d, y - d}, {0, y - d}}};
    default:
      return {};
  }
}

struct Box {
  double left, top, width, height;
};

// Block, half-block and square characters as filled boxes in cell
// coordinates; shades as a box and an opacity.
std::optional<Box> BlockBox(std::uint8_t character) {
  const double w = kCellWidth;
  const double h = kCellHeight;
  switch (character) {
    case 0xDB:
    case 0xB0:
    case 0xB1:
    case 0xB2:
      return Box{0, 0, w, h};
    case 0xDC:
      return Box{0, h / 2, w, h / 2};
    case 0xDF:
      return Box{0, 0, w, h / 2};
    case 0xDD:
      return Box{0, 0, 5, h};
    case 0xDE:
      return Box{5, 0, w - 5, h};
    case 0xFE:
      return Box{2, 5, 5, 6};
    default:
      return std::nullopt;
  }
}

const char* ShadeOpacity(std::uint8_t character) {
  switch (character) {
    case 0xB0:
      return "0.25";
    case 0xB1:
      return "0.5";
    case 0xB2:
      return "0.75";
    default:
      return "1";
  }
}

std::string Escaped(const std::string& utf8) {
  std::string out;
  for (const char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Svg(const TextScreen& screen) {
  const int width = kScreenColumns * kCellWidth;
  const int height = kScreenRows * kCellHeight;
  std::string backgrounds;
  // Per colour and opacity: the path of its boxes, of its strokes, and its texts.
  std::map<std::pair<int, std::string>, std::string> boxes;
  std::map<int, std::string> strokes;
  std::map<int, std::string> texts;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = screen.At(column, row);
      const double x = (column - 1) * kCellWidth;
      const double y = (row - 1) * kCellHeight;
      const int background = (cell.attribute >> 4) & 0x07;
      const int foreground = cell.attribute & 0x0F;
      if (background != 0) {
        backgrounds += "<rect x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" +
                       Number(kCellWidth) + "\" height=\"" + Number(kCellHeight) + "\" fill=\"" +
                       kPalette[static_cast<std::size_t>(background)] + "\"/>\n";
      }
      const std::uint8_t character = cell.character;
      if (character == 0x00 || character == 0x20 || character == 0xFF) {
        continue;
      }
      if (const std::vector<Line> lines = FrameStrokes(character); !lines.empty()) {
        // Appended piece by piece: a literal prepended to a temporary string
        // trips a false -Wrestrict in GCC 12.
        std::string& path = strokes[foreground];
        for (const Line& line : lines) {
          for (std::size_t i = 0; i < line.size(); ++i) {
            path += i == 0 ? 'M' : 'L';
            path += Number(x + line[i].first);
            path += ' ';
            path += Number(y + line[i].second);
          }
        }
      } else if (const std::optional<Box> box = BlockBox(character)) {
        std::string& path = boxes[{foreground, ShadeOpacity(character)}];
        path += 'M';
        path += Number(x + box->left);
        path += ' ';
        path += Number(y + box->top);
        path += 'h';
        path += Number(box->width);
        path += 'v';
        path += Number(box->height);
        path += "h-";
        path += Number(box->width);
        path += 'z';
      } else {
        std::string glyph;
        AppendCp437ByteAsUtf8(glyph, static_cast<char>(character));
        texts[foreground] += "<text x=\"" + Number(x + kCellWidth / 2.0) + "\" y=\"" +
                             Number(y + 12) + "\">" + Escaped(glyph) + "</text>";
      }
    }
  }
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(width) +
                    "\" height=\"" + Number(height) + "\" viewBox=\"0 0 " + Number(width) + " " +
                    Number(height) + "\">\n";
  svg += "<title>Quillmark running on the sample board</title>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#000000\"/>\n";
  svg += backgrounds;
  for (const auto& [key, path] : boxes) {
    svg += "<path fill=\"" + std::string(kPalette[static_cast<std::size_t>(key.first)]) +
           "\" fill-opacity=\"" + key.second + "\" d=\"" + path + "\"/>\n";
  }
  for (const auto& [colour, path] : strokes) {
    svg += "<path fill=\"none\" stroke-width=\"1\" stroke=\"" +
           std::string(kPalette[static_cast<std::size_t>(colour)]) + "\" d=\"" + path + "\"/>\n";
  }
  svg +=
      "<g font-family=\"DejaVu Sans Mono, Consolas, Menlo, monospace\" font-size=\"14\" "
      "text-anchor=\"middle\">\n";
  for (const auto& [colour, text] : texts) {
    svg += "<g fill=\"" + std::string(kPalette[static_cast<std::size_t>(colour)]) + "\">" + text +
           "</g>\n";
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

int Main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screen_svg OUTPUT.svg\n");
    return 2;
  }
  const std::filesystem::path output = std::filesystem::absolute(argv[1]);
  std::string pattern = (std::filesystem::temp_directory_path() / "screen-svg-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("screen_svg: mkdtemp");
    return 1;
  }
  const std::filesystem::path work = pattern;
  const std::filesystem::path start = std::filesystem::current_path();
  board::SampleBoard().WriteTo(work / "board");
  std::filesystem::current_path(work);  // the report lands here

  std::optional<TextScreen> picture;
  {
    PictureHost host((work / "board").string());
    PanelConsole console(std::make_unique<SnapshotDevice>(picture));
    const RunOutcome outcome = RunReport(host, console);
    if (outcome.exit_code != 0) {
      std::fprintf(stderr, "screen_svg: the run ended with exit code %d\n", outcome.exit_code);
    }
  }
  std::filesystem::current_path(start);
  std::filesystem::remove_all(work);
  if (!picture) {
    std::fprintf(stderr, "screen_svg: the run made no pause to take the picture at\n");
    return 1;
  }
  std::ofstream(output, std::ios::binary) << Svg(*picture);
  return 0;
}

}  // namespace
}  // namespace quillmark

int main(int argc, char** argv) { return quillmark::Main(argc, argv); }
