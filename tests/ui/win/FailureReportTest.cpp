// What escapes a handler reaches the edge of the window procedure: the
// program shows it as its exception report and logs it in the TEMP folder,
// and the window goes on.

#include <windows.h>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "UiTest.h"
#include "app/win/FailureReport.h"
#include "base/BaseException.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"
#include "ui/Failure.h"

namespace {

// The ids turn up in the log as numbers: kFailsBase is read back as "WM_COMMAND 40001".
constexpr int kHandled = 40000;
constexpr int kFailsBase = 40001;    // the program's own exception
constexpr int kFailsMemory = 40002;  // std::bad_alloc
constexpr int kFailsLibrary = 40003;
constexpr int kFailsOther = 40004;  // not an exception class at all
// Sent while a report's box is open.
constexpr int kFailsInside = 40005;

// Each failing id throws another kind of exception out of OnCommand, while kHandled just counts,
// which shows that the window still takes commands after a failure.
class FailingWindow : public ui::Window {
 public:
  // Only a window on the screen is painted.
  bool Create(bool visible = false) {
    RegisterClass(L"VelmodexTestFailing");
    const RECT rect = {0, 0, 200, 100};
    return Window::Create(L"VelmodexTestFailing", L"failing", WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0), 0, rect,
                          nullptr, nullptr);
  }
  // Destroys the window while the overrides of this class are still in place.
  ~FailingWindow() override { Destroy(); }

  // On the window's own thread SendMessageW calls the window procedure directly, so a failure has
  // been reported by the time this returns.
  LRESULT Command(int id) { return SendMessageW(hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }

  int handled = 0;
  bool paintFails = false;
  // Text of the kFailsBase exception. Changing it makes the next failure a different one, which
  // gets a box of its own.
  std::string failure = "ﾃｽﾄの失敗です。";

 protected:
  bool OnCommand(int id, int code, HWND control) override {
    switch (id) {
      case kHandled: ++handled; return true;
      case kFailsBase: throw CBaseException(7, failure);
      case kFailsMemory: throw std::bad_alloc();
      case kFailsLibrary: throw std::runtime_error("disk on fire");
      case kFailsOther: throw 42;
      case kFailsInside: throw CBaseException(8, "報告中の失敗です。");
    }
    return Window::OnCommand(id, code, control);
  }
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Fails before BeginPaint, so nothing has validated the window.
    if (message == WM_PAINT && paintFails) throw CBaseException(9, "描画の失敗です。");
    return Window::OnMessage(message, wParam, lParam);
  }
};

std::vector<std::string> LogLines(const TempFolder& temp) {
  std::vector<std::string> lines;
  const std::string text = temp.ReadFile(CFailureReport::kLogName);
  std::size_t start = 0;
  // start moves past each CR LF, so it reaches the end of the text only if the last line is closed
  // too. "a\r\nb\r\n" gives two lines and start 6, its size; "a\r\nb" gives one line and stops at
  // 3 of 4, which fails the check below.
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}

// The program's reporter over a fresh TEMP folder, for one test.
struct ReportFixture {
  // Declared before report, whose function asks it for the folder.
  TempFolder temp;
  CFailureReport report{[this] { return temp.path(); }};
  ReportFixture() { ui::SetFailureReporter(&report); }
  // Takes the reporter out before the members go. Tests declare the fixture first, so their
  // windows are destroyed while it is still set.
  ~ReportFixture() { ui::SetFailureReporter(nullptr); }
};

TEST(FailureReport, AFailingCommandIsShownAsTheExceptionReportLoggedAndTheWindowGoesOn) {
  ReportFixture fixture;
  RecordingMessages messages;
  FailingWindow window;
  ASSERT_TRUE(window.Create());

  // A message whose handler threw is answered with 0.
  EXPECT_EQ(window.Command(kFailsBase), 0);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::kWarning);
  EXPECT_EQ(messages.shown[0].caption, "CBaseException 例外ﾚﾎﾟｰﾄ");
  EXPECT_EQ(messages.shown[0].text, "7 : ﾃｽﾄの失敗です。");

  std::vector<std::string> lines = LogLines(fixture.temp);
  ASSERT_EQ(lines.size(), 1u);
  // "2024/05/01 12:34:56", then the place and the report's text.
  ASSERT_GE(lines[0].size(), 19u);
  // The time itself differs from run to run, so its shape is checked: in the sample above, index 4
  // is the first '/' and index 13 the first ':'.
  EXPECT_EQ(lines[0][4], '/');
  EXPECT_EQ(lines[0][13], ':');
  // The time takes 10 + 1 + 8 = 19 characters. After it come two fields, each led by a tab: the
  // place (window class, message, command id) and the text shown in the box.
  EXPECT_EQ(lines[0].substr(19), "\tVelmodexTestFailing WM_COMMAND 40001\t7 : ﾃｽﾄの失敗です。");

  // The same window has to handle an ordinary command after the failure.
  window.Command(kHandled);
  EXPECT_EQ(window.handled, 1);

  // A second, different failure is shown too and appended to the log.
  window.failure = "二度目の失敗です。";
  window.Command(kFailsBase);
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[1].text, "7 : 二度目の失敗です。");
  lines = LogLines(fixture.temp);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find("\t7 : 二度目の失敗です。"), std::string::npos) << lines[1];
}

