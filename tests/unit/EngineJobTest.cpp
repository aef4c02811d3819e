// The job protocol: starting and ending a job, the record, the answers of
// a listener and the paths taken without one.
#include "engine/EngineJob.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/TextField.h"
#include "catalogue/ErrorLog.h"
#include "catalogue/MediaListCollection.h"
#include "platform/Event.h"
#include "support/ScriptedListener.h"

namespace {

TEST(EngineEventRecord, ClearedRecordHasALoneLineFeedAndNoItem) {
  EngineEventRecord record;
  record.code = 5;
  record.SetText("C:\\a.mp3");
  record.Clear();
  // Or-ing the four numbers gives 0 only if each of them is 0, so one check covers them all.
  EXPECT_EQ(record.code | record.detail | record.total | record.index, 0);
  EXPECT_EQ(FieldText(record.text, sizeof record.text), "\n");
  EXPECT_EQ(record.item, nullptr);
  // 400 characters do not fit the field: SetText cuts them so that the last byte stays free for
  // the terminator.
  record.SetText(std::string(400, 'x'));
  EXPECT_EQ(FieldText(record.text, sizeof record.text).size(), sizeof record.text - 1);
}

TEST(EngineJob, NotifyAnswersFromTheListenerOrGoesOnWithoutOne) {
  ScriptedListener listener;
  // The scripted answers are used up in order, then the default 9 applies. A code with neither,
  // such as kFilesFound below, gets kGoOn.
  listener.answers[EngineEvent::kFileRead] = {EngineAnswer::kRetry, EngineAnswer::kSkip};
  listener.defaults[EngineEvent::kFileRead] = 9;
  EngineJob job;
  EXPECT_EQ(job.Notify(EngineEvent::kFileRead), EngineAnswer::kGoOn);
  job.progress = &listener;
  EXPECT_EQ(job.Notify(EngineEvent::kFileRead), EngineAnswer::kRetry);
  EXPECT_EQ(job.Notify(EngineEvent::kFileRead), EngineAnswer::kSkip);
  EXPECT_EQ(job.Notify(EngineEvent::kFileRead), 9);
  EXPECT_EQ(job.Notify(EngineEvent::kFilesFound, 0, 12), EngineAnswer::kGoOn);
  // Four events for five calls: the first Notify came before progress was set and reached no
  // listener.
  ASSERT_EQ(listener.events.size(), 4u);
  EXPECT_EQ(listener.events[3].total, 12);
  EXPECT_EQ(listener.events[3].text, "\n");
  EXPECT_FALSE(listener.events[3].hasItem);
}

TEST(EngineWorker, RefusesASecondJobWhileOneRuns) {
  CEngineWorker worker;
  // Holds the first job inside its function, so the busy check and the refused Start below cannot
  // run after it has ended.
  platform::Event release;
  std::atomic<bool> secondRan{false};
  ASSERT_TRUE(worker.Start([&] {
    release.Wait(platform::Event::kInfinite);
    EngineJob job;
    // The job function calls Finish itself as its last step; that call is what clears the busy
    // state.
    worker.Finish(job, EngineJobKind::kCreation, 0);
  }));
  EXPECT_TRUE(worker.IsBusy());
  EXPECT_FALSE(worker.Start([&] { secondRan = true; }));
  release.Set();
  // The job uses release by reference, so it has to be over before the locals of this test are
  // destroyed.
  worker.Join();
  EXPECT_FALSE(worker.IsBusy());
  EXPECT_FALSE(secondRan);
  // Free again: the next job starts.
  ASSERT_TRUE(worker.Start([&] {
    secondRan = true;
    worker.Finish(EngineJob{}, EngineJobKind::kRecheck, 0);
  }));
  worker.Join();
  EXPECT_TRUE(secondRan);
}

TEST(EngineWorker, FinishSendsTheEndThenDoneThenLogsStoresAndSignals) {
  CEngineWorker worker;
  ScriptedListener progress, done;
  CErrorLog log;
  Result result = 0;
  platform::Event ended;
  bool busyWhenDone = false;
  EngineJob job;
  job.progress = &progress;
  job.done = &done;
  job.log = &log;
  job.result = &result;
  job.jobEvent = &ended;
  ASSERT_TRUE(worker.Start([&] {
    busyWhenDone = worker.IsBusy();
    worker.Finish(job, EngineJobKind::kRecheck, static_cast<Result>(0x80010608));
  }));
  // The wait has a limit so that a signal that never comes fails the test instead of hanging it.
  ASSERT_TRUE(ended.Wait(10000));
  // The event comes last: busy is already clear and the result stored.
  EXPECT_FALSE(worker.IsBusy());
  EXPECT_EQ(result, static_cast<Result>(0x80010608));
  worker.Join();
  EXPECT_TRUE(busyWhenDone);
  // The job kind is turned into its own end event for the progress listener, while the done
  // listener below gets the kind itself as its code. Both carry the same result.
  ASSERT_EQ(progress.Codes(), std::vector<int>{EngineEvent::kRecheckEnded});
  EXPECT_EQ(progress.events[0].recordCode, static_cast<Result>(0x80010608));
  ASSERT_EQ(done.dones.size(), 1u);
  EXPECT_EQ(done.dones[0].code, EngineJobKind::kRecheck);
  EXPECT_EQ(done.dones[0].recordCode, static_cast<Result>(0x80010608));
  EXPECT_EQ(done.dones[0].text, "\n");
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].code, static_cast<Result>(0x80010608));
  EXPECT_EQ(FieldText(log.entries()[0].message, sizeof log.entries()[0].message), "-処理終了-");
  EXPECT_EQ(FieldText(log.entries()[0].file, sizeof log.entries()[0].file), "");
}

