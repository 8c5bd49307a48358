// The Other screens for the board's directories and network addresses.
#include <cstddef>

#include "config/config_sections.h"
#include "config/network_address.h"

namespace quillmark {
namespace {

namespace f = config_field;

// Printed as configured: the run finds its own files through RA instead.
constexpr Row kPathsRows[] = {
    {" System Directory               : ", Text(f::SystemDirectory)},
    {" Menus Directory                : ", Text(f::MenusDirectory)},
    {" Text Files Directory           : ", Text(f::TextFilesDirectory)},
    {" Message Base Directory         : ", Text(f::MessageBaseDirectory)},
    {" Local File Attach Path         : ", Text(f::LocalFileAttachPath)},
    {" Nodelist Directory             : ", Text(f::NodelistDirectory)},
    {" File List Path                 : ", Text(f::FileListPath)},
};

}  // namespace

constexpr LabelledSection kPathsSection{" \xFE - Other/Paths", " OTHER / PATHS", kPathsRows};

// A list of the ten addresses, entry k at index k.
void WriteAddressesSection(Run& run, const ConfigRecord& config) {
  run.BeginSection(" \xFE - Other/Addresses", " OTHER / ADDRESSES", Shape::Array);
  ReportRenderer& out = run.out();
  // All ten entries, empty ones included; every label is 34 characters wide
  // so the addresses line up.
  for (std::size_t k = 0; k < f::AddressCount; ++k) {
    if (k == 0) {
      out.Text(" Address Menu  ( 0 )            : ");
    } else {
      out.Text("               ( ");
      out.LayoutNumber(k, 0);
      out.Text(" )            : ");
    }
    out.Put({}, Value::Address(AddressTableEntry(config, k)));
    out.EndLine();
  }
  out.EmptyLine();
  out.EndSection();
}

}  // namespace quillmark
