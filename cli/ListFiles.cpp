#include "ListFiles.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "Catalogue.h"
#include "ConsoleMessages.h"
#include "Host.h"
#include "base/PathTools.h"
#include "base/TextField.h"
#include "base/results/ListFileResults.h"
#include "catalogue/ListFileMessages.h"
#include "catalogue/MediaList.h"
#include "catalogue/MediaListCollection.h"
#include "engine/CollectionLoader.h"
#include "engine/MediumLocation.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/UserMessages.h"
#include "platform/WholePath.h"
#include "readers/GenreTable.h"

bool ProgramPathOrReport(const std::string& hostFile, std::string* path) {
  std::string error;
  if (ToProgramPath(hostFile, path, &error)) return true;
  ReportFailure("", error, "");
  return false;
}

bool LoadListFile(const std::string& hostFile, const std::string& path, CMediaItemList* items) {
  // A list of the first version takes its genre names from genres.txt.
  CGenreTable genres;
  const Result result = items->Load(path.c_str(), genres.Load() ? &genres : nullptr);
  if (!Failed(result)) return true;
  // The program's words for the refusal, without the path it puts on a line.
  std::string message = ListLoadMessage(result, path, items->lastFileError);
  // Keeps the first line; with no line break find gives npos and the whole message stays.
  message = message.substr(0, message.find('\n'));
  std::string cause;
  switch (result) {
    case kListFileError: cause = FileCauseWords(items->lastFileError); break;
    case kListBadMagic: cause = "not a media list file"; break;
    case kListBadHeaderSize: cause = "a damaged header"; break;
    case kListBadVersion: cause = "an unknown version"; break;
    // Items read before the damage are still in the list, so their count shows how far the load
    // came.
    default: cause = "damaged after " + std::to_string(items->GetCount()) + " items, " + ResultWords(result);
  }
  ReportFailure(hostFile, message, cause);
  return false;
}

bool FindListFile(const std::string& word, std::string* path) {
  // A host path first: on Windows it is the program path made whole.
  std::string hostError, asHostPath;
  if (ToProgramPath(word, &asHostPath, &hostError) && platform::FileExists(asHostPath.c_str())) {
    *path = asHostPath;
    return true;
  }
  // A program path code page 932 cannot hold is tried by its short form.
  const bool fits = platform::Utf8FitsCp932(word);
  const std::string asTyped = fits ? platform::Utf8ToCp932(word) : platform::PathFallbackCp932(word);
  if ((IsDrivePath(asTyped.c_str()) || IsNetworkPath(asTyped.c_str())) && platform::FileExists(asTyped.c_str())) {
    *path = asTyped;
    return true;
  }
  // A name or a title needs the TEMP folder; a path that names nothing
  // is reported as the path it is.
  std::string temp;
  const bool plainName = word.find_first_of("/\\") == std::string::npos && !word.empty();
  if (plainName) {
    if (!CatalogueTempFolder(&temp)) return false;
    // A name code page 932 lacks goes by the short form that names it.
    const std::string wholeTemp = platform::Cp932ToUtf8(temp) + "\\";
    for (const std::string& name : {word, word + ".MLF"}) {
      *path = fits ? temp + "\\" + platform::Utf8ToCp932(name) : platform::PathFallbackCp932(wholeTemp + name);
      if (platform::FileExists(path->c_str())) return true;
    }
    CMediaListCollection collection;
    LoadAll(collection, temp);
    std::vector<std::string> titled;
    for (const CMediaList& list : collection.lists())
      if (list.items.WholeTitle() == word ||
          (fits && FieldText(list.items.header.title, sizeof list.items.header.title) == asTyped))
        titled.emplace_back(FieldText(list.items.header.savePath, sizeof list.items.header.savePath));
    if (titled.size() == 1) {
      *path = titled[0];
      return true;
    }
    if (titled.size() > 1) {
      std::string files;
      for (const std::string& file : titled) files += (files.empty() ? "" : ", ") + HostPathOf(file);
      ReportFailure(word, std::to_string(titled.size()) + " lists have this title; name one by its file", files);
      return false;
    }
  }
  if (!hostError.empty()) {
    ReportFailure("", hostError, "");
    return false;
  }
  if (!platform::FileExists(asHostPath.c_str())) {
    // How the word was looked up, so that the user sees what to give.
    const std::string host = HostPathOf(asHostPath).empty() ? word : HostPathOf(asHostPath);
    std::string tried = "no file " + host;
    if (plainName) {
      const std::string hostTemp = HostPathOf(temp).empty() ? platform::Cp932ToUtf8(temp) : HostPathOf(temp);
      std::string tail = word.size() > 4 ? word.substr(word.size() - 4) : "";
      for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      const bool named = tail == ".MLF";
      tried += ", no " + word + (named ? "" : " nor " + word + ".MLF") + " in the TEMP folder " + hostTemp +
               ", no list there of this title";
    }
    ReportFailure(word, "no such media list", tried + "; velmodex-cli lists shows the lists");
    return false;
  }
  *path = asHostPath;
  return true;
}

bool LoadList(const std::string& hostFile, CMediaList* list, std::string* path) {
  // The order counts: the load needs the path just found, and a failure in either step has already
  // been reported.
  if (!FindListFile(hostFile, path) || !LoadListFile(hostFile, *path, &list->items)) return false;
  Locate(*list, true);
  return true;
}
