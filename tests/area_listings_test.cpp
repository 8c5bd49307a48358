// The message-area, file-area, protocol and event listings and the message
// and file option sections, end to end: the real binary on boards written by
// the builder, whole sections compared with the text they must hold.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "areas/event_fields.h"
#include "areas/file_area_fields.h"
#include "areas/message_area_fields.h"
#include "areas/protocol_fields.h"
#include "board_run.h"
#include "boards/board_builder.h"
#include "config/config_fields.h"

namespace quillmark {
namespace {

using testing::BoardRun;
using testing::Crlf;
using testing::Printable;
using testing::SameText;
using testing::SectionText;

namespace cf = config_field;
namespace mf = message_area_field;
namespace ff = file_area_field;
namespace pf = protocol_field;
namespace ef = event_field;

// The tests write boards through the program's field constants and then count records by plain
// numbers such as 200, 15 and 20. If the headers and the builder disagreed on a record's size or
// on how many there are, the build stops here instead of the listings showing shifted text.
// Equality alone does not prove the layout right; FieldsAtTheirRecordOffsets does that with
// literal offsets.
static_assert(mf::RecordSize == board::kMessageAreaRecordSize);
static_assert(mf::RecordCount == board::kMessageAreaCount);
static_assert(ff::RecordSize == board::kFileAreaRecordSize);
static_assert(ff::RecordCount == board::kFileAreaCount);
static_assert(pf::RecordSize == board::kProtocolRecordSize);
static_assert(pf::RecordCount == board::kProtocolCount);
static_assert(ef::RecordSize == board::kEventRecordSize);
static_assert(ef::RecordCount == board::kEventCount);

// The text that Section returns starts with its title line, so an expected string starts with one
// of these headings: title, underline and blank line. They use "\n" and go through Crlf before a
// comparison, because the report's lines end in "\r\n".
constexpr const char* kMessageHeading = " MESSAGES / MESSAGE AREAS\n ========================\n\n";
constexpr const char* kCombinedHeading =
    " MESSAGES / DEFAULT COMBINED SETTINGS\n ====================================\n\n";
constexpr const char* kFileHeading = " FILES / FILE AREAS\n ==================\n\n";
constexpr const char* kProtocolHeading =
    " FILES / EXTERNAL PROTOCOLS\n ==========================\n\n";
// The column titles belong to the heading, as they appear once above the event lines. Their
// positions matter: the full-length test looks up each checked title in this row and expects the
// value to stand under it.
constexpr const char* kEventHeading =
    " EVENTS\n ======\n\n Event #    Time   Status    Errorlevel     Forced    Days:SMTWTFS\n\n";

// A setting prints its present value first and the other choices in brackets. A set attribute bit
// therefore reads "Yes [ No ]" and a clear one "No [ Yes ]".
constexpr const char* kYes = "Yes [ No ]";
constexpr const char* kNo = "No [ Yes ]";

// Right-aligns a number as the listings do: Padded(7, 3) gives "  7" and Padded(200, 3) gives
// "200". A number wider than the field is returned whole, not cut.
std::string Padded(std::size_t number, std::size_t width) {
  std::string text = std::to_string(number);
  // The comparison comes first because both operands are unsigned: for a text longer than the
  // width the plain difference would wrap to a huge count of spaces.
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// The title is given with its leading space, as it stands in the report. Most callers compare the
// whole result, closing blank line included, so stray text inside a section fails the test as
// surely as missing text does.
std::string Section(const std::string& report, std::string_view title) {
  return SectionText(report, title);
}

// Numbers count from 1 and both ends are included, so (2, 200) gives 199 lines and a range whose
// first exceeds its last gives an empty string. An area whose name is empty takes this single line
// in place of its block, with two spaces before the dash where a used area's line has one space
// and ends.
std::string UnusedMessageAreas(std::size_t first, std::size_t last) {
  std::string text;
  for (std::size_t n = first; n <= last; ++n) {
    text += " * Message Area " + Padded(n, 3) + " *  - [ Unused ]\n";
  }
  return text;
}

// The same one-line form for file areas. It serves the long tail after the last used area as well
// as gaps inside a listing; (4, 4) gives one line.
std::string UnusedFileAreas(std::size_t first, std::size_t last) {
  std::string text;
  for (std::size_t n = first; n <= last; ++n) {
    text += " * File Area " + Padded(n, 3) + " *  - [ Unused ]\n";
  }
  return text;
}

// Builds the four flag rows, with read, write and sysop columns side by side. The same three
// patterns go into rows A to D, so this fits records whose four sets are equal; tests with
// different sets write their rows out.
std::string FlagLines(const std::string& read, const std::string& write, const std::string& sysop) {
  std::string text;
  for (const char letter : {'A', 'B', 'C', 'D'}) {
    // The letter becomes a string first, since adding a char to a string literal would move a
    // pointer instead of joining text.
    const std::string l(1, letter);
    text += "       " + l + " Flag : " + read + "         " + l + " Flag : " + write + "        " +
            l + " Flag : " + sysop + "\n";
  }
  return text;
}

// The block of a protocol record whose 550 bytes are all zero.
std::string ZeroProtocolBlock(std::size_t n) {
  // Protocols have no "[ Unused ]" form: an empty record still prints its whole block, number and
  // labels included, and the block ends in its own blank line. Status code 0 is "Not Available",
  // and the text fields leave their labels with just the trailing space.
  return " * External Protocol " + Padded(n, 2) +
         " *\n"
         "\n"
         " Name                  : \n"
         // The key's NUL is written as a space.
         " Key                   :  \n"
         " Extended Control File : No [ Yes ]\n"
         " Batch Available       : No [ Yes ]\n"
         " Status                : Not Available [ Available/Error Free Connects Only ]\n"
         " Log File Name         : \n"
         " Control File Name     : \n"
         " Download Command Line : \n"
         " Upload Command Line   : \n"
         " Download Ctl String   : \n"
         " Upload Ctl String     : \n"
         " Download log Keyword  : \n"
         " Upload Log Keyword    : \n"
         " Log : Name Word #     : 0\n"
         " Log : Desc Word #     : 0\n"
         "\n";
}

// The line of an event record whose 19 bytes are all zero: the status
// starts in column 15, the empty time shifting it left.
std::string ZeroEventLine(std::size_t n) {
  // The ten spaces before "Deleted" are the eight that precede the time and the two that follow
  // it, with nothing between. A five-character time would put the status in column 20. The line
  // ends in the two spaces that come before the trailing text, here empty.
  return "  " + Padded(n, 2) + "          Deleted          0       No [ Yes ]     -------  \n";
}

// Fills one entry of the network address table in the board's configuration bytes. The index
// counts from 0 and is the same number that a message area stores in AkaIndex, so entry 9 is what
// an area with AkaIndex 9 prints.
void SetAddress(board::Board& b, std::size_t index, std::uint16_t zone, std::uint16_t net,
                std::uint16_t node, std::uint16_t point) {
  namespace a = cf::network_address;
  RecordWriter entry(b.config_bytes());
  // Zone, Net, Node and Point hold offsets within one entry, so the entry's own start is worked
  // out here and added to each. Without it every index would overwrite the first address.
  const std::size_t base = cf::AddressTableOffset + a::Size * index;
  entry.Set(WordField{base + a::Zone.offset}, zone);
  entry.Set(WordField{base + a::Net.offset}, net);
  entry.Set(WordField{base + a::Node.offset}, node);
  entry.Set(WordField{base + a::Point.offset}, point);
}

// Apart from the configuration the board's records are zero, so both area listings shrink to one
// line per area while protocols and events still print in full. This fixes the shape of an empty
// board that the other tests build on.
TEST(AreaListings, EveryAreaUnused) {
  board::Board b;
  board::FillSampleConfig(b);
  // Clears the combined set whatever the sample configuration puts there. A member is listed even
  // when its area is unused, so a bit left over would add a line with a number and no name.
  for (std::size_t i = 0; i < cf::DefaultCombinedAreas.count; ++i) {
    b.Config().Set(cf::DefaultCombinedAreas[i], 0);
  }
  BoardRun run;
  const std::string& report = run.RunOk(b);

  EXPECT_TRUE(SameText(Section(report, " MESSAGES / MESSAGE AREAS"),
                       Crlf(kMessageHeading + UnusedMessageAreas(1, 200) + "\n")));
  // With no members the section is its heading and the closing blank line. The heading is made a
  // std::string because two character pointers cannot be joined with +.
  EXPECT_TRUE(SameText(Section(report, " MESSAGES / DEFAULT COMBINED SETTINGS"),
                       Crlf(std::string(kCombinedHeading) + "\n")));
  EXPECT_TRUE(SameText(Section(report, " FILES / FILE AREAS"),
                       Crlf(kFileHeading + UnusedFileAreas(1, 200) + "\n")));
  std::string protocols = kProtocolHeading;
  for (std::size_t n = 1; n <= 15; ++n) {
    protocols += ZeroProtocolBlock(n);
  }
  // No "\n" is added here, unlike the other listings: each protocol block already ends in a blank
  // line, and the section closes with the last one.
  EXPECT_TRUE(SameText(Section(report, " FILES / EXTERNAL PROTOCOLS"), Crlf(protocols)));
  std::string events = kEventHeading;
  for (std::size_t n = 1; n <= 20; ++n) {
    events += ZeroEventLine(n);
  }
  EXPECT_TRUE(SameText(Section(report, " EVENTS"), Crlf(events + "\n")));
}

// The name alone decides whether an area is in use. Giving area 1 of each kind a one-letter name
// and leaving the other fields zero shows what code 0 means on each line.
TEST(AreaListings, AllZeroRecordsInUse) {
  board::Board b;
  board::FillSampleConfig(b);
  // Bit 0 of byte 0 stands for area 1. The remaining bytes are left as the sample configuration
  // has them, and the expected listing holds area 1 alone.
  b.Config().Set(cf::DefaultCombinedAreas[0], 0x01);
  b.MessageArea(1).Set(mf::MessageAreaName, "M");
  b.FileArea(1).Set(ff::FileAreaName, "F");
  BoardRun run;
  const std::string& report = run.RunOk(b);

  // Zero reads as Local mail, Priv & Pub status and Real Names Only. AKA index 0 is a real choice,
  // not "none": it prints the first address of the sample configuration, 2:254/100.0. The number
  // is followed by " * " with a trailing space, which the exact comparison needs.
  const std::string message_block =
      " * Message Area   1 * \n"
      " Message Area Name       : M\n"
      " Type Of Mail            : Local    [ Netmail/Echomail ]\n"
      " Messages Status         : Priv & Pub [ Private/Public/RO ]\n"
      " User Names              : Real Names Only [ Handles Only/Pick An Alias ]\n"
      " Days To Keep Old Msgs   : 0\n"
      " Days To Keep Rcv'd Msgs : 0\n"
      " Maximum Number Of Msgs  : 0\n"
      " Append Echomail Info    : No [ Yes ]\n"
      " Allow Combined Access   : No [ Yes ]\n"
      "+Allow File Attaches     : No [ Yes ]\n"
      " AKA Address             : 2:254/100.0\n"
      " Origin Line : \n"
      "\n"
      " Read Security:     0     Write Security:     0    Sysop Security:     0\n" +
      FlagLines("--------", "--------", "--------") + "\n";
  EXPECT_TRUE(SameText(Section(report, " MESSAGES / MESSAGE AREAS"),
                       Crlf(kMessageHeading + message_block + UnusedMessageAreas(2, 200) + "\n")));
  // A combined line is a space, the number in three columns, a space and the area's name, so area
  // 1 named "M" gives "   1 M".
  EXPECT_TRUE(SameText(Section(report, " MESSAGES / DEFAULT COMBINED SETTINGS"),
                       Crlf(kCombinedHeading + std::string("   1 M\n\n"))));

  std::string file_block =
      " * File Area   1 * \n"
      " File Area Name : F\n"
      " File Path      : \n"
      " Security :     0            Private Files Security :     0\n";
  // File areas have two flag columns, security and private files, separated by 25 spaces, so
  // FlagLines with its three columns does not fit them.
  for (const char letter : {'A', 'B', 'C', 'D'}) {
    file_block += "   " + std::string(1, letter) + " Flag : --------" + std::string(25, ' ') +
                  std::string(1, letter) + " Flag : --------\n";
  }
  // A file area's block closes with two blank lines, where a message area's block closes with one.
  file_block += "\n\n";
  EXPECT_TRUE(SameText(Section(report, " FILES / FILE AREAS"),
                       Crlf(kFileHeading + file_block + UnusedFileAreas(2, 200) + "\n")));
}

// `lines`, each ended by "\n".
std::string Lines(std::initializer_list<std::string> lines) {
  // An empty string in the list becomes a blank line, which is how callers state the blank lines
  // that end a block.
  std::string text;
  for (const std::string& line : lines) {
    text.append(line).append("\n");
  }
  return text;
}

// One record's block of a listing, by its number, and the first line it
// must have.
struct NumberedLine {
  // Counts from 1, as the listing prints it; the check subtracts 1 to reach the block in its
  // vector.
  std::size_t number;
  // Holds the text without its line end, since the block's first line is cut before "\r\n" when
  // compared.
  std::string line;
};

// Checks a listing whose records all hold the same values: `heading`, then
// `count` blocks that each begin with a line starting with `marker`, then
// `tail`. The first block is `first_block`; every other block is the same
// text but for the record number that follows the marker, which counts up
// from 1 in a field of one width. `spot_lines` pin the number's layout.
void ExpectRecordListing(const std::string& section, std::string_view heading,
                         std::string_view marker, const std::string& first_block, std::size_t count,
                         const std::vector<NumberedLine>& spot_lines, std::string_view tail) {
  // Both ends are converted before they are measured, because the section holds "\r\n" and the
  // sizes are used below to cut the body out. With plain "\n" text each line would be counted one
  // byte short.
  const std::string head = Crlf(heading);
  const std::string end = Crlf(tail);
  // A fatal assertion leaves this function but not the test that called it, so a bad heading in
  // one listing still lets the following listings be checked.
  ASSERT_TRUE(section.starts_with(head)) << Printable(section.substr(0, 200));
  ASSERT_TRUE(section.ends_with(end)) << heading;
  // Heading and tail have been matched, so dropping their lengths leaves the record blocks. An
  // empty tail, as used for protocols, matches and removes nothing.
  const std::string body = section.substr(head.size(), section.size() - head.size() - end.size());
  std::vector<std::string> blocks;
  for (std::size_t at = 0; at < body.size();) {
    // The 2 steps over CR and LF, so every line is copied with its line end and a block can be
    // compared directly with Crlf text.
    const std::size_t line_end = body.find("\r\n", at) + 2;
    // A line that starts with the marker opens a new block and other lines join the current one.
    // The marker must therefore not begin a line inside a block: " * Message Area " is distinct
    // from " Message Area Name". The test for an empty list gives a first line without the marker
    // a block too, so back() is valid and the mismatch shows up in the comparison below.
    if (body.compare(at, marker.size(), marker) == 0 || blocks.empty()) {
      blocks.emplace_back();
    }
    blocks.back() += body.substr(at, line_end - at);
    at = line_end;
  }
  // The count must hold before anything else, since blocks[0] and the spot lines index the vector.
  ASSERT_EQ(blocks.size(), count) << heading;
  // Only the first block is compared with text written out by hand. The others are compared with
  // this one, so their correctness rests on this assertion having passed.
  ASSERT_TRUE(SameText(blocks[0], Crlf(first_block))) << heading;
  // The number's field: the spaces and digits that follow the marker.
  const std::size_t field = marker.size();
  std::size_t width = 0;
  // Measures the number's field from record 1. For " * Message Area   1 * " the marker ends before
  // two spaces, these and the digit count, and the width is 3; for events it is 2. Spaces after
  // the digits do not count, because the loops take spaces first and then digits.
  while (blocks[0][field + width] == ' ') {
    ++width;
  }
  // isdigit is undefined for negative values, and a plain char may be signed, hence the cast to
  // unsigned char.
  while (std::isdigit(static_cast<unsigned char>(blocks[0][field + width])) != 0) {
    ++width;
  }
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    const std::string& block = blocks[k];
    // The number has a fixed width and the other values are equal, so blocks must be of equal
    // size. Asserting this first keeps the substr calls below on the same columns in both blocks.
    ASSERT_EQ(block.size(), blocks[0].size()) << heading << " record " << k + 1;
    // Each block is split in three: the marker, the number's field and the rest. The first and
    // last parts must equal those of record 1, and the middle is judged on its own.
    EXPECT_EQ(block.substr(0, field), blocks[0].substr(0, field)) << heading << " record " << k + 1;
    EXPECT_TRUE(SameText(block.substr(field + width), blocks[0].substr(field + width)))
        << heading << " record " << k + 1;
    // In " 10" the inner search finds the first digit at 1 and the outer one finds no other
    // character from there, giving npos. A left-aligned "1  " would fail, since a space follows
    // the digit.
    const std::string number = block.substr(field, width);
    // Right-aligned: spaces, then nothing but digits.
    EXPECT_EQ(number.find_first_not_of("0123456789", number.find_first_not_of(' ')),
              std::string::npos)
        << heading << " record " << k + 1 << ": \"" << number << "\"";
    // stoul skips leading spaces, so the padded field can be read as it is. Comparing with k + 1
    // catches a skipped, repeated or misordered record.
    EXPECT_EQ(std::stoul(number), k + 1) << heading << " record " << k + 1;
  }
  // The width above was taken from the output itself, so a few lines are also stated literally.
  // Callers choose 10 and the last record, where the number has more digits than in record 1.
  for (const NumberedLine& spot : spot_lines) {
    ASSERT_LE(spot.number, blocks.size());
    const std::string& block = blocks[spot.number - 1];
    EXPECT_EQ(block.substr(0, block.find("\r\n")), spot.line) << heading;
  }
}

// Every area in use, every string at its full length, every number at its
// greatest value and every coded byte at its highest defined code.
TEST(AreaListings, EveryAreaInUseAtFullLengthAndMaximum) {
  board::Board b;
  board::FillSampleConfig(b);
  // Gives the tenth address the greatest value in all four parts; the areas below select it with
  // AkaIndex 9. It is the longest address that can print: 65535:65535/65535.65535.
  SetAddress(b, 9, 65535, 65535, 65535, 65535);
  for (std::size_t i = 0; i < cf::DefaultCombinedAreas.count; ++i) {
    // Each byte covers eight areas, so 25 bytes of 0xFF select all 200.
    b.Config().Set(cf::DefaultCombinedAreas[i], 0xFF);
  }
  // Forty characters is the full room of an area name and sixty that of an origin line. The
  // all-0xFF test expects the same two lengths from damaged length bytes.
  const std::string name(40, 'N');
  const std::string origin(60, 'O');
  for (std::size_t n = 1; n <= 200; ++n) {
    RecordWriter area = b.MessageArea(n);
    area.Set(mf::MessageAreaName, name);
    // The highest defined codes are 2 for mail type, Echomail, and 3 for status, Read Only. One
    // more would print "Unknown (N)", which a later test checks.
    area.Set(mf::MailType, 2);
    area.Set(mf::MessageStatus, 3);
    // All bits set turns the three yes/no lines to Yes. Bits 0x08 and 0x20 are then both set,
    // which reads as Handles Only.
    area.Set(mf::MessageAreaAttributes, 0xFF);
    area.Set(mf::DaysToKeepOld, 255);
    area.Set(mf::DaysToKeepReceived, 255);
    area.Set(mf::MaximumMessages, 65535);
    area.Set(mf::AreaReadSecurity, 65535);
    area.Set(mf::AreaWriteSecurity, 65535);
    area.Set(mf::AreaSysopSecurity, 65535);
    for (std::size_t set = 0; set < 4; ++set) {
      area.Set(mf::AreaReadFlags[set], 0xFF);
      area.Set(mf::AreaWriteFlags[set], 0xFF);
      area.Set(mf::AreaSysopFlags[set], 0xFF);
    }
    area.Set(mf::AreaOriginLine, origin);
    area.Set(mf::AkaIndex, 9);

    RecordWriter file = b.FileArea(n);
    // The file area's name has room for 31 characters and its path for 81, so both fields are
    // filled to their last byte.
    file.Set(ff::FileAreaName, std::string(31, 'F'));
    file.Set(ff::FileAreaPath, std::string(81, 'P'));
    file.Set(ff::FileAreaSecurity, 65535);
    file.Set(ff::PrivateFilesSecurity, 65535);
    for (std::size_t set = 0; set < 4; ++set) {
      file.Set(ff::FileAreaFlags[set], 0xFF);
      file.Set(ff::PrivateFilesFlags[set], 0xFF);
    }
  }
  for (std::size_t n = 1; n <= 15; ++n) {
    RecordWriter protocol = b.Protocol(n);
    protocol.Set(pf::ProtocolName, std::string(15, 'n'));
    protocol.Set(pf::ProtocolKey, 'K');
    protocol.Set(pf::ExtendedControlFile, 1);
    protocol.Set(pf::BatchAvailable, 1);
    // Status 255 is expected to print as "Error Free Connects Only", not as an unknown code,
    // unlike mail type or message status with the same value.
    protocol.Set(pf::ProtocolStatus, 255);
    // Each of the 80-character fields gets a letter of its own, so two command lines or control
    // strings printed under each other's labels would fail the comparison.
    protocol.Set(pf::ProtocolLogFileName, std::string(80, 'l'));
    protocol.Set(pf::ProtocolControlFileName, std::string(80, 'c'));
    protocol.Set(pf::DownloadCommandLine, std::string(80, 'd'));
    protocol.Set(pf::DownloadCtlString, std::string(80, 'e'));
    protocol.Set(pf::UploadCommandLine, std::string(80, 'u'));
    protocol.Set(pf::UploadCtlString, std::string(80, 'v'));
    protocol.Set(pf::UploadLogKeyword, std::string(20, 'U'));
    protocol.Set(pf::DownloadLogKeyword, std::string(20, 'D'));
    // The two word numbers differ by one so that swapping them shows: the report must give 255 for
    // the name word and 254 for the description word.
    protocol.Set(pf::LogDescWordNumber, 254);
    protocol.Set(pf::LogNameWordNumber, 255);
  }
  for (std::size_t n = 1; n <= 20; ++n) {
    RecordWriter event = b.Event(n);
    event.Set(ef::EventStatus, 1);
    event.Set(ef::EventTime, "23:59");
    event.Set(ef::EventErrorlevel, 255);
    // The day byte has seven days in its low bits. With 0xFF the line shows seven X marks and
    // nothing for the eighth bit.
    event.Set(ef::EventDays, 0xFF);
    event.Set(ef::EventForced, 1);
    event.Set(ef::EventTrailingText, "TRAILING");
  }
  BoardRun run;
  const std::string& report = run.RunOk(b);

  const std::string message_area_1 = Lines({
      " * Message Area   1 * ",
      " Message Area Name       : " + name,
      " Type Of Mail            : Echomail [ Local/Netmail ]",
      " Messages Status         : Read Only  [ Priv & Pub/Priv/Pub ]",
      " User Names              : Handles Only [ Real Names Only/Pick An Alias ]",
      " Days To Keep Old Msgs   : 255",
      " Days To Keep Rcv'd Msgs : 255",
      " Maximum Number Of Msgs  : 65535",
      " Append Echomail Info    : Yes [ No ]",
      " Allow Combined Access   : Yes [ No ]",
      "+Allow File Attaches     : Yes [ No ]",
      " AKA Address             : 65535:65535/65535.65535",
      " Origin Line : " + origin,
      "",
      " Read Security: 65535     Write Security: 65535    Sysop Security: 65535",
      "       A Flag : XXXXXXXX         A Flag : XXXXXXXX        A Flag : XXXXXXXX",
      "       B Flag : XXXXXXXX         B Flag : XXXXXXXX        B Flag : XXXXXXXX",
      "       C Flag : XXXXXXXX         C Flag : XXXXXXXX        C Flag : XXXXXXXX",
      "       D Flag : XXXXXXXX         D Flag : XXXXXXXX        D Flag : XXXXXXXX",
      "",
  });
  // The marker stops just before the padded number, so the number's field starts where the marker
  // ends. The "\n" tail is the one blank line that closes the section after the last block.
  ExpectRecordListing(Section(report, " MESSAGES / MESSAGE AREAS"), kMessageHeading,
                      " * Message Area ", message_area_1, 200,
                      {{10, " * Message Area  10 * "}, {200, " * Message Area 200 * "}}, "\n");
  // Each combined line is a block of its own here, because the marker is the single space that
  // starts every line of this listing.
  ExpectRecordListing(Section(report, " MESSAGES / DEFAULT COMBINED SETTINGS"), kCombinedHeading,
                      " ", Lines({"   1 " + name}), 200,
                      {{10, "  10 " + name}, {200, " 200 " + name}}, "\n");
  const std::string file_area_1 = Lines({
      " * File Area   1 * ",
      " File Area Name : " + std::string(31, 'F'),
      " File Path      : " + std::string(81, 'P'),
      " Security : 65535            Private Files Security : 65535",
      "   A Flag : XXXXXXXX                         A Flag : XXXXXXXX",
      "   B Flag : XXXXXXXX                         B Flag : XXXXXXXX",
      "   C Flag : XXXXXXXX                         C Flag : XXXXXXXX",
      "   D Flag : XXXXXXXX                         D Flag : XXXXXXXX",
      "",
      "",
  });
  ExpectRecordListing(Section(report, " FILES / FILE AREAS"), kFileHeading, " * File Area ",
                      file_area_1, 200, {{10, " * File Area  10 * "}, {200, " * File Area 200 * "}},
                      "\n");
  const std::string protocol_1 = Lines({
      " * External Protocol  1 *",
      "",
      " Name                  : nnnnnnnnnnnnnnn",
      " Key                   : K",
      " Extended Control File : Yes [ No ]",
      " Batch Available       : Yes [ No ]",
      " Status                : Error Free Connects Only [ Not Available/Available ]",
      " Log File Name         : " + std::string(80, 'l'),
      " Control File Name     : " + std::string(80, 'c'),
      " Download Command Line : " + std::string(80, 'd'),
      " Upload Command Line   : " + std::string(80, 'u'),
      " Download Ctl String   : " + std::string(80, 'e'),
      " Upload Ctl String     : " + std::string(80, 'v'),
      " Download log Keyword  : DDDDDDDDDDDDDDDDDDDD",
      " Upload Log Keyword    : UUUUUUUUUUUUUUUUUUUU",
      " Log : Name Word #     : 255",
      " Log : Desc Word #     : 254",
      "",
  });
  // The tail is empty because a protocol block brings its own blank line and nothing follows the
  // last one.
  ExpectRecordListing(Section(report, " FILES / EXTERNAL PROTOCOLS"), kProtocolHeading,
                      " * External Protocol ", protocol_1, 15,
                      {{10, " * External Protocol 10 *"}, {15, " * External Protocol 15 *"}}, "");
  // With a five-character time every piece sits under its column heading.
  ExpectRecordListing(
      Section(report, " EVENTS"), kEventHeading, "  ",
      Lines({"   1        23:59  Enabled        255       Yes [ No ]     XXXXXXX  TRAILING"}), 20,
      {{10, "  10        23:59  Enabled        255       Yes [ No ]     XXXXXXX  TRAILING"},
       {20, "  20        23:59  Enabled        255       Yes [ No ]     XXXXXXX  TRAILING"}},
      "\n");
  // Takes the title row and an event line of the kind just matched against the report, and checks
  // their columns. The values used are five characters of time and three of errorlevel; a shorter
  // time would shift the rest of the line to the left.
  const std::string heading = " Event #    Time   Status    Errorlevel     Forced    Days:SMTWTFS";
  const std::string line = "   1        23:59  Enabled        255       Yes [ No ]     XXXXXXX";
  for (const char* column : {"Time", "Status", "Forced", "SMTWTFS"}) {
    // A value must begin exactly under its title: non-blank at the title's first column and blank
    // just before it. "Time" is at index 12, where "23:59" starts, and "SMTWTFS" at 59, where the
    // day marks start.
    const std::size_t at = heading.find(column);
    EXPECT_NE(line[at], ' ') << column;
    EXPECT_EQ(line[at - 1], ' ') << column;
  }
  // The errorlevel is not left-aligned with its title, so it is checked apart. "Errorlevel" starts
  // at index 29 and the three digits fill 34 to 36, five columns further on.
  EXPECT_EQ(line.substr(heading.find("Errorlevel") + 5, 3), "255");
}

// Every byte of every file 0xFF: each length byte above its field's room,
// each coded byte outside its codes. Strings print their whole room and
// nothing of the next field; undefined codes print "Unknown (N)".
TEST(AreaListings, EveryByteFFShowsWholeFieldsAndUnknownValues) {
  // The fill byte goes into the configuration too, and FillSampleConfig is not called, since it
  // would put good values back. The run must still succeed and print full listings.
  board::Board b(0xFF);
  BoardRun run;
  const std::string& report = run.RunOk(b);

  const std::string ff(1, '\xFF');
  // Stands for a text field shown up to its room: the length byte says 255, but the expected text
  // has just as many 0xFF bytes as the field can hold.
  auto Repeat = [](std::size_t count) { return std::string(count, '\xFF'); };
  const std::string unknown = "Unknown (255)";

  std::string messages = kMessageHeading;
  std::string combined = kCombinedHeading;
  std::string files = kFileHeading;
  for (std::size_t n = 1; n <= 200; ++n) {
    // Not every 0xFF is unknown. Mail type, status and AKA index are codes and print "Unknown
    // (255)"; the attributes are bits, so their lines read Yes and Handles Only; day counts,
    // limits and security levels are plain numbers and print their greatest values.
    messages += " * Message Area " + Padded(n, 3) + " * \n" +
                " Message Area Name       : " + Repeat(40) + "\n" +
                " Type Of Mail            : " + unknown + "\n" +
                " Messages Status         : " + unknown + "\n" +
                " User Names              : Handles Only [ Real Names Only/Pick An Alias ]\n"
                " Days To Keep Old Msgs   : 255\n"
                " Days To Keep Rcv'd Msgs : 255\n"
                " Maximum Number Of Msgs  : 65535\n"
                " Append Echomail Info    : Yes [ No ]\n"
                " Allow Combined Access   : Yes [ No ]\n"
                "+Allow File Attaches     : Yes [ No ]\n"
                " AKA Address             : " +
                unknown + "\n" + " Origin Line : " + Repeat(60) +
                "\n"
                "\n"
                " Read Security: 65535     Write Security: 65535    Sysop Security: 65535\n" +
                FlagLines("XXXXXXXX", "XXXXXXXX", "XXXXXXXX") + "\n";
    combined += " " + Padded(n, 3) + " " + Repeat(40) + "\n";
    files += " * File Area " + Padded(n, 3) + " * \n" + " File Area Name : " + Repeat(31) + "\n" +
             " File Path      : " + Repeat(81) + "\n" +
             " Security : 65535            Private Files Security : 65535\n";
    for (const char letter : {'A', 'B', 'C', 'D'}) {
      files += "   " + std::string(1, letter) + " Flag : XXXXXXXX" + std::string(25, ' ') +
               std::string(1, letter) + " Flag : XXXXXXXX\n";
    }
    files += "\n\n";
  }
  EXPECT_TRUE(SameText(Section(report, " MESSAGES / MESSAGE AREAS"), Crlf(messages + "\n")));
  EXPECT_TRUE(
      SameText(Section(report, " MESSAGES / DEFAULT COMBINED SETTINGS"), Crlf(combined + "\n")));
  EXPECT_TRUE(SameText(Section(report, " FILES / FILE AREAS"), Crlf(files + "\n")));

  // The three-way and the yes/no options both fall outside their codes here. The quote string has
  // room for 15 characters, and the editor, origin and reply header for 60 each.
  EXPECT_TRUE(SameText(Section(report, " MESSAGES / GLOBAL OPTIONS"),
                       Crlf(" MESSAGES / GLOBAL OPTIONS\n"
                            " =========================\n"
                            "\n"
                            " Check For Mail At Logon : " +
                            unknown + "\n" + " Full Mail Check         : " + unknown + "\n" +
                            " Message Quote String    : " + Repeat(15) + "\n" +
                            " Renumber Threshold      : 65535\n"
                            "\n"
                            " Ext. Editor : " +
                            Repeat(60) + "\n" + " Origin Line : " + Repeat(60) + "\n" +
                            " Reply Header: " + Repeat(60) +
                            "\n"
                            "\n"
                            " Security For Optional CRASHmail : 65535\n"
                            " Security To Force CRASHmail     : 65535\n"
                            " Security For Netmail Attaches   : 65535\n"
                            "\n")));
  // The upload credit factor is a signed word, so 0xFFFF prints as -1, while the minimum upload
  // space holds the same two bytes and prints as 65535.
  EXPECT_TRUE(SameText(Section(report, " FILES / GLOBAL OPTIONS"),
                       Crlf(" FILES / GLOBAL OPTIONS\n"
                            " ======================\n"
                            "\n"
                            " Upload Credit Factor    : -1\n"
                            " Show File Dates         : " +
                            unknown + "\n" + " Reset Upload File Dates : " + unknown + "\n" +
                            " Show Missing Files      : " + unknown + "\n" +
                            "+MISSING Display String  : " + Repeat(10) + "\n" +
                            " Minimum Upload Space    : 65535\n" +
                            " Scan New Files At Logon : " + unknown + "\n\n")));
  // Carries its own line end, so the label that follows it in the expected text starts a new line.
  // As with external protocols, status 255 takes this text and not the unknown form.
  const std::string error_free = "Error Free Connects Only [ Not Available/Available ]\n";
  EXPECT_TRUE(SameText(Section(report, " FILES / INTERNAL PROTOCOLS"),
                       Crlf(" FILES / INTERNAL PROTOCOLS\n"
                            " ==========================\n"
                            "\n"
                            " Xmodem                : " +
                            error_free + " Xmodem/1K             : " + error_free +
                            " Xmodem/1K-g           : " + error_free + " Ymodem                : " +
                            error_free + " Ymodem-g              : " + error_free +
                            " Z-Modem               : " + error_free + "\n")));

  std::string protocols = kProtocolHeading;
  for (std::size_t n = 1; n <= 15; ++n) {
    // The key is a single byte and 0xFF is printed as it is; the zero key of an empty record is
    // the case that becomes a space. The yes/no lines show "Unknown (255)", but the status shows a
    // defined text for the same value.
    protocols +=
        " * External Protocol " + Padded(n, 2) + " *\n\n" +
        " Name                  : " + Repeat(15) + "\n" + " Key                   : " + ff + "\n" +
        " Extended Control File : " + unknown + "\n" + " Batch Available       : " + unknown +
        "\n" + " Status                : " + error_free + " Log File Name         : " + Repeat(80) +
        "\n" + " Control File Name     : " + Repeat(80) + "\n" +
        " Download Command Line : " + Repeat(80) + "\n" + " Upload Command Line   : " + Repeat(80) +
        "\n" + " Download Ctl String   : " + Repeat(80) + "\n" +
        " Upload Ctl String     : " + Repeat(80) + "\n" + " Download log Keyword  : " + Repeat(20) +
        "\n" + " Upload Log Keyword    : " + Repeat(20) + "\n" +
        " Log : Name Word #     : 255\n"
        " Log : Desc Word #     : 255\n"
        "\n";
  }
  EXPECT_TRUE(SameText(Section(report, " FILES / EXTERNAL PROTOCOLS"), Crlf(protocols)));

  std::string events = kEventHeading;
  for (std::size_t n = 1; n <= 20; ++n) {
    // Status 255 reads as Disabled, with no unknown form. "Disabled" is one character longer than
    // "Enabled", so one space fewer follows it and the errorlevel stays in its column.
    events += "  " + Padded(n, 2) + "        " + Repeat(5) + "  Disabled       255       " +
              unknown + "     XXXXXXX  " + Repeat(8) + "\n";
  }
  EXPECT_TRUE(SameText(Section(report, " EVENTS"), Crlf(events + "\n")));
}

// A length byte above the room of its field never brings in bytes of the
// field after it; the neighbours here hold printable bytes to show it.
TEST(AreaListings, DamagedLengthBytesStopAtTheFieldsRoom) {
  board::Board b;
  board::FillSampleConfig(b);
  {
    RecordWriter area = b.MessageArea(1);
    // Set stores proper text and SetRawLength then changes the length byte alone, so the order
    // matters. A length of 41 is one above the name's room and catches an error of one; 200 on the
    // origin line goes far past it.
    area.Set(mf::MessageAreaName, std::string(40, 'm'));
    area.SetRawLength(mf::MessageAreaName, 41);
    area.Set(mf::AreaOriginLine, std::string(60, 'o'));
    area.SetRawLength(mf::AreaOriginLine, 200);
    // If the origin line were read one byte too far, this letter would appear at its end. As an
    // AKA index it is 107, which is why the address line must read "Unknown (107)".
    area.Set(mf::AkaIndex, 'k');  // the byte after the origin line
  }
  {
    RecordWriter area = b.FileArea(1);
    area.Set(ff::FileAreaName, std::string(31, 'a'));
    // A length of 255 would reach across the path field and beyond. The path keeps a correct
    // length of 3, so the test can also see that the neighbour itself still prints as "xyz".
    area.SetRawLength(ff::FileAreaName, 255);
    area.Set(ff::FileAreaPath, "xyz");  // its length byte follows the name's room
    RecordWriter second = b.FileArea(2);
    second.Set(ff::FileAreaName, "Second");
    second.Set(ff::FileAreaPath, std::string(81, 'p'));
    second.SetRawLength(ff::FileAreaPath, 82);
    // The same value serves as bait and as a number: 0x5353 is 83 * 256 + 83 = 21331, the security
    // level that must follow the uncut path on the next line.
    second.Set(ff::FileAreaSecurity, 0x5353);  // "SS" right after the path's room
  }
  {
    RecordWriter protocol = b.Protocol(1);
    // The name fills its 15 characters and the key is the byte behind them. A length of 16 that
    // was believed would print the name with a "K" at its end.
    protocol.Set(pf::ProtocolName, std::string(15, 'q'));
    protocol.SetRawLength(pf::ProtocolName, 16);
    protocol.Set(pf::ProtocolKey, 'K');
    protocol.Set(pf::DownloadLogKeyword, std::string(20, 'w'));
    protocol.SetRawLength(pf::DownloadLogKeyword, 255);
    // The description word number lies right behind the download keyword's room. As a character it
    // would show as a "7" after the twenty letters.
    protocol.Set(pf::LogDescWordNumber, '7');
  }
  {
    RecordWriter event = b.Event(1);
    event.Set(ef::EventTime, "12:34");
    event.SetRawLength(ef::EventTime, 6);
    // The errorlevel byte follows the five characters of the time. "#" has the value 35, so the
    // line must show 35 in the errorlevel column and no "#" after "12:34".
    event.Set(ef::EventErrorlevel, '#');
    event.Set(ef::EventTrailingText, std::string(8, 't'));
    event.SetRawLength(ef::EventTrailingText, 9);
    b.Event(2).Set(ef::EventStatus, 'S');  // the byte after event 1's record
  }
  BoardRun run;
  const std::string& report = run.RunOk(b);

  const std::string messages = Section(report, " MESSAGES / MESSAGE AREAS");
  // The line end is part of the searched text. Without it a name that ran on into the next field
  // would still be found, as its first forty characters are right.
  EXPECT_NE(messages.find(Crlf(" Message Area Name       : " + std::string(40, 'm') + "\n")),
            std::string::npos);
  EXPECT_NE(messages.find(Crlf(" Origin Line : " + std::string(60, 'o') + "\n")),
            std::string::npos);
  EXPECT_NE(messages.find(Crlf(" AKA Address             : Unknown (107)\n")), std::string::npos);

  const std::string files = Section(report, " FILES / FILE AREAS");
  EXPECT_NE(files.find(Crlf(" File Area Name : " + std::string(31, 'a') + "\n" +
                            " File Path      : xyz\n")),
            std::string::npos);
  EXPECT_NE(
      files.find(Crlf(" File Path      : " + std::string(81, 'p') + "\n" + " Security : 21331")),
      std::string::npos);

  const std::string protocols = Section(report, " FILES / EXTERNAL PROTOCOLS");
  EXPECT_NE(protocols.find(Crlf(" Name                  : " + std::string(15, 'q') + "\n" +
                                " Key                   : K\n")),
            std::string::npos);
  EXPECT_NE(protocols.find(Crlf(" Download log Keyword  : " + std::string(20, 'w') + "\n")),
            std::string::npos);

  const std::string events = Section(report, " EVENTS");
  // The whole event line is matched at once: the time stops at five characters, the errorlevel is
  // 35 and the trailing text stops at eight, before the next record's "S".
  EXPECT_NE(
      events.find(Crlf("   1        12:34  Deleted         35       No [ Yes ]     -------  " +
                       std::string(8, 't') + "\n")),
      std::string::npos)
      << testing::Printable(events);
}

// Bit 0x08 permits an alias, and bit 0x20 narrows that to handles. Bit 0x20 counts only when 0x08
// is set as well, so 0x20 alone still means Real Names Only.
TEST(AreaListings, UserNamePolicyBits) {
  struct Case {
    std::uint8_t attributes;
    const char* text;
  };
  // Each row becomes one message area, so a single run covers the table. The alias text has no
  // space before its closing bracket, and since the comparison is exact the expected string must
  // keep it that way.
  const Case cases[] = {
      {0x00, "Real Names Only [ Handles Only/Pick An Alias ]"},
      {0x20, "Real Names Only [ Handles Only/Pick An Alias ]"},
      {0x08, "Pick An Alias [ Real Names Only/Handles Only]"},
      {0x28, "Handles Only [ Real Names Only/Pick An Alias ]"},
      {0xFF, "Handles Only [ Real Names Only/Pick An Alias ]"},
      {0xF7, "Real Names Only [ Handles Only/Pick An Alias ]"},  // all but the alias bit
      {0xDF, "Pick An Alias [ Real Names Only/Handles Only]"},   // all but the handles bit
      {0x18, "Pick An Alias [ Real Names Only/Handles Only]"},   // bit 4 is not read
      {0xC8, "Pick An Alias [ Real Names Only/Handles Only]"},   // nor bits 6 and 7
  };
  board::Board b;
  board::FillSampleConfig(b);
  std::size_t number = 1;
  for (const Case& c : cases) {
    RecordWriter area = b.MessageArea(number++);
    area.Set(mf::MessageAreaName, "Policy");
    area.Set(mf::MessageAreaAttributes, c.attributes);
  }
  BoardRun run;
  const std::string messages = Section(run.RunOk(b), " MESSAGES / MESSAGE AREAS");
  number = 1;
  for (const Case& c : cases) {
    // Matches the first line of a used area, with " * " and the line end right after the number.
    // An area wrongly shown as unused would not match and stops the test at the assertion below.
    const std::string start = Crlf(" * Message Area " + Padded(number, 3) + " * \n");
    const std::size_t block = messages.find(start);
    ASSERT_NE(block, std::string::npos) << number;
    const std::string expected = Crlf(std::string(" User Names              : ") + c.text + "\n");
    // Comparing positions ties the text to this area. The first expected line after the block's
    // start must be the first " User Names" line there; otherwise an equal line in a later area
    // could satisfy the search. A missing line gives npos and fails too. The attribute is widened
    // in the message because a uint8_t would print as a character.
    EXPECT_EQ(messages.find(expected, block), messages.find(" User Names", block))
        << "attributes 0x" << std::hex << unsigned{c.attributes};
    ++number;
  }
}

// Attribute bits 0 to 2 each decide one yes/no line on their own.
TEST(AreaListings, AttributeBitsEachDecideTheirLine) {
  struct Case {
    std::uint8_t attributes;
    const char* echomail;
    const char* combined;
    const char* attaches;
  };
  // The first three rows set one bit each, so a line that followed the wrong bit would show. 0xF8
  // sets the other five bits and must leave all three lines at No, and 0x07 turns all three on
  // together.
  const Case cases[] = {
      {0x01, kYes, kNo, kNo}, {0x02, kNo, kYes, kNo},   {0x04, kNo, kNo, kYes},
      {0xF8, kNo, kNo, kNo},  {0x07, kYes, kYes, kYes},
  };
  board::Board b;
  board::FillSampleConfig(b);
  std::size_t number = 1;
  for (const Case& c : cases) {
    RecordWriter area = b.MessageArea(number++);
    area.Set(mf::MessageAreaName, "Bits");
    area.Set(mf::MessageAreaAttributes, c.attributes);
  }
  BoardRun run;
  const std::string messages = Section(run.RunOk(b), " MESSAGES / MESSAGE AREAS");
  number = 1;
  for (const Case& c : cases) {
    const std::size_t block = messages.find(Crlf(" * Message Area " + Padded(number, 3) + " * \n"));
    ASSERT_NE(block, std::string::npos);
    // The three lines are adjacent in a block and are searched as one text, which also fixes their
    // order.
    const std::string expected = Crlf(std::string(" Append Echomail Info    : ") + c.echomail +
                                      "\n Allow Combined Access   : " + c.combined +
                                      "\n+Allow File Attaches     : " + c.attaches + "\n");
    EXPECT_EQ(messages.find(expected, block), messages.find(" Append", block))
        << "attributes 0x" << std::hex << unsigned{c.attributes};
    ++number;
  }
}

// Stored values outside the codes a line knows print "Unknown (N)"; the
// highest defined codes still print their text.
TEST(AreaListings, ValuesOutsideTheirCodesPrintUnknown) {
  struct AreaCase {
    std::uint8_t mail_type;
    std::uint8_t status;
    std::uint8_t aka;
    const char* mail_text;
    const char* status_text;
    const char* aka_text;
  };
  // The rows run from the highest defined codes, to one above them, to values with the top bit
  // set, and end with ordinary values after the bad ones. Values from 128 up would come out
  // negative if they were read as signed bytes.
  const AreaCase areas[] = {
      {2, 3, 9, "Echomail [ Local/Netmail ]", "Read Only  [ Priv & Pub/Priv/Pub ]", "9:99/999.9"},
      {3, 4, 10, "Unknown (3)", "Unknown (4)", "Unknown (10)"},
      {128, 200, 255, "Unknown (128)", "Unknown (200)", "Unknown (255)"},
      {1, 0, 2, "Netmail  [ Local/Echomail ]", "Priv & Pub [ Private/Public/RO ]", "90:1/7.0"},
  };
  board::Board b;
  board::FillSampleConfig(b);
  // Puts a recognisable address in the last slot, so the first row proves that index 9 is still
  // looked up, while 10 in the next row is out of range. Index 2 in the last row uses the sample
  // configuration's own 90:1/7.0.
  SetAddress(b, 9, 9, 99, 999, 9);
  // Options with three answers, No, Yes and Ask, end at code 2, so 3 is the first unknown one. The
  // full mail check has two answers, and for it 2 is already unknown.
  b.Config().Set(cf::CheckMailAtLogon, 3);
  b.Config().Set(cf::ScanNewFilesAtLogon, 255);
  b.Config().Set(cf::FullMailCheck, 2);
  b.Config().Set(cf::ShowFileDates, 128);
  // A valid value between two bad ones shows that an unknown option does not disturb the line
  // after it.
  b.Config().Set(cf::ResetUploadFileDates, 0);
  b.Config().Set(cf::ShowMissingFiles, 7);
  std::size_t number = 1;
  for (const AreaCase& c : areas) {
    RecordWriter area = b.MessageArea(number++);
    area.Set(mf::MessageAreaName, "Codes");
    area.Set(mf::MailType, c.mail_type);
    area.Set(mf::MessageStatus, c.status);
    area.Set(mf::AkaIndex, c.aka);
  }
  b.Protocol(1).Set(pf::ExtendedControlFile, 2);
  b.Protocol(1).Set(pf::BatchAvailable, 128);
  b.Protocol(2).Set(pf::ExtendedControlFile, 1);
  b.Protocol(2).Set(pf::BatchAvailable, 0);
  // The times are filled in so that the event lines have their normal columns and can be compared
  // whole.
  b.Event(1).Set(ef::EventTime, "01:00");
  b.Event(1).Set(ef::EventForced, 2);
  b.Event(2).Set(ef::EventTime, "02:00");
  b.Event(2).Set(ef::EventForced, 255);
  BoardRun run;
  const std::string& report = run.RunOk(b);

  const std::string messages = Section(report, " MESSAGES / MESSAGE AREAS");
  number = 1;
  for (const AreaCase& c : areas) {
    const std::size_t block = messages.find(Crlf(" * Message Area " + Padded(number, 3) + " * \n"));
    ASSERT_NE(block, std::string::npos);
    // The search starts one past this block's own heading, which would be found again otherwise.
    // Unused areas begin with the same text, so the last row's block has an end as well.
    const std::size_t next = messages.find(" * Message Area", block + 1);
    // Cutting the block out first keeps the three searches below from finding a matching line in
    // another area.
    const std::string text = messages.substr(block, next - block);
    // The codes pass through to_string because streaming a uint8_t would print a character instead
    // of a number.
    const std::string context = "mail type " + std::to_string(c.mail_type) + ", status " +
                                std::to_string(c.status) + ", AKA " + std::to_string(c.aka);
    EXPECT_NE(text.find(Crlf(std::string(" Type Of Mail            : ") + c.mail_text + "\n")),
              std::string::npos)
        << context;
    EXPECT_NE(text.find(Crlf(std::string(" Messages Status         : ") + c.status_text + "\n")),
              std::string::npos)
        << context;
    EXPECT_NE(text.find(Crlf(std::string(" AKA Address             : ") + c.aka_text + "\n")),
              std::string::npos)
        << context;
    ++number;
  }

  const std::string message_options = Section(report, " MESSAGES / GLOBAL OPTIONS");
  EXPECT_NE(message_options.find(Crlf(" Check For Mail At Logon : Unknown (3)\n"
                                      " Full Mail Check         : Unknown (2)\n")),
            std::string::npos)
      << message_options;
  const std::string file_options = Section(report, " FILES / GLOBAL OPTIONS");
  EXPECT_NE(file_options.find(Crlf(" Show File Dates         : Unknown (128)\n"
                                   " Reset Upload File Dates : No [ Yes ]\n"
                                   " Show Missing Files      : Unknown (7)\n")),
            std::string::npos)
      << file_options;
  EXPECT_NE(file_options.find(Crlf(" Scan New Files At Logon : Unknown (255)\n")),
            std::string::npos);

  const std::string protocols = Section(report, " FILES / EXTERNAL PROTOCOLS");
  EXPECT_NE(protocols.find(Crlf(" * External Protocol  1 *\n\n Name                  : \n"
                                " Key                   :  \n"
                                " Extended Control File : Unknown (2)\n"
                                " Batch Available       : Unknown (128)\n")),
            std::string::npos);
  // This pair of lines comes from protocol 2 alone: protocol 1 shows two unknown values, and the
  // zero records say No on both lines.
  EXPECT_NE(protocols.find(Crlf(" Extended Control File : Yes [ No ]\n"
                                " Batch Available       : No [ Yes ]\n")),
            std::string::npos);

  const std::string events = Section(report, " EVENTS");
  // An unknown forced value takes the place of the yes/no text and is followed by the same five
  // spaces, so the days move with its length. The two events stand next to each other and are
  // matched as one text.
  EXPECT_NE(events.find(
                Crlf("   1        01:00  Deleted          0       Unknown (2)     -------  \n"
                     "   2        02:00  Deleted          0       Unknown (255)     -------  \n")),
            std::string::npos)
      << events;
}

// Raw bytes at `offset` of the record that starts at `base`.
void PutBytes(std::vector<std::uint8_t>& file, std::size_t base, std::size_t offset,
              std::initializer_list<std::uint8_t> bytes) {
  std::size_t at = base + offset;
  // Writes go through at(), so an offset beyond the file throws and fails the test where it
  // happens, instead of silently damaging memory.
  for (const std::uint8_t byte : bytes) {
    file.at(at++) = byte;
  }
}

// A length byte and the characters of `text` at `offset`.
void PutText(std::vector<std::uint8_t>& file, std::size_t base, std::size_t offset,
             std::string_view text) {
  // The length is one byte, so the text may have at most 255 characters. Bytes behind the text are
  // left as they were; it is the length byte that ends the string, not a terminator or padding.
  file.at(base + offset) = static_cast<std::uint8_t>(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    file.at(base + offset + 1 + i) = static_cast<std::uint8_t>(text[i]);
  }
}

// The records written byte by byte at their offsets in the files, without
// the field constants that the program and the board builder share, so a
// field that moves in the layout shows here. Every field holds a value of
// its own, and each flag byte of a set a different bit.
TEST(AreaListings, FieldsAtTheirRecordOffsets) {
  struct InternalProtocols {
    std::uint8_t status[6];  // Xmodem, Xmodem/1K, Xmodem/1K-g, Ymodem, Ymodem-g, Z-Modem
  };
  // Between them the two runs give each of the six bytes its own pair.
  const InternalProtocols runs[] = {{{0, 1, 2, 0, 1, 2}}, {{1, 2, 0, 2, 0, 1}}};
  // Indexed by the stored status code, 0 to 2.
  const char* const status_texts[] = {"Not Available [ Available/Error Free Connects Only ]",
                                      "Available [ Not Available/Error Free Connects Only ]",
                                      "Error Free Connects Only [ Not Available/Available ]"};
  for (const InternalProtocols& internal : runs) {
    board::Board b;
    board::FillSampleConfig(b);

    std::vector<std::uint8_t>& config = b.config_bytes();
    // Four little-endian words: zone 3, net 33, node 0x014D, which is 333, and point 3. The
    // message area below selects this entry with the 3 at its offset 127.
    PutBytes(config, 0, 1202, {3, 0, 33, 0, 0x4D, 0x01, 3, 0});  // address 3: 3:33/333.3
    PutText(config, 0, 1117, "ed");
    PutText(config, 0, 1297, "orig");
    PutText(config, 0, 1358, "> ");
    // Little-endian 0xFFFE, which must be read as signed to print as -2 rather than 65534.
    PutBytes(config, 0, 1477, {0xFE, 0xFF});  // -2
    PutBytes(config, 0, 1492, {0});
    PutBytes(config, 0, 1495, {1});
    PutBytes(config, 0, 1497, {0, 1});
    // Three security words, 1, 2 and 3, stand six bytes apart. The four 0xEE bytes behind each
    // belong to none of the printed values, so a wrong stride or offset would bring 0xEEEE, 61166,
    // into the report.
    PutBytes(
        config, 0, 1504,
        {1, 0, 0xEE, 0xEE, 0xEE, 0xEE, 2, 0, 0xEE, 0xEE, 0xEE, 0xEE, 3, 0, 0xEE, 0xEE, 0xEE, 0xEE});
    PutBytes(config, 0, 1540, {0x00, 0x01});  // 256
    PutBytes(config, 0, 2164, {0});
    PutText(config, 0, 2165, "miss");
    PutBytes(config, 0, 2218, {1});
    PutText(config, 0, 2219, "reply");
    for (std::size_t i = 0; i < 6; ++i) {
      PutBytes(config, 0, 2281 + i, {internal.status[i]});
    }
    // Clears the combined set so that the two bits set next are its only members. They sit at its
    // very ends: bit 0 of the first byte is area 1, and bit 7 of byte 24 is 24 * 8 + 8 = area 200.
    for (std::size_t i = 0; i < 25; ++i) {
      PutBytes(config, 0, 2303 + i, {0});
    }
    PutBytes(config, 0, 2303, {0x01});
    PutBytes(config, 0, 2327, {0x80});
    // The threshold starts right behind the 25 combined bytes. 0x39 and 0x30 form 0x3039, which is
    // 12345, so a combined set of the wrong length would also spoil this number.
    PutBytes(config, 0, 2328, {0x39, 0x30});  // 12345

    std::vector<std::uint8_t>& messages = b.messages_bytes();
    PutText(messages, 0, 0, "Layout");
    // In order: mail type 1, status 2, attributes, 11 and 22 days, and the message limit 0x1234,
    // which is 4660. Attributes 0x0D sets bits 0, 2 and 3, giving Yes for echomail info, No for
    // combined access, Yes for attaches, and Pick An Alias.
    PutBytes(messages, 0, 41, {1, 2, 0x0D, 11, 22, 0x34, 0x12});
    // A security word followed by four flag bytes, A to D. Bit 0 is the leftmost mark, so 0x01
    // prints "X-------" and 0x08 prints "---X----". The word 0x0101 is 257.
    PutBytes(messages, 0, 48, {0x01, 0x01, 0x01, 0x02, 0x04, 0x08});
    PutBytes(messages, 0, 54, {0x02, 0x02, 0x10, 0x20, 0x40, 0x80});
    // The sysop flags use two bits per set, 0x03 giving "XX------" and 0xC0 giving "------XX", so
    // no pattern here equals one in the read or write columns.
    PutBytes(messages, 0, 60, {0x03, 0x03, 0x03, 0x0C, 0x30, 0xC0});
    PutText(messages, 0, 66, "Origin");
    PutBytes(messages, 0, 127, {3});

    std::vector<std::uint8_t>& files = b.files_bytes();
    PutText(files, 0, 0, "Files");
    PutText(files, 0, 32, "C:\\F\\");
    // 0x0105 is 261 and 0x0206 in the next row is 518. The bytes of each word differ, so a reader
    // that swapped them would print another number.
    PutBytes(files, 0, 114, {0x05, 0x01, 0x01, 0x02, 0x04, 0x08});
    PutBytes(files, 0, 120, {0x06, 0x02, 0x10, 0x20, 0x40, 0x80});

    std::vector<std::uint8_t>& protocols = b.protocols_bytes();
    PutText(protocols, 0, 0, "Proto");
    // The key, then extended control file 1, batch 0 and status 0. The neighbouring yes/no bytes
    // have opposite values so that exchanging them shows.
    PutBytes(protocols, 0, 16, {'P', 1, 0, 0});
    PutText(protocols, 0, 20, "log");
    PutText(protocols, 0, 101, "ctl");
    PutText(protocols, 0, 182, "dcmd");
    PutText(protocols, 0, 263, "dctl");
    PutText(protocols, 0, 344, "ucmd");
    PutText(protocols, 0, 425, "uctl");
    // The upload keyword is stored before the download keyword, while the report prints the
    // download one first. The command and control strings differ in order as well: each
    // direction's pair is together in the file, and the report groups them by kind.
    PutText(protocols, 0, 506, "ukey");
    PutText(protocols, 0, 527, "dkey");
    // The description word number comes first in the record and the name word number second, the
    // reverse of the printed order. The report must therefore show 6 for the name and 5 for the
    // description.
    PutBytes(protocols, 0, 548, {5, 6});

    std::vector<std::uint8_t>& events = b.events_bytes();
    PutBytes(events, 0, 0, {1});
    PutText(events, 0, 1, "01:02");
    // Errorlevel 42, days and forced. 0x41 sets bits 0 and 6, the first and last letters of
    // SMTWTFS, which prints "X-----X".
    PutBytes(events, 0, 7, {42, 0x41, 1});
    PutText(events, 0, 10, "Trail");
    // Event records are 19 bytes long, so the second one starts at 19. Status 2 is Disabled, and
    // its values differ from the first event's to expose a wrong record size.
    PutBytes(events, 19, 0, {2});
    PutText(events, 19, 1, "9:00");
    PutBytes(events, 19, 7, {7, 0x80, 0});

    BoardRun run;
    const std::string& report = run.RunOk(b);

    EXPECT_TRUE(SameText(
        Section(report, " MESSAGES / MESSAGE AREAS"),
        Crlf(kMessageHeading +
             std::string(
                 " * Message Area   1 * \n"
                 " Message Area Name       : Layout\n"
                 " Type Of Mail            : Netmail  [ Local/Echomail ]\n"
                 " Messages Status         : Public     [ Priv & Pub/Priv/RO ]\n"
                 " User Names              : Pick An Alias [ Real Names Only/Handles Only]\n"
                 " Days To Keep Old Msgs   : 11\n"
                 " Days To Keep Rcv'd Msgs : 22\n"
                 " Maximum Number Of Msgs  : 4660\n"
                 " Append Echomail Info    : Yes [ No ]\n"
                 " Allow Combined Access   : No [ Yes ]\n"
                 "+Allow File Attaches     : Yes [ No ]\n"
                 " AKA Address             : 3:33/333.3\n"
                 " Origin Line : Origin\n"
                 "\n"
                 " Read Security:   257     Write Security:   514    Sysop Security:   771\n"
                 "       A Flag : X-------         A Flag : ----X---        A Flag : XX------\n"
                 "       B Flag : -X------         B Flag : -----X--        B Flag : --XX----\n"
                 "       C Flag : --X-----         C Flag : ------X-        C Flag : ----XX--\n"
                 "       D Flag : ---X----         D Flag : -------X        D Flag : ------XX\n"
                 "\n") +
             UnusedMessageAreas(2, 200) + "\n")));

    EXPECT_TRUE(SameText(Section(report, " MESSAGES / GLOBAL OPTIONS"),
                         Crlf(" MESSAGES / GLOBAL OPTIONS\n"
                              " =========================\n"
                              "\n"
                              " Check For Mail At Logon : Yes [ No/Ask ]\n"
                              " Full Mail Check         : Yes [ No ]\n"
                              " Message Quote String    : > \n"
                              " Renumber Threshold      : 12345\n"
                              "\n"
                              " Ext. Editor : ed\n"
                              " Origin Line : orig\n"
                              " Reply Header: reply\n"
                              "\n"
                              " Security For Optional CRASHmail : 1\n"
                              " Security To Force CRASHmail     : 2\n"
                              " Security For Netmail Attaches   : 3\n"
                              "\n")));
    // Area 200 is a member but has no name. Its line stays, with the number and the space that
    // would come before a name.
    EXPECT_TRUE(SameText(Section(report, " MESSAGES / DEFAULT COMBINED SETTINGS"),
                         Crlf(kCombinedHeading + std::string("   1 Layout\n 200 \n\n"))));

    std::string file_areas = std::string(kFileHeading) +
                             " * File Area   1 * \n"
                             " File Area Name : Files\n"
                             " File Path      : C:\\F\\\n"
                             " Security :   261            Private Files Security :   518\n"
                             "   A Flag : X-------                         A Flag : ----X---\n"
                             "   B Flag : -X------                         B Flag : -----X--\n"
                             "   C Flag : --X-----                         C Flag : ------X-\n"
                             "   D Flag : ---X----                         D Flag : -------X\n"
                             "\n"
                             "\n";
    EXPECT_TRUE(SameText(Section(report, " FILES / FILE AREAS"),
                         Crlf(file_areas + UnusedFileAreas(2, 200) + "\n")));

    EXPECT_TRUE(SameText(Section(report, " FILES / GLOBAL OPTIONS"),
                         Crlf(" FILES / GLOBAL OPTIONS\n"
                              " ======================\n"
                              "\n"
                              " Upload Credit Factor    : -2\n"
                              " Show File Dates         : Yes [ No ]\n"
                              " Reset Upload File Dates : No [ Yes ]\n"
                              " Show Missing Files      : No [ Yes ]\n"
                              "+MISSING Display String  : miss\n"
                              " Minimum Upload Space    : 256\n"
                              " Scan New Files At Logon : No [ Yes/Ask ]\n"
                              "\n")));
    // The labels are in the order of the six stored bytes, so one index serves the label and the
    // status in the loop below.
    const char* const labels[] = {
        " Xmodem                : ", " Xmodem/1K             : ", " Xmodem/1K-g           : ",
        " Ymodem                : ", " Ymodem-g              : ", " Z-Modem               : "};
    std::string internal_text = " FILES / INTERNAL PROTOCOLS\n ==========================\n\n";
    for (std::size_t i = 0; i < 6; ++i) {
      internal_text += std::string(labels[i]) + status_texts[internal.status[i]] + "\n";
    }
    EXPECT_TRUE(
        SameText(Section(report, " FILES / INTERNAL PROTOCOLS"), Crlf(internal_text + "\n")));

    std::string protocol_text = std::string(kProtocolHeading) +
                                " * External Protocol  1 *\n"
                                "\n"
                                " Name                  : Proto\n"
                                " Key                   : P\n"
                                " Extended Control File : Yes [ No ]\n"
                                " Batch Available       : No [ Yes ]\n"
                                " Status                : " +
                                status_texts[0] +
                                "\n"
                                " Log File Name         : log\n"
                                " Control File Name     : ctl\n"
                                " Download Command Line : dcmd\n"
                                " Upload Command Line   : ucmd\n"
                                " Download Ctl String   : dctl\n"
                                " Upload Ctl String     : uctl\n"
                                " Download log Keyword  : dkey\n"
                                " Upload Log Keyword    : ukey\n"
                                " Log : Name Word #     : 6\n"
                                " Log : Desc Word #     : 5\n"
                                "\n";
    for (std::size_t n = 2; n <= 15; ++n) {
      protocol_text += ZeroProtocolBlock(n);
    }
    EXPECT_TRUE(SameText(Section(report, " FILES / EXTERNAL PROTOCOLS"), Crlf(protocol_text)));

    // Event 2's four-character time moves the rest of its line one column
    // left; bit 7 of its days is not a day.
    std::string event_text =
        std::string(kEventHeading) +
        "   1        01:02  Enabled         42       Yes [ No ]     X-----X  Trail\n"
        "   2        9:00  Disabled         7       No [ Yes ]     -------  \n";
    for (std::size_t n = 3; n <= 20; ++n) {
      event_text += ZeroEventLine(n);
    }
    EXPECT_TRUE(SameText(Section(report, " EVENTS"), Crlf(event_text + "\n")));
  }
}

// Members are listed by area number, whatever order their bits were written in, and a member's
// line does not depend on its area being in use. Each case gets its own board and run, since the
// set belongs to the whole configuration.
TEST(AreaListings, DefaultCombinedAreasListMembersInAreaOrder) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::size_t, std::uint8_t>> bytes;  // byte index from 0, value
    std::string lines;
  };
  std::string all;
  for (std::size_t n = 1; n <= 200; ++n) {
    // The expected text for a full set. Area 3 is left unnamed on each board, so its line is the
    // number and a trailing space.
    all.append(" ").append(Padded(n, 3)).append(" ");
    if (n != 3) {
      all.append("Area ").append(std::to_string(n));
    }
    all.append("\n");
  }
  // A number is the byte index times 8, plus the bit, plus 1. {12, 0x08} is bit 3 of byte 12: 96 +
  // 3 + 1 = 100. In the bit order case, 0x80 in byte 0 is area 8 and 0x05 in byte 1 gives areas 9
  // and 11; the later byte is set first to show that writing order has no effect.
  const std::vector<Case> cases = {
      {"none", {}, ""},
      {"first", {{0, 0x01}}, "   1 Area 1\n"},
      {"last", {{24, 0x80}}, " 200 Area 200\n"},
      {"bit order within a byte",
       {{1, 0x05}, {0, 0x80}},
       "   8 Area 8\n   9 Area 9\n  11 Area 11\n"},
      {"an unused member keeps its line", {{0, 0x04}, {12, 0x08}}, "   3 \n 100 Area 100\n"},
      {"all 200", {}, all},
  };
  for (const Case& c : cases) {
    board::Board b;
    board::FillSampleConfig(b);
    for (std::size_t i = 0; i < cf::DefaultCombinedAreas.count; ++i) {
      // The case's name selects the starting fill, so renaming "all 200" would turn it into an
      // empty set. The string_view makes == compare the characters; on two char pointers it would
      // compare addresses.
      b.Config().Set(cf::DefaultCombinedAreas[i], std::string_view(c.name) == "all 200" ? 0xFF : 0);
    }
    for (const auto& [index, value] : c.bytes) {
      b.Config().Set(cf::DefaultCombinedAreas[index], value);
    }
    // Area 3 is skipped to keep one unused area on the board, which the cases with 0x04 in byte 0
    // and with the full set rely on.
    for (std::size_t n = 1; n <= 200; ++n) {
      if (n != 3) {
        b.MessageArea(n).Set(mf::MessageAreaName, "Area " + std::to_string(n));
      }
    }
    BoardRun run;
    const std::string& report = run.RunOk(b);
    EXPECT_TRUE(SameText(Section(report, " MESSAGES / DEFAULT COMBINED SETTINGS"),
                         Crlf(kCombinedHeading + c.lines + "\n")))
        << c.name;
  }
}

