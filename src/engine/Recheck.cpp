#include "engine/Recheck.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/TextField.h"
#include "base/results/EngineResults.h"
#include "base/results/FileCheckResults.h"
#include "catalogue/MediaList.h"
#include "engine/FileCheck.h"
#include "engine/FileTool.h"
#include "engine/JobSteps.h"
#include "platform/File.h"

namespace {

class Recheck {
 public:
  Recheck(CMediaList& list, JobFileReader read) : list_(list), items_(list.items), read_(std::move(read)) {}

  Result Run(const EngineJob& job) {
    job_ = &job;
    CFileTool tool;
    if (!tool.Create()) return FailJob(job, kJobFileToolFailed, "CFileTool ｸﾗｽの Create に失敗しました。");
    MediaListHeader& header = items_.header;
    const std::string folder(FieldText(header.searchFolder, sizeof header.searchFolder));
    // Without shell identifiers the identifier of a folder that is gone (a
    // deleted folder, a medium not inserted) is the folder's absence.
    if (folder.empty() || !platform::FolderExists(folder.c_str()))
      return FailJob(job, kRecheckNoIdList, "ｱｲﾃﾑIDﾘｽﾄの取得に失敗しました。");

    job.Notify(EngineEvent::kResearchStarted);
    const Result found = FindAudioFiles(job, tool, folder, &paths_);
    if (found != kResultOk) return found;
    total_ = static_cast<std::int32_t>(paths_.size());
    job.Notify(EngineEvent::kRecheckFilesFound, 0, total_);

    Result result = WalkItems();
    if (result == kResultOk) result = ReadNewFiles();
    if (result != kResultOk) return result;

    header.itemCount = static_cast<std::uint32_t>(items_.GetCount());
    return BuildJobKeyMaps(job, list_, EngineEvent::kRecheckBuildingKeyMaps);
  }

 private:
  int Report(int event, Result code, int cause, const std::string& path, const CMediaItem* item) {
    return ReportFile(*job_, event, code, cause, total_, index_, path, item);
  }

  Result ReadScratch(const std::string& path, int* cause) {
    return ReadJobFile(read_, items_.header, path, &scratch_, cause);
  }

  Result WalkItems() {
    const MediaListHeader& header = items_.header;
    index_ = 0;
    for (ItemPosition position = items_.GetHeadPosition(); !items_.IsEnd(position);) {
      const ItemPosition here = position;
      CMediaItem& item = items_.GetNext(position);
      item.record.listId = header.listId;
      const std::string path(FieldText(item.record.fullPath, sizeof item.record.fullPath));
      bool removed = false;
      for (;;) {
        const Result c = CheckFileTime(item);
        if (c == kFileTimeUnreadable) {
          job_->log->Add(kFileTimeUnreadable, path, "ﾌｧｲﾙが存在しないため、ﾘｽﾄから削除しました。");
          items_.RemoveAt(here);
          removed = true;
        } else if (c == kResultOk) {
          if (job_->progress && Report(EngineEvent::kItemUnchanged, 0, 0, path, &item) == EngineAnswer::kCancel)
            return kJobCancelled;
        } else {
          job_->log->Add(kFileTimeDiffers, path, "ﾌｧｲﾙ時間が不整合です。TAG情報を再取得します。");
          int cause = 0;
          const Result d = ReadScratch(path, &cause);
          if (job_->progress) {
            const int answer = Report(EngineEvent::kItemReread, d, cause, path, &scratch_);
            if (answer == EngineAnswer::kRetry) continue;  // check the time again, read again
            if (answer == EngineAnswer::kCancel) {
              job_->log->Add(kJobCancelled, "", "ﾕｰｻﾞｰによって強制終了しました。");
              return kJobCancelled;
            }
            if (answer != EngineAnswer::kGoOn) {
              job_->log->Add(kJobFatal, "", "不明なｴﾗｰです。");
              return kJobFatal;
            }
            job_->log->Add(kResultOk, "", "成功しました。");
          }
          // Without a receiver a failed read would wipe the item's tags:
          // it keeps what it had and is read again next time.
          if (job_->progress == nullptr && Failed(d)) {
            job_->log->Add(d, path, "TAG情報の再取得に失敗しました。");
            break;
          }
          // The item keeps its id; everything else is the new read's.
          scratch_.record.itemId = item.record.itemId;
          item = scratch_;
        }
        break;
      }
      if (!removed) {
        auto found = std::find(paths_.begin(), paths_.end(), path);
        if (found != paths_.end()) paths_.erase(found);
      }
      ++index_;
    }
    return kResultOk;
  }

  Result ReadNewFiles() {
    if (paths_.empty()) return kResultOk;
    job_->log->Add(kResultOk, "", "以前検索されたﾌｫﾙﾀﾞに、新規MP3ﾌｧｲﾙがありました、追加読み込みします。");
    job_->Notify(EngineEvent::kNewFilesFollow, 0, total_);
    for (const std::string& path : paths_) {
      int cause = 0;
      Result c = ReadScratch(path, &cause);
      bool append = Succeeded(c);
      if (job_->progress) {
        int answer;
        while ((answer = Report(EngineEvent::kNewFileRead, c, cause, path, &scratch_)) == EngineAnswer::kRetry)
          c = ReadScratch(path, &cause);
        if (answer == EngineAnswer::kCancel) {
          job_->log->Add(kJobCancelled, path, "ﾕｰｻﾞｰによって強制終了しました。");
          return kJobCancelled;
        }
        if (answer != EngineAnswer::kGoOn) {
          job_->log->Add(kJobFatal, path, "不明なｴﾗｰです。");
          return kJobFatal;
        }
        job_->log->Add(kResultOk, path, "成功しました。");
        append = true;
      }
      if (append && Failed(AppendItem(items_, scratch_))) return kResultOutOfMemory;
      ++index_;
    }
    return kResultOk;
  }

  CMediaList& list_;
  CMediaItemList& items_;
  JobFileReader read_;
  const EngineJob* job_ = nullptr;
  std::vector<std::string> paths_;
  std::int32_t total_ = 0;
  std::int32_t index_ = 0;
  CMediaItem scratch_;
};

}  // namespace

bool StartRecheck(CMediaList& list, IEngineListener* progress, IEngineListener* done, platform::Event* jobEvent,
                  JobFileReader reader) {
  CListJob& slot = JobOf(list);
  if (slot.worker.IsBusy()) return false;
  PrepareJob(list, progress, done, jobEvent);
  if (!reader) reader = MediaFileJobReader();
  return slot.worker.Start([&list, &slot, reader] {
    Recheck recheck(list, reader);
    const Result result = recheck.Run(slot.job);
    // Every item counts as checked now, whatever the end.
    list.items.SetItemFlags(0, ItemFlag::kNotChecked);
    slot.worker.Finish(slot.job, EngineJobKind::kRecheck, result);
  });
}
