// Every labelled section of the configuration against the key table its
// keys are made from: its rows' keys in the table's order, and each label's
// words as the table titles it. A key left out of a section, two rows
// swapped or a label changed without the table fails here; a key renamed in
// the table alone fails the build.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_sections.h"
#include "report/report_keys.h"
#include "report/rows.h"

namespace quillmark {
namespace {

struct KeyedSection {
  const LabelledSection* section;
  std::span<const report_key::KeyTitle> members;
};

const std::vector<KeyedSection>& KeyedSections() {
  namespace k = report_key;
  static const std::vector<KeyedSection> sections = {
      {&kMessageGlobalOptionsSection, k::messages_global_options::kMembers},
      {&kFileGlobalOptionsSection, k::files_global_options::kMembers},
      {&kInternalProtocolsSection, k::files_internal_protocols::kMembers},
      {&kModemSetupSection, k::modem_setup::kMembers},
      {&kModemInitialisationSection, k::modem_initialisation::kMembers},
      {&kModemErrorLevelsSection, k::modem_errorlevels::kMembers},
      {&kModemRestrictionsSection, k::modem_restrictions::kMembers},
      {&kPathsSection, k::other_paths::kMembers},
      {&kNewUserDefaultsSection, k::other_new_user_defaults::kMembers},
      {&kColoursSection, k::other_colours::kMembers},
      {&kVideoSection, k::other_video::kMembers},
      {&kUserOptionsSection, k::other_user_options::kMembers},
      {&kPagingSection, k::other_paging::kMembers},
      {&kSystemMessagesSection, k::other_system_messages::kMembers},
      {&kSystemSection, k::other_system::kMembers},
  };
  return sections;
}

// " Ext. Editor : " is titled "Ext. Editor": the label without its leading
// space, its alignment and its colon ("+" marks are part of the title).
std::string TitleOfLabel(std::string_view label) {
  if (label.starts_with(' ')) {
    label.remove_prefix(1);
  }
  while (!label.empty() && (label.back() == ' ' || label.back() == ':')) {
    label.remove_suffix(1);
  }
  return std::string(label);
}

TEST(ReportKeys, LabelledSectionsFollowTheKeyTable) {
  for (const KeyedSection& keyed : KeyedSections()) {
    const LabelledSection& section = *keyed.section;
    SCOPED_TRACE(std::string(section.heading.key));
    std::vector<std::string> keys;
    std::vector<std::string> titles;
    for (const Row& row : section.rows) {
      if (row.field.kind != ValueKind::Blank) {
        keys.emplace_back(row.key.view());
        titles.push_back(TitleOfLabel(row.label.view()));
      }
    }
    std::vector<std::string> table_keys;
    std::vector<std::string> table_titles;
    for (const report_key::KeyTitle& member : keyed.members) {
      table_keys.emplace_back(member.key);
      table_titles.emplace_back(member.title);
    }
    EXPECT_EQ(keys, table_keys);
    EXPECT_EQ(titles, table_titles);
  }
}

}  // namespace
}  // namespace quillmark
