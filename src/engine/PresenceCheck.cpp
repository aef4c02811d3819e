#include "engine/PresenceCheck.h"

#include <string>

#include "base/TextField.h"
#include "base/results/EngineResults.h"
#include "base/results/FileCheckResults.h"
#include "catalogue/MediaList.h"
#include "catalogue/RefTable.h"
#include "engine/FileCheck.h"
#include "engine/JobSteps.h"

namespace {

class PresenceCheck {
 public:
  explicit PresenceCheck(const EngineJob& job) : job_(job) {}

  // One item; kResultOk to go on, else the job's end.
  Result Check(CMediaItem& item, std::int32_t total) {
    if ((item.record.flags & ItemFlag::kNotChecked) == 0) return kResultOk;
    const std::string path(FieldText(item.record.fullPath, sizeof item.record.fullPath));
    const Result b = CheckFileTime(item);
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
};

}  // namespace

bool StartPresenceCheck(CMediaList& list, CRefTable* references, IEngineListener* progress, IEngineListener* done,
                        platform::Event* jobEvent) {
  CListJob& slot = JobOf(list);
  if (slot.worker.IsBusy()) return false;
  EngineJob& job = PrepareJob(list, progress, done, jobEvent);
  if (references) job.items = nullptr;
  job.references = references;
  return slot.worker.Start([&slot] {
    PresenceCheck check(slot.job);
    const Result result = check.Run();
    slot.worker.Finish(slot.job, EngineJobKind::kPresenceCheck, result);
  });
}
