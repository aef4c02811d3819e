#pragma once

#include <cstdint>

#include "settings/SystemData.h"

class CMediaListCollection;
class CRefTable;

// What the favourites search keeps: the played items last played within
// [from, to] (both ends included; from and to both 0: any time), the limit
// most played of them.
struct FavouritesRequest {
  std::int32_t limit = 0;
  std::int64_t from = 0;  // seconds since 1970-01-01 UTC
  std::int64_t to = 0;
};

// Favourites time conditions (SystemDataRecord::favouritesTimeCondition).
namespace FavouritesTime {
constexpr std::int32_t kNone = 0;
constexpr std::int32_t kDays = 1;
constexpr std::int32_t kWeeks = 2;
constexpr std::int32_t kMonths = 3;  // of 30 days
}  // namespace FavouritesTime

// The request of the settings' time condition and count at the moment now:
// the window ends now and reaches back the days, weeks or months of the
// condition; any other condition sets no window.
FavouritesRequest MakeFavouritesRequest(const SystemDataRecord& settings, std::int64_t now);

// Refills the collection's favourites table with the played items the
// request keeps, most played first (equal counts in list and item order),
// cut to its limit; answers the table.
CRefTable& FindFavourites(CMediaListCollection& collection, const FavouritesRequest& request);
