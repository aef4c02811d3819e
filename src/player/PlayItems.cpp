#include "player/PlayItems.h"

#include "base/TextField.h"
#include "base/results/PlayResults.h"
#include "catalogue/MediaList.h"
#include "references/RefTableM3U.h"

CRefTablePlayCatalogue::CRefTablePlayCatalogue(const CRefTable& table) {
  for (const ItemRef& ref : table) {
    if (ref.list == nullptr) continue;
    table_.AddTail(ref);
    items_.push_back(&ref.list->items.GetAt(ref.position));
  }
}

std::string CRefTablePlayCatalogue::ResolvedPath(std::size_t entry) {
  const ItemRef& ref = table_[entry];
  const CMediaItem& item = ref.list->items.GetAt(ref.position);
  return std::string(FieldText(item.record.fullPath, sizeof item.record.fullPath));
}

void CRefTablePlayCatalogue::MarkListModified(std::size_t entry) { table_[entry].list->items.SetModified(); }

Result CRefTablePlayCatalogue::WriteM3u(const char* path) { return WriteM3U(table_, path, true, true); }

PlayResult Play(const CSystemData& settings, const CRefTable& items, bool replace,
                platform::IWindowMessaging& messaging, CPlayDispatch::ShellOpenFunction shellOpen,
                CPlayDispatch::SleepFunction sleep, std::vector<std::string>* skipped) {
  CRefTablePlayCatalogue catalogue(items);
  CPlayDispatch dispatch(settings, catalogue, messaging, std::move(shellOpen), std::move(sleep));
  const PlayResult result = dispatch.Play(catalogue.items(), replace);
  if (skipped) *skipped = dispatch.skipped();
  return result;
}
