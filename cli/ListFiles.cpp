#include "ListFiles.h"

#include <cstdio>

#include "Host.h"
#include "catalogue/ListFileMessages.h"
#include "catalogue/MediaList.h"
#include "engine/MediumLocation.h"
#include "platform/UserMessages.h"

bool ProgramPathOrReport(const std::string& hostFile, std::string* path) {
  std::string error;
  if (ToProgramPath(hostFile, path, &error)) return true;
  std::fprintf(stderr, "velmodex-cli: %s\n", error.c_str());
  return false;
}

bool LoadListFile(const std::string& hostFile, const std::string& path, CMediaItemList* items) {
  const Result result = items->Load(path.c_str());
  if (!Failed(result)) return true;
  platform::ShowMessage(platform::MessageKind::kError, ListLoadMessage(result, path, items->lastFileError));
  std::fprintf(stderr, "(%s, load result 0x%08x, %zu items read)\n", hostFile.c_str(), static_cast<unsigned>(result),
               items->GetCount());
  return false;
}

bool LoadList(const std::string& hostFile, CMediaList* list, std::string* path) {
  if (!ProgramPathOrReport(hostFile, path) || !LoadListFile(hostFile, *path, &list->items)) return false;
  list->BuildKeyMaps();
  Locate(*list, true);
  return true;
}
