// Whether the board check and the JSON report of one board agree: every
// byte of an "unknown" object of the report (the member beside it is null)
// is a finding of a byte with no word or an
// index outside its table at the same place, and there is no other. Read
// from the two outputs alone, with the strict reader; shared by the fuzzer
// and the tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "json_check.h"

namespace quillmark::fuzzing {

// The file a section of the JSON report is read from.
inline std::string_view SectionFile(std::string_view section) {
  if (section == "messages_message_areas") return "MESSAGES.RA";
  if (section == "files_file_areas") return "FILES.RA";
  if (section == "files_external_protocols") return "PROTOCOL.RA";
  if (section == "events") return "EVENTS.RA";
  return "CONFIG.RA";
}

// Calls `each` with every element or member of `container`.
template <typename Each>
void ForEachChild(const Json& container, Each&& each) {
  const Json* child = &container + 1;
  for (std::uint32_t i = 0; i < container.count; ++i, child += child->span) {
    each(*child);
  }
}

// Calls `each` with the key of every member of `holder`'s "unknown" object:
// the members whose stored byte has no word.
template <typename Each>
void ForEachUnknownKey(const Json& holder, Each&& each) {
  const Json* unknown = holder.Find("unknown");
  if (unknown != nullptr && unknown->type == Json::Type::Object) {
    ForEachChild(*unknown, [&](const Json& byte) { each(byte.key); });
  }
}

// "FILE|record|key" of every byte with no word of a JSON report, sorted: a
// labelled section's members, or a listing's entries by their number.
inline std::vector<std::string> UnknownPlaces(const Json& report) {
  std::vector<std::string> places;
  const Json* sections = report.Find("sections");
  if (sections == nullptr) {
    return places;
  }
  ForEachChild(*sections, [&](const Json& section) {
    const std::string file(SectionFile(section.key));
    const std::string prefix = file == "CONFIG.RA" ? std::string(section.key) + "." : "";
    if (section.type == Json::Type::Object) {
      ForEachUnknownKey(section, [&](std::string_view key) {
        places.push_back(file + "||" + prefix + std::string(key));
      });
      return;
    }
    if (section.type != Json::Type::Array) {
      return;
    }
    ForEachChild(section, [&](const Json& entry) {
      if (entry.type != Json::Type::Object) {
        return;
      }
      const Json* number = entry.Find("number");
      ForEachUnknownKey(entry, [&](std::string_view key) {
        places.push_back(file + "|" + std::string(number != nullptr ? number->text : "") + "|" +
                         prefix + std::string(key));
      });
    });
  });
  std::sort(places.begin(), places.end());
  return places;
}

struct CheckedFinding {
  std::string place;  // "FILE|record|key"
  std::string kind;
};

// The findings of one board's line of `--check --json`; false when the line
// is not strict JSON of that shape.
inline bool ReadFindings(std::string_view line, std::vector<CheckedFinding>& findings,
                         bool& stopped) {
  findings.clear();
  // Kept from call to call, as the report's document is: a board of noise
  // has thousands of findings, a line of hundreds of kilobytes.
  static JsonDocument document;
  const struct Release {
    ~Release() { document.ReleaseDecoded(); }
  } release;
  StrictJsonReader reader(line);
  if (!reader.Read(document)) {
    return false;
  }
  const Json* list = document.Find("findings");
  const Json* stop = document.Find("stop");
  if (list == nullptr || list->type != Json::Type::Array || stop == nullptr) {
    return false;
  }
  stopped = stop->type != Json::Type::Null;
  bool well_formed = true;
  ForEachChild(*list, [&](const Json& finding) {
    const auto text = [&](std::string_view key) {
      const Json* member = finding.Find(key);
      if (member == nullptr) {
        well_formed = false;
        return std::string_view();
      }
      return member->type == Json::Type::Null ? std::string_view() : member->text;
    };
    const Json* stored = finding.Find("stored");
    well_formed = well_formed && stored != nullptr && stored->type == Json::Type::String;
    const std::string_view file = text("file");
    const std::string_view record = text("record");
    const std::string_view key = text("key");
    CheckedFinding& added = findings.emplace_back();
    added.place.reserve(file.size() + record.size() + key.size() + 2);
    added.place.append(file).append("|").append(record).append("|").append(key);
    added.kind = text("kind");
  });
  return well_formed;
}

// The places the check lists as bytes with no word or indexes outside their
// table, sorted.
inline std::vector<std::string> UnknownFindingPlaces(const std::vector<CheckedFinding>& findings) {
  std::vector<std::string> places;
  for (const CheckedFinding& finding : findings) {
    if (finding.kind == "no_word" || finding.kind == "outside_table") {
      places.push_back(finding.place);
    }
  }
  std::sort(places.begin(), places.end());
  return places;
}

}  // namespace quillmark::fuzzing
