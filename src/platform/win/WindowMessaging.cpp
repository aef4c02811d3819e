/*
 * Carries window messages, window lookups and program launches to the Win32 API behind an
 * interface free of Windows types. A caller gets the one shared messenger from WindowMessaging(),
 * finds a window by class and hands the returned handle to the other methods, which cast it back
 * to an HWND. The messenger holds no state. The two shell functions stand apart from it and return
 * the shell's answer as a plain number.
 */
#include "platform/WindowMessaging.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/win/WinText.h"

namespace platform {
namespace {

HWND ToHwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }

class Win32Messaging : public IWindowMessaging {
 public:
  WindowHandle FindByClass(const char* className) override {
    return reinterpret_cast<WindowHandle>(FindWindowW(win::Wide(className).c_str(), nullptr));
  }

  bool IsWindow(WindowHandle window) override { return ::IsWindow(ToHwnd(window)) != FALSE; }

  // Blocks until the window has handled the message, with no time limit; SendWithTimeout is the
  // bounded form.
  std::intptr_t Send(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override {
    return SendMessageW(ToHwnd(window), message, wParam, lParam);
  }

  // Writes *answer only on success, so after a failure it still holds what the caller put there.
  // SMTO_ABORTIFHUNG can end the wait before timeoutMs is up when the receiving thread does not
  // respond.
  bool SendWithTimeout(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                       unsigned timeoutMs, std::intptr_t* answer) override {
    DWORD_PTR result = 0;
    if (SendMessageTimeoutW(ToHwnd(window), message, wParam, lParam, SMTO_ABORTIFHUNG, timeoutMs, &result) == 0)
      return false;
    *answer = static_cast<std::intptr_t>(result);
    return true;
  }

  bool Post(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override {
    return PostMessageW(ToHwnd(window), message, wParam, lParam) != FALSE;
  }

  // Has to be sent, not posted: record lives on this stack frame, and the receiver may use it and
  // data only while the call lasts. size counts bytes.
  std::intptr_t SendCopyData(WindowHandle window, std::uintptr_t kind, const void* data, std::uint32_t size) override {
    COPYDATASTRUCT record{};
    record.dwData = kind;
    record.cbData = size;
    record.lpData = const_cast<void*>(data);
    return SendMessageW(ToHwnd(window), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
  }

  std::uint32_t OwningProcess(WindowHandle window) override {
    DWORD processId = 0;
    if (GetWindowThreadProcessId(ToHwnd(window), &processId) == 0) return 0;
    return processId;
  }

  ProcessRead ReadProcessMemory(std::uint32_t processId, std::uintptr_t address, void* buffer,
                                std::size_t size) override {
    HANDLE process = OpenProcess(PROCESS_VM_READ, FALSE, processId);
    if (process == nullptr) return ProcessRead::kCannotOpen;
    SIZE_T done = 0;
    const BOOL read = ::ReadProcessMemory(process, reinterpret_cast<LPCVOID>(address), buffer, size, &done);
    CloseHandle(process);
    // A short read counts as a failure too: 100 bytes asked and 60 copied gives kCannotRead.
    return read && done == size ? ProcessRead::kDone : ProcessRead::kCannotRead;
  }

  bool IsMinimised(WindowHandle window) override { return IsIconic(ToHwnd(window)) != FALSE; }

  bool SetForeground(WindowHandle window) override { return SetForegroundWindow(ToHwnd(window)) != FALSE; }
};

}  // namespace

IWindowMessaging& WindowMessaging() {
  static Win32Messaging messaging;
  return messaging;
}

int ShellOpen(const char* file, const char* parameters) {
  const std::wstring wideFile = win::Wide(file);
  // Wide turns null into an empty string, so the call below tests the original pointer to still
  // pass null for no parameters.
  const std::wstring wideParameters = win::Wide(parameters);
  HINSTANCE answer = ShellExecuteW(GetDesktopWindow(), L"open", wideFile.c_str(),
                                   parameters ? wideParameters.c_str() : nullptr, nullptr, SW_SHOW);
  return static_cast<int>(reinterpret_cast<INT_PTR>(answer));
}

int ShellOpenWithPath(const char* program, const WholePath& path) {
  if (path.text.find('"') != std::string::npos) return kShellFileNotFound;
  // The quotes keep a path with spaces one argument: C:\my list.m3u8 would otherwise reach the
  // program as two.
  const std::wstring parameters = L"\"" + win::WideOfWhole(path) + L"\"";
  HINSTANCE answer =
      ShellExecuteW(GetDesktopWindow(), L"open", win::Wide(program).c_str(), parameters.c_str(), nullptr, SW_SHOW);
  return static_cast<int>(reinterpret_cast<INT_PTR>(answer));
}

}  // namespace platform
