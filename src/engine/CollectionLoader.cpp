#include "engine/CollectionLoader.h"

#include <cstdio>
#include <set>
#include <vector>

#include "base/PathTools.h"
#include "base/results/ListFileResults.h"
#include "catalogue/FileErrorReport.h"
#include "catalogue/MediaListCollection.h"
#include "engine/FileTool.h"
#include "engine/MediumLocation.h"
#include "platform/Drives.h"
#include "platform/File.h"
#include "platform/LocaleMap.h"
#include "platform/ReplacingFile.h"
#include "readers/GenreTable.h"

namespace {

// What LoadAll tells the user about a file it leaves out.
std::string LoadFailureText(Result result, const std::string& path, int cause) {
  if (result == kListFileError) return FileMessage("ﾌｧｲﾙｴﾗｰです。\n%s\nOS Error code > %d", path, cause);
  if (result == kListBadMagic) return FileMessage("Velmodex のﾒﾃﾞｨｱﾘｽﾄﾌｧｲﾙではありません。-2\n%s", path);
  if (result == kListBadHeaderSize) return FileMessage("Velmodex のﾒﾃﾞｨｱﾘｽﾄﾌｧｲﾙではありません。-1\n%s", path);
  if (result == kListBadVersion) return FileMessage("ﾊﾞｰｼﾞｮﾝ不整合です。\n%s", path);
  // A damaged item record (0x80010712 to 0x80010714) is reported like any
  // other: the file is left out and the others still load.
  return FileMessage("致命的なｴﾗｰが発生しました。\n%s", path);
}

// Gives the form in which names are compared without regard to letter case. A name that cannot be
// mapped comes back unchanged and then matches only in its exact spelling.
std::string UpperName(const std::string& name) {
  char upper[kMaxPath * 2];
  std::size_t length = 0;
  if (!platform::MapText(platform::kMapUpperCase, name, upper, sizeof upper, &length)) return name;
  return std::string(upper, length);
}

}  // namespace

namespace {

// The list files below the folder, by its absolute path; false where there
// is no such folder (or no walk).
bool FindListFiles(const std::string& folder, std::string* absolute, std::vector<std::string>* paths) {
  CFileTool tool;
  if (!tool.Create()) return false;
  *absolute = MakeAbsolute(folder.c_str());
  if (absolute->empty() || !platform::FolderExists(absolute->c_str())) return false;
  tool.WalkFiles(absolute->c_str(), "MLF", paths);
  return true;
}

}  // namespace

bool LoadAll(CMediaListCollection& collection, const std::string& folder) {
  std::string absolute;
  std::vector<std::string> paths;
  if (!FindListFiles(folder, &absolute, &paths)) return false;
  // Saves killed part way leave their temporary files beside their lists.
  std::set<std::string> folders{absolute};
  for (const std::string& path : paths) {
    const int slash = LastBackslash(path.c_str(), path.size());
    if (slash > 0) folders.insert(path.substr(0, static_cast<std::size_t>(slash)));
  }
  for (const std::string& each : folders) platform::RemoveStaleTemporaryFiles(each);

  // Read once for every list of the first version among them.
  CGenreTable genres;
  const bool haveGenres = genres.Load();
  for (const std::string& path : paths) {
    Result result = kResultOk;
    int cause = 0;
    CMediaList* added = collection.AddFromFile(path.c_str(), haveGenres ? &genres : nullptr, &result, &cause);
    if (added != nullptr)
      Locate(*added, true);  // lists whose medium is gone still load, their items missing
    else if (result != kResultOk)
      ReportError(LoadFailureText(result, path, cause));
    else
      ReportError(
          FileMessage("TAGﾃﾞｰﾀﾍﾞｰｽへの追加の際にｴﾗｰが発生しました。以下のﾌｧｲﾙは追加されませんでした。\n%s", path));
  }
  return true;
}

bool LoadAllHeaders(const std::string& folder, std::vector<MediaListHeader>* headers) {
  headers->clear();
  std::string absolute;
  std::vector<std::string> paths;
  if (!FindListFiles(folder, &absolute, &paths)) return false;
  CMediaItemList scratch;
  for (const std::string& path : paths) {
    const Result result = scratch.LoadHeader(path.c_str());
    if (result == kResultOk)
      headers->push_back(scratch.header);
    else
      ReportError(LoadFailureText(result, path, scratch.lastFileError));
  }
  return true;
}

std::string MakeUniqueFilePath(const std::string& folder, const std::string& base, const std::string& extension,
                               const std::vector<std::string>& alsoTaken) {
  std::vector<std::string> files;
  CFileTool tool;
  if (tool.Create()) tool.WalkFiles(folder.c_str(), extension.c_str(), &files);
  files.insert(files.end(), alsoTaken.begin(), alsoTaken.end());
  std::set<std::string> taken;
  // Only titles are compared, so a file in a subfolder also blocks its name for the folder itself.
  for (const std::string& file : files) taken.insert(UpperName(FileTitle(file.c_str())));

  for (int b = 0; b < 1024; ++b) {
    std::string candidate = base;
    if (b > 0) {
      char suffix[16];
      // The doubled percent signs print one each: 7 gives "_%007%". With SONGS taken, the base
      // "Songs" is refused at 0 and becomes "Songs_%001%".
      std::snprintf(suffix, sizeof suffix, "_%%%03d%%", b);
      candidate += suffix;
    }
    if (taken.count(UpperName(candidate))) continue;
    std::string path = folder;
    AddBackslash(&path);
    return path + candidate + "." + extension;
  }
  return "";
}
