#pragma once

#include <windows.h>

#include <exception>
#include <string>

namespace ui {

// What escaped a handler. Nothing may cross into Windows, so the window
// procedure and the application's start and end catch everything at that
// edge; what they catch goes here, and the program decides how it is told.
//
// Every failure is described and recorded (a long run of one failure is
// thinned out: its first ten, then the hundredth, the thousandth..., each
// with its count in `repeat`). It is shown only when no other is being
// shown (a failure inside the report itself, or in a paint that the
// report's box causes, is recorded only) and when it is not one of the
// last few shown: a handler that fails each time it runs (a paint on every
// redraw) opens one box, not one after another.
struct Failure {
  std::string where;    // the window class and message, or the step of the application
  int code = 0;         // filled by Describe
  std::string message;  // code page 932, filled by Describe
  long repeat = 1;      // how many times in a row it came, this one included
};

class IFailureReporter {
 public:
  virtual ~IFailureReporter() = default;
  // The code and text of what was caught (rethrow it to tell the kinds apart).
  virtual void Describe(const std::exception_ptr& caught, Failure* failure) = 0;
  // Every failure, e.g. a line in a log file.
  virtual void Record(const Failure& failure) = 0;
  // Tells the user.
  virtual void Show(const Failure& failure) = 0;
};

// nullptr puts back the framework's own reporter, which writes each failure
// to the debugger's output and shows nothing. The reporter is used on the
// user-interface thread only.
void SetFailureReporter(IFailureReporter* reporter);

// Reports what was caught at an edge; never throws. A reporter's own
// failure is swallowed here: there is nowhere further to report it.
void ReportFailure(const std::string& where, const std::exception_ptr& caught) noexcept;

// Where a window's handler failed: its class and the message, a command
// with its id ("VelmodexFrame WM_COMMAND 32771"); empty when even that fails.
std::string FailurePlace(HWND hwnd, UINT message, WPARAM wParam) noexcept;

}  // namespace ui
