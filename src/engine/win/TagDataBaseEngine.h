#pragma once

#include <windows.h>

#include <string>

#include "engine/EngineJob.h"
#include "ui/Dialog.h"

// The modeless progress dialog of a creation scan or recheck (template
// 130). It receives the job's events as WM_ENGINE_EVENT, shows what
// happens, and answers them: go on, cancel, skip or read again, asking the
// user through its buttons when a file fails. It cannot be closed until
// the job has finished; its window ends with the job's end event.
class CTagDataBaseEngine : public ui::Dialog {
 public:
  // WaitForButton and PollCancel answers.
  static constexpr int kButton1 = 1;
  static constexpr int kButton2 = 2;
  static constexpr int kButton3 = 4;
  static constexpr int kButton4 = 8;
  static constexpr int kTimedOut = 0x10000000;
  static constexpr int kQuit = 0x20000000;
  static constexpr int kNotPressed = static_cast<int>(0x80000000);
  static constexpr int kOffset = 50;  // from its default place, right and down

  CTagDataBaseEngine() : Dialog(130) {}

  // Creates the window as a child of parent, 50 pixels right and down.
  bool Open(HWND parent);

  // Handles one event (what WM_ENGINE_EVENT does) and answers it.
  int OnEngineEvent(int code, const EngineEventRecord& record);
  // Runs the message loop until a button is pressed (checking every
  // 100 ms), or until limit milliseconds have passed (0: no limit).
  int WaitForButton(DWORD limit = 0);
  int PollCancel();

  bool finished = false;
  std::string captions[4];
  bool pressed[4] = {false, false, false, false};

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, HWND control) override;

 private:
  bool Step();  // one round of the loop; false when the program quits
  void ClearPressed();
  void SetStatus(const std::string& utf8Text);  // a whole text
  void ShowProgress(const EngineEventRecord& record);
  void ShowCounter(const EngineEventRecord& record);
  void ShowItem(const EngineEventRecord& record);
  // Shows buttons 1 to 4 with the captions given (nullptr: hidden) and
  // puts the focus on button 1 or, when it is hidden, the progress bar.
  void Buttons(const char* first, const char* second, const char* third, const char* fourth);
  void CancelOnly();
  void Finish();
  int FileReport(const EngineEventRecord& record);
  int CheckReport(const EngineEventRecord& record);
  int FatalReport(const EngineEventRecord& record);
};
