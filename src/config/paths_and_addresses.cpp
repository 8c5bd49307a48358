// The Other screens for the board's directories and network addresses.
#include <cstddef>

#include "config/config_sections.h"
#include "config/network_address.h"
#include "report/report_keys.h"

namespace quillmark {
namespace {

namespace f = config_field;
namespace other_addresses = report_key::other_addresses;
namespace other_paths = report_key::other_paths;

// Printed as configured: the run finds its own files through RA instead.
constexpr Row kPathsRows[] = {
    {other_paths::system_directory, " System Directory               : ", Text(f::SystemDirectory)},
    {other_paths::menus_directory, " Menus Directory                : ", Text(f::MenusDirectory)},
    {other_paths::text_files_directory,
     " Text Files Directory           : ", Text(f::TextFilesDirectory)},
    {other_paths::message_base_directory,
     " Message Base Directory         : ", Text(f::MessageBaseDirectory)},
    {other_paths::local_file_attach_path,
     " Local File Attach Path         : ", Text(f::LocalFileAttachPath)},
    {other_paths::nodelist_directory,
     " Nodelist Directory             : ", Text(f::NodelistDirectory)},
    {other_paths::file_list_path, " File List Path                 : ", Text(f::FileListPath)},
};

}  // namespace

constexpr SectionFrame kAddressesSection{
    " \xFE - Other/Addresses",
    {other_addresses::kTitle, other_addresses::kSection, Shape::Array, SectionForm::Addresses}};
constexpr LabelledSection kPathsSection{
    " \xFE - Other/Paths", {other_paths::kTitle, other_paths::kSection}, kPathsRows};

// The ten addresses, numbered 0 to 9 as the address menu numbers them,
// empty ones included.
void BuildAddressesSection(SectionDocument& out, const ConfigRecord& config) {
  out.Start(kAddressesSection.heading);
  out.SetSource(config.Source());
  for (std::size_t k = 0; k < f::AddressCount; ++k) {
    out.Group();
    out.Field(other_addresses::number, Value::Unsigned(k));
    out.Field(other_addresses::address, Value::Address(AddressTableEntry(config, k)));
    out.End();
  }
}

}  // namespace quillmark
