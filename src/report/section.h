// A report section as data: what a section says, once, for every renderer.
// A section is a flat sequence of items, each a field (key, label, typed
// value) or the start or end of a group or a list; the text and the JSON
// renderer each walk the same items, and the layout is theirs alone.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "report/value.h"

namespace quillmark {

// What a section or a group holds: named members, or a list of entries.
enum class Shape : std::uint8_t { Object, Array };

// Which of the text report's line templates a section's items take.
enum class SectionForm : std::uint8_t {
  Labelled,           // one labelled line per field
  MessageAreas,       // area blocks with access columns of three levels
  DefaultCombined,    // number and name of each member area
  FileAreas,          // area blocks with access columns of two levels
  ExternalProtocols,  // numbered blocks of labelled lines
  Events,             // one line of columns per event
  Addresses,          // the address menu lines
  AltFunctionKeys,    // numbered key lines
  Environment,        // the environment strings, then labelled versions
};

enum class ItemKind : std::uint8_t {
  Field,  // key, label and value
  Group,  // starts a group of members, or a list's entry
  List,   // starts a list
  End,    // ends the innermost group or list
};

struct Item {
  Item() = default;
  // Made in place from its members, straight into the document's room.
  Item(ItemKind kind, std::string_view key, std::string_view label)
      : kind(kind), key(key), label(label) {}
  Item(std::string_view key, std::string_view label, const Value& value, bool starts_paragraph)
      : starts_paragraph(starts_paragraph), key(key), label(label), value(value) {}

  ItemKind kind = ItemKind::Field;
  // An empty line comes before this field on the board's own screen.
  bool starts_paragraph = false;
  // For a group or a list: its items, its own and its end's included.
  std::uint32_t span = 1;
  // The member's key inside a group; empty for an entry of a list.
  std::string_view key;
  // The label literal, with its leading space, alignment and ": "; empty
  // where the line's template supplies the text around the value.
  std::string_view label;
  Value value;
};

struct SectionHeading {
  std::string_view title;  // " MODEM / SETUP"
  std::string_view key;    // "modem_setup"
  Shape shape = Shape::Object;
  SectionForm form = SectionForm::Labelled;
};

// A section as the run announces it: a progress line on the screen, then
// the heading in the report.
struct SectionFrame {
  std::string_view progress_line;
  SectionHeading heading;
};

// The board file a section's values were read from, as the report names it
// ("MESSAGES.RA"), with its size as stored beside the bytes of its records:
// a file shorter or longer than its records is damage a check lists.
struct SourceFile {
  std::string_view name;
  std::uint64_t record_bytes = 0;
  std::optional<std::uint64_t> stored_size;
};

class SectionDocument;

// A list whose entries are made only as a renderer writes them, a part at a
// time: a long listing never holds all its items, and a list as long as a
// large environment costs no stored item for each entry. The entries are
// made from the records the section was given, which outlive the document's
// rendering; making them touches nothing else.
struct ListEntries {
  // Adds entries to `out` from entry `from` (counted from 0) on, whole
  // entries until `out` holds `part_items` items or more, or the list
  // ends; returns the entry after the last one added. An entry is a group
  // of its members, one field for an entry that is a plain value, or
  // nothing for a place of the list that holds no entry.
  using AddPart = std::size_t (*)(const ListEntries& list, std::size_t from, std::size_t part_items,
                                  SectionDocument& out);

  std::size_t count = 0;
  AddPart add = nullptr;
  // What the entries are made from, as `add` knows them.
  const void* records = nullptr;
  const void* more_records = nullptr;
  // At most this many entries a part, for entries whose text lasts only
  // until the next is made.
  std::size_t most_per_part = SIZE_MAX;
};

// Entries made one by one by `Add(records, more_records, at, out)`, from
// records that outlive the document's rendering.
template <auto Add, typename Records, typename MoreRecords>
ListEntries MakeEntries(std::size_t count, const Records& records, const MoreRecords& more_records);
// Entries made by `Add(records, at, out)`.
template <auto Add, typename Records>
ListEntries MakeEntries(std::size_t count, const Records& records);
// Entries made by `Add(records, more_records, at, count, part_items, out)`,
// which makes entry `at` and may go on with the entries after it, before
// entry `count` and while `out` holds fewer than `part_items` items, and
// returns the entry after the last it made: entries that come in long runs
// alike (a listing's areas not in use) are made in one loop.
template <auto Add, typename Records, typename MoreRecords>
ListEntries MakeEntryRuns(std::size_t count, const Records& records,
                          const MoreRecords& more_records);

// One section's items, built by the section from the records it is given.
// A document is reused from section to section, so a run allocates its
// items once.
class SectionDocument {
 public:
  SectionDocument() {
    open_.reserve(8);
    // Last: the destructor that frees the items does not run if a
    // constructor throws.
    Reserve(kTypicalItems);
  }
  SectionDocument(const SectionDocument&) = delete;
  SectionDocument& operator=(const SectionDocument&) = delete;
  ~SectionDocument() {
    std::allocator<Item>().deallocate(items_, capacity_);
    LetGoOfRetired();
  }

