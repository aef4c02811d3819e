/*
 * Sets up a list's job, gathers the files it is to read, reads and appends them singly, and builds
 * the key maps. PrepareJob comes first, since the steps that take an EngineJob reach listeners,
 * log and items through the pointers it stores there. Fatal failures go out both as a kFatal event
 * and as a log entry, and come back as the Result. Passed-over files are kept with the list, which
 * lets a later job recognise them.
 */
#include "engine/JobSteps.h"

#include <algorithm>
#include <new>

#include "base/results/EngineResults.h"
#include "base/results/ListFileResults.h"
#include "base/results/MediaFileResults.h"
#include "catalogue/FileErrorReport.h"
#include "catalogue/MediaList.h"
#include "engine/FileQueries.h"
#include "engine/FileTool.h"
#include "platform/File.h"
#include "readers/AudioFile.h"

EngineJob& PrepareJob(CMediaList& list, IEngineListener* progress, IEngineListener* done, platform::Event* jobEvent) {
  CListJob& slot = JobOf(list);
  EngineJob& job = slot.job;
  // Drops whatever an earlier run left in the slot, so settings such as otherFormats must be made
  // after this call.
  job = EngineJob{};
  job.items = &list.items;
  job.owner = &list;
  job.progress = progress;
  job.done = done;
  job.jobEvent = jobEvent;
  job.log = &list.errorLog;
  job.result = &slot.result;
  list.errorLog.Clear();
  return job;
}

Result FailJob(const EngineJob& job, Result code, const char* text) {
  job.Notify(EngineEvent::kFatal, code);
  job.log->Add(code, "", text);
  return code;
}

namespace {

// "FLAC|OGG|...": the other formats as one entry of a walk, so that their
// files come in walk order among themselves.
const std::string& OtherFormatExtensions() {
  // Static because FindAudioFiles hands its c_str() to the walk; the text must outlive that call.
  static const std::string joined = [] {
    std::string text;
    for (const char* extension : readers::kAudioFileExtensions)
      text += (text.empty() ? "" : "|") + std::string(extension);
    return text;
  }();
  return joined;
}

}  // namespace

// The lists come back in the order of extensions: a walk meeting b.mp3, a.ape, c.mp3 gives
// found[0] = b, c and found[1] = a, hence paths b, c, a.
Result FindAudioFiles(const EngineJob& job, CFileTool& tool, const JobPath& folder, std::vector<JobPath>* paths,
                      const PassedOverFiles& before) {
  std::vector<std::vector<JobPath>> found;
  std::vector<const char*> extensions{"MP3", "APE"};
  if (job.otherFormats) extensions.push_back(OtherFormatExtensions().c_str());
  const bool walked = tool.WalkFiles(folder, extensions, &found);
  for (const WalkSkip& skip : tool.skipped) {
    PassedOverFile file;
    // The same form as JobPath::Key: the \x01 keeps a whole path from equalling a code page 932
    // path of the same bytes.
    file.key = skip.whole ? "\x01" + skip.utf8Path : skip.path;
    file.result = kMediaFileError;
    file.cause = skip.cause;
    file.folder = skip.folder;
    PassOver(job, before, std::move(file),
             SkippedFile{skip.path, skip.utf8Path, skip.cause, kMediaFileError, skip.folder}, false);
  }
  // The loop above had nothing to do in this case: the walk clears skipped and fails only at the
  // folder itself, before it descends.
  if (!walked) {
    // The folder that could not be listed and why, for the dialog (the
    // record's text and detail) and the log.
    EngineEventRecord record;
    record.code = kJobWalkFailed;
    record.detail = tool.failure.cause;
    record.SetText(tool.failure.path, platform::WholePath{tool.failure.utf8Path});
    job.Notify(EngineEvent::kFatal, record);
    job.log->Add(kJobWalkFailed, tool.failure.path,
                 "MP3ﾌｧｲﾙの一覧取得に失敗しました。" + FileCauseText(tool.failure.cause));
    return kJobWalkFailed;
  }
  // Replaces what paths held before; the other lists are then appended.
  paths->swap(found[0]);
  for (std::size_t i = 1; i < found.size(); ++i) paths->insert(paths->end(), found[i].begin(), found[i].end());
  // With onFirstFound set, MP3 files never reach found[0], so empty paths alone do not mean that
  // nothing was found.
  if (paths->empty() && tool.handedOver == 0)
    return FailJob(job, kJobNoAudioFiles, "指定されたﾊﾟｽには、MP3ﾌｧｲﾙが存在しませんでした。");
  return kResultOk;
}

std::uint64_t LastWriteTimeOf(const JobPath& path) {
  std::uint64_t time = 0;
  if (!path.whole.empty()) return platform::QueryLastWriteTime(path.whole, &time) == platform::kFileOk ? time : 0;
  return GetLastWriteTime(path.path.c_str(), &time) ? time : 0;
}

const PassedOverFile* FindPassedOver(const PassedOverFiles& before, const std::string& key, std::uint64_t time) {
  for (const PassedOverFile& file : before)
    if (file.key == key && file.lastWriteTime == time && !file.folder) return &file;
  return nullptr;
}

void PassOver(const EngineJob& job, const PassedOverFiles& before, PassedOverFile file, const SkippedFile& shown,
              bool logged) {
  // Looked up before the move below empties file. A known file is still added to the list, or the
  // next job would take it for news.
  const bool known = std::find(before.begin(), before.end(), file) != before.end();
  job.items->passedOver.push_back(std::move(file));
  if (known) return;
  if (logged)
    job.log->NoteSkipped(shown);
  else
    job.log->AddSkipped(shown.result != 0 ? shown.result : kMediaFileError, shown);
}

int ReportFile(const EngineJob& job, int event, Result code, int cause, std::int32_t total, std::int32_t index,
               const JobPath& path, const CMediaItem* item) {
  EngineEventRecord record;
  record.code = code;
  record.detail = cause;
  record.total = total;
  record.index = index;
  record.SetText(path.path, path.whole);
  record.item = item;
  return job.Notify(event, record);
}

Result ReadJobFile(const JobFileReader& read, const MediaListHeader& header, const JobPath& path, CMediaItem* item,
                   int* cause) {
  *cause = 0;
  // The list's id and volume go along with every read, so the reader has them for the item it
  // fills.
  return read(path, item, header.listId, header.volume, cause);
}

Result AppendItem(CMediaItemList& items, const CMediaItem& item) {
  // Only running out of memory becomes a code; any other exception passes through to the caller.
  try {
    items.AddTail(item);
  } catch (const std::bad_alloc&) {
    return kResultOutOfMemory;
  }
  return kResultOk;
}

Result BuildJobKeyMaps(const EngineJob& job, CMediaList& list, int event, CMediaList::KeyFeed* feed) {
  job.Notify(event);
  // A feed has already been given the items and only needs finishing; without one the maps are
  // built from the list.
  if (Failed(feed ? feed->Finish() : list.BuildKeyMaps())) {
    job.log->Add(kJobKeyMapsFailed, "", "ｷｰﾏｯﾌﾟの作成に失敗しました。");
    job.Notify(EngineEvent::kFatal, kJobKeyMapsFailed);
    return kJobKeyMapsFailed;
  }
  return kResultOk;
}
