/*
 * Lets play dispatch work on the items of a reference table. The constructor builds table_ and
 * items_ in step, so an entry number taken from items() finds the same item in table_. The free
 * Play function makes a catalogue and a dispatcher for a single call, and copies the skipped paths
 * out before both are destroyed.
 */
#include "player/PlayItems.h"

#include "base/TextField.h"
#include "base/results/PlayResults.h"
#include "catalogue/MediaList.h"
#include "references/RefTableM3U.h"

CRefTablePlayCatalogue::CRefTablePlayCatalogue(const CRefTable& table) {
  for (const ItemRef& ref : table) {
    // Left out of both lists, which keeps their indexes equal: references A, one without a list,
    // then B give entries 0 and 1.
    if (ref.list == nullptr) continue;
    table_.AddTail(ref);
    // Points at the list's own item, so the list must stay alive and unchanged until the dispatch
    // ends.
    items_.push_back(&ref.list->items.GetAt(ref.position));
  }
}

std::string CRefTablePlayCatalogue::ResolvedPath(std::size_t entry) {
  const ItemRef& ref = table_[entry];
  const CMediaItem& item = ref.list->items.GetAt(ref.position);
  return std::string(FieldText(item.record.fullPath, sizeof item.record.fullPath));
}

platform::WholePath CRefTablePlayCatalogue::ResolvedWholePath(std::size_t entry) {
  const ItemRef& ref = table_[entry];
  const CMediaItem& item = ref.list->items.GetAt(ref.position);
  if (!item.HasWholeText(WholeField::kFullPath)) return {};
  return platform::WholePath{item.WholeText(WholeField::kFullPath)};
}

void CRefTablePlayCatalogue::MarkListModified(std::size_t entry) { table_[entry].list->items.SetModified(); }

bool CRefTablePlayCatalogue::HasWholePaths() { return M3uHasWholePaths(table_, true); }

Result CRefTablePlayCatalogue::WriteM3u(const char* path, bool whole) {
  return WriteM3U(table_, path, true, true, whole ? M3uText::kWholeUtf8 : M3uText::kCp932);
}

PlayResult Play(const CSystemData& settings, const CRefTable& items, bool replace,
                platform::IWindowMessaging& messaging, CPlayDispatch::ShellOpenFunction shellOpen,
                CPlayDispatch::SleepFunction sleep, std::vector<std::string>* skipped,
                CPlayDispatch::ShellOpenWithPathFunction shellOpenWithPath) {
  CRefTablePlayCatalogue catalogue(items);
  CPlayDispatch dispatch(settings, catalogue, messaging, std::move(shellOpen), std::move(sleep),
                         std::move(shellOpenWithPath));
  const PlayResult result = dispatch.Play(catalogue.items(), replace);
  // Done for a failed play as well, so old contents of the caller's vector never remain.
  if (skipped) *skipped = dispatch.skipped();
  return result;
}
