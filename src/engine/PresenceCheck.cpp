#include "engine/PresenceCheck.h"

#include <string>
#include <string_view>

#include "base/PathTools.h"
#include "base/TextField.h"
#include "base/results/EngineResults.h"
#include "base/results/FileCheckResults.h"
#include "catalogue/MediaList.h"
#include "catalogue/RefTable.h"
#include "engine/FileCheck.h"
#include "engine/JobSteps.h"
#include "platform/File.h"

namespace {

// The highest folder found not there, and the last one found there. A
// medium that is not in its drive, a share that is offline or a folder
// moved away holds every item below it: each of those is missing without
// a query of its own. A folder is learnt from a file that could not be read;
// one that appears meanwhile changes no more than a check a moment earlier
// would have seen.
class MissingFolders {
 public:
  bool Holds(std::string_view path) const {
    return !missing_.empty() && path.size() > missing_.size() && path.compare(0, missing_.size(), missing_) == 0;
  }

  // The file at path could not be read: is its folder there?
  void Learn(const std::string& path) {
    const int last = LastBackslash(path.c_str(), path.size());
    if (last < 0 || path.compare(0, static_cast<std::size_t>(last) + 1, present_) == 0) return;
    const std::string root = DriveRoot(path.c_str());
    if (root.empty()) return;
    std::string folder = path, top;
    for (int slash = last; slash >= static_cast<int>(root.size());
         slash = LastBackslash(folder.c_str(), folder.size())) {
      folder.resize(static_cast<std::size_t>(slash));
      // A drive's root is its letter with the backslash.
      if (platform::FolderExists((folder.size() == root.size() ? folder + "\\" : folder).c_str())) {
        if (top.empty()) present_ = folder + "\\";
        break;
      }
      top = folder;
    }
    if (!top.empty()) missing_ = top + "\\";
  }

 private:
  std::string missing_, present_;  // each with its last backslash; empty for none
};

class PresenceCheck {
 public:
  explicit PresenceCheck(const EngineJob& job) : job_(job) {}

  // One item; kResultOk to go on, else the job's end.
  Result Check(CMediaItem& item, std::int32_t total) {
    if ((item.record.flags & ItemFlag::kNotChecked) == 0) return kResultOk;
    const std::string path(FieldText(item.record.fullPath, sizeof item.record.fullPath));
    // A whole path's code page 932 field is only its fallback.
    const bool whole = item.HasWholeText(WholeField::kFullPath);
    Result b = kFileTimeUnreadable;
    if (whole || !missing_.Holds(path)) {
      b = CheckFileTime(item);
      if (b == kFileTimeUnreadable && !whole) missing_.Learn(path);
    }
    if (b == kFileTimeUnreadable) {
      item.record.flags |= ItemFlag::kMissing;
      job_.log->Add(kFileTimeUnreadable, path, "ﾌｧｲﾙが見つかりません。");
    } else if (b == kFileTimeDiffers) {
      item.record.flags |= ItemFlag::kTimeChanged;
      job_.log->Add(kFileTimeDiffers, path, "ﾌｧｲﾙの最終書き込み時間が一致しません。");
    } else if (b != kResultOk) {
      return kJobFatal;  // the item asks to be read again: not this job's business
    }
    item.record.flags &= ~ItemFlag::kNotChecked;
    if (job_.progress) {
      const int answer = ReportFile(job_, EngineEvent::kItemChecked, b, 0, total, index_, JobPath::Of(item), &item);
      if (answer == EngineAnswer::kCancel) {
        job_.log->Add(kJobCancelled, path, "ﾕｰｻﾞｰによって強制終了されました。");
        return kJobCancelled;
      }
      if (answer != EngineAnswer::kGoOn) {
        job_.log->Add(kJobFatal, path, "致命的ｴﾗｰが発生しました。");
        return kJobFatal;
      }
    }
    ++index_;
    return kResultOk;
  }

  Result Run() {
    if (job_.references) {
      CRefTable& table = *job_.references;
      const std::int32_t total = static_cast<std::int32_t>(table.GetCount());
      job_.Notify(EngineEvent::kCheckStarted, 0, total);
      for (const ItemRef& ref : table) {
        // A reference without a list has no item to check, though total counts it. The others may
        // lead into different lists.
        if (ref.list == nullptr) continue;
        CMediaItem& item = ref.list->items.GetAt(ref.position);
        const Result result = Check(item, total);
        if (result != kResultOk) return result;
      }
      return kResultOk;
    }
    CMediaItemList& items = *job_.items;
    const std::int32_t total = static_cast<std::int32_t>(items.GetCount());
    job_.Notify(EngineEvent::kCheckStarted, 0, total);
    for (ItemPosition position = items.GetHeadPosition(); !items.IsEnd(position);) {
      const Result result = Check(items.GetNext(position), total);
      if (result != kResultOk) return result;
    }
    return kResultOk;
  }

 private:
  const EngineJob& job_;
  std::int32_t index_ = 0;
  MissingFolders missing_;
};

}  // namespace

bool StartPresenceCheck(CMediaList& list, CRefTable* references, IEngineListener* progress, IEngineListener* done,
                        platform::Event* jobEvent) {
  CListJob& slot = JobOf(list);
  // This test must come before PrepareJob, which would overwrite the job a running thread is
  // reading and clear its log.
  if (slot.worker.IsBusy()) return false;
  EngineJob& job = PrepareJob(list, progress, done, jobEvent);
  if (references) job.items = nullptr;
  job.references = references;
  // The thread works on the slot itself, not a copy, so the slot must stay in place until Finish
  // is done. If the thread cannot start, the job has been refilled and the log cleared all the
  // same.
  return slot.worker.Start([&slot] {
    PresenceCheck check(slot.job);
    const Result result = check.Run();
    slot.worker.Finish(slot.job, EngineJobKind::kPresenceCheck, result);
  });
}