// The sample board that the demo runs on, section by section.
TEST(AreaListings, SampleBoard) {
  // Unlike the tests above, this one uses the ready-made board with its mix of used and empty
  // records. A change to the sample data therefore needs the matching text here to change with it.
  BoardRun run;
  const std::string& report = run.RunOk(board::SampleBoard());

  // The used areas differ only in the A flags for reading and writing. The sysop column is the
  // same for them, first mark in A and last mark in D, so it is fixed here.
  auto Flags = [](const char* a_read, const char* a_write) {
    return std::string("       A Flag : ") + a_read + "         A Flag : " + a_write +
           "        A Flag : X-------\n"
           "       B Flag : --------         B Flag : --------        B Flag : --------\n"
           "       C Flag : --------         C Flag : --------        C Flag : --------\n"
           "       D Flag : --------         D Flag : --------        D Flag : -------X\n";
  };
  // Unused areas 3, 6 and 8 lie between used ones, so this shows that a one-line entry fits
  // between two blocks and that numbering goes on over the gaps. The addresses come from different
  // table entries, 2:254/100.0, 2:254/100.1 and 90:1/7.0.
  const std::string messages =
      std::string(kMessageHeading) +
      " * Message Area   1 * \n"
      " Message Area Name       : Harbour Light Chatter\n"
      " Type Of Mail            : Local    [ Netmail/Echomail ]\n"
      " Messages Status         : Public     [ Priv & Pub/Priv/RO ]\n"
      " User Names              : Real Names Only [ Handles Only/Pick An Alias ]\n"
      " Days To Keep Old Msgs   : 60\n"
      " Days To Keep Rcv'd Msgs : 14\n"
      " Maximum Number Of Msgs  : 500\n"
      " Append Echomail Info    : No [ Yes ]\n"
      " Allow Combined Access   : Yes [ No ]\n"
      "+Allow File Attaches     : No [ Yes ]\n"
      " AKA Address             : 2:254/100.0\n"
      " Origin Line : \n"
      "\n"
      " Read Security:    10     Write Security:    10    Sysop Security:   100\n" +
      Flags("--------", "--------") +
      "\n"
      " * Message Area   2 * \n"
      " Message Area Name       : Private Netmail\n"
      " Type Of Mail            : Netmail  [ Local/Echomail ]\n"
      " Messages Status         : Private    [ Priv & Pub/Pub/RO ]\n"
      " User Names              : Pick An Alias [ Real Names Only/Handles Only]\n"
      " Days To Keep Old Msgs   : 30\n"
      " Days To Keep Rcv'd Msgs : 7\n"
      " Maximum Number Of Msgs  : 200\n"
      " Append Echomail Info    : No [ Yes ]\n"
      " Allow Combined Access   : No [ Yes ]\n"
      "+Allow File Attaches     : Yes [ No ]\n"
      " AKA Address             : 2:254/100.0\n"
      " Origin Line : Harbour Light BBS - netmail desk\n"
      "\n"
      " Read Security:    20     Write Security:    20    Sysop Security:   100\n" +
      Flags("X-------", "X-------") +
      "\n"
      " * Message Area   3 *  - [ Unused ]\n"
      " * Message Area   4 * \n"
      " Message Area Name       : FidoNet Sysop Chat\n"
      " Type Of Mail            : Echomail [ Local/Netmail ]\n"
      " Messages Status         : Public     [ Priv & Pub/Priv/RO ]\n"
      " User Names              : Real Names Only [ Handles Only/Pick An Alias ]\n"
      " Days To Keep Old Msgs   : 30\n"
      " Days To Keep Rcv'd Msgs : 10\n"
      " Maximum Number Of Msgs  : 1000\n"
      " Append Echomail Info    : Yes [ No ]\n"
      " Allow Combined Access   : Yes [ No ]\n"
      "+Allow File Attaches     : No [ Yes ]\n"
      " AKA Address             : 2:254/100.0\n"
      " Origin Line : Harbour Light BBS - where the tide brings mail\n"
      "\n"
      " Read Security:    50     Write Security:    50    Sysop Security:   200\n" +
      Flags("X-X-----", "X-X-----") +
      "\n"
      " * Message Area   5 * \n"
      " Message Area Name       : Retro Computing Echo\n"
      " Type Of Mail            : Echomail [ Local/Netmail ]\n"
      " Messages Status         : Priv & Pub [ Private/Public/RO ]\n"
      " User Names              : Handles Only [ Real Names Only/Pick An Alias ]\n"
      " Days To Keep Old Msgs   : 45\n"
      " Days To Keep Rcv'd Msgs : 10\n"
      " Maximum Number Of Msgs  : 750\n"
      " Append Echomail Info    : Yes [ No ]\n"
      " Allow Combined Access   : Yes [ No ]\n"
      "+Allow File Attaches     : No [ Yes ]\n"
      " AKA Address             : 2:254/100.1\n"
      " Origin Line : Harbour Light BBS - point of the lighthouse\n"
      "\n"
      " Read Security:    10     Write Security:    20    Sysop Security:   200\n" +
      Flags("--------", "--------") +
      "\n"
      " * Message Area   6 *  - [ Unused ]\n"
      " * Message Area   7 * \n"
      " Message Area Name       : RetroNet General\n"
      " Type Of Mail            : Echomail [ Local/Netmail ]\n"
      " Messages Status         : Public     [ Priv & Pub/Priv/RO ]\n"
      " User Names              : Real Names Only [ Handles Only/Pick An Alias ]\n"
      " Days To Keep Old Msgs   : 21\n"
      " Days To Keep Rcv'd Msgs : 7\n"
      " Maximum Number Of Msgs  : 300\n"
      " Append Echomail Info    : Yes [ No ]\n"
      " Allow Combined Access   : No [ Yes ]\n"
      "+Allow File Attaches     : No [ Yes ]\n"
      " AKA Address             : 90:1/7.0\n"
      " Origin Line : Harbour Light on RetroNet\n"
      "\n"
      " Read Security:    10     Write Security:    10    Sysop Security:   150\n" +
      Flags("-------X", "-------X") +
      "\n"
      " * Message Area   8 *  - [ Unused ]\n"
      " * Message Area   9 * \n"
      " Message Area Name       : Sysop Notices\n"
      " Type Of Mail            : Local    [ Netmail/Echomail ]\n"
      " Messages Status         : Read Only  [ Priv & Pub/Priv/Pub ]\n"
      " User Names              : Real Names Only [ Handles Only/Pick An Alias ]\n"
      " Days To Keep Old Msgs   : 0\n"
      " Days To Keep Rcv'd Msgs : 0\n"
      " Maximum Number Of Msgs  : 100\n"
      " Append Echomail Info    : No [ Yes ]\n"
      " Allow Combined Access   : No [ Yes ]\n"
      "+Allow File Attaches     : No [ Yes ]\n"
      " AKA Address             : 2:254/100.0\n"
      " Origin Line : \n"
      "\n"
      " Read Security:    10     Write Security:   100    Sysop Security:   100\n" +
      Flags("--------", "--------") + "\n" + UnusedMessageAreas(10, 200) + "\n";
  EXPECT_TRUE(SameText(Section(report, " MESSAGES / MESSAGE AREAS"), Crlf(messages)));

  // The quote string begins and ends with a space. Both must survive, so two spaces follow the
  // colon and one precedes the line end.
  EXPECT_TRUE(SameText(Section(report, " MESSAGES / GLOBAL OPTIONS"),
                       Crlf(" MESSAGES / GLOBAL OPTIONS\n"
                            " =========================\n"
                            "\n"
                            " Check For Mail At Logon : Ask [ No/Yes ]\n"
                            " Full Mail Check         : Yes [ No ]\n"
                            " Message Quote String    :  > \n"
                            " Renumber Threshold      : 2000\n"
                            "\n"
                            " Ext. Editor : C:\\BBS\\EDIT.EXE *F\n"
                            " Origin Line : Harbour Light BBS - where the tide brings mail\n"
                            " Reply Header: On @D, @F wrote to @T:\n"
                            "\n"
                            " Security For Optional CRASHmail : 100\n"
                            " Security To Force CRASHmail     : 200\n"
                            " Security For Netmail Attaches   : 150\n"
                            "\n")));
  // The list follows the configuration's bits, not the areas' own "Allow Combined Access" line:
  // area 2 says No there and is listed, while area 5 says Yes and is not.
  EXPECT_TRUE(SameText(Section(report, " MESSAGES / DEFAULT COMBINED SETTINGS"),
                       Crlf(std::string(kCombinedHeading) + "   1 Harbour Light Chatter\n"
                                                            "   2 Private Netmail\n"
                                                            "   4 FidoNet Sysop Chat\n"
                                                            "\n")));

  // The number comes already padded to three columns and the security and A flag lines come
  // without their line ends. Rows B to D are fixed as blank marks, so a sample area with flags in
  // those sets would need a wider helper.
  auto FileBlock = [](const char* number, const char* name, const char* path,
                      const char* security_line, const char* a_flags) {
    return std::string(" * File Area ") + number + " * \n" + " File Area Name : " + name + "\n" +
           " File Path      : " + path + "\n" + security_line + "\n" + a_flags +
           "\n"
           "   B Flag : --------                         B Flag : --------\n"
           "   C Flag : --------                         C Flag : --------\n"
           "   D Flag : --------                         D Flag : --------\n"
           "\n"
           "\n";
  };
  // The blocks and the unused ranges together must cover 1 to 200 in order: used areas 1, 2, 3, 5
  // and 8, with the gaps 4, 6 to 7 and 9 to 200.
  const std::string files =
      std::string(kFileHeading) +
      FileBlock("  1", "New Uploads", "C:\\BBS\\FILES\\UPLOADS\\",
                " Security :    10            Private Files Security :   100",
                "   A Flag : --------                         A Flag : --------") +
      FileBlock("  2", "DOS Utilities", "C:\\BBS\\FILES\\DOSUTIL\\",
                " Security :    10            Private Files Security :   100",
                "   A Flag : --------                         A Flag : --------") +
      FileBlock("  3", "Nodelists And Net Info", "C:\\FIDO\\NODELIST\\",
                " Security :    20            Private Files Security :   100",
                "   A Flag : X-------                         A Flag : --------") +
      UnusedFileAreas(4, 4) +
      FileBlock("  5", "Retro Games", "D:\\ARCHIVE\\GAMES\\",
                " Security :    20            Private Files Security :   150",
                "   A Flag : X-X-----                         A Flag : X-------") +
      UnusedFileAreas(6, 7) +
      FileBlock("  8", "Sysop Private", "C:\\BBS\\FILES\\SYSOP\\",
                " Security :   100            Private Files Security :   200",
                "   A Flag : -------X                         A Flag : -------X") +
      UnusedFileAreas(9, 200) + "\n";
  EXPECT_TRUE(SameText(Section(report, " FILES / FILE AREAS"), Crlf(files)));

  EXPECT_TRUE(SameText(Section(report, " FILES / GLOBAL OPTIONS"),
                       Crlf(" FILES / GLOBAL OPTIONS\n"
                            " ======================\n"
                            "\n"
                            " Upload Credit Factor    : 2\n"
                            " Show File Dates         : Yes [ No ]\n"
                            " Reset Upload File Dates : Yes [ No ]\n"
                            " Show Missing Files      : Yes [ No ]\n"
                            "+MISSING Display String  : <MISSING>\n"
                            " Minimum Upload Space    : 500\n"
                            " Scan New Files At Logon : Ask [ No/Yes ]\n"
                            "\n")));
  EXPECT_TRUE(SameText(
      Section(report, " FILES / INTERNAL PROTOCOLS"),
      Crlf(" FILES / INTERNAL PROTOCOLS\n"
           " ==========================\n"
           "\n"
           " Xmodem                : Available [ Not Available/Error Free Connects Only ]\n"
           " Xmodem/1K             : Available [ Not Available/Error Free Connects Only ]\n"
           " Xmodem/1K-g           : Error Free Connects Only [ Not Available/Available ]\n"
           " Ymodem                : Available [ Not Available/Error Free Connects Only ]\n"
           " Ymodem-g              : Error Free Connects Only [ Not Available/Available ]\n"
           " Z-Modem               : Available [ Not Available/Error Free Connects Only ]\n"
           "\n")));

  // Four protocols are filled in and the rest are zero. The fourth has status Not Available and
  // still prints its whole block, so the status does not hide a record.
  std::string protocols =
      std::string(kProtocolHeading) +
      " * External Protocol  1 *\n"
      "\n"
      " Name                  : Zmodem (DSZ)\n"
      " Key                   : Z\n"
      " Extended Control File : No [ Yes ]\n"
      " Batch Available       : Yes [ No ]\n"
      " Status                : Available [ Not Available/Error Free Connects Only ]\n"
      " Log File Name         : C:\\BBS\\DSZ.LOG\n"
      " Control File Name     : \n"
      " Download Command Line : C:\\BBS\\DSZ.EXE port *P sz @*F\n"
      " Upload Command Line   : C:\\BBS\\DSZ.EXE port *P rz *F\n"
      " Download Ctl String   : \n"
      " Upload Ctl String     : \n"
      " Download log Keyword  : z\n"
      " Upload Log Keyword    : Z\n"
      " Log : Name Word #     : 10\n"
      " Log : Desc Word #     : 11\n"
      "\n"
      " * External Protocol  2 *\n"
      "\n"
      " Name                  : Ymodem Batch\n"
      " Key                   : Y\n"
      " Extended Control File : No [ Yes ]\n"
      " Batch Available       : Yes [ No ]\n"
      " Status                : Available [ Not Available/Error Free Connects Only ]\n"
      " Log File Name         : C:\\BBS\\DSZ.LOG\n"
      " Control File Name     : \n"
      " Download Command Line : C:\\BBS\\DSZ.EXE port *P sb @*F\n"
      " Upload Command Line   : C:\\BBS\\DSZ.EXE port *P rb *F\n"
      " Download Ctl String   : \n"
      " Upload Ctl String     : \n"
      " Download log Keyword  : b\n"
      " Upload Log Keyword    : B\n"
      " Log : Name Word #     : 10\n"
      " Log : Desc Word #     : 11\n"
      "\n"
      " * External Protocol  3 *\n"
      "\n"
      " Name                  : HS/Link\n"
      " Key                   : H\n"
      " Extended Control File : Yes [ No ]\n"
      " Batch Available       : Yes [ No ]\n"
      " Status                : Error Free Connects Only [ Not Available/Available ]\n"
      " Log File Name         : C:\\BBS\\HSLINK.LOG\n"
      " Control File Name     : C:\\BBS\\HSLINK.CTL\n"
      " Download Command Line : C:\\BBS\\HSLINK.EXE -P*P -U@*F\n"
      " Upload Command Line   : C:\\BBS\\HSLINK.EXE -P*P -U*F\n"
      " Download Ctl String   : Send @\n"
      " Upload Ctl String     : Receive @\n"
      " Download log Keyword  : Sent\n"
      " Upload Log Keyword    : Received\n"
      " Log : Name Word #     : 2\n"
      " Log : Desc Word #     : 3\n"
      "\n"
      " * External Protocol  4 *\n"
      "\n"
      " Name                  : Kermit\n"
      " Key                   : K\n"
      " Extended Control File : No [ Yes ]\n"
      " Batch Available       : No [ Yes ]\n"
      " Status                : Not Available [ Available/Error Free Connects Only ]\n"
      " Log File Name         : C:\\BBS\\KERMIT.LOG\n"
      " Control File Name     : \n"
      " Download Command Line : C:\\BBS\\KERMIT.EXE -s *F\n"
      " Upload Command Line   : C:\\BBS\\KERMIT.EXE -r\n"
      " Download Ctl String   : \n"
      " Upload Ctl String     : \n"
      " Download log Keyword  : SEND\n"
      " Upload Log Keyword    : RECV\n"
      " Log : Name Word #     : 3\n"
      " Log : Desc Word #     : 4\n"
      "\n";
  // The remaining records print as empty blocks up to 15; the section has no shorter form for
  // them.
  for (std::size_t n = 5; n <= 15; ++n) {
    protocols += ZeroProtocolBlock(n);
  }
  EXPECT_TRUE(SameText(Section(report, " FILES / EXTERNAL PROTOCOLS"), Crlf(protocols)));

  // The times have five characters, so the columns line up under the titles. Event 3 runs on the
  // five middle days, "-XXXXX-", and is Disabled; events 3 and 4 have no trailing text and end in
  // two spaces.
  std::string events = std::string(kEventHeading) +
                       "   1        03:00  Enabled         10       Yes [ No ]     XXXXXXX  Mail\n"
                       "   2        04:30  Enabled         20       No [ Yes ]     X-----X  Pack\n"
                       "   3        12:00  Disabled        30       No [ Yes ]     -XXXXX-  \n"
                       "   4        23:15  Enabled         40       Yes [ No ]     XXXXXXX  \n";
  for (std::size_t n = 5; n <= 20; ++n) {
    events += ZeroEventLine(n);
  }
  EXPECT_TRUE(SameText(Section(report, " EVENTS"), Crlf(events + "\n")));
}

}  // namespace
}  // namespace quillmark
