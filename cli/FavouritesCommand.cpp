#include <cstdio>
#include <cstdlib>
#include <string>

#include "Catalogue.h"
#include "Commands.h"
#include "ConsoleMessages.h"
#include "ItemJson.h"
#include "ItemSource.h"
#include "Output.h"
#include "catalogue/MediaListCollection.h"
#include "platform/Clock.h"
#include "references/Favourites.h"

namespace {

constexpr const char* kName = "favourites";

// A whole number from low to high; false for anything else.
bool ParseNumber(const std::string& text, long long low, long long high, long long* value) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  char* end = nullptr;
  *value = std::strtoll(text.c_str(), &end, 10);
  return *end == '\0' && *value >= low && *value <= high;
}

}  // namespace

// favourites [--count N] [--days N | --weeks N | --months N]: the most played
// items of every media list of the TEMP folder, as the favourites search
// finds them with the settings' count and time condition, or the ones
// given here; the record of each item, most played first.
int RunFavourites(const CommandArgs& args) {
  long long count = -1, span = 0;
  std::int32_t condition = -1;
  CommandWords words(kName, args);
  while (words.Next()) {
    std::string value;
    if (words.IsHelp()) return words.Usage();
    if (words.Is("--count")) {
      if (!words.TakeValue(&value) || !ParseNumber(value, 0, 0xFFFFFFFFLL, &count))
        return words.Usage("--count needs a number from 0");
    } else if (words.Is("--days") || words.Is("--weeks") || words.Is("--months")) {
      const std::string option = words.Word();
      if (condition >= 0) return words.Usage("one of --days, --weeks and --months");
      if (!words.TakeValue(&value) || !ParseNumber(value, 1, 999, &span))
        return words.Usage(option + " needs 1 to 999");
      condition = option == "--days"    ? FavouritesTime::kDays
                  : option == "--weeks" ? FavouritesTime::kWeeks
                                        : FavouritesTime::kMonths;
    } else if (words.IsOption()) {
      return words.UnknownOption();
    } else {
      return words.Usage("unknown argument " + words.Word());
    }
  }

  ConsoleMessages messages(kName);
  CSystemData settings;
  std::string temp;
  if (!LoadToolSettings(&settings) || !CatalogueTempFolder(&temp)) return kExitFailed;
  SystemDataRecord& r = settings.record;
  if (count >= 0) r.favouritesCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(count));
  if (condition >= 0) {
    r.favouritesTimeCondition = condition;
    const std::int32_t value = static_cast<std::int32_t>(span);
    if (condition == FavouritesTime::kDays) r.favouritesDays = value;
    if (condition == FavouritesTime::kWeeks) r.favouritesWeeks = value;
    if (condition == FavouritesTime::kMonths) r.favouritesMonths = value;
  }
  CMediaListCollection collection;
  if (!LoadTempLists(temp, &collection)) return kExitFailed;
  const CRefTable& found = FindFavourites(collection, MakeFavouritesRequest(r, platform::CurrentUnixTime()));
  for (const ItemRef& ref : found) {
    ItemOrigin origin;
    origin.list = &ref.list->items;
    WriteOut(ItemRecordJson(ref.list->items.GetAt(ref.position), origin).DumpLine());
  }
  return kExitOk;
}