  void Start(const SectionHeading& heading) {
    heading_ = heading;
    size_ = 0;
    open_.clear();
    entries_ = {};
    entries_at_ = kNoList;
    source_ = {};
  }
  // The file the section's values come from; renderers of the report's
  // lines need it not.
  void SetSource(const SourceFile& source) { source_ = source; }
  const SourceFile& source() const { return source_; }
  // Room for `count` items in all, where a section knows it needs many, so
  // that its items are not copied as the list grows.
  void Reserve(std::size_t count) {
    if (count > capacity_) {
      MoveTo(count);
    }
  }
  const SectionHeading& heading() const { return heading_; }
  std::span<const Item> items() const { return {items_, size_}; }

  void Field(std::string_view key, std::string_view label, const Value& value,
             bool starts_paragraph = false) {
    new (Next()) Item(key, label, value, starts_paragraph);
  }
  // A value of a list or of a line whose template names it: no label.
  void Field(std::string_view key, const Value& value) { Field(key, {}, value); }
  void Group(std::string_view key = {}, std::string_view label = {}) {
    Open(ItemKind::Group, key, label);
  }
  void List(std::string_view key) { Open(ItemKind::List, key, {}); }
  // A whole list, started and ended, whose entries are made as it is
  // written (one such list a section).
  void List(std::string_view key, const ListEntries& entries) {
    entries_at_ = size_;
    entries_ = entries;
    List(key);
    End();
  }
  // A listing section: its entries, all of them made as they are written.
  void Entries(const ListEntries& entries) {
    entries_at_ = kWholeSection;
    entries_ = entries;
  }
  // Room for `count` more items, made in place by a section that knows how
  // many it adds at most, then Added with how many it made: the room is
  // looked at once for all of them.
  Item* RoomFor(std::size_t count) {
    if (capacity_ - size_ < count) {
      MoveTo(std::max(capacity_ * 2, size_ + count));
    }
    return items_ + size_;
  }
  void Added(std::size_t count) { size_ += count; }
  void End() {
    const std::size_t start = open_.back();
    open_.pop_back();
    new (Next()) Item(ItemKind::End, std::string_view{}, std::string_view{});
    items_[start].span = static_cast<std::uint32_t>(size_ - start);
  }

  // The entries made for the list that `list` starts, between it and its
  // end; null for a list of items.
  const ListEntries* EntriesOf(const Item& list) const {
    return entries_at_ < kWholeSection && &list == items_ + entries_at_ ? &entries_ : nullptr;
  }
  // The section's entries when they are made as they are written; null for
  // a section of items.
  const ListEntries* SectionEntries() const {
    return entries_at_ == kWholeSection ? &entries_ : nullptr;
  }

  // For a renderer: calls `write` with each part of `entries` in turn, whole
  // entries of at most about a part's items each, made in the document's
  // room after its own items. The section's own items stay where they are
  // meanwhile, even if the room grows.
  template <typename Write>
  void PullEntries(const ListEntries& entries, Write&& write) {
    const std::size_t own = size_;
    const std::size_t part_items = entries.most_per_part == 1 ? 1 : kPartItems;
    for (std::size_t at = 0; at < entries.count;) {
      size_ = own;
      at = entries.add(entries, at, own + part_items, *this);
      write(std::span<const Item>(items_ + own, size_ - own));
    }
    size_ = own;
    LetGoOfRetired();
  }
  std::size_t size() const { return size_; }
  // A section's entries as `write` takes them: the section's items whole,
  // or its entries made part by part.
  template <typename Write>
  void ForEachPart(Write&& write) {
    if (entries_at_ == kWholeSection) {
      PullEntries(entries_, write);
    } else {
      write(items());
    }
  }

 private:
  friend class EntryWriter;

  // Items are kept in storage of the document's own, not a vector: the
  // room for the next item is made before it is built (out of line, and
  // seldom), so that an item's value is written straight into its place.
  static_assert(std::is_trivially_copyable_v<Item> && std::is_trivially_destructible_v<Item>);

  Item* Next() {
    if (size_ == capacity_) {
      MoveTo(capacity_ == 0 ? kTypicalItems : capacity_ * 2);
    }
    return items_ + size_++;
  }
  // The old room is kept until the document is next let go of: a renderer
  // may still be reading the section's own items from it.
  void MoveTo(std::size_t capacity) {
    Item* const moved = std::allocator<Item>().allocate(capacity);
    std::copy_n(items_, size_, moved);
    if (items_ != nullptr) {
      retired_.push_back({items_, capacity_});
    }
    items_ = moved;
    capacity_ = capacity;
  }
  void LetGoOfRetired() {
    for (const Room& room : retired_) {
      std::allocator<Item>().deallocate(room.items, room.capacity);
    }
    retired_.clear();
  }
  void Open(ItemKind kind, std::string_view key, std::string_view label) {
    open_.push_back(size_);
    new (Next()) Item(kind, key, label);
  }

