// The JSON report: the same calls as the text report, written as one UTF-8
// JSON document through the report writer, indented by two spaces per level.
// Layout calls are ignored; labels and titles become snake-case keys.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "report/renderer.h"
#include "report/report_writer.h"

namespace quillmark {

// `words` in snake case: lower case, every run of characters other than ASCII
// letters and digits one "_", none at either end.
std::string SnakeCaseKey(std::string_view words);

// The word a choice text shows first: the text before its bracket, without
// the spaces that align it.
std::string_view ChosenWord(std::string_view choice_text);

// Local time as "YYYY-MM-DDTHH:MM:SS".
std::string IsoLocalTime(const HostDate& date, const HostTime& time);

class JsonRenderer final : public ReportRenderer {
 public:
  explicit JsonRenderer(ReportWriter& report);

  void Started(const HostDate& date, const HostTime& time) override;
  void HeadLine(std::string_view line, std::string_view key,
                std::optional<std::string_view> value) override;
  void Completed(std::string_view line, const HostDate& date, const HostTime& time) override;
  void SaveAfterStop(const RunStop& stop) noexcept override;

  void BeginSection(std::string_view title, Shape shape) override;
  void EndSection() override;
  void BeginGroup(std::string_view key, Shape shape) override;
  void EndGroup() override;

  void Labelled(std::string_view label, const Value& value) override;
  void Put(std::string_view key, const Value& value) override;
  void Implied(std::string_view key, const Value& value) override { Put(key, value); }
  void Access(std::span<const AccessColumn> columns, RecordView record) override;

  void Text(std::string_view /*text*/) override {}
  void LayoutNumber(std::uint64_t /*number*/, std::size_t /*width*/) override {}
  void EndLine() override {}

 private:
  struct Level {
    Shape shape;
    bool has_members;
  };
  // A label or title with its key, kept so each is put in snake case once.
  struct CachedKey {
    std::string_view words;
    std::size_t size = 0;
    std::array<char, 80> quoted_key{};  // "key":
  };

  // Starts the next member of the innermost container: separator, indent
  // and, in an object, the key (`words` in snake case when `snake`).
  void Member(std::string_view words, bool snake);
  // Writes `"key": ` for `words` at `out`; returns the end.
  char* QuotedSnakeCaseKey(char* out, std::string_view words);
  void Open(Shape shape);
  void Close();
  void WriteValue(const Value& value);
  void WriteString(std::string_view cp437);
  void WriteUnknown(std::int64_t stored);
  void WriteNumber(std::int64_t number);
  void OpenSectionsObject();
  // Writes the section whose heading came, once it gets its first member:
  // a section the run stopped in before any member is left out.
  void OpenPendingSection();
  void CloseDocument();

  // The buffer in front of the report writer: room for `size` more bytes.
  void Room(std::size_t size) {
    if (used_ + size > buffer_.size()) {
      Emit();
    }
  }
  void Emit();
  void Put(char c) { buffer_[used_++] = c; }
  // Short texts are copied in a loop: a call to memcpy costs more.
  void Put(std::string_view text) {
    if (text.size() > 32) {
      PutLong(text);
      return;
    }
    char* out = buffer_.data() + used_;
    for (const char c : text) {
      *out++ = c;
    }
    used_ += text.size();
  }
  void PutLong(std::string_view text);

  ReportWriter& report_;
  std::vector<Level> levels_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  std::vector<CachedKey> keys_;
  bool started_ = false;
  bool sections_open_ = false;
  bool section_pending_ = false;
  std::string_view pending_title_;
  Shape pending_shape_ = Shape::Object;
};

}  // namespace quillmark
