#include "ListFiles.h"

#include <cstdio>
#include <vector>

#include "Host.h"
#include "catalogue/ListFileMessages.h"
#include "Catalogue.h"
#include "catalogue/MediaList.h"
#include "catalogue/MediaListCollection.h"
#include "catalogue/TextField.h"
#include "engine/PathTools.h"
#include "platform/CodePage.h"
#include "platform/File.h"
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

bool FindListFile(const std::string& word, std::string* path) {
  const std::string asTyped = platform::Utf8ToCp932(word);
  if ((IsDrivePath(asTyped.c_str()) || IsNetworkPath(asTyped.c_str())) && platform::FileExists(asTyped.c_str())) {
    *path = asTyped;
    return true;
  }
  std::string hostError;
  if (ToProgramPath(word, path, &hostError) && platform::FileExists(path->c_str())) return true;
  // A name or a title needs the TEMP folder; a path that names nothing
  // is reported as the path it is.
  std::string temp;
  const bool plainName = word.find_first_of("/\\") == std::string::npos && !word.empty();
  if (plainName && CatalogueTempFolder(&temp)) {
    for (const std::string& name : {asTyped, asTyped + ".MLF"}) {
      *path = temp + "\\" + name;
      if (platform::FileExists(path->c_str())) return true;
    }
    CMediaListCollection collection;
    collection.LoadAll(temp);
    std::vector<std::string> titled;
    for (const CMediaList& list : collection.lists())
      if (FieldText(list.items.header.title, sizeof list.items.header.title) == asTyped)
        titled.emplace_back(FieldText(list.items.header.savePath, sizeof list.items.header.savePath));
    if (titled.size() == 1) {
      *path = titled[0];
      return true;
    }
    if (titled.size() > 1) {
      std::fprintf(stderr, "velmodex-cli: %s: %zu lists of %s have this title; name one by its file:\n", word.c_str(),
                   titled.size(), platform::Cp932ToUtf8(temp).c_str());
      for (const std::string& file : titled) std::fprintf(stderr, "  %s\n", platform::Cp932ToUtf8(file).c_str());
      return false;
    }
  }
  if (!hostError.empty()) {
    std::fprintf(stderr, "velmodex-cli: %s\n", hostError.c_str());
    return false;
  }
  return true;  // the load reports the missing file
}

bool LoadList(const std::string& hostFile, CMediaList* list, std::string* path) {
  if (!FindListFile(hostFile, path) || !LoadListFile(hostFile, *path, &list->items)) return false;
  list->BuildKeyMaps();
  Locate(*list, true);
  return true;
}
