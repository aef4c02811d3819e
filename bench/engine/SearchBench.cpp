// Search over 100,000 items in all fields, next to SQLite's LIKE over the
// same texts and a plain substring scan, in one run. Prints one line per
// query set with the times and the ratios; no timing is a test.
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/TextField.h"
#include "catalogue/MediaListCollection.h"
#include "platform/CodePage.h"

namespace {

constexpr int kItems = 100000;
// The rows, the seven placeholders of the INSERT and the seven CopyText calls in FillList all rely
// on this count and on one column order, so a new field has to be added in each of them.
constexpr int kFields = 7;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Texts that look like a music collection: many titles and files, fewer
// albums and folders, few artists, comments and genres.
struct Corpus {
  std::vector<std::array<std::string, kFields>> rows;  // cp932: title album artist comment folder genre file

  Corpus() {
    static const char* const kWords[] = {"Blue", "Night", "Rain", "Summer", "Light", "Dream", "Heart", "Road",
                                         "Star", "River", "Fire", "Moon",   "Sky",   "Love",  "Time",  "Wind"};
    static const char* const kGenres[] = {"Rock", "Pop", "Jazz", "Classical", "Blues", "Ambient", "Techno", "Folk"};
    // Plain literals are code page 932 in this build.
    const std::string kana = "夜の歌";
    rows.resize(kItems);
    for (int i = 0; i < kItems; ++i) {
      auto& r = rows[i];
      // Ten items make an album and five albums an artist: item 1234 is in album 123 of artist 24.
      // The whole corpus has 10,000 albums and 2,000 artists.
      const int album = i / 10, artist = album / 5;
      // The first word changes with every item and the second with every sixteenth: item 35
      // becomes "Summer Rain 35". The number keeps titles distinct.
      r[0] = std::string(kWords[i % 16]) + " " + kWords[(i / 16) % 16] + " " + std::to_string(i);
      if (i % 7 == 0) r[0] += kana;
      r[1] = std::string("Album ") + kWords[album % 16] + " " + std::to_string(album);
      r[2] = std::string("Artist ") + std::to_string(artist);
      r[3] = i % 3 == 0 ? "ripped" : "";
      r[4] = "Folder" + std::to_string(album);
      r[5] = kGenres[artist % 8];
      // The file name repeats the finished title, kana included, so this has to come after both
      // steps that build r[0]. A query that hits a title therefore hits the file field too.
      r[6] = std::to_string(i % 10 + 1) + " " + r[0];
    }
  }
};

// wholeEvery: every so many items get whole texts (an artist with an
// accent, a title with Hangul) in place of their own; 0 for none.
void FillList(const Corpus& corpus, CMediaList* list, int wholeEvery = 0) {
  int n = 0;
  for (const auto& r : corpus.rows) {
    CMediaItem item;
    MediaItemRecord& rec = item.record;
    CopyText(rec.title, sizeof rec.title, r[0]);
    CopyText(rec.album, sizeof rec.album, r[1]);
    CopyText(rec.artist, sizeof rec.artist, r[2]);
    CopyText(rec.comment, sizeof rec.comment, r[3]);
    CopyText(rec.folderName, sizeof rec.folderName, r[4]);
    CopyText(rec.genreName, sizeof rec.genreName, r[5]);
    CopyText(rec.fileName, sizeof rec.fileName, r[6]);
    // With wholeEvery at 10 this picks items 0, 10, 20 and so on, the first of each album.
    if (wholeEvery > 0 && n % wholeEvery == 0) {
      // n / 50 is the same artist number the corpus uses, so item 600 turns from "Artist 12" into
      // "Björk 12". The u8 prefix is needed because plain literals are not UTF-8 here.
      item.SetWholeText(WholeField::kArtist, u8"Björk " + std::to_string(n / 50));
      // r[0] is code page 932 and must be converted before UTF-8 text is joined to it; otherwise
      // one string would mix two encodings.
      item.SetWholeText(WholeField::kTitle, platform::Cp932ToUtf8(r[0]) + u8" 노래");
    }
    ++n;
    item.record.flags = 0;
    // Ids run from 1 upwards and stay distinct, because the count is taken before the item is
    // added.
    item.record.itemId.data1 = static_cast<std::uint32_t>(list->items.GetCount() + 1);
    list->items.AddTail(item);
  }
  // The clock starts after the last item is added, so the printed time covers the key maps alone.
  const auto start = std::chrono::steady_clock::now();
  list->BuildKeyMaps();
  std::printf("key maps of %zu items%s: %.1f ms\n", list->items.GetCount(),
              wholeEvery > 0 ? (", every " + std::to_string(wholeEvery) + "th with whole texts").c_str() : "",
              Seconds(start) * 1e3);
}

// The same searches over the corpus and over the corpus with whole texts
// in every tenth item: what the items that keep whole texts cost.
void CompareWholeTexts(const Corpus& corpus, CMediaListCollection& plain) {
  CMediaListCollection whole;
  {
    // The list lives only in this block and is gone before any search is timed.
    CMediaList list;
    FillList(corpus, &list, 10);
    whole.AddCopy(list);
  }
  // (Plain literals are code page 932 here.)
  const std::string queries[] = {"night", "artist 12", platform::Cp932ToUtf8("夜の"), "bjork", u8"노래"};
  constexpr int kRounds = 5;
  std::printf("%-14s %12s %12s\n", "query", "cp932 only", "whole 1/10");
  double totals[2] = {0, 0};
  for (const std::string& query : queries) {
    SearchRequest request;
    request.fieldIndex = SearchRequest::kAllFields;
    // These queries are UTF-8 and go into wholeText, whereas main puts its code page 932 queries
    // into text.
    request.wholeText = query;
    double times[2];
    std::size_t counts[2];
    CMediaListCollection* collections[2] = {&plain, &whole};
    for (int c = 0; c < 2; ++c) {
      CRefTable found;
      collections[c]->Search(request, &found);  // the key arrays made
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < kRounds; ++i) collections[c]->Search(request, &found);
      times[c] = Seconds(start) / kRounds;
      counts[c] = found.GetCount();
      totals[c] += times[c];
    }
    std::printf("%-14s %10.2fms %10.2fms  found %zu / %zu\n", query.c_str(), times[0] * 1e3, times[1] * 1e3, counts[0],
                counts[1]);
  }
  std::printf("total: cp932 only %.1f ms, whole 1/10 %.1f ms, ratio %.2f\n", totals[0] * 1e3, totals[1] * 1e3,
              totals[1] / totals[0]);
}

