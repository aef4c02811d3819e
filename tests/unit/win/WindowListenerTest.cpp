// A job that reports to a window: the worker's SendMessage is handled on
// the thread that owns the window while it waits for the job event and
// pumps its messages, as the frame does.
#include "engine/win/WindowListener.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/TextField.h"
#include "platform/Event.h"

namespace {

struct Seen {
  UINT message;
  WPARAM code;
  int recordCode;
  std::string text;
  DWORD thread;
};
std::vector<Seen> seen;

LRESULT CALLBACK Receiver(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENGINE_EVENT || message == WM_ENGINE_DONE) {
    const auto* record = reinterpret_cast<const EngineEventRecord*>(lParam);
    seen.push_back({message, wParam, record->code, std::string(FieldText(record->text, sizeof record->text)),
                    GetCurrentThreadId()});
    return message == WM_ENGINE_EVENT && wParam == EngineEvent::kFileRead ? EngineAnswer::kRetry : 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// A message-only window of Receiver's class.
HWND ReceiverWindow() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = Receiver;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"VelmoEngineListenerTest";
  RegisterClassW(&windowClass);  // once; later calls find it registered
  return CreateWindowW(windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance,
                       nullptr);
}

TEST(WindowListener, EventsReachTheWindowThreadAndTheirAnswersTheWorker) {
  HWND window = ReceiverWindow();
  ASSERT_NE(window, nullptr);
  seen.clear();

  CWindowListener listener(window);
  platform::Event ended;
  CEngineWorker worker;
  int answer = -1;
  EngineJob job;
  job.progress = &listener;
  job.done = &listener;
  job.jobEvent = &ended;
  ASSERT_TRUE(worker.Start([&] {
    EngineEventRecord record;
    record.code = 7;
    record.SetText("C:\\a.mp3");
    answer = job.Notify(EngineEvent::kFileRead, record);
    worker.Finish(job, EngineJobKind::kCreation, 0);
  }));
  // The frame's wait: the job event or a message, until the event is set.
  HANDLE handle = static_cast<HANDLE>(ended.NativeHandle());
  for (;;) {
    const DWORD woke = MsgWaitForMultipleObjects(1, &handle, FALSE, 20000, QS_ALLINPUT);
    if (woke == WAIT_OBJECT_0) break;
    ASSERT_EQ(woke, WAIT_OBJECT_0 + 1) << "timed out";
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  worker.Join();
  DestroyWindow(window);

  EXPECT_EQ(answer, EngineAnswer::kRetry);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].message, WM_ENGINE_EVENT);
  EXPECT_EQ(seen[0].code, static_cast<WPARAM>(EngineEvent::kFileRead));
  EXPECT_EQ(seen[0].recordCode, 7);
  EXPECT_EQ(seen[0].text, "C:\\a.mp3");
  EXPECT_EQ(seen[0].thread, GetCurrentThreadId()) << "handled on the window's thread";
  EXPECT_EQ(seen[1].code, static_cast<WPARAM>(EngineEvent::kCreationEnded));
  EXPECT_EQ(seen[2].message, WM_ENGINE_DONE);
  EXPECT_EQ(seen[2].code, static_cast<WPARAM>(EngineJobKind::kCreation));
  EXPECT_EQ(seen[2].text, "\n");
}

// A check of 100,000 files must not cross threads 100,000 times: a file
// found, missing or changed right after another is not sent; the first, the
// last and any other outcome are.
TEST(WindowListener, FileChecksInQuickSuccessionSendTheFirstTheLastAndTheUnknown) {
  HWND window = ReceiverWindow();
  ASSERT_NE(window, nullptr);
  seen.clear();
  CWindowListener listener(window);
  const struct {
    std::int32_t index;
    std::int32_t code;
    const char* path;
    bool sent;
  } cases[] = {
      {0, 0, "C:\\a.mp3", true},
      {1, 0, "C:\\b.mp3", false},
      {2, static_cast<std::int32_t>(0x80010805), "C:\\gone.mp3", false},  // missing: the log keeps it
      {3, static_cast<std::int32_t>(0x80019999), "C:\\odd.mp3", true},    // unknown: the window must answer
      {4, 0, "C:\\c.mp3", false},
      {999, 0, "C:\\z.mp3", true},
  };
  EngineEventRecord record;
  record.total = 1000;
  for (const auto& c : cases) {
    record.index = c.index;
    record.code = c.code;
    record.SetText(c.path);
    const std::size_t before = seen.size();
    EXPECT_EQ(listener.Event(EngineEvent::kItemChecked, record), EngineAnswer::kGoOn);
    EXPECT_EQ(seen.size() - before, c.sent ? 1u : 0u) << c.path;
  }
  Sleep(CWindowListener::kCheckInterval + 20);
  record.index = 500;
  record.code = 0;
  record.SetText("C:\\m.mp3");
  listener.Event(EngineEvent::kItemChecked, record);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().text, "C:\\m.mp3") << "a file an interval later is sent";
  // Other events always are.
  const std::size_t before = seen.size();
  listener.Event(EngineEvent::kCheckEnded, record);
  EXPECT_EQ(seen.size(), before + 1);
  DestroyWindow(window);
}

TEST(WindowListener, AWindowThatIsGoneAnswersZero) {
  CWindowListener listener(nullptr);
  EngineEventRecord record;
  EXPECT_EQ(listener.Event(EngineEvent::kFileRead, record), 0);
  listener.Done(EngineJobKind::kCreation, record);
}

}  // namespace
