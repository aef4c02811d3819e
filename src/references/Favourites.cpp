// The favourites search of the media list collection and its request.
#include "references/Favourites.h"

#include <algorithm>

#include "catalogue/MediaListCollection.h"

FavouritesRequest MakeFavouritesRequest(const SystemDataRecord& settings, std::int64_t now) {
  constexpr std::int64_t kDay = 86400;
  FavouritesRequest request;
  request.limit = settings.favouritesCount;
  std::int64_t days = 0;
  switch (settings.favouritesTimeCondition) {
    case FavouritesTime::kDays: days = settings.favouritesDays; break;
    case FavouritesTime::kWeeks: days = std::int64_t{settings.favouritesWeeks} * 7; break;
    case FavouritesTime::kMonths: days = std::int64_t{settings.favouritesMonths} * 30; break;
    default: return request;
  }
  request.from = now - days * kDay;
  request.to = now;
  return request;
}

CRefTable& FindFavourites(CMediaListCollection& collection, const FavouritesRequest& request) {
  CRefTable& favourites = collection.favourites;
  favourites.RemoveAll();
  const bool windowed = request.from != 0 || request.to != 0;
  for (CMediaList& list : collection.lists()) {
    for (ItemPosition position = list.items.GetHeadPosition(); !list.items.IsEnd(position);) {
      const ItemPosition at = position;
      const CMediaItem& item = list.items.GetNext(position);
      if (item.record.playCount == 0) continue;
      if (windowed && (item.record.lastPlayed < request.from || item.record.lastPlayed > request.to)) continue;
      favourites.AddTail(list.RefTo(at));
    }
  }
  // Most played first; a stable sort keeps equal counts in the order met,
  // as inserting each before the first smaller count would, without walking
  // the table for every item.
  std::stable_sort(favourites.begin(), favourites.end(), [](const ItemRef& a, const ItemRef& b) {
    return a.position->record.playCount > b.position->record.playCount;
  });
  // The options page edits the count as unsigned: a count past the signed
  // range is a very large one, not a negative one.
  const std::size_t keep = static_cast<std::uint32_t>(request.limit);
  while (favourites.GetCount() > keep) favourites.RemoveTail();
  return favourites;
}