// The plain scan: every text of every item, case-sensitive byte search.
std::size_t PlainScan(const Corpus& corpus, const std::string& text) {
  std::size_t found = 0;
  for (const auto& r : corpus.rows)
    for (const std::string& field : r)
      if (field.find(text) != std::string::npos) {
        // A row counts once however many of its fields match, as in the SQL count, so the break
        // keeps the two figures comparable.
        ++found;
        break;
      }
  return found;
}

}  // namespace

int main() {
  const Corpus corpus;
  CMediaListCollection collection;
  {
    CMediaList list;
    FillList(corpus, &list);
    collection.AddCopy(list);
  }

  sqlite3* db = nullptr;
  // The database lives in memory, so no disk access enters the SQLite times.
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db,
               "CREATE TABLE items(title TEXT, album TEXT, artist TEXT, comment TEXT, folder TEXT, genre TEXT, "
               "file TEXT)",
               nullptr, nullptr, nullptr);
  // One transaction spans all the inserts; without it each row would be committed on its own.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO items VALUES(?,?,?,?,?,?,?)", -1, &insert, nullptr);
  for (const auto& r : corpus.rows) {
    for (int f = 0; f < kFields; ++f) {
      const std::string utf8 = platform::Cp932ToUtf8(r[f]);
      // SQLite parameters count from 1. SQLITE_TRANSIENT makes SQLite take its own copy, which is
      // needed because utf8 is destroyed before the statement is stepped.
      sqlite3_bind_text(insert, f + 1, utf8.c_str(), -1, SQLITE_TRANSIENT);
    }
    sqlite3_step(insert);
    // A stepped statement must be reset before it can be bound again. The old bindings survive the
    // reset, but the next row overwrites all seven.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_stmt* like = nullptr;
  // ?1 stands in all seven conditions, so one bind serves them all. The table has no index, and
  // count(*) makes SQLite go through every row and return a single result row.
  sqlite3_prepare_v2(db,
                     "SELECT count(*) FROM items WHERE title LIKE ?1 OR album LIKE ?1 OR artist LIKE ?1 OR "
                     "comment LIKE ?1 OR folder LIKE ?1 OR genre LIKE ?1 OR file LIKE ?1",
                     -1, &like, nullptr);

  // The queries differ in how much they hit: "9999" is in 19 rows (ten numbers ending in 9999 and
  // the ten from 99990, with 99999 in both), while "nothing here" makes the plain scan try every
  // field of every row.
  const char* const queries[] = {"night", "Album Moon", "artist 12", "jazz", "9999", "夜の", "nothing here"};
  constexpr int kRounds = 3;
  double ours = 0, sqlite = 0, plain = 0;
  std::printf("%-14s %10s %10s %10s\n", "query", "search", "sqlite", "plain");
  for (const char* query : queries) {
    const std::string text = query;
    SearchRequest request;
    request.fieldIndex = SearchRequest::kAllFields;
    CopyText(request.text, sizeof request.text, text);
    CRefTable found;
    std::size_t nOurs = 0, nLike = 0, nPlain = 0;

    // No search runs ahead of the clock here, so whatever the first call has to set up is part of
    // the average.
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
      collection.Search(request, &found);
      nOurs = found.GetCount();
    }
    const double a = Seconds(start) / kRounds;

    // The pattern must be UTF-8 like the stored texts. LIKE ignores ASCII case and the plain scan
    // does not: "jazz" gives 12,500 rows here (250 artists of 50 items) but none in the plain
    // scan, so the found counts may differ.
    const std::string pattern = "%" + platform::Cp932ToUtf8(query) + "%";
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
      sqlite3_bind_text(like, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(like);
      // The count has to be read before the reset, which discards the result row.
      nLike = static_cast<std::size_t>(sqlite3_column_int64(like, 0));
      sqlite3_reset(like);
    }
    const double b = Seconds(start) / kRounds;

    start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) nPlain = PlainScan(corpus, text);
    const double c = Seconds(start) / kRounds;

    // Each total adds up per-query averages, so it stands for one pass over the seven queries, not
    // for all rounds.
    ours += a;
    sqlite += b;
    plain += c;
    std::printf("%-14s %8.2fms %8.2fms %8.2fms  found %zu / %zu / %zu\n", query, a * 1e3, b * 1e3, c * 1e3, nOurs,
                nLike, nPlain);
  }
  // The statement is finalized first, since sqlite3_close refuses to close a connection that still
  // has one open.
  sqlite3_finalize(like);
  sqlite3_close(db);
  std::printf("total: search %.1f ms, sqlite LIKE %.1f ms, plain scan %.1f ms\n", ours * 1e3, sqlite * 1e3,
              plain * 1e3);
  std::printf("ratios: search / sqlite LIKE = %.2f, search / plain scan = %.2f, sqlite LIKE / plain scan = %.2f\n",
              ours / sqlite, ours / plain, sqlite / plain);
  // This comes last, when the queries above have already searched the plain collection.
  CompareWholeTexts(corpus, collection);
  return 0;
}
