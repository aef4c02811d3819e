#pragma once

#include <cstddef>
#include <string>

#include "catalogue/MediaItem.h"
#include "catalogue/MediaItemList.h"

// Up to 256 genre names from the user's "genres.txt" (code page 932); the
// program has no names of its own. A line "17.Rock" names code 17.
class CGenreTable : public IGenreNames {
 public:
  static constexpr int kCodes = 256;
  static constexpr const char* kFileName = "genres.txt";

  // Empties the table and reads the file; false on a file error (the names
  // read before it stay, loaded stays false).
  bool Load(const char* path = kFileName);
  // The lines of a whole file in memory.
  void Parse(const char* text, std::size_t size);

  // The per-item rule: an item with an ID3v1.0 tag, an empty genre name and
  // a known genre code gets the table's name for that code (at most 127
  // bytes). Answers whether the item changed.
  bool ApplyGenreName(CMediaItem* item) const override;

  const std::string& Name(int code) const { return names_[code]; }
  bool loaded = false;

 private:
  void ParseLine(std::string line);
  std::string names_[kCodes];
};

// Fills empty genre names of ID3v1.0 items from the genre codes through the
// genre file; false (nothing changed) when it cannot be read.
bool ApplyGenreNames(CMediaItemList* items, const char* genreFile = CGenreTable::kFileName);
