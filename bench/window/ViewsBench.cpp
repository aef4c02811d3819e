// The window's portable work on a large list, natively, in one process:
//   bench_views FOLDER [ROUNDS]
// makes a list of 100,000 items in 10,000 albums, all in one genre, as
// FOLDER/bench.MLF, then times in interleaved rounds:
//   load   CMediaItemList::Load + BuildKeyMaps of that file (the floor);
//   place  what the program does from its TEMP folder to the tree's groups:
//          LoadAll into a collection, then the album groups of the list
//          (BuildGroups) with every group's label as the tree stores it;
//   show   the list view's rows of the genre group that holds every item:
//          Assign, the initial sort, the history's entry of what is shown;
//   sort   one column's sort of those rows (a header click on the comment column, as bench/window/run.sh finds it).
// Prints the median of each and its ratio to the load's median.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalogue/MediaList.h"
#include "catalogue/MediaListCollection.h"
#include "common/BenchItems.h"
#include "engine/CollectionLoader.h"
#include "listview/ListColumns.h"
#include "listview/ListRows.h"
#include "platform/File.h"
#include "settings/SystemData.h"
#include "tree/GroupEntries.h"
#include "tree/MediaTreeNode.h"

namespace {

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

bool Make(const std::string& path, int count) {
  CMediaList list;
  list.items.header.listFlags = ListFlag::kFixed | ListFlag::kScanned;
  list.items.header.listId.data1 = 0x5EED;
  CopyText(list.items.header.title, sizeof list.items.header.title, "bench");
  CopyText(list.items.header.searchFolder, sizeof list.items.header.searchFolder, "D:\\music");
  for (int i = 0; i < count; ++i) list.items.AddTail(MakeBenchItem(i, list.items.header.listId, {true, true}));
  return list.items.Save(path.c_str()) == 0;
}

// The host folder as the core names it (the default drive table maps C:
// to /).
std::string CorePath(const std::string& host) {
  std::string path = "C:" + host;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_views FOLDER [ROUNDS]\n");
    return 2;
  }
  const std::string host = argv[1];
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
  const std::string folder = CorePath(host);
  const std::string file = folder + "\\bench.MLF";
  if (!platform::FileExists(file.c_str()) && !Make(file, 100000)) {
    std::fprintf(stderr, "cannot make %s\n", file.c_str());
    return 1;
  }
  std::vector<double> load, place, show, sort;
  std::size_t groups = 0, rows = 0;
  for (int r = 0; r < rounds; ++r) {
    {
      const double t0 = Now();
      CMediaList list;
      if (list.items.Load(file.c_str()) != 0 || list.BuildKeyMaps() != 0) return 1;
      load.push_back(Now() - t0);
    }
    CMediaListCollection collection;
    {
      const double t0 = Now();
      if (!LoadAll(collection, folder) || collection.lists().size() != 1) return 1;
      const std::vector<GroupEntry> entries = BuildGroups(collection.lists().front(), GROUP_ALBUM);
      std::vector<CMediaTreeNode> nodes(entries.size());
      for (std::size_t i = 0; i < entries.size(); ++i)
        nodes[i].SetLabel(entries[i].label.data(), entries[i].label.size());
      place.push_back(Now() - t0);
      groups = entries.size();
    }
    CMediaList& list = collection.lists().front();
    const CRefTable& all = list.keyMaps[CMediaList::kGenreNameKey].begin()->second;
    CListRows shown;
    CListHistory history;
    {
      const double t0 = Now();
      shown.Assign(all);
      shown.Sort(InitialSortType(0), false);
      history.Add(shown);
      show.push_back(Now() - t0);
      rows = shown.size();
    }
    {
      const double t0 = Now();
      shown.Sort(ColumnType::kComment, false);
      sort.push_back(Now() - t0);
    }
  }
  const double floor = Median(load);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("rounds=%d groups=%zu rows=%zu peak_kb=%ld\n", rounds, groups, rows, usage.ru_maxrss);
  std::printf("load  %.4f s  1.00\n", floor);
  std::printf("place %.4f s  %.2f\n", Median(place), Median(place) / floor);
  std::printf("show  %.4f s  %.2f\n", Median(show), Median(show) / floor);
  std::printf("sort  %.4f s  %.2f\n", Median(sort), Median(sort) / floor);
  return 0;
}
