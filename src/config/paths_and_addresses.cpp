// The Other screens for the board's directories and network addresses.
#include <cstddef>

#include "config/config_sections.h"
#include "config/network_address.h"

namespace quillmark {
namespace {

namespace f = config_field;

// Printed as configured: the run finds its own files through RA instead.
constexpr Row kPathsRows[] = {
    {"system_directory", " System Directory               : ", Text(f::SystemDirectory)},
    {"menus_directory", " Menus Directory                : ", Text(f::MenusDirectory)},
    {"text_files_directory", " Text Files Directory           : ", Text(f::TextFilesDirectory)},
    {"message_base_directory", " Message Base Directory         : ", Text(f::MessageBaseDirectory)},
    {"local_file_attach_path", " Local File Attach Path         : ", Text(f::LocalFileAttachPath)},
    {"nodelist_directory", " Nodelist Directory             : ", Text(f::NodelistDirectory)},
    {"file_list_path", " File List Path                 : ", Text(f::FileListPath)},
};

}  // namespace

constexpr SectionFrame kAddressesSection{
    " \xFE - Other/Addresses",
    {" OTHER / ADDRESSES", "other_addresses", Shape::Array, SectionForm::Addresses}};
constexpr LabelledSection kPathsSection{
    " \xFE - Other/Paths", {" OTHER / PATHS", "other_paths"}, kPathsRows};

// The ten addresses, numbered 0 to 9 as the address menu numbers them,
// empty ones included.
void BuildAddressesSection(SectionDocument& out, const ConfigRecord& config) {
  out.Start(kAddressesSection.heading);
  out.SetSource(config.Source());
  for (std::size_t k = 0; k < f::AddressCount; ++k) {
    out.Group();
    out.Field("number", Value::Unsigned(k));
    out.Field("address", Value::Address(AddressTableEntry(config, k)));
    out.End();
  }
}

}  // namespace quillmark