// A default job has no listener, log, result or event set, so Finish has to pass over each of them
// and still clear the busy state.
TEST(EngineWorker, FinishWithoutListenersOrEventStillEndsTheJob) {
  CEngineWorker worker;
  ASSERT_TRUE(worker.Start([&] { worker.Finish(EngineJob{}, EngineJobKind::kPresenceCheck, 0); }));
  worker.Join();
  EXPECT_FALSE(worker.IsBusy());
}

TEST(EngineJobSlot, TheSlotIsMadeOnceAndTheCollectionSeesItsJob) {
  CMediaListCollection collection;
  CMediaList& list = collection.lists().emplace_back();
  EXPECT_EQ(list.jobSlot, nullptr);  // a list never worked on has none
  EXPECT_FALSE(collection.IsAnyBusy());
  CListJob& slot = JobOf(list);
  // The first JobOf call makes the slot and the list owns it; later calls must return the same
  // object, or a running job would be lost from view.
  EXPECT_EQ(&JobOf(list), &slot);
  EXPECT_EQ(list.jobSlot.get(), &slot);

  platform::Event release;
  ASSERT_TRUE(slot.worker.Start([&] {
    release.Wait(platform::Event::kInfinite);
    slot.worker.Finish(slot.job, EngineJobKind::kRecheck, 0);
  }));
  EXPECT_TRUE(collection.IsAnyBusy());
  release.Set();
  slot.worker.Join();
  EXPECT_FALSE(collection.IsAnyBusy());
}

TEST(EngineJobSlot, AListThatGoesWaitsForItsJobFirst) {
  CMediaListCollection collection;
  // The job below holds a reference to a slot that the list owns, so the slot may not go before
  // the job has ended.
  CMediaList& list = collection.lists().emplace_back();
  CListJob& slot = JobOf(list);
  std::atomic<bool> started{false}, ended{false};
  ASSERT_TRUE(slot.worker.Start([&] {
    started = true;
    // Keeps the job running while Remove is called. If Remove did not wait, ended would still be
    // false when it is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ended = true;
    slot.worker.Finish(slot.job, EngineJobKind::kRecheck, 0);
  }));
  while (!started) std::this_thread::yield();
  // The loop above makes sure the job is already running here. Neither list nor slot may be used
  // after this call, so the check reads only a local flag.
  ASSERT_TRUE(collection.Remove(&list));
  EXPECT_TRUE(ended);
}

TEST(PlatformEvent, AutoResetsAfterOneWait) {
  platform::Event event;
  // Three waits show the reset: unset fails, one Set lets exactly one wait through, and the next
  // one times out.
  EXPECT_FALSE(event.Wait(0));
  event.Set();
  EXPECT_TRUE(event.Wait(0));
  EXPECT_FALSE(event.Wait(10));
}

}  // namespace
