#include "ui/Failure.h"

#include <algorithm>
#include <cstdio>
#include <deque>

#include "ui/Text.h"

namespace ui {
namespace {

// Without a reporter of the program: the debugger's output, no box.
class DebugOutputReporter : public IFailureReporter {
 public:
  void Describe(const std::exception_ptr& caught, Failure* failure) override {
    try {
      std::rethrow_exception(caught);
    } catch (const std::exception& exception) {
      failure->message = exception.what();
    } catch (...) {
      failure->message = "unknown exception";
    }
  }
  void Record(const Failure& failure) override {
    std::string line = "failure escaped from " + failure.where + ": " + std::to_string(failure.code) + " : " +
                       failure.message + " (" + std::to_string(failure.repeat) + ")\n";
    OutputDebugStringA(line.c_str());
  }
  void Show(const Failure&) override {}
};

DebugOutputReporter g_debugOutput;
IFailureReporter* g_reporter = &g_debugOutput;

// The failure last reported and the last few shown; only the user-interface
// thread reports.
Failure g_last;
std::deque<Failure> g_shown;
constexpr std::size_t kShownKept = 8;
bool g_showing = false;

bool Same(const Failure& a, const Failure& b) {
  return a.code == b.code && a.where == b.where && a.message == b.message;
}

// The first ten of a run of one failure, then the hundredth, thousandth...
bool WorthRecording(long repeat) {
  if (repeat <= 10) return true;
  while (repeat % 10 == 0) repeat /= 10;
  return repeat == 1;
}

}  // namespace

void SetFailureReporter(IFailureReporter* reporter) { g_reporter = reporter ? reporter : &g_debugOutput; }

void ReportFailure(const std::string& where, const std::exception_ptr& caught) noexcept {
  IFailureReporter* reporter = g_reporter;
  try {
    Failure failure;
    failure.where = where;
    reporter->Describe(caught, &failure);
    failure.repeat = Same(failure, g_last) ? g_last.repeat + 1 : 1;
    g_last = failure;
    if (WorthRecording(failure.repeat)) reporter->Record(failure);
    if (g_showing) return;
    if (std::any_of(g_shown.begin(), g_shown.end(), [&](const Failure& shown) { return Same(shown, failure); })) return;
    g_shown.push_back(failure);
    if (g_shown.size() > kShownKept) g_shown.pop_front();
    g_showing = true;
    try {
      reporter->Show(failure);
    } catch (...) {
    }
    g_showing = false;
  } catch (...) {
    // Out of memory while describing, or a reporter that threw: nowhere
    // left to tell.
  }
}

// The messages a handler of ours most often fails in, by name; others by
// number. Commands carry their id.
std::string FailurePlace(HWND hwnd, UINT message, WPARAM wParam) noexcept try {
  wchar_t className[64] = {};
  GetClassNameW(hwnd, className, 64);
  std::string place = Narrow(className);
  static const struct {
    UINT message;
    const char* name;
  } kNames[] = {{WM_CREATE, "WM_CREATE"},
                {WM_DESTROY, "WM_DESTROY"},
                {WM_NCDESTROY, "WM_NCDESTROY"},
                {WM_SIZE, "WM_SIZE"},
                {WM_PAINT, "WM_PAINT"},
                {WM_CLOSE, "WM_CLOSE"},
                {WM_COMMAND, "WM_COMMAND"},
                {WM_NOTIFY, "WM_NOTIFY"},
                {WM_TIMER, "WM_TIMER"},
                {WM_DRAWITEM, "WM_DRAWITEM"},
                {WM_INITDIALOG, "WM_INITDIALOG"},
                {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
                {WM_INITMENUPOPUP, "WM_INITMENUPOPUP"}};
  for (const auto& known : kNames) {
    if (known.message != message) continue;
    place += std::string(" ") + known.name;
    if (message == WM_COMMAND) place += " " + std::to_string(LOWORD(wParam));
    return place;
  }
  char number[32];
  std::snprintf(number, sizeof number, " message 0x%04X", message);
  return place + number;
} catch (...) {
  return std::string();
}

}  // namespace ui
