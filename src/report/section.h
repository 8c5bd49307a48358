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
  // Made in place from its members: an item built first and then copied
  // into the list is a call to memcpy, which a sanitizer build checks range
  // by range.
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

// A list's entries made one at a time as a renderer writes them, not kept
// as items: a list as long as a large environment's costs no stored item
// and no copy for each entry.
class ListEntries {
 public:
  virtual ~ListEntries() = default;
  virtual std::size_t size() const = 0;
  // Entry `at`'s value, an entry of the list; its text lasts until the
  // next call.
  virtual Value At(std::size_t at) const = 0;
};

class SectionDocument;

// Where a listing's finished entries go while the rest are still being built,
// so that a long listing holds only a part of its items at a time.
class SectionParts {
 public:
  // The entries the document holds so far, each one whole; they follow the
  // section's heading and come before the rest of its entries.
  virtual void SectionEntries(const SectionDocument& part) = 0;

 protected:
  ~SectionParts() = default;
};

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
  ~SectionDocument() { std::allocator<Item>().deallocate(items_, capacity_); }

  // From the next Start on, each listing (a section that is a list of
  // entries) hands its entries to `parts` whenever it holds `part_items`
  // items or more at the end of an entry: its heading must be written
  // before it is built. Null: every section is held whole.
  void WriteInParts(SectionParts* parts, std::size_t part_items = kPartItems) {
    parts_ = parts;
    part_size_ = std::max<std::size_t>(part_items, 1);
  }

  void Start(const SectionHeading& heading) {
    heading_ = heading;
    size_ = 0;
    open_.clear();
    entries_ = nullptr;
    const bool in_parts = parts_ != nullptr && heading.shape == Shape::Array;
    part_items_ = in_parts ? part_size_ : kWhole;
  }
  // Room for `count` items in all, where a section knows it needs many, so
  // that its items are not copied as the list grows; a listing written in
  // parts needs room for a part.
  void Reserve(std::size_t count) {
    count = std::min(count, part_items_ == kWhole ? kWhole : 2 * part_items_);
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
  // A whole list, started and ended, whose entries `entries` makes as the
  // list is written (one such list a section). `entries` outlives the
  // document's rendering.
  void List(std::string_view key, const ListEntries& entries) {
    entries_at_ = size_;
    entries_ = &entries;
    List(key);
    End();
  }
  // The entries made for the list that `list` starts, between it and its
  // end; null for a list of items.
  const ListEntries* EntriesOf(const Item& list) const {
    return entries_ != nullptr && &list == items_ + entries_at_ ? entries_ : nullptr;
  }
  void End() {
    const std::size_t start = open_.back();
    open_.pop_back();
    new (Next()) Item(ItemKind::End, std::string_view{}, std::string_view{});
    items_[start].span = static_cast<std::uint32_t>(size_ - start);
    if (size_ >= part_items_ && open_.empty()) [[unlikely]] {
      HandOverPart();
    }
  }

 private:
  // Items are kept in storage of the document's own, not a vector: the
  // room for the next item is made before it is built (out of line, and
  // seldom), so that an item's value is written straight into its place
  // rather than passed by reference to the vector's growth path, which
  // keeps it in memory and copies it.
  static_assert(std::is_trivially_copyable_v<Item> && std::is_trivially_destructible_v<Item>);

  Item* Next() {
    if (size_ == capacity_) {
      MoveTo(capacity_ == 0 ? kTypicalItems : capacity_ * 2);
    }
    return items_ + size_++;
  }
  void MoveTo(std::size_t capacity) {
    Item* const moved = std::allocator<Item>().allocate(capacity);
    std::copy_n(items_, size_, moved);
    std::allocator<Item>().deallocate(items_, capacity_);
    items_ = moved;
    capacity_ = capacity;
  }
  void Open(ItemKind kind, std::string_view key, std::string_view label) {
    open_.push_back(size_);
    new (Next()) Item(kind, key, label);
  }
  // The listing's entries so far go to the parts, and their room is used
  // again.
  [[gnu::noinline]] void HandOverPart() {
    parts_->SectionEntries(*this);
    size_ = 0;
  }

  // Enough for every section of a board, and for a listing's part; a
  // listing held whole asks for the room it needs (Reserve). Kept small: a
  // sanitizer build maps a large allocation afresh each time, and one
  // document per run is many documents to a fuzzer.
  static constexpr std::size_t kTypicalItems = 1024;
  // A listing's part: a few pages of items, which stay in the processor's
  // cache and are all a run of a full board touches. Every page a process
  // writes to for the first time costs it a fault.
  static constexpr std::size_t kPartItems = 128;
  static constexpr std::size_t kWhole = SIZE_MAX;

  SectionHeading heading_;
  Item* items_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  // Where each group or list that is not yet ended starts.
  std::vector<std::size_t> open_;
  // The list whose entries are made as it is written, and where it starts.
  const ListEntries* entries_ = nullptr;
  std::size_t entries_at_ = 0;
  SectionParts* parts_ = nullptr;
  std::size_t part_size_ = kPartItems;
  // The items at which a listing's finished entries are handed over.
  std::size_t part_items_ = kWhole;
};

}  // namespace quillmark
