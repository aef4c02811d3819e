// genres.txt is edited by hand: any bytes parse, and every name can be
// applied to an item without passing its field.
#include <cstdint>
#include <cstring>

#include "readers/GenreTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CGenreTable table;
  table.Parse(reinterpret_cast<const char*>(data), size);
  table.loaded = true;
  for (int code = 0; code < CGenreTable::kCodes; ++code) {
    CMediaItem item;
    item.record.flags = ItemFlag::kId3v10;
    item.record.genreCode = code;
    table.ApplyGenreName(&item);
    if (strnlen(item.record.genreName, sizeof item.record.genreName) >= sizeof item.record.genreName) __builtin_trap();
  }
  return 0;
}
