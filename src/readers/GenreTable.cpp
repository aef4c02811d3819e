/*
 * Turns a text file into a table of names by number and fills empty genre names from it. Load
 * gathers the file's text, Parse cuts it at newlines and ParseLine stores one name. Items change
 * only after a full load, as ApplyGenreName refuses while loaded is false.
 */
#include "readers/GenreTable.h"

#include <algorithm>
#include <cstring>

#include "base/TextField.h"
#include "platform/File.h"

namespace {

// White space as the C library's isspace() has it; no byte of a double-byte
// character is one of these.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool CGenreTable::Load(const char* path) {
  loaded = false;
  for (std::string& name : names_) name.clear();
  platform::File file;
  std::uint64_t length = 0;
  if (file.Open(path, platform::File::kRead) || file.GetLength(&length)) return false;
  // Read in pieces, so a huge or growing file costs no more than its bytes.
  std::string text;
  char buffer[16384];
  for (;;) {
    std::size_t done = 0;
    if (file.Read(buffer, sizeof buffer, &done)) {
      // The complete lines read so far keep their names.
      const std::size_t end = text.rfind('\n');
      // The piece after the last newline may be cut off in mid-name, so it is dropped; with no
      // newline nothing is parsed.
      Parse(text.data(), end == std::string::npos ? 0 : end);
      return false;
    }
    if (done == 0) break;
    text.append(buffer, done);
  }
  Parse(text.data(), text.size());
  loaded = true;
  return true;
}

void CGenreTable::Parse(const char* text, std::size_t size) {
  std::size_t at = 0;
  while (at < size) {
    const char* start = text + at;
    const char* end = static_cast<const char*>(std::memchr(start, '\n', size - at));
    const std::size_t length = end ? static_cast<std::size_t>(end - start) : size - at;
    ParseLine(std::string(start, length));
    // Steps over the newline too; after a last line without one, at ends up past size and the loop
    // stops.
    at += length + 1;
  }
}

void CGenreTable::ParseLine(std::string line) {
  std::size_t first = 0, last = line.size();
  while (first < last && IsSpace(line[first])) ++first;
  while (last > first && IsSpace(line[last - 1])) --last;
  line = line.substr(first, last - first);
  if (line.empty() || line[0] == '/') return;
  // "17.Rock" becomes "17Rock", then code 17, then "Rock" once the digits go. Dots and digits are
  // never the second byte of a code page 932 character, so this can't split one.
  line.erase(std::remove(line.begin(), line.end(), '.'), line.end());
  int code = 0;
  for (std::size_t i = 0; i < line.size() && IsDigit(line[i]); ++i) {
    code = code * 10 + (line[i] - '0');
    // Tested after each digit, so a long run of digits can't overflow code; a line with a number
    // of 256 or more is dropped whole.
    if (code >= kCodes) return;
  }
  line.erase(std::remove_if(line.begin(), line.end(), IsDigit), line.end());
  names_[code] = line;
}

bool CGenreTable::ApplyGenreName(CMediaItem* item) const {
  MediaItemRecord& r = item->record;
  if (!loaded || (r.flags & ItemFlag::kId3v10) == 0 || r.genreName[0] != '\0') return false;
  if (r.genreCode < 0 || r.genreCode >= kCodes) return false;
  const std::string& name = names_[r.genreCode];
  if (name.empty()) return false;
  CopyText(r.genreName, sizeof r.genreName, name);
  return true;
}

bool ApplyGenreNames(CMediaItemList* items, const char* genreFile) {
  CGenreTable table;
  if (!table.Load(genreFile)) return false;
  items->ApplyGenreNames(table);
  return true;
}