  struct Room {
    Item* items;
    std::size_t capacity;
  };

  // Enough for every section of a board, and for a listing's part.
  static constexpr std::size_t kTypicalItems = 1024;
  // A listing's part: all that a listing's entries take of the document at
  // a time, however many areas the board has.
  static constexpr std::size_t kPartItems = 128;
  static constexpr std::size_t kNoList = SIZE_MAX;
  static constexpr std::size_t kWholeSection = SIZE_MAX - 1;

  SectionHeading heading_;
  Item* items_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::vector<Room> retired_;
  // Where each group or list that is not yet ended starts.
  std::vector<std::size_t> open_;
  // The entries made as they are written, and the list they belong to:
  // kWholeSection for a listing section, kNoList for none.
  ListEntries entries_;
  std::size_t entries_at_ = kNoList;
  SourceFile source_;
};

// An entry of a list made in one go: its group, its members and its end,
// in room made once for as many members as the entry has at most (more
// still fit, made room for as they come). Nothing else is added to the
// document until the entry ends.
class EntryWriter {
 public:
  EntryWriter(SectionDocument& out, std::size_t most_members) : out_(out), group_(out.size_) {
    out.RoomFor(most_members + 2);
    made_ = out.items_ + group_;
    room_end_ = out.items_ + out.capacity_;
    new (Next()) Item(ItemKind::Group, std::string_view{}, std::string_view{});
  }
  EntryWriter(const EntryWriter&) = delete;
  EntryWriter& operator=(const EntryWriter&) = delete;

  void Field(std::string_view key, std::string_view label, const Value& value,
             bool starts_paragraph = false) {
    new (Next()) Item(key, label, value, starts_paragraph);
  }
  void Field(std::string_view key, const Value& value) { Field(key, {}, value); }
  // Room for `count` more members made in place, then Added with how many
  // were made.
  Item* RoomFor(std::size_t count) {
    if (static_cast<std::size_t>(room_end_ - made_) < count) {
      Grow(count);
    }
    return made_;
  }
  void Added(std::size_t count) { made_ += count; }
  void End() {
    new (Next()) Item(ItemKind::End, std::string_view{}, std::string_view{});
    Item* const group = out_.items_ + group_;
    const auto span = static_cast<std::size_t>(made_ - group);
    group->span = static_cast<std::uint32_t>(span);
    out_.size_ = group_ + span;
  }

 private:
  Item* Next() {
    if (made_ == room_end_) [[unlikely]] {
      Grow(1);
    }
    return made_++;
  }
  // The document's room grows with what is made so far in it.
  [[gnu::noinline]] void Grow(std::size_t more) {
    const auto made = static_cast<std::size_t>(made_ - out_.items_);
    out_.size_ = made;
    out_.RoomFor(more);
    out_.size_ = group_;
    made_ = out_.items_ + made;
    room_end_ = out_.items_ + out_.capacity_;
  }

  SectionDocument& out_;
  std::size_t group_;
  Item* made_ = nullptr;
  Item* room_end_ = nullptr;
};

}  // namespace quillmark

namespace quillmark {

template <auto Add, typename Records, typename MoreRecords>
ListEntries MakeEntries(std::size_t count, const Records& records,
                        const MoreRecords& more_records) {
  ListEntries list;
  list.count = count;
  list.records = &records;
  list.more_records = &more_records;
  list.add = [](const ListEntries& made, std::size_t from, std::size_t part_items,
                SectionDocument& out) {
    const auto& first = *static_cast<const Records*>(made.records);
    const auto& second = *static_cast<const MoreRecords*>(made.more_records);
    std::size_t at = from;
    do {
      Add(first, second, at++, out);
    } while (at < made.count && out.size() < part_items);
    return at;
  };
  return list;
}

template <auto Add, typename Records, typename MoreRecords>
ListEntries MakeEntryRuns(std::size_t count, const Records& records,
                          const MoreRecords& more_records) {
  ListEntries list;
  list.count = count;
  list.records = &records;
  list.more_records = &more_records;
  list.add = [](const ListEntries& made, std::size_t from, std::size_t part_items,
                SectionDocument& out) {
    const auto& first = *static_cast<const Records*>(made.records);
    const auto& second = *static_cast<const MoreRecords*>(made.more_records);
    std::size_t at = from;
    do {
      at = Add(first, second, at, made.count, part_items, out);
    } while (at < made.count && out.size() < part_items);
    return at;
  };
  return list;
}

template <auto Add, typename Records>
ListEntries MakeEntries(std::size_t count, const Records& records) {
  ListEntries list;
  list.count = count;
  list.records = &records;
  list.add = [](const ListEntries& made, std::size_t from, std::size_t part_items,
                SectionDocument& out) {
    const auto& first = *static_cast<const Records*>(made.records);
    std::size_t at = from;
    do {
      Add(first, at++, out);
    } while (at < made.count && out.size() < part_items);
    return at;
  };
  return list;
}

}  // namespace quillmark
