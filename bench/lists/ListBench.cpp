// Loads of a 100,000-item media list, each mode run as its own process so
// that start-up, reading and freeing are all in the figure:
//   ListBench make N FILE.MLF FILE.db [K]  generate N items, save both stores;
//                                       with K, every K-th item has a title
//                                       and a path code page 932 lacks
//   ListBench load FILE.MLF             Load plus BuildKeyMaps
//   ListBench sqlite FILE.db            every row of the table into a list
//   ListBench idle                      start and end: the memory floor
//   ListBench save FILE.MLF ROUNDS      two programs' saves of one list, in
//                                       one process: plain against merged
// Each mode prints "items=N maxrss_kb=K" on stdout (save: its times).
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "base/TextField.h"
#include "catalogue/ListMerge.h"
#include "catalogue/MediaList.h"
#include "common/BenchItems.h"
#include "platform/CodePage.h"

namespace {

// The kernel keeps this as a high-water mark for the whole process: it never falls, even after
// memory is freed. Linux gives it in kilobytes.
long PeakKilobytes() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A host path as the program's path: the default drive table maps C: to
// the host's root.
std::string ProgramPath(const char* host) {
  // "/tmp/a.MLF" becomes "C:\tmp\a.MLF". The host path must be absolute, or no backslash follows
  // the drive. Only list files go through here; SQLite opens the host path as given.
  std::string path = std::string("C:") + host;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// The table holds every stored field of an item: its texts as texts, its
// numbers as integers and its binary blocks as blobs.
const char kCreate[] =
    "CREATE TABLE items (id INTEGER PRIMARY KEY, flags INTEGER, title TEXT, artist TEXT, album TEXT, year TEXT, "
    "comment TEXT, genre TEXT, track INTEGER, genre_code INTEGER, facts BLOB, full_path TEXT, file_name TEXT, "
    "folder_name TEXT, last_write INTEGER, volume BLOB, item_id BLOB, list_id BLOB, play_count INTEGER, "
    "last_played INTEGER, play_reserve INTEGER)";
// The NULL lets SQLite number the rows itself, in the order of insertion. The 20 parameters that
// follow stand in the column order of kCreate.
const char kInsert[] = "INSERT INTO items VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// Leaving out id makes flags column 0 and play_reserve column 19, the numbers LoadSqlite reads by.
// Sorting by id brings the rows back in list order.
const char kSelect[] =
    "SELECT flags, title, artist, album, year, comment, genre, track, genre_code, facts, full_path, file_name, "
    "folder_name, last_write, volume, item_id, list_id, play_count, last_played, play_reserve FROM items ORDER BY id";

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

int Make(int count, const char* listPath, const char* dbPath, int wholeEvery) {
  CMediaList list;
  list.items.header.listFlags = ListFlag::kFixed | ListFlag::kScanned;
  list.items.header.listId.data1 = 0x5EED;
  CopyText(list.items.header.title, sizeof list.items.header.title, "bench");
  CopyText(list.items.header.searchFolder, sizeof list.items.header.searchFolder, "D:\\music");
  for (int i = 0; i < count; ++i) {
    CMediaItem item = MakeBenchItem(i, list.items.header.listId);
    if (wholeEvery > 0 && i % wholeEvery == 0) {
      // Whole texts as a scan gives them: the title and the path, the
      // record holding their fallbacks.
      item.SetWholeText(WholeField::kTitle, platform::Cp932ToUtf8(item.record.title) + u8" – Björk");
      item.SetWholeText(WholeField::kFullPath, platform::Cp932ToUtf8(item.record.fullPath) + u8"ö.mp3");
    }
    list.items.AddTail(item);
  }
  if (list.items.Save(ProgramPath(listPath).c_str()) != 0) return 1;

  std::remove(dbPath);
  sqlite3* db = nullptr;
  if (sqlite3_open(dbPath, &db) != SQLITE_OK || !Exec(db, kCreate) || !Exec(db, "BEGIN")) return 1;
  sqlite3_stmt* insert = nullptr;
  if (sqlite3_prepare_v2(db, kInsert, -1, &insert, nullptr) != SQLITE_OK) return 1;
  for (ItemPosition at = list.items.GetHeadPosition(); !list.items.IsEnd(at);) {
    const MediaItemRecord& r = list.items.GetNext(at).record;
    int c = 1;
    auto text = [&](const char* field, std::size_t size) {
      sqlite3_bind_text(insert, c++, field, static_cast<int>(strnlen(field, size)), SQLITE_STATIC);
    };
    sqlite3_bind_int64(insert, c++, r.flags);
    text(r.title, sizeof r.title);
    text(r.artist, sizeof r.artist);
    text(r.album, sizeof r.album);
    text(r.year, sizeof r.year);
    text(r.comment, sizeof r.comment);
    text(r.genreName, sizeof r.genreName);
    sqlite3_bind_int(insert, c++, r.trackNumber);
    sqlite3_bind_int(insert, c++, r.genreCode);
    sqlite3_bind_blob(insert, c++, &r.streamFacts, sizeof r.streamFacts, SQLITE_STATIC);
    text(r.fullPath, sizeof r.fullPath);
    text(r.fileName, sizeof r.fileName);
    text(r.folderName, sizeof r.folderName);
    sqlite3_bind_int64(insert, c++, static_cast<sqlite3_int64>(r.lastWriteTime.Value()));
    sqlite3_bind_blob(insert, c++, &r.volume, sizeof r.volume, SQLITE_STATIC);
    sqlite3_bind_blob(insert, c++, &r.itemId, sizeof r.itemId, SQLITE_STATIC);
    sqlite3_bind_blob(insert, c++, &r.listId, sizeof r.listId, SQLITE_STATIC);
    sqlite3_bind_int64(insert, c++, r.playCount);
    sqlite3_bind_int64(insert, c++, r.lastPlayed);
    sqlite3_bind_int64(insert, c++, r.playReserve);
    if (sqlite3_step(insert) != SQLITE_DONE) return 1;
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  if (!Exec(db, "COMMIT")) return 1;
  sqlite3_close(db);
  std::printf("items=%d maxrss_kb=%ld\n", count, PeakKilobytes());
  return 0;
}

int Load(const char* listPath) {
  const auto t0 = std::chrono::steady_clock::now();
  // Held by pointer so that the freeing can be timed by itself with reset(). The reference below
  // dangles after that, which is why the counts are taken first.
  auto list_ = std::make_unique<CMediaList>();
  CMediaList& list = *list_;
  if (list.items.Load(ProgramPath(listPath).c_str()) != 0) return 1;
  const auto t1 = std::chrono::steady_clock::now();
  const long rssLoad = PeakKilobytes();
  if (list.BuildKeyMaps() != 0) return 1;
  const auto t2 = std::chrono::steady_clock::now();
  // Adds up the references under every key of every map. The walk falls between t2 and t3, so
  // neither the key map time nor the freeing time includes it.
  std::size_t refs = 0;
  for (const KeyMap& map : list.keyMaps)
    for (const auto& entry : map) refs += entry.second.GetCount();
  const long peak = PeakKilobytes();
  const std::size_t items = list.items.GetCount();
  const auto t3 = std::chrono::steady_clock::now();
  list_.reset();
  const auto t4 = std::chrono::steady_clock::now();
  auto seconds = [](auto from, auto to) { return std::chrono::duration<double>(to - from).count(); };
  // The split times go to stderr, which leaves stdout with the one result line.
  std::fprintf(stderr, "load %.3f s (peak %ld KB), key maps %.3f s, freeing %.3f s\n", seconds(t0, t1), rssLoad,
               seconds(t1, t2), seconds(t3, t4));
  std::printf("items=%zu refs=%zu maxrss_kb=%ld\n", items, refs, peak);
  return 0;
}

void Blob(sqlite3_stmt* row, int column, void* out, std::size_t size) {
  const int n = sqlite3_column_bytes(row, column);
  // Clearing first leaves zeros behind a short blob: 10 stored bytes in a 16-byte field leave the
  // last 6 at zero. A longer blob is cut at size, and a NULL column gives all zeros.
  std::memset(out, 0, size);
  if (n > 0) std::memcpy(out, sqlite3_column_blob(row, column), static_cast<std::size_t>(n) < size ? n : size);
}

int LoadSqlite(const char* dbPath) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(dbPath, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return 1;
  sqlite3_stmt* row = nullptr;
  if (sqlite3_prepare_v2(db, kSelect, -1, &row, nullptr) != SQLITE_OK) return 1;
  CMediaItemList items;
  CMediaItem item;
  int step;
  while ((step = sqlite3_step(row)) == SQLITE_ROW) {
    MediaItemRecord& r = item.record;
    auto text = [&](int column, char* field, std::size_t size) {
      const char* value = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
      // A NULL column yields a null pointer, which must not reach string_view together with a
      // length, so it becomes an empty text.
      CopyText(field, size, value ? std::string_view(value, sqlite3_column_bytes(row, column)) : std::string_view());
    };
    r.flags = static_cast<std::uint32_t>(sqlite3_column_int64(row, 0));
    text(1, r.title, sizeof r.title);
    text(2, r.artist, sizeof r.artist);
    text(3, r.album, sizeof r.album);
    text(4, r.year, sizeof r.year);
    text(5, r.comment, sizeof r.comment);
    text(6, r.genreName, sizeof r.genreName);
    r.trackNumber = sqlite3_column_int(row, 7);
    r.genreCode = sqlite3_column_int(row, 8);
    Blob(row, 9, &r.streamFacts, sizeof r.streamFacts);
    text(10, r.fullPath, sizeof r.fullPath);
    text(11, r.fileName, sizeof r.fileName);
    text(12, r.folderName, sizeof r.folderName);
    r.lastWriteTime.Set(static_cast<std::uint64_t>(sqlite3_column_int64(row, 13)));
    Blob(row, 14, &r.volume, sizeof r.volume);
    Blob(row, 15, &r.itemId, sizeof r.itemId);
    Blob(row, 16, &r.listId, sizeof r.listId);
    r.playCount = static_cast<std::uint32_t>(sqlite3_column_int64(row, 17));
    r.lastPlayed = sqlite3_column_int64(row, 18);
    r.playReserve = static_cast<std::uint32_t>(sqlite3_column_int64(row, 19));
    items.AddTail(item);
  }
  sqlite3_finalize(row);
  sqlite3_close(db);
  // The loop ends on an error as well as after the last row. Only SQLITE_DONE means the whole
  // table was read, so a partial list is never reported.
  if (step != SQLITE_DONE) return 1;
  // No key maps are built in this mode, so its figures cover the list alone, while those of load
  // include the maps.
  std::printf("items=%zu maxrss_kb=%ld\n", items.GetCount(), PeakKilobytes());
  return 0;
}

// Two programs with one list, taking turns: each plays a hundred items and
// saves twice. Its first save finds the other's save in the file and merges
// with it (reads the file, merges, writes); the second finds the file as it
// left it and writes only. The medians of both, from the same minutes.
int Saves(const char* listPath, int rounds) {
  const std::string path = ProgramPath(listPath);
  CMediaList sides[2];
  for (CMediaList& side : sides)
    if (side.items.Load(path.c_str()) != 0 || side.BuildKeyMaps() != 0) return 1;
  CKeepMine keep;
  std::vector<double> plain, merged;
  auto seconds = [](auto from, auto to) { return std::chrono::duration<double>(to - from).count(); };
  std::size_t played = 0;
  auto play = [&](CMediaList& list) {
    std::size_t n = 0;
    for (ItemPosition at = list.items.GetHeadPosition(); !list.items.IsEnd(at); ++at, ++n)
      if (n % 1000 == played % 1000) at->MarkPlayed();
    ++played;
    list.items.SetModified();
  };
  for (int round = 0; round < rounds; ++round) {
    for (CMediaList& side : sides) {
      for (std::vector<double>* times : {&merged, &plain}) {
        play(side);
        MergeReport report;
        const auto t0 = std::chrono::steady_clock::now();
        if (SaveMerging(side, path.c_str(), keep, &report) != 0) return 1;
        const auto t1 = std::chrono::steady_clock::now();
        // The very first save of all has nothing to merge with.
        if (report.merges == (times == &merged ? 1 : 0)) times->push_back(seconds(t0, t1));
      }
    }
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  // The part of a merged save that reads the other's file.
  std::vector<double> scans;
  for (int i = 0; i < rounds; ++i) {
    CListFileScan scan;
    const auto t0 = std::chrono::steady_clock::now();
    if (scan.Read(path.c_str()) != 0) return 1;
    scans.push_back(seconds(t0, std::chrono::steady_clock::now()));
  }
  std::fprintf(stderr, "of a merged save: reading the other's file %.4f s\n", median(scans));
  const double p = median(plain), m = median(merged);
  std::printf("items=%zu plain_s=%.4f merged_s=%.4f ratio=%.2f plain_n=%zu merged_n=%zu maxrss_kb=%ld\n",
              sides[0].items.GetCount(), p, m, p > 0 ? m / p : 0.0, plain.size(), merged.size(), PeakKilobytes());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "make" && (argc == 5 || argc == 6))
    return Make(std::atoi(argv[2]), argv[3], argv[4], argc == 6 ? std::atoi(argv[5]) : 0);
  if (mode == "load" && argc == 3) return Load(argv[2]);
  if (mode == "sqlite" && argc == 3) return LoadSqlite(argv[2]);
  if (mode == "save" && argc == 4) return Saves(argv[2], std::atoi(argv[3]));
  if (mode == "idle") {
    std::printf("items=0 maxrss_kb=%ld\n", PeakKilobytes());
    return 0;
  }
  std::fprintf(
      stderr,
      "usage: ListBench make N FILE.MLF FILE.db | load FILE.MLF | sqlite FILE.db | idle | save FILE.MLF ROUNDS\n");
  return 2;
}
