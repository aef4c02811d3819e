#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/KeptText.h"

// The texts of an item that code page 932 cannot hold, kept whole (UTF-8)
// beside the record's code page 932 fields, which then hold a fallback.
// Most items have none: the set is then one null pointer.

// The fields that may have a whole text, in the order of the list file's
// addition (their numbers are stored there: append, never renumber).
enum class WholeField : std::uint8_t {
  kTitle = 0,
  kArtist = 1,
  kAlbum = 2,
  kYear = 3,
  kComment = 4,
  kGenreName = 5,
  kFullPath = 6,
  kFileName = 7,
  kFolderName = 8,
};
constexpr std::size_t kWholeFieldCount = 9;

// A whole text counts only while its field still holds the value it was
// kept with (FieldCheck), so a field changed by code that knows only the
// record drops it.

class WholeTextSet {
 public:
  struct Entry {
    WholeField field;
    std::uint32_t check;  // FieldCheck of the field it was kept with
    std::string text;     // UTF-8
  };

  WholeTextSet() = default;
  WholeTextSet(const WholeTextSet& other)
      : entries_(other.entries_ ? std::make_unique<Entries>(*other.entries_) : nullptr) {}
  WholeTextSet& operator=(const WholeTextSet& other) {
    if (this != &other) entries_ = other.entries_ ? std::make_unique<Entries>(*other.entries_) : nullptr;
    return *this;
  }
  WholeTextSet(WholeTextSet&&) noexcept = default;
  WholeTextSet& operator=(WholeTextSet&&) noexcept = default;

  bool empty() const { return !entries_; }
  void clear() { entries_.reset(); }
  // The entry of field, or null.
  const Entry* Find(WholeField field) const;
  void Put(WholeField field, std::uint32_t check, std::string text);
  void Remove(WholeField field);
  // Every entry, by field; empty when there are none.
  const std::vector<Entry>& entries() const;

 private:
  using Entries = std::vector<Entry>;
  std::unique_ptr<Entries> entries_;
};