TEST(FailureReport, WhatIsNotTheProgramsOwnExceptionGetsTheStringToolsCodeAndText) {
  ReportFixture fixture;
  RecordingMessages messages;
  FailingWindow window;
  ASSERT_TRUE(window.Create());
  // The number before the colon is the code: 3 for std::bad_alloc, 2 for anything else that is not
  // a CBaseException. A standard exception adds its what() in brackets; a thrown int has nothing
  // to add.
  const struct {
    int command;
    const char* text;
  } cases[] = {
      {kFailsMemory, "3 : ﾒﾓﾘｵｰﾊﾞｰﾌﾛｰです。"},
      {kFailsLibrary, "2 : 不明なｴﾗｰです。(disk on fire)"},
      {kFailsOther, "2 : 不明なｴﾗｰです。"},
  };
  for (const auto& c : cases) {
    // Empties the record, so that shown[0] belongs to this case.
    messages.shown.clear();
    window.Command(c.command);
    ASSERT_EQ(messages.shown.size(), 1u) << c.text;
    EXPECT_EQ(messages.shown[0].text, c.text);
  }
  // One line for each of the three cases, all in the same log.
  EXPECT_EQ(LogLines(fixture.temp).size(), 3u);
}

TEST(FailureReport, APaintThatFailsEveryTimeOpensOneBoxAndIsLoggedWithItsCount) {
  ReportFixture fixture;
  RecordingMessages messages;
  FailingWindow window;
  ASSERT_TRUE(window.Create(true));
  // Gets the first paint done while it still succeeds, so that the three passes below account for
  // all the failures.
  UpdateWindow(window.hwnd());
  window.paintFails = true;
  for (int i = 0; i < 3; ++i) {
    InvalidateRect(window.hwnd(), nullptr, FALSE);
    // Sends WM_PAINT at once if part of the window is invalid, so each pass causes one failing
    // paint.
    UpdateWindow(window.hwnd());
    // The failed paint is not asked for again until the window is redrawn.
    RECT update;
    // The exception came before BeginPaint, so the window must have been validated where the
    // failure was caught. Otherwise Windows would go on asking for the paint and the failure would
    // repeat without end.
    EXPECT_FALSE(GetUpdateRect(window.hwnd(), &update, FALSE));
  }
  // From here on a paint succeeds and cannot add to the log before it is read.
  window.paintFails = false;

  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "9 : 描画の失敗です。");
  const std::vector<std::string> lines = LogLines(fixture.temp);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("\tVelmodexTestFailing WM_PAINT\t9 : 描画の失敗です。"), std::string::npos) << lines[0];
  // The first line carries no count. By the third failure the line ends in a tab and the count,
  // while the number of boxes stays at one.
  EXPECT_EQ(lines[0].find("回目"), std::string::npos) << lines[0];
  EXPECT_NE(lines[2].find("9 : 描画の失敗です。\t(3 回目)"), std::string::npos) << lines[2];
}

// The report's box runs a message loop of its own: a failure there must not
// open a box inside the box.
class MessagesThatFailWhileShown : public RecordingMessages {
 public:
  // Null until the test sets it; with null, Show() just records.
  FailingWindow* window = nullptr;
  platform::MessageAnswer Show(platform::MessageKind kind, const std::string& text,
                               const std::string& caption) override {
    const platform::MessageAnswer answer = RecordingMessages::Show(kind, text, caption);
    // Fails from inside the box, as a message handled by the box's own loop would. The outer
    // report is already recorded, so a second box would show up as a second entry.
    if (window) window->Command(kFailsInside);
    return answer;
  }
};

TEST(FailureReport, AFailureWhileTheReportIsShownIsLoggedButOpensNoSecondBox) {
  ReportFixture fixture;
  MessagesThatFailWhileShown messages;
  FailingWindow window;
  ASSERT_TRUE(window.Create());
  messages.window = &window;
  window.failure = "外側の失敗です。";

  window.Command(kFailsBase);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "7 : 外側の失敗です。");
  const std::vector<std::string> lines = LogLines(fixture.temp);
  // The outer failure is the first line, so it is logged before its box opens; the inner one
  // follows while that box is still up.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("7 : 外側の失敗です。"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("8 : 報告中の失敗です。"), std::string::npos) << lines[1];
}

TEST(FailureReport, ALogThatCannotBeWrittenStillLeavesTheReportShown) {
  TempFolder temp;
  // Names a folder that is not created, so the log file cannot be opened there.
  CFailureReport report([&] { return temp.Join("no such folder"); });
  ui::SetFailureReporter(&report);
  RecordingMessages messages;
  FailingWindow window;
  ASSERT_TRUE(window.Create());
  window.failure = "記録できない失敗です。";
  window.Command(kFailsBase);
  // The report is a local of this test, used without ReportFixture, so it is taken out by hand
  // before the results are checked.
  ui::SetFailureReporter(nullptr);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "7 : 記録できない失敗です。");
}

}  // namespace
