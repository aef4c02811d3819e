/*
 * Carries a job's reports from its worker thread to the listeners and lets a worker run one job at
 * a time. Start claims the busy flag and launches the body, which reports through Notify and must
 * end with Finish: once the thread runs, nothing else clears the flag.
 */
#include "engine/EngineJob.h"

#include <cstring>
#include <system_error>

#include "base/TextField.h"
#include "catalogue/ErrorLog.h"
#include "platform/CodePage.h"
#include "platform/Event.h"

void EngineEventRecord::Clear() {
  code = detail = total = index = 0;
  std::memset(text, 0, sizeof text);
  text[0] = '\n';
  item = nullptr;
  wholeText = {};
}

void EngineEventRecord::SetText(const std::string& path) { CopyText(text, sizeof text, path); }

void EngineEventRecord::SetText(const std::string& path, const platform::WholePath& whole) {
  SetText(path);
  wholeText = whole;
}

std::string EngineEventRecord::WholeText() const {
  return wholeText.empty() ? platform::Cp932ToUtf8(FieldText(text, sizeof text)) : wholeText.text;
}

int EngineJob::Notify(int code, Result recordCode, std::int32_t total) const {
  EngineEventRecord record;
  record.code = recordCode;
  record.total = total;
  return Notify(code, record);
}

int EngineJob::Notify(int code, const EngineEventRecord& record) const {
  return progress ? progress->Event(code, record) : EngineAnswer::kGoOn;
}

bool CEngineWorker::Start(std::function<void()> body) {
  bool expected = false;
  // Test and set are one step, so of two starters at once only one goes on.
  if (!busy_.compare_exchange_strong(expected, true, std::memory_order_acq_rel)) return false;
  // The last job has cleared busy as its final step; its thread is ending.
  if (thread_.joinable()) thread_.join();
  try {
    // Assigning to a std::thread that is still joinable would terminate the program, hence the
    // join before it.
    thread_ = std::thread(std::move(body));
  } catch (const std::system_error&) {
    busy_.store(false, std::memory_order_release);
    return false;
  }
  return true;
}

void CEngineWorker::Join() {
  // A thread cannot join itself, so a call from the worker's own thread returns without waiting.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void CEngineWorker::Finish(const EngineJob& job, int kind, Result result) {
  // The answer is ignored here: the result is already settled.
  job.Notify(kind, result);
  if (job.done) {
    EngineEventRecord record;
    record.code = result;
    job.done->Done(kind, record);
  }
  if (job.log) job.log->Add(result, "", "-処理終了-");
  if (job.result) *job.result = result;
  // Once busy is clear a starter may fill the job block for the next job:
  // nothing of it is read after that.
  platform::Event* const ended = job.jobEvent;
  // The release pairs with the acquire in IsBusy: a thread that sees the flag clear also sees the
  // result written above.
  busy_.store(false, std::memory_order_release);
  if (ended) ended->Set();
}

CListJob& JobOf(CMediaList& list) {
  if (!list.jobSlot) list.jobSlot = std::make_unique<CListJob>();
  // The cast is unchecked and holds only while jobSlot is filled with nothing but a CListJob.
  return static_cast<CListJob&>(*list.jobSlot);
}
