// close-velmodex: closes every running Velmodex.exe the normal way (as the
// close box would), so that each saves its settings, and waits until they
// have ended. Used by scripts that run the program without a desktop.
#include <windows.h>

#include <vector>

namespace {

BOOL CALLBACK Collect(HWND window, LPARAM lParam) {
  if (GetPropW(window, L"Velmodex")) reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
  return TRUE;
}

}  // namespace

int main() {
  std::vector<HWND> windows;
  EnumWindows(&Collect, reinterpret_cast<LPARAM>(&windows));
  std::vector<HANDLE> processes;
  for (HWND window : windows) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid)) processes.push_back(process);
    PostMessageW(window, WM_CLOSE, 0, 0);
  }
  int open = 0;
  for (HANDLE process : processes) {
    if (WaitForSingleObject(process, 15000) != WAIT_OBJECT_0) ++open;
    CloseHandle(process);
  }
  return open == 0 ? 0 : 1;
}
