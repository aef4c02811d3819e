// package_check PROGRAM ABOUT-TEXT: starts an unpacked Velmodex.exe in its
// own folder, as a double click would, and checks what a new user meets:
// the first-start message about the missing settings file (answered with
// OK), the main window, the about box with the given text, and a normal
// end that writes the settings file beside the program. Prints what it
// sees; exit status 0 when all of it holds.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const wchar_t kFirstStart[] = L"ｼｽﾃﾑﾃﾞｰﾀ読み込み中にﾌｧｲﾙｴﾗｰが発生しました。\nｼｽﾃﾑﾃﾞｰﾀは初期化されました。";
constexpr WPARAM kAboutCommand = 57664;  // ID_APP_ABOUT

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
  out.resize(size - 1);
  return out;
}

std::wstring TextOf(HWND window) {
  wchar_t text[1024] = {};
  SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr);
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

struct Search {
  DWORD pid;
  HWND frame = nullptr;
  HWND dialog = nullptr;
};

BOOL CALLBACK Look(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != search->pid) return TRUE;
  if (GetPropW(window, L"Velmodex") && ClassOf(window) == L"VelmodexMainFrame") search->frame = window;
  if (IsWindowVisible(window) && ClassOf(window) == L"#32770") search->dialog = window;
  return TRUE;
}

Search LookFor(DWORD pid) {
  Search search{pid};
  EnumWindows(&Look, reinterpret_cast<LPARAM>(&search));
  return search;
}

BOOL CALLBACK CollectTexts(HWND child, LPARAM lParam) {
  reinterpret_cast<std::vector<std::wstring>*>(lParam)->push_back(TextOf(child));
  return TRUE;
}

// Presses a dialog's button from outside and waits until the dialog is gone.
bool Press(HWND dialog, int button) {
  HWND control = GetDlgItem(dialog, button);
  if (!control) return false;
  PostMessageW(control, BM_CLICK, 0, 0);
  for (int i = 0; i < 200 && IsWindow(dialog); ++i) Sleep(25);
  return !IsWindow(dialog);
}

int Fail(const char* what, PROCESS_INFORMATION* process) {
  std::printf("problem: %s\n", what);
  if (process->hProcess) TerminateProcess(process->hProcess, 1);
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: package_check PROGRAM ABOUT-TEXT\n");
    return 2;
  }
  const std::wstring program = argv[1], aboutText = argv[2];
  const std::wstring folder = program.substr(0, program.find_last_of(L"\\/"));
  const std::wstring settings = folder + L"\\Velmodex.ini";
  std::printf("%s\n", Utf8(program).c_str());
  if (GetFileAttributesW(settings.c_str()) != INVALID_FILE_ATTRIBUTES) {
    std::printf("problem: the unpacked folder already has Velmodex.ini\n");
    return 1;
  }

  std::wstring command = L"\"" + program + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                      &process)) {
    std::printf("problem: the program did not start (error %lu)\n", GetLastError());
    return 1;
  }

  // Until the main window shows, every message box is recorded and
  // answered; a new user meets exactly the one about the settings file.
  std::vector<std::wstring> boxes;
  HWND frame = nullptr;
  for (int waited = 0; !frame && waited < 20000; waited += 50) {
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) return Fail("the program ended early", &process);
    const Search seen = LookFor(process.dwProcessId);
    if (seen.dialog) {
      HWND text = GetDlgItem(seen.dialog, 0xFFFF);
      boxes.push_back(text ? TextOf(text) : L"(no text)");
      std::printf("message box: %s\n", Utf8(boxes.back()).c_str());
      if (!Press(seen.dialog, IDOK)) return Fail("the message box did not close with OK", &process);
    } else if (seen.frame && IsWindowVisible(seen.frame)) {
      frame = seen.frame;
    } else {
      Sleep(50);
    }
  }
  if (!frame) return Fail("no main window", &process);
  std::printf("main window: %s\n", Utf8(TextOf(frame)).c_str());
  if (boxes.size() != 1 || boxes[0] != kFirstStart) return Fail("not the one first-start message", &process);

  PostMessageW(frame, WM_COMMAND, kAboutCommand, 0);
  HWND about = nullptr;
  for (int waited = 0; !about && waited < 10000; waited += 50) {
    about = LookFor(process.dwProcessId).dialog;
    if (!about) Sleep(50);
  }
  if (!about) return Fail("no about box", &process);
  Sleep(300);  // its controls are filled while it opens
  std::vector<std::wstring> texts;
  EnumChildWindows(about, &CollectTexts, reinterpret_cast<LPARAM>(&texts));
  bool found = false;
  for (const std::wstring& text : texts) {
    // Pictures have a resource number, not a text.
    if (!text.empty() && text[0] != 0xFFFF) std::printf("about box: %s\n", Utf8(text).c_str());
    found = found || text == aboutText;
  }
  if (!found) return Fail("the about box does not show the version", &process);
  if (!Press(about, IDOK)) return Fail("the about box did not close with OK", &process);

  // The end saves the settings; a box here would keep the program open.
  PostMessageW(frame, WM_CLOSE, 0, 0);
  for (int waited = 0; WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT; waited += 50) {
    if (HWND box = LookFor(process.dwProcessId).dialog) {
      HWND text = GetDlgItem(box, 0xFFFF);
      std::printf("message box: %s\n", Utf8(text ? TextOf(text) : L"(no text)").c_str());
      return Fail("a message box at the end", &process);
    }
    if (waited > 15000) return Fail("the program did not end", &process);
  }
  if (GetFileAttributesW(settings.c_str()) == INVALID_FILE_ATTRIBUTES) {
    return Fail("no Velmodex.ini beside the program after the end", &process);
  }
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  std::printf("ended with %lu, Velmodex.ini written\n", code);
  return code == 0 ? 0 : 1;
}
